#include "convert/conversionrun.h"

#include "contact/cellvalues.h"
#include "contact/contactidentity.h"
#include "contact/contactphoto.h"
#include "contact/contactrecord.h"
#include "contact/phonefields.h"
#include "contact/rowassignment.h"
#include "convert/cellsoutside.h"
#include "convert/clock.h"
#include "convert/contactfilename.h"
#include "convert/contactfilewriter.h"
#include "convert/conversionlog.h"
#include "convert/conversionlogtext.h"
#include "convert/conversionmessages.h"
#include "convert/datecolumns.h"
#include "convert/orderedwork.h"
#include "convert/outputfolder.h"
#include "convert/runcard.h"
#include "convert/runuids.h"
#include "convert/singlefileoutput.h"
#include "convert/unpairedcolumns.h"
#include "convert/workpool.h"
#include "sheet/workbook.h"
#include "vcard/ansiencoder.h"
#include "vcard/vcardcomposer.h"
#include "vcard/vcardlines.h"

#include <algorithm>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// One run's walk over the records; lives for the run only.
class ConversionRun {
public:
    ConversionRun(const ConversionJob &job, const ConversionOptionsSource &options, ConversionLog *log,
                  ConversionSink &sink)
        : m_job(job), m_options(options), m_log(log), m_sink(sink), m_clock(job.clock ? *job.clock : SystemClock()),
          m_lastOptions(options.Current()), m_folderPath(m_lastOptions.outputFolder),
          m_folder(OutputFolder::Open(m_folderPath, m_folderReason)),
          m_contactFiles(m_folder, m_folderReason, job.outputWrite),
          m_singleFile(m_folder, m_folderReason, job.outputWrite), m_summary(job.summary),
          m_unpaired(job.mappings, job.columnNames), m_ansi(AnsiEncoder::FromLocale())
    {
        m_counts.recordCount = job.recordCount;
    }

    ConversionOutcome Run()
    {
        m_sink.OnStarted();
        m_started = m_clock.Now();
        Log(QStringLiteral("Start Processing Time:\t") + ConversionLogText::StartStamp(m_started) + kCrLf);
        Log(QStringLiteral("Source File Path:\t") + m_job.excelPath + kCrLf);
        Log(QStringLiteral("Save Folder Path:\t") + m_folderPath + kCrLf);

        std::shared_ptr<const Workbook> workbook = m_job.workbook;
        if (!workbook) {
            auto opened = Workbook::Open(m_job.excelPath, m_job.openOptions);
            if (!opened)
                return Unreadable(opened.Error().message);
            workbook = std::move(opened).Value();
        }
        Log(QStringLiteral("Total Contacts Found:\t") + QString::number(m_job.recordCount) + kCrLf);
        m_dates.emplace(*workbook, m_job.firstRecordRow, m_job.recordCount, m_job.mappings, m_job.columnNames,
                        m_job.dateReading, m_started.date().year());
        for (const QString &note : m_dates->addNotes(m_summary))
            Log(note + kCrLf);
        TellCellsOutside(workbook->Sheet(), m_summary);
        m_sink.OnRecordsFound(m_job.recordCount);
        bool stopped = false;
        for (std::uint32_t record = 1; record <= m_job.recordCount && !stopped; ++record) {
            stopped = StopRequested();
            if (!stopped)
                Read(*workbook, record);
        }
        SubmitBatch();
        // Every row read is written, or skipped after a stop, before the
        // single file is finished; the writing thread is idle from here on.
        m_writer.Drain();
        m_unpaired.tell(m_summary);
        workbook.reset();
        FinishSingleFile();
        WriteGroupCards();
        return Completed(stopped || m_writerStopped || StopRequested());
    }

private:
    // A record as the reading thread leaves it to the writing thread: its
    // contact and, composed ahead with the options last read, its entry.
    struct ReadRecord {
        std::uint32_t record = 0;
        bool blank = false;
        ContactRecord contact;
        QString uid;
        QStringList groups; // for the group cards
        QString baseName;
        // Composed for this version, when `composed`.
        bool composed = false;
        VCardVersion version = VCardVersion::V21;
        QByteArray entry;
        QStringList notes;        // logged after "saved"
        QStringList dateOrders;   // dates read in the fallback order, logged after "saved"
        PhoneFieldsReport phones; // logged after "saved", before the notes
        // The Photo cell read once, at the first composition.
        bool photoRead = false;
        ContactPhoto photo;
    };

