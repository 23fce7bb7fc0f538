#include "convert/conversionrun.h"

#include "convert/clock.h"
#include "convert/contactfilename.h"
#include "convert/conversionlog.h"
#include "convert/conversionlogtext.h"
#include "convert/conversionmessages.h"
#include "convert/rowassignment.h"
#include "sheet/workbook.h"
#include "vcard/ansiencoder.h"
#include "vcard/contactrecord.h"
#include "vcard/vcardcomposer.h"
#include "vcard/vcardlines.h"
#include "vcard/vcardwriter.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// One run's walk over the records; lives for the run only.
class ConversionRun {
public:
    ConversionRun(const ConversionJob &job, const ConversionOptionsSource &options, ConversionLog *log,
                  ConversionSink &sink)
        : m_job(job), m_options(options), m_log(log), m_sink(sink), m_clock(job.clock ? *job.clock : SystemClock()),
          m_strFolder(options.Current().outputFolder), m_namer(m_strFolder), m_ansi(AnsiEncoder::FromLocale())
    {
        m_counts.recordCount = job.recordCount;
    }

    ConversionOutcome Run()
    {
        m_sink.OnStarted();
        m_started = m_clock.Now();
        Log(QStringLiteral("Start Processing Time:\t") + ConversionLogText::StartStamp(m_started) + kCrLf);
        Log(QStringLiteral("Source File Path:\t") + m_job.strExcelPath + kCrLf);
        Log(QStringLiteral("Save Folder Path:\t") + m_strFolder + kCrLf);

        std::shared_ptr<const Workbook> workbook = m_job.workbook;
        if (!workbook) {
            auto opened = Workbook::Open(m_job.strExcelPath, m_job.openOptions);
            if (!opened)
                return Unreadable(opened.Error().message);
            workbook = std::move(opened).Value();
        }
        Log(QStringLiteral("Total Contacts Found:\t") + QString::number(m_job.recordCount) + kCrLf);
        m_sink.OnRecordsFound(m_job.recordCount);
        for (std::uint32_t record = 1; record <= m_job.recordCount; ++record)
            ConvertRecord(*workbook, record);
        workbook.reset();
        if (const VCardWriteResult closed = m_singleFile.Finish(); !closed.Written())
            Log(QStringLiteral("All Contacts.vcf could not be closed: ") + closed.strMessage + kCrLf);
        return Completed();
    }

private:
    void ConvertRecord(const Workbook &workbook, std::uint32_t record)
    {
        const ConversionOptions options = m_options.Current();
        m_contact.Reset();
        const std::uint32_t emptyCells =
            AssignRow(workbook, m_job.firstRecordRow + record - 1, m_job.mappings, m_contact);
        m_counts.processed = record;
        if (emptyCells == std::uint32_t(m_job.mappings.size())) {
            ++m_counts.blank;
            Log(QStringLiteral("contact ") + QString::number(record) + QStringLiteral(" is Blank\r\n"));
            if (!options.saveBlank) {
                m_sink.OnRecordDone(m_counts);
                return;
            }
        }
        const VCardWriteResult result = Write(options, record);
        if (result.Written()) {
            ++m_counts.saved;
            Log(QStringLiteral("contact ") + QString::number(record) + QStringLiteral(" saved\r\n"));
            for (const QString &note : DatesNotWritten(m_contact, options.version))
                Log(QStringLiteral("contact ") + QString::number(record) + QStringLiteral(": ") + note + kCrLf);
        } else {
            ++m_counts.notSaved;
            Log(QStringLiteral("contact ") + QString::number(record) + QStringLiteral(" could not be saved: ") +
                result.strMessage + kCrLf);
            m_sink.OnContactNotSaved(record, result.strMessage);
        }
        m_sink.OnRecordDone(m_counts);
    }

    VCardWriteResult Write(const ConversionOptions &options, std::uint32_t record)
    {
        if (!options.singleFile) {
            return WriteVCard(m_namer.MakeContactFileName(m_contact, record), false, m_contact, options.version,
                              m_ansi);
        }
        if (!m_singleFile.IsStarted()) {
            // Emptied once per run, just before its first contact; a failure
            // leaves it to be tried again with the next contact.
            VCardWriteResult started = m_singleFile.Start(m_strFolder + QStringLiteral("/All Contacts.vcf"));
            if (!started.Written())
                return started;
        }
        return m_singleFile.Append(ComposeVCard(m_contact, options.version, m_ansi));
    }

    ConversionOutcome Unreadable(const QString &reason)
    {
        Log(QStringLiteral("The selected excel file cannot be read: ") + reason + kCrLf);
        Log(ConversionLogText::Separator());
        ConversionOutcome outcome;
        outcome.status = ConversionOutcome::Status::WorkbookUnreadable;
        outcome.counts = m_counts;
        outcome.elapsedSeconds = Elapsed();
        outcome.strReason = reason;
        outcome.strMessage = ConversionMessages::CannotRead(reason);
        m_sink.OnFinished(outcome);
        return outcome;
    }

    ConversionOutcome Completed()
    {
        Log(ConversionLogText::Separator());
        Log(QStringLiteral("Total contact items saved:\t") + QString::number(m_counts.saved) + kCrLf);
        Log(QStringLiteral("Blank contact items found:\t") + QString::number(m_counts.blank) + kCrLf);
        if (m_counts.notSaved > 0)
            Log(QStringLiteral("Contacts not saved:\t") + QString::number(m_counts.notSaved) + kCrLf);
        ConversionOutcome outcome;
        outcome.counts = m_counts;
        outcome.elapsedSeconds = Elapsed();
        Log(QStringLiteral("Elapse Time: ") + ConversionLogText::ElapsedText(outcome.elapsedSeconds) +
            QStringLiteral("\r\n\r\n"));
        Log(QStringLiteral("Work Completed!!!!\r\n\r\n"));
        Log(ConversionLogText::Separator());
        outcome.strMessage = ConversionMessages::Completed(m_counts.notSaved);
        m_sink.OnFinished(outcome);
        return outcome;
    }

    // A log write that fails does not stop the contacts being written.
    void Log(const QString &text)
    {
        if (m_log)
            m_log->Write(text);
    }

    [[nodiscard]] qint64 Elapsed() const { return m_started.secsTo(m_clock.Now()); }

    const ConversionJob &m_job;
    const ConversionOptionsSource &m_options;
    ConversionLog *m_log;
    ConversionSink &m_sink;
    const Clock &m_clock;
    const QString m_strFolder;
    ContactFileNamer m_namer;
    AnsiEncoder m_ansi;
    ContactRecord m_contact;
    ConversionCounts m_counts;
    QDateTime m_started;
    VCardSharedFile m_singleFile;
};
} // namespace

ConversionOutcome RunConversion(const ConversionJob &job, const ConversionOptionsSource &options, ConversionLog *log,
                                ConversionSink &sink)
{
    return ConversionRun(job, options, log, sink).Run();
}
