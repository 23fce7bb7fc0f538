#pragma once

#include "contact/datetext.h"

#include <QString>

#include <optional>

// How a run reads the numeric dates that fit either order.
struct DateReadingOptions {
    // The user's choice (--date-order, the wizard's): every date column.
    std::optional<DateOrder> chosen;
    // Where neither the choice nor a column's own values decide; the
    // system's (LC_TIME) when not given.
    std::optional<DateOrder> fallback;
    // The summary's advice names the command line's option, else the
    // wizard's choice.
    bool adviseCommandLine = false;
};

// The order of the locale's short dates, by LC_ALL, LC_TIME or LANG; C and
// POSIX are month-first.
[[nodiscard]] DateOrder SystemDateOrder();

// DMY, MDY and YMD, as --date-order takes them.
[[nodiscard]] std::optional<DateOrder> DateOrderNamed(const QString &name);
[[nodiscard]] QString DateOrderName(DateOrder order);
