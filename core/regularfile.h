#pragma once

#include "core/expected.h"

#include <QByteArray>
#include <QString>

// Why a file could not be read whole.
struct FileReadError {
    enum class Code {
        Missing,     // no such file, or it cannot be opened
        NotAFile,    // a folder, a pipe, a device or a socket
        TooLarge,    // larger than the caller takes
        Changed,     // shortened, grown or rewritten while it was read
        Unreadable,  // a read failed
    };
    Code code = Code::Missing;
    QString message; // a sentence for the user
};

// The whole content of a regular file, read with plain reads into memory:
// a pipe or device is refused at once instead of blocking, and a file that
// another program shortens or rewrites meanwhile gives Changed, never a
// signal (which reading through a memory map would give). The path is
// encoded with NativePath.
[[nodiscard]] Expected<QByteArray, FileReadError> ReadRegularFile(const QString &path, qint64 maxBytes);