    // Rows go to the writing thread this many at a time: one hand-over,
    // and one write into the single file, for all of them.
    static constexpr std::size_t kBatchSize = 64;
    struct Batch {
        std::vector<ReadRecord> records = std::vector<ReadRecord>(kBatchSize);
        std::size_t used = 0;
    };

    // Reads the row here; its entry is composed on the composing threads,
    // while the files of the rows before it are written on the writing
    // thread. Batches come back to be filled again, so their buffers are
    // mostly reused.
    void Read(const Workbook &workbook, std::uint32_t record)
    {
        if (!m_batch)
            m_batch = SpareBatch();
        ReadRecord &read = m_batch->records[m_batch->used++];
        read.record = record;
        read.composed = false;
        read.notes.clear();
        read.photoRead = false;
        read.contact.reset();
        RunRecordRead contact = ReadRunRecord(workbook, m_job, *m_dates, record, read.contact);
        read.blank = contact.blank;
        read.dateOrders = std::move(contact.dateOrders);
        read.groups = std::move(contact.groups);
        m_unpaired.countRow(workbook, m_job.firstRecordRow + record - 1);
        read.baseName = ContactBaseName(read.contact, record);
        if (m_batch->used == kBatchSize)
            SubmitBatch();
    }

    // Hands the batch to the composing threads and, in order, to the
    // writing thread, which waits for its entries.
    void SubmitBatch()
    {
        if (!m_batch)
            return;
        // The promise lives as long as the composing work, which may still
        // be inside set_value when the writer has gone on and the batch is
        // being filled again.
        auto done = std::make_shared<std::promise<void>>();
        std::shared_future<void> composed = done->get_future().share();
        std::shared_ptr<Batch> batch(std::move(m_batch));
        m_composers.Submit([this, batch, done] {
            // Composed with the options last read, which the rows most
            // likely are written with.
            const ConversionOptions likely = LastOptions();
            for (std::size_t i = 0; i < batch->used; ++i) {
                ReadRecord &read = batch->records[i];
                if (!read.blank || likely.saveBlank)
                    Compose(read, read.contact, likely.version);
            }
            done->set_value();
        });
        m_writer.Submit([this, batch = std::move(batch), composed = std::move(composed)]() mutable {
            composed.wait();
            WriteBatch(*batch);
            batch->used = 0;
            const std::lock_guard lock(m_spareMutex);
            m_spare.push_back(std::move(batch));
        });
    }

    [[nodiscard]] std::shared_ptr<Batch> SpareBatch()
    {
        const std::lock_guard lock(m_spareMutex);
        if (m_spare.empty())
            return std::make_shared<Batch>();
        std::shared_ptr<Batch> batch = std::move(m_spare.back());
        m_spare.pop_back();
        return batch;
    }

    void Compose(ReadRecord &read, const ContactRecord &contact, VCardVersion version) const
    {
        read.composed = true;
        read.version = version;
        if (!read.photoRead) {
            read.photo = ReadContactPhoto(contact.value(Field::Photo), m_job.photoFolder);
            read.photoRead = true;
        }
        RunCard card = ComposeRunCard(contact, read.photo, m_job, version, m_ansi);
        read.uid = std::move(card.uid);
        read.entry = std::move(card.entry);
        read.notes = std::move(card.notes);
        read.phones = std::move(card.phones);
    }

