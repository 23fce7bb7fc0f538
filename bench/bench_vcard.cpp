// Writing contacts: composing one full entry (every field set) per version,
// and composing and appending entries to the single file as a conversion does.
// Usage: bench_vcard [CONTACTS]
#include "benchstats.h"

#include "contact/contactrecord.h"
#include "convert/outputfolder.h"
#include "convert/singlefileoutput.h"
#include "vcard/ansiencoder.h"
#include "vcard/vcardcomposer.h"

#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {
// Gives each field in kFieldTable its own name followed by text with accented letters, a comma, a
// semicolon, quotes and an equals sign, so that the composer meets non-ASCII text and vCard
// separators in every field.
ContactRecord FullRecord()
{
    ContactRecord record;
    for (const FieldInfo &info : kFieldTable)
        record.setValue(info.field, QString::fromUtf8(info.name) + QStringLiteral(" of Renée, Ünal; \"x\"=1"));
    // These come after the loop, which would otherwise overwrite them. The two line-break styles,
    // a bare newline and CR LF, are both covered.
    record.setValue(Field::HomeStreet, QStringLiteral("12 Main St\nApt 4"));
    record.setValue(Field::Notes, QStringLiteral("first line\r\nsecond line"));
    record.setValue(Field::Birthday, QStringLiteral("3/14/1985"));
    return record;
}
} // namespace

int main(int argc, char **argv)
{
    const int contacts = argc > 1 ? std::atoi(argv[1]) : 100000;
    const ContactRecord record = FullRecord();
    const AnsiEncoder ansi = AnsiEncoder::FromLocale();

    std::printf("vCard writing, %d contacts with every field set\n", contacts);
    for (const auto &[versionOfRow, name] : {std::pair{VCardVersion::V21, "2.1"}, std::pair{VCardVersion::V30, "3.0"},
                                             std::pair{VCardVersion::V40, "4.0"}}) {
        // A lambda may not capture a structured binding before C++20 in every compiler.
        const VCardVersion version = versionOfRow;
        qsizetype bytes = 0;
        const double seconds = BestSeconds(3, [&] {
            // BestSeconds runs this three times; without the reset, bytes would add up several
            // passes and the size per entry would come out too large.
            bytes = 0;
            for (int i = 0; i < contacts; ++i)
                bytes += ComposeVCard(record, version, ansi).size();
        });
        // The best pass is spread over its entries: 0.5 s for 100000 contacts prints as 5.00 us.
        std::printf("  compose %s: %.2f us per entry (%lld bytes per entry)\n", name, seconds * 1e6 / contacts,
                    static_cast<long long>(bytes / contacts));
    }

    QTemporaryDir folder;
    bool failed = false;
    const double seconds = BestSeconds(3, [&] {
        QString reason;
        SingleFileOutput single(OutputFolder::Open(folder.path(), reason), reason);
        for (int i = 0; i < contacts && !failed; ++i)
            failed = !single.Append(ComposeVCard(record, VCardVersion::V30, ansi)).Written();
        // Finish stands left of the || so that it runs even after a failed Append, and a failure
        // from an earlier pass stays recorded.
        failed = !single.Finish().Written() || failed;
    });
    if (failed) {
        std::fprintf(stderr, "writing the single file into %s failed\n", qPrintable(folder.path()));
        return 1;
    }
    std::printf("  compose and append to the single file, as a conversion does: %.2f us per contact\n",
                seconds * 1e6 / contacts);
    std::printf("  peak memory: %.1f MiB\n", PeakResidentMiB());
    return 0;
}
