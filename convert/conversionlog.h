#pragma once

#include "convert/clock.h"
#include "core/expected.h"
#include "core/posixfile.h"

#include <QString>

// Why a log could not be opened: the path it tried (empty when there was no
// folder to put it in) and the reason.
struct LogOpenError {
    QString path;
    QString reason;

    // The message Convert shows before refusing to start.
    [[nodiscard]] QString Message() const;
};

// The path of the opened log, or why it could not be opened.
using LogOpenResult = Expected<QString, LogOpenError>;

// The desktop folder, where the wizard keeps its logs; empty when the
// system reports none.
[[nodiscard]] QString DesktopFolder();

// The UTF-16LE account of conversion runs. A new file starts with the
// byte-order mark; text added to an existing one gets none. Every Write
// reaches the file at once, so an abrupt end loses nothing written so far.
// The file stays open, locked against other programs, until the next Open
// or Close; one thread writes at a time.
class ConversionLog {
public:
    explicit ConversionLog(const Clock &clock = SystemClock());
    ~ConversionLog();
    ConversionLog(const ConversionLog &) = delete;
    ConversionLog &operator=(const ConversionLog &) = delete;

    // The log of one Convert press: "Lumora_log_<stamp>.txt" in the desktop
    // folder, created if missing. Closes the previous file, then writes the
    // opening line. A press in the same second appends to the same file.
    LogOpenResult Open();
    // Same, in the given folder (tests, other front ends).
    LogOpenResult OpenInFolder(const QString &folder);
    // Same, at a path chosen by the user; appended to when it exists.
    LogOpenResult OpenFile(const QString &path);

    // Appends the text's UTF-16 code units; false when the write failed.
    // A failed write leaves the file at its last whole text and ends the
    // writing: every later Write fails too.
    bool Write(const QString &text);
    // Why a write failed; empty while every write has worked.
    [[nodiscard]] QString WriteFailure() const;
    // Tests put write failures in here.
    void SetRawWrite(RawWrite rawWrite) { m_rawWrite = std::move(rawWrite); }
    void Close();

    [[nodiscard]] bool IsOpen() const { return m_fd >= 0; }
    [[nodiscard]] const QString &Path() const { return m_path; }

private:
    const Clock &m_clock;
    int m_fd = -1;
    off_t m_end = 0; // where the last whole text ends
    int m_writeError = 0;
    QString m_path;
    RawWrite m_rawWrite;
};
