/*
 * Turns an error code into a fixed string, independent of the message shown to the user.
 */
#include "sheet/sheeterror.h"

QString SheetErrorCodeName(SheetError::Code code)
{
    switch (code) {
    case SheetError::Code::MissingFile:
        return QStringLiteral("missing-file");
    case SheetError::Code::NotAWorkbook:
        return QStringLiteral("not-a-workbook");
    case SheetError::Code::Corrupt:
        return QStringLiteral("corrupt");
    case SheetError::Code::Encrypted:
        return QStringLiteral("encrypted");
    case SheetError::Code::Unsupported:
        return QStringLiteral("unsupported");
    case SheetError::Code::TooLarge:
        return QStringLiteral("too-large");
    case SheetError::Code::NoSuchSheet:
        return QStringLiteral("no-such-sheet");
    }
    // Reached only by a value outside the enumerators; without a default case, compilers can warn
    // about an unhandled new code.
    return QStringLiteral("corrupt");
}
