#pragma once

#include "core/expected.h"
#include "sheet/sheeterror.h"

#include <cstddef>
#include <memory>

struct _GsfInput;

// The workbook stream of an OLE2 compound document. Its bytes stay valid
// while this object and the document's own bytes live: libgsf hands out the
// document's bytes directly where the stream's sectors lie in order, and a
// copy it owns where they do not.
class OleWorkbookStream {
public:
    struct InputUnref {
        void operator()(_GsfInput *input) const;
    };
    using InputPtr = std::unique_ptr<_GsfInput, InputUnref>;

    OleWorkbookStream(InputPtr input, const unsigned char *data, std::size_t size, bool fromBookStream)
        : m_input(std::move(input)), m_data(data), m_size(size), m_fromBookStream(fromBookStream)
    {
    }

    [[nodiscard]] const unsigned char *Data() const { return m_data; }
    [[nodiscard]] std::size_t Size() const { return m_size; }
    // Read from a "Book" stream (BIFF5) rather than a "Workbook" stream.
    [[nodiscard]] bool FromBookStream() const { return m_fromBookStream; }

private:
    InputPtr m_input;
    const unsigned char *m_data;
    std::size_t m_size;
    bool m_fromBookStream;
};

// Whether the bytes start with the OLE2 compound document signature.
[[nodiscard]] bool HasOle2Signature(const char *data, std::size_t size);

// Opens the compound document through libgsf and reads its "Workbook"
// stream (any letter case), or else its "Book" stream. A document holding
// an encrypted OOXML package instead is reported as Encrypted.
[[nodiscard]] Expected<OleWorkbookStream, SheetError> ReadOleWorkbookStream(const char *data, std::size_t size);
