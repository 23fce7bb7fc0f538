/*
 * Shared helpers for the conversion tests: they scan a workbook, turn column and field names into
 * mappings, feed a run options that change as it reads them, and read back what it wrote.
 * MapByName() looks names up in the column list that a scan returns, so the scan comes first. The
 * permission helpers work on Linux capabilities: PermissionsEnforced lowers the calling thread's
 * effective set for its lifetime, while EnforcePermissionsOnChildren() shrinks the bounding set,
 * which cannot be undone.
 */
#include "converttestsupport.h"

#include "contact/fieldcatalogue.h"
#include "sheet/workbook.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The three capabilities have numbers below 32, so the mask concerns only the first of the two
// data elements.
constexpr quint32 kOverrideCapabilities = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

bool GetCapabilities(__user_cap_data_struct (&data)[2])
{
    // Version 3 splits each 64-bit set over two elements, hence the array of two; pid 0 means the
    // calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, data) == 0;
}

bool SetCapabilities(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capset, &header, data) == 0;
}
} // namespace

ScannedFixture ScanWorkbook(const QString &path, const SheetScanParams &params)
{
    ScannedFixture scanned;
    auto opened = Workbook::Open(path);
    if (!opened)
        return scanned;
    const SheetScanResult result = ScanSheet(*opened.Value(), params);
    scanned.columns = result.columns;
    scanned.recordCount = std::uint32_t(result.recordCount);
    scanned.firstRecordRow = FirstRecordRow(params.advanceMode, params.firstRowHasNames);
    scanned.wasRead = true;
    return scanned;
}

FieldMappingList MapByName(const QStringList &columns, const QStringList &pairs)
{
    FieldMappingList mappings;
    for (const QString &pair : pairs) {
        const QString column = pair.section(u'=', 0, 0);
        const QString field = pair.section(u'=', 1);
        int index = -1;
        for (int i = 0; i < FieldCatalogue::kFieldCount; ++i) {
            if (FieldCatalogue::NameOf(i) == field)
                index = i;
        }
        if (index < 0 || !columns.contains(column))
            qFatal("bad pair in a test: %s", qPrintable(pair));
        mappings.append(FieldMapping{std::int32_t(columns.indexOf(column)), index});
    }
    return mappings;
}

ConversionOptions ScriptedOptions::Current() const
{
    // The first read gets 0, so with a change from row 3 reads 0 to 2 give the first options and
    // read 3 the new ones. When several steps apply, the one added last wins.
    const int read = m_reads++;
    ConversionOptions current = m_steps.first().options;
    for (const Step &step : m_steps) {
        if (read >= step.fromRead)
            current = step.options;
    }
    return current;
}

QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString ReadUtf16Le(const QString &path)
{
    QByteArray bytes = ReadBytes(path);
    if (bytes.startsWith("\xFF\xFE"))
        bytes.remove(0, 2);
    if (bytes.size() % 2 != 0)
        return {};
    QStringDecoder decoder(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    return decoder.hasError() ? QString() : text;
}

QStringList VcfNames(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.vcf")}, QDir::Files | QDir::Hidden, QDir::Name);
}

PermissionsEnforced::PermissionsEnforced()
{
    __user_cap_data_struct data[2] = {};
    if (!GetCapabilities(data))
        return;
    m_savedEffective[0] = data[0].effective;
    m_savedEffective[1] = data[1].effective;
    if ((data[0].effective & kOverrideCapabilities) == 0) {
        m_active = true; // nothing to drop
        return;
    }
    // Only the effective set shrinks; the permitted set keeps the bits, which lets the destructor
    // raise them again.
    data[0].effective &= ~kOverrideCapabilities;
    m_changed = SetCapabilities(data);
    m_active = m_changed;
}

PermissionsEnforced::~PermissionsEnforced()
{
    if (!m_changed)
        return;
    __user_cap_data_struct data[2] = {};
    if (!GetCapabilities(data))
        return;
    data[0].effective = m_savedEffective[0];
    data[1].effective = m_savedEffective[1];
    SetCapabilities(data);
}

bool EnforcePermissionsOnChildren()
{
    if (::geteuid() != 0)
        return true;
    for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
        // The bounding set caps what a program gains when it is executed, so even children run as
        // root start without these.
        if (::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0)
            return false;
    }
    return true;
}
