#pragma once

#include <cstddef>
#include <string>

// The text of one OpenDocument cell as its paragraphs give it: paragraphs
// joined by a line break; literal white space collapsed as the format
// says (tab, CR and LF count as spaces, a space after a space and spaces at
// the start of a paragraph are dropped); spaces, tabs and line breaks
// written as elements kept as they are. UTF-8, bounded in size.
class OdsCellText {
public:
    explicit OdsCellText(std::size_t maxBytes) : m_maxBytes(maxBytes) {}

    void Clear();
    void StartParagraph();
    // Literal characters of the document. false when the text outgrows its
    // bound; the text is then left as it was.
    [[nodiscard]] bool AppendLiteral(const char *text, std::size_t length);
    // A character written as an element (text:s, text:tab,
    // text:line-break), count times.
    [[nodiscard]] bool AppendKept(char c, std::size_t count);

    [[nodiscard]] const std::string &Text() const { return m_text; }

private:
    std::string m_text;
    std::size_t m_maxBytes;
    int m_paragraphs = 0;
    // The last character came from literal white space, or the paragraph
    // has just begun: literal white space here is dropped.
    bool m_dropSpace = true;
};
