// The export page's card preview, as redrawn at each change of a choice,
// side by side with a conversion run over the first 20 records into a
// folder of its own (the preview's earlier form), over an N-row sheet with a
// birthday column: the preview reads every date, the short run 20 of them.
// Usage: bench_cardpreview [ROWS]
#include <QByteArray>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

#include "benchstats.h"
#include "contact/fieldcatalogue.h"
#include "contact/fieldtable.h"
#include "convert/cardpreview.h"
#include "convert/conversionrun.h"
#include "convert/datecolumns.h"
#include "convert/runcard.h"
#include "sheet/workbook.h"

namespace {
QByteArray Sheet(int rows)
{
    QByteArray sheet = "First Name;Last Name;Mobile Phone;Birthday;E-mail Address\n";
    for (int i = 1; i <= rows; ++i)
        sheet += "Ann;Lee" + QByteArray::number(i) + ";0171 " + QByteArray::number(1000000 + i) + ";0" +
                 QByteArray::number(1 + i % 9) + "/0" + QByteArray::number(1 + i % 9) + "/1970;ann" +
                 QByteArray::number(i) + "@example.org\n";
    return sheet;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 200000;
    const QByteArray bytes = Sheet(rows);
    auto opened = Workbook::OpenBytes(bytes.constData(), std::size_t(bytes.size()), QStringLiteral("bench.csv"));
    if (!opened) {
        std::fprintf(stderr, "the sheet could not be read\n");
        return 1;
    }
    ConversionJob job;
    job.workbook = std::shared_ptr<const Workbook>(std::move(opened).Value());
    job.firstRecordRow = 2;
    job.recordCount = std::uint32_t(rows);
    job.mappings = {{0, CatalogueIndexOf(Field::FirstName)},
                    {1, CatalogueIndexOf(Field::LastName)},
                    {2, CatalogueIndexOf(Field::MobilePhone)},
                    {3, CatalogueIndexOf(Field::Birthday)},
                    {4, CatalogueIndexOf(Field::Email1)}};
    const BestTimes datesRead = MeasureBest(5, [&] { (void)RunDateColumns(job, *job.workbook); });
    const DateColumns dates = RunDateColumns(job, *job.workbook);
    const BestTimes preview = MeasureBest(5, [&] { (void)FirstCardPreview(job, dates, VCardVersion::V30, false); });
    const BestTimes shortRun = MeasureBest(5, [&] {
        const QTemporaryDir folder;
        ConversionJob first = job;
        first.recordCount = std::min<std::uint32_t>(job.recordCount, 20);
        ConversionOptions options;
        options.outputFolder = folder.path();
        options.singleFile = true;
        options.version = VCardVersion::V30;
        ConversionSink quiet;
        RunConversion(first, LiveConversionOptions(options), nullptr, quiet);
    });
    std::printf("card preview, %d rows with a birthday column (best of 5)\n", rows);
    std::printf("  %-52s %8.2f ms wall %8.2f ms cpu\n", "preview's dates read (once per date order)",
                datesRead.wallSeconds * 1e3, datesRead.cpuSeconds * 1e3);
    std::printf("  %-52s %8.2f ms wall %8.2f ms cpu\n", "preview redrawn (version, region, group, blanks)",
                preview.wallSeconds * 1e3, preview.cpuSeconds * 1e3);
    std::printf("  %-52s %8.2f ms wall %8.2f ms cpu\n", "peer: a run over the first 20 records into a folder",
                shortRun.wallSeconds * 1e3, shortRun.cpuSeconds * 1e3);
    return 0;
}
