#pragma once

#include "vcard/vcardversion.h"

#include <QString>
#include <mutex>

// The export page's choices that a conversion reads while it runs.
struct ConversionOptions {
    QString outputFolder;
    bool singleFile = false;
    bool saveBlank = false;
    VCardVersion version = VCardVersion::V21;

    bool operator==(const ConversionOptions &) const = default;
};

// Where a running conversion reads the choices from, once for each row, so a
// change made while it runs takes effect from the next row.
class ConversionOptionsSource {
public:
    virtual ~ConversionOptionsSource() = default;
    [[nodiscard]] virtual ConversionOptions Current() const = 0;
};

// The choices held as values: the page keeps them current from its own
// thread, a worker reads them without touching a widget.
class LiveConversionOptions final : public ConversionOptionsSource {
public:
    LiveConversionOptions() = default;
    explicit LiveConversionOptions(ConversionOptions options) : m_options(std::move(options)) {}

    void Set(const ConversionOptions &options)
    {
        const std::lock_guard lock(m_mutex);
        m_options = options;
    }
    [[nodiscard]] ConversionOptions Current() const override
    {
        const std::lock_guard lock(m_mutex);
        return m_options;
    }

private:
    mutable std::mutex m_mutex;
    ConversionOptions m_options;
};
