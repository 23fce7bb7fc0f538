#pragma once

#include <QString>

// Why a workbook could not be read. The message is for the user: one plain
// sentence naming the cause, without the path.
struct SheetError {
    enum class Code {
        MissingFile,  // nothing at the path, or not readable
        NotAWorkbook, // neither a zip package nor an OLE2 compound document
        Corrupt,      // damaged archive, XML or record stream
        Encrypted,    // password-protected
        Unsupported,  // a workbook, but a format we do not read (.xlsb, BIFF2-4, ...)
        TooLarge,     // over the size, cell or decompression limits
        NoSuchSheet,  // the sheet asked for is not in the workbook
    };

    Code code = Code::Corrupt;
    QString message;

    static SheetError Make(Code code, const QString &message) { return SheetError{code, message}; }
};

// Short stable name of a code ("corrupt", "encrypted", ...), for tests and logs.
[[nodiscard]] QString SheetErrorCodeName(SheetError::Code code);