    // On the writing thread, in record order: reads the options for each
    // row (a change made while the row before was written applies from this
    // one) and writes it. Entries for the single file wait, so that the
    // rows in a run of them go into it with one write; each row is logged
    // and reported only once its entry is written. After a stop request no
    // row is begun.
    void WriteBatch(Batch &batch)
    {
        for (std::size_t i = 0; i < batch.used && !m_writerStopped; ++i) {
            ReadRecord &read = batch.records[i];
            if (StopRequested()) {
                m_writerStopped = true;
                break;
            }
            const ConversionOptions options = m_options.Current();
            PublishOptions(options);
            const bool skipped = read.blank && !options.saveBlank;
            if (!skipped && (!read.composed || read.version != options.version))
                Compose(read, read.contact, options.version);
            if (!skipped)
                read.uid = m_uids.settle(read.uid, read.entry);
            if (!skipped && options.singleFile) {
                m_pending.push_back(&read);
                continue;
            }
            WritePending();
            if (m_writerStopped)
                break;
            if (skipped)
                Done(read, std::nullopt);
            else
                Done(read, m_contactFiles.Write(read.baseName, read.record, read.entry, read.uid));
        }
        WritePending();
        // The rows' lines go into the log in one write, after their files
        // are whole: an abrupt end may lose the last of them, but never
        // has the log tell of a contact not saved.
        if (!m_rowLines.isEmpty())
            Log(m_rowLines);
        m_rowLines.resize(0);
    }

    // The waiting single-file entries, written; a stop asked for while
    // their rows are told takes the rest back out of the file.
    void WritePending()
    {
        if (m_pending.empty())
            return;
        m_pendingEntries.clear();
        for (const ReadRecord *read : m_pending)
            m_pendingEntries.push_back(&read->entry);
        const std::vector<OutputResult> results = m_singleFile.AppendAll(m_pendingEntries);
        for (std::size_t i = 0; i < m_pending.size(); ++i) {
            if (m_writerStopped || StopRequested()) {
                m_writerStopped = true;
                m_singleFile.TakeBack(std::uint32_t(std::count_if(results.begin() + qsizetype(i), results.end(),
                                                                  [](const OutputResult &r) { return r.Written(); })));
                break;
            }
            Done(*m_pending[i], results[i]);
        }
        m_pending.clear();
    }

    // Counts, logs and reports a row: written with `result`, or a blank
    // row not saved (no result).
    void Done(const ReadRecord &read, const std::optional<OutputResult> &result)
    {
        const std::uint32_t record = read.record;
        m_counts.processed = record;
        if (read.blank) {
            ++m_counts.blank;
            RowLog(QStringLiteral("contact ") + QString::number(record) + QStringLiteral(" is Blank\r\n"));
        }
        if (!result) {
            m_sink.OnRecordDone(m_counts);
            return;
        }
        if (result->Written()) {
            ++m_counts.saved;
            m_groupBook.add(read.groups, read.uid);
            RowLog(QStringLiteral("contact ") + QString::number(record) + QStringLiteral(" saved\r\n"));
            m_summary.add(SummaryKinds::kPhonesChanged, read.phones.changed);
            m_summary.add(SummaryKinds::kPhonesNotRead, read.phones.unreadable);
            for (const QString &change : read.phones.lines) {
                const QString line =
                    QStringLiteral("contact ") + QString::number(record) + QStringLiteral(": ") + change;
                RowLog(line + kCrLf);
                m_summary.detail(line);
            }
            if (const QString left = PhotoLeftOut(read.photo, m_job.photoUrls); !left.isEmpty()) {
                const QString line = QStringLiteral("contact ") + QString::number(record) + QStringLiteral(": ") + left;
                Log(line + kCrLf);
                m_summary.add(SummaryKinds::kPhotosLeftOut);
                m_summary.detail(line);
            }
            for (const QString &reading : read.dateOrders) {
                const QString line =
                    QStringLiteral("contact ") + QString::number(record) + QStringLiteral(": ") + reading;
                RowLog(line + kCrLf);
                m_summary.detail(line);
            }
            for (const QString &note : read.notes) {
                const QString line = QStringLiteral("contact ") + QString::number(record) + QStringLiteral(": ") + note;
                RowLog(line + kCrLf);
                m_summary.add(note.endsWith(kWrittenAsText) ? SummaryKinds::kDatesAsText : SummaryKinds::kDatesNotRead);
                m_summary.detail(line);
            }
        } else {
            ++m_counts.notSaved;
            RowLog(QStringLiteral("contact ") + QString::number(record) + QStringLiteral(" could not be saved: ") +
                   result->message + kCrLf);
            m_sink.OnContactNotSaved(record, result->message);
        }
        m_sink.OnRecordDone(m_counts);
    }

