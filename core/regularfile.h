#pragma once

#include "core/expected.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

// Why a file could not be read whole.
struct FileReadError {
    enum class Code {
        Missing,    // no such file, or it cannot be opened
        NotAFile,   // a folder, a pipe, a device or a socket
        TooLarge,   // larger than the caller takes
        Changed,    // shortened, grown or rewritten while it was read
        Unreadable, // a read failed
    };
    Code code = Code::Missing;
    QString message; // a sentence for the user
};

// Which version of a file was read: the same file, size, modification and
// status-change time stand for the same content. The change time is there
// because programs set the modification time back (touch -r, cp -p, rsync
// -t) but cannot set it; a file system with coarse times can still hide a
// same-size rewrite within one tick.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    std::int64_t changedSeconds = 0;
    std::int64_t changedNanoseconds = 0;

    bool operator==(const FileStamp &) const = default;
};

// The stamp of the file at the path now, or nullopt when there is none.
[[nodiscard]] std::optional<FileStamp> StampOf(const QString &path);

// The whole content of a regular file, read with plain reads into memory:
// a pipe or device is refused at once instead of blocking, and a file that
// another program shortens or rewrites meanwhile gives Changed, never a
// signal (which reading through a memory map would give). The path is
// encoded with NativePath. readFrom, when given, gets the stamp of what was read.
[[nodiscard]] Expected<QByteArray, FileReadError> ReadRegularFile(const QString &path, qint64 maxBytes,
                                                                  FileStamp *readFrom = nullptr);
