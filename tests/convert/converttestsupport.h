#pragma once

#include "contact/fieldmapping.h"
#include "convert/conversionoptions.h"
#include "convert/conversionrun.h"
#include "convert/conversionsink.h"
#include "sheet/sheetscan.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>

inline const QString kConvertFixtures = QStringLiteral(LUMORA_SOURCE_DIR "/tests/convert/fixtures/");

// What the wizard's scan leaves for a conversion: the columns and N.
struct ScannedFixture {
    QStringList columns;
    std::uint32_t recordCount = 0;
    std::uint32_t firstRecordRow = 2;
    bool wasRead = false;
};
[[nodiscard]] ScannedFixture ScanWorkbook(const QString &path, const SheetScanParams &params = {});

// Pairs "Column=Catalogue field" by names, as the mapping page would.
[[nodiscard]] FieldMappingList MapByName(const QStringList &columns, const QStringList &pairs);

// Options that change after a given number of reads: the run reads them once
// at its start and once per row, so read k (from 1) is the one of row k.
class ScriptedOptions final : public ConversionOptionsSource {
public:
    explicit ScriptedOptions(ConversionOptions first) { m_steps.append({0, std::move(first)}); }
    // From the row with this number on (reads after the start read).
    void ChangeFromRow(int row, ConversionOptions options) { m_steps.append({row, std::move(options)}); }
    [[nodiscard]] ConversionOptions Current() const override;

private:
    struct Step {
        int fromRead;
        ConversionOptions options;
    };
    QList<Step> m_steps;
    mutable std::atomic<int> m_reads{0};
};

// Everything a run reported, in order.
class RecordingSink final : public ConversionSink {
public:
    void OnStarted() override { events.append(QStringLiteral("started")); }
    void OnRecordsFound(std::uint32_t recordCount) override
    {
        events.append(QStringLiteral("found %1").arg(recordCount));
    }
    void OnRecordDone(const ConversionCounts &counts) override { done.append(counts); }
    void OnContactNotSaved(std::uint32_t record, const QString &reason) override
    {
        notSaved.append(QStringLiteral("%1: %2").arg(record).arg(reason));
    }
    void OnFinished(const ConversionOutcome &outcome) override
    {
        events.append(QStringLiteral("finished"));
        finished = outcome;
    }

    QStringList events;
    QList<ConversionCounts> done;
    QStringList notSaved;
    ConversionOutcome finished;
};

[[nodiscard]] QByteArray ReadBytes(const QString &path);
// A UTF-16LE file as text, byte-order mark dropped; a null string when the
// bytes are not UTF-16LE text.
[[nodiscard]] QString ReadUtf16Le(const QString &path);
// The .vcf names in a folder, sorted.
[[nodiscard]] QStringList VcfNames(const QString &folder);

// Programs started from now on are held to file permissions as any user
// is, also when the tests run as root. This process itself is not.
bool EnforcePermissionsOnChildren();

// While it lives, this thread is held to file permissions as any user is,
// also when the tests run as root.
class PermissionsEnforced {
public:
    PermissionsEnforced();
    ~PermissionsEnforced();
    PermissionsEnforced(const PermissionsEnforced &) = delete;
    PermissionsEnforced &operator=(const PermissionsEnforced &) = delete;
    [[nodiscard]] bool Active() const { return m_active; }

private:
    bool m_active = false;
    bool m_changed = false;
    quint32 m_savedEffective[2] = {0, 0};
};
