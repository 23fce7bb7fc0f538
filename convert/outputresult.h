#pragma once

#include <QString>

// What became of one contact's bytes.
struct OutputResult {
    enum class Status {
        Written,     // the whole entry is on disk under fileName
        CannotOpen,  // no file could be made; nothing was left behind
        WriteFailed, // writing failed; no file of it is left, no earlier file changed
        Refused,     // the name is a symbolic link or not a file; not followed, not replaced
    };
    Status status = Status::Written;
    QString fileName; // the name in the output folder it went to, or was meant for
    QString message;  // for the user and the log; empty when written

    [[nodiscard]] bool Written() const { return status == Status::Written; }
};