    // The options the writing thread read last, which the next rows are
    // most likely composed for.
    [[nodiscard]] ConversionOptions LastOptions()
    {
        const std::lock_guard lock(m_lastOptionsMutex);
        return m_lastOptions;
    }
    void PublishOptions(const ConversionOptions &options)
    {
        const std::lock_guard lock(m_lastOptionsMutex);
        m_lastOptions = options;
    }

    [[nodiscard]] bool StopRequested() const
    {
        return m_job.stopRequested && m_job.stopRequested->load(std::memory_order_relaxed);
    }

    // The single file takes its name now; when it cannot, the contacts
    // counted as saved into it are not.
    void FinishSingleFile()
    {
        const std::uint32_t entries = m_singleFile.EntryCount();
        const OutputResult finished = m_singleFile.Finish();
        if (finished.Written()) {
            m_singleFileName = finished.fileName;
            if (!m_singleFileName.isEmpty() && m_singleFileName != SingleFileOutput::kFileName) {
                m_notes.append(ConversionMessages::SingleFileElsewhere(m_singleFileName));
                Log(m_notes.last() + kCrLf);
            }
            return;
        }
        m_counts.saved -= entries;
        m_counts.notSaved += entries;
        const QString lost =
            QStringLiteral("%1\n%2 contacts written to it are not saved.").arg(finished.message).arg(entries);
        m_notes.append(lost);
        Log(QString(lost).replace(u'\n', u' ') + kCrLf);
    }

    // The group cards of the contacts saved, in the version of the last row,
    // into their own file.
    void WriteGroupCards()
    {
        if (m_groupBook.groups().isEmpty())
            return;
        const VCardVersion version = LastOptions().version;
        // A contact of this run may be called "Groups": its file stays.
        const QString name = m_contactFiles.Wrote(SingleFileOutput::kGroupsFileName)
                                 ? QStringLiteral("Groups (2).vcf")
                                 : SingleFileOutput::kGroupsFileName;
        SingleFileOutput file(m_folder, m_folderReason, m_job.outputWrite, name);
        OutputResult result{OutputResult::Status::Written, name, {}};
        for (const GroupBook::Group &group : m_groupBook.groups()) {
            if (result.Written())
                result = file.Append(ComposeGroupCard(group, version, m_ansi));
        }
        if (result.Written())
            result = file.Finish();
        if (result.Written()) {
            Log(QStringLiteral("%1 group cards saved in %2\r\n").arg(m_groupBook.groups().size()).arg(result.fileName));
            return;
        }
        m_groupsFailure = QStringLiteral("The group cards could not be saved: %1").arg(result.message);
        m_notes.append(m_groupsFailure);
        Log(m_groupsFailure + kCrLf);
    }

    ConversionOutcome Unreadable(const QString &reason)
    {
        Log(QStringLiteral("The selected excel file cannot be read: ") + reason + kCrLf);
        Log(ConversionLogText::Separator());
        ConversionOutcome outcome;
        outcome.status = ConversionOutcome::Status::WorkbookUnreadable;
        outcome.counts = m_counts;
        outcome.elapsedSeconds = Elapsed();
        outcome.reason = reason;
        outcome.summary = m_summary;
        outcome.message = ConversionMessages::CannotRead(reason);
        m_sink.OnFinished(outcome);
        return outcome;
    }

