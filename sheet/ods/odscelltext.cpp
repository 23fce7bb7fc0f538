/*
 * Builds a cell's text piece by piece, with m_dropSpace carrying the white space state between
 * calls, so a run of spaces split over two AppendLiteral calls still gives one space.
 */
#include "sheet/ods/odscelltext.h"

namespace {
bool IsLiteralSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
} // namespace

void OdsCellText::Clear()
{
    m_text.clear();
    m_paragraphs = 0;
    m_dropSpace = true;
}

void OdsCellText::StartParagraph()
{
    if (m_paragraphs++ > 0 && m_text.size() < m_maxBytes)
        m_text.push_back('\n');
    m_dropSpace = true;
}

bool OdsCellText::AppendLiteral(const char *text, std::size_t length)
{
    // Tested on the raw length before anything is appended; collapsing can only shorten it.
    if (m_text.size() + length > m_maxBytes)
        return false;
    const char *end = text + length;
    while (text < end) {
        const char *run = text;
        while (text < end && !IsLiteralSpace(*text))
            ++text;
        if (text > run) {
            m_text.append(run, std::size_t(text - run));
            m_dropSpace = false;
        }
        for (; text < end && IsLiteralSpace(*text); ++text) {
            if (!m_dropSpace)
                m_text.push_back(' ');
            m_dropSpace = true;
        }
    }
    return true;
}

bool OdsCellText::AppendKept(char c, std::size_t count)
{
    // Written as a subtraction so that a huge count cannot overflow a sum; the text never exceeds
    // m_maxBytes, so the difference cannot wrap.
    if (count > m_maxBytes - m_text.size())
        return false;
    m_text.append(count, c);
    // A literal space after a kept character is therefore not dropped.
    m_dropSpace = false;
    return true;
}
