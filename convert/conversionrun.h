#pragma once

#include "contact/fieldmapping.h"
#include "contact/phonecell.h"
#include "convert/conversionoptions.h"
#include "convert/conversionsink.h"
#include "convert/dateorderoption.h"
#include "convert/runsummary.h"
#include "core/posixfile.h"
#include "sheet/workbook.h"
#include "vcard/groupcards.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>

class Clock;
class ConversionLog;

// What a run converts, fixed when it starts.
struct ConversionJob {
    QString excelPath;
    // Sheet row of record 1: FirstRecordRow() of the scan's mode.
    std::uint32_t firstRecordRow = 2;
    // N, the records the scan counted.
    std::uint32_t recordCount = 0;
    FieldMappingList mappings;
    // Groups every contact joins beside those its cells name, and how the
    // groups are written; group cards go into a file of their own.
    QStringList groups;
    GroupsAs groupsAs = GroupsAs::Categories;
    // Where a Photo cell's relative path starts; an http(s) address in it is
    // written as a reference only when photoUrls is set, and never fetched.
    QString photoFolder;
    bool photoUrls = false;
    // How the run opens excelPath (the encoding of a text file), as the
    // scan opened it.
    WorkbookOpenOptions openOptions;
    // The workbook when the caller has it open already (the command line
    // scans it first); else the run opens excelPath itself.
    std::shared_ptr<const Workbook> workbook;
    // How telephone numbers are read and written: fixed for the run, so
    // the log names each change once.
    PhoneOptions phones;
    // Start time and elapsed time; the machine's clock when null.
    const Clock *clock = nullptr;
    // Set from anywhere (a signal handler too) to end the run after the
    // contact being written; the run then finishes its files and log.
    const std::atomic<bool> *stopRequested = nullptr;
    // Every write into a vCard file goes through this; tests put failures
    // in here. Empty means ::write.
    RawWrite outputWrite;
    // What the caller already knows was left out (rows, columns, sheets
    // not read); the run adds its own and the outcome tells it all.
    RunSummary summary;
    // How the dates that fit either order are read, and the sheet's column
    // names that the summary names a date column, and a column with data
    // that no pair uses, by.
    DateReadingOptions dateReading;
    QStringList columnNames;
};

// The conversion run: turns records 1..N into vCard files in the output
// folder and reports to the sink. The folder is read from the options once,
// at the start; the single-file and blank choices and the version once per
// row, so a change made meanwhile applies from the next row. Writes the
// run's lines to the log when one is given (opened, its first line written).
// Reads and composes on the calling thread while a thread of its own writes
// the files, logs and reports each record, in record order (the options of a
// row are read there, after the row before it is reported); returns once
// both are done. Touches nothing but its arguments and files.
ConversionOutcome RunConversion(const ConversionJob &job, const ConversionOptionsSource &options, ConversionLog *log,
                                ConversionSink &sink);
