#pragma once

#include "pages/typeaheadcombobox.h"

// The country of numbers typed without a country code: every region the
// phone-number metadata knows, by name, and "none", which leaves such
// numbers as typed. Starts at the region of the user's locale.
class PhoneRegionChoice final : public TypeAheadComboBox {
    Q_OBJECT

public:
    explicit PhoneRegionChoice(QWidget *parent = nullptr);

    // The two-letter code ("DE"), or empty for none.
    [[nodiscard]] QString region() const;
    // Chooses the region; an unknown code chooses none.
    void setRegion(const QString &code);
};