    ConversionOutcome Completed(bool stopped)
    {
        if (stopped)
            Log(ConversionMessages::Stopped(m_counts.processed, m_job.recordCount) + kCrLf);
        Log(ConversionLogText::Separator());
        Log(QStringLiteral("Total contact items saved:\t") + QString::number(m_counts.saved) + kCrLf);
        Log(QStringLiteral("Blank contact items found:\t") + QString::number(m_counts.blank) + kCrLf);
        if (m_counts.notSaved > 0)
            Log(QStringLiteral("Contacts not saved:\t") + QString::number(m_counts.notSaved) + kCrLf);
        ConversionOutcome outcome;
        outcome.status = stopped ? ConversionOutcome::Status::Stopped : ConversionOutcome::Status::Completed;
        outcome.counts = m_counts;
        outcome.elapsedSeconds = Elapsed();
        outcome.singleFileName = m_singleFileName;
        Log(QStringLiteral("Elapse Time: ") + ConversionLogText::ElapsedText(outcome.elapsedSeconds) +
            QStringLiteral("\r\n\r\n"));
        if (!stopped)
            Log(QStringLiteral("Work Completed!!!!\r\n\r\n"));
        Log(ConversionLogText::Separator());
        outcome.notes = m_notes;
        outcome.groupsFailure = m_groupsFailure;
        if (m_log && !m_log->WriteFailure().isEmpty()) {
            outcome.logFailure = ConversionMessages::LogFailed(m_log->Path(), m_log->WriteFailure());
            outcome.notes.append(outcome.logFailure);
        }
        const QString first = stopped ? ConversionMessages::Stopped(m_counts.processed, m_job.recordCount)
                                      : ConversionMessages::Completed(m_counts.notSaved);
        outcome.summary = m_summary;
        QStringList told{first};
        told += outcome.notes;
        if (const QString summary = m_summary.text(); !summary.isEmpty())
            told.append(summary);
        outcome.message = told.join(u'\n');
        m_sink.OnFinished(outcome);
        return outcome;
    }

    // A log write that fails does not stop the contacts being written; the
    // log remembers it and the outcome tells it.
    void Log(const QString &text)
    {
        if (m_log)
            m_log->Write(text);
    }
    // A line about a row, logged with the other rows of its batch.
    void RowLog(const QString &text)
    {
        if (m_log)
            m_rowLines += text;
    }

    [[nodiscard]] qint64 Elapsed() const { return m_started.secsTo(m_clock.Now()); }

    const ConversionJob &m_job;
    const ConversionOptionsSource &m_options;
    ConversionLog *m_log;
    ConversionSink &m_sink;
    const Clock &m_clock;
    std::mutex m_lastOptionsMutex;
    ConversionOptions m_lastOptions; // the start's read, then each row's
    const QString m_folderPath;
    QString m_folderReason;
    const std::shared_ptr<const OutputFolder> m_folder;
    ContactFileWriter m_contactFiles;
    SingleFileOutput m_singleFile;
    QString m_singleFileName;
    GroupBook m_groupBook; // the writing thread's while rows are written
    RunUids m_uids;        // the writing thread's, in row order
    QString m_groupsFailure;
    QStringList m_notes;        // told after the counts in the completion message
    RunSummary m_summary;       // the writing thread's while rows are written
    UnpairedColumns m_unpaired; // the reading thread's
    AnsiEncoder m_ansi;
    std::shared_ptr<Batch> m_batch; // the reading thread's, being filled
    std::mutex m_spareMutex;
    std::vector<std::shared_ptr<Batch>> m_spare; // written, to be filled again
    std::vector<const ReadRecord *> m_pending;   // the writing thread's
    std::vector<const QByteArray *> m_pendingEntries;
    QString m_rowLines;                 // the writing thread's: the log lines of its batch
    std::optional<DateColumns> m_dates; // once the workbook is open
    ConversionCounts m_counts;          // the writing thread's while rows are written
    QDateTime m_started;
    bool m_writerStopped = false; // the writing thread's
    // Last: built after, and ended before, everything their work touches;
    // the writer first, as its work waits for the composers'.
    WorkPool m_composers{WorkPool::ComposingThreads()};
    // Batches read ahead of their files: enough to keep every thread busy,
    // few enough to cost no memory to speak of.
    OrderedWorkThread m_writer{4 + 2 * WorkPool::ComposingThreads()};
};
} // namespace

ConversionOutcome RunConversion(const ConversionJob &job, const ConversionOptionsSource &options, ConversionLog *log,
                                ConversionSink &sink)
{
    return ConversionRun(job, options, log, sink).Run();
}
