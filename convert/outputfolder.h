#pragma once

#include "convert/outputresult.h"
#include "core/posixfile.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <sys/stat.h>
#include <sys/types.h>

// What stands at a name in the output folder, seen without following a
// symbolic link.
struct FolderEntry {
    enum class Kind { Absent, RegularFile, SymbolicLink, Other };
    Kind kind = Kind::Absent;
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    off_t size = 0;

    // The same file, unchanged: a file put in its place, or written to,
    // since the first look is not the same.
    [[nodiscard]] bool SameAs(const FolderEntry &other) const;
};

// How a finished temporary file took its name.
enum class PlaceResult {
    Placed,      // the name now holds the file
    NameChanged, // something else took or changed the name meanwhile; untouched
    Failed,      // errno tells why; the temporary file is where it was
};

// The folder a run writes into, held open from the run's start, so every
// file lands in that folder even when its path is renamed or replaced
// meanwhile, and a folder removed under the run is noticed. Names are one
// path component; nothing here follows a symbolic link inside the folder.
class OutputFolder {
public:
    // The folder at path, or the reason it cannot be written into.
    static std::shared_ptr<OutputFolder> Open(const QString &path, QString &reason);

    [[nodiscard]] const QString &Path() const { return m_path; }
    // The file's path for messages.
    [[nodiscard]] QString PathOf(const QString &name) const { return m_path + u'/' + name; }
    // Whether the file is an earlier run's, which this run may replace: it
    // was last changed before this run began, and no other run writes into
    // the folder now (in this process or another; each run holds a shared
    // lock on the folder while it lives), which could have written it.
    [[nodiscard]] bool IsEarlierRunsFile(const FolderEntry &entry) const;

    // -1 with errno on failure; errno 0 after Inspect means it worked.
    [[nodiscard]] FolderEntry Inspect(const QString &name) const;
    // A new file under name, or -1 with errno (EEXIST when anything,
    // a dangling link included, has the name).
    [[nodiscard]] int CreateExclusive(const QString &name) const;
    // The first maxBytes of the regular file under name (never through a
    // link), or empty.
    [[nodiscard]] QByteArray ReadStart(const QString &name, qsizetype maxBytes) const;
    // A file with no name yet, or -1 with errno; Link gives it one.
    [[nodiscard]] int CreateUnnamed() const;
    // Gives an unnamed file the name unless something has it: 0, or errno.
    [[nodiscard]] int Link(int fd, const QString &name) const;
    // A hidden name for a temporary file, not yet used by this process.
    [[nodiscard]] static QString TemporaryName();
    // A new hidden temporary file; its name goes into tempName.
    [[nodiscard]] int CreateTemporary(QString &tempName) const;
    void Remove(const QString &name) const;

    // Renames the temporary file to name, which must be free.
    [[nodiscard]] PlaceResult PlaceNew(const QString &tempName, const QString &name) const;
    // Renames the temporary file over name, only while name still holds
    // the file `expected` saw.
    [[nodiscard]] PlaceResult Replace(const QString &tempName, const QString &name, const FolderEntry &expected) const;
    // Flushes a finished file to the disk: 0 or errno.
    [[nodiscard]] static int Sync(int fd);

    // Why a file operation in this folder failed, in words.
    [[nodiscard]] QString Reason(int error) const;
    // The result for a file under name that could not be made or written.
    [[nodiscard]] OutputResult Failed(OutputResult::Status status, const QString &name, int error) const;
    // The result for a name held by a link or something not a file.
    [[nodiscard]] OutputResult Refused(const QString &name, const FolderEntry &found) const;
    [[nodiscard]] bool IsGone() const;

private:
    OutputFolder(QString path, UniqueFd fd, bool locked, timespec runStart)
        : m_path(std::move(path)), m_fd(std::move(fd)), m_locked(locked), m_runStart(runStart)
    {
    }
    [[nodiscard]] bool OtherRunWriting() const;

    QString m_path;
    UniqueFd m_fd;
    bool m_locked;
    timespec m_runStart;
};
