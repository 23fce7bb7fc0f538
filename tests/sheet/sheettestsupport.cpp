#include "sheettestsupport.h"

#include "sheet/varianttotext.h"

QString EscapeCellText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        default: out += c;
        }
    }
    return out;
}

QString UnescapeCellText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const QChar next = text[++i];
        switch (next.unicode()) {
        case u't': out += u'\t'; break;
        case u'n': out += u'\n'; break;
        case u'r': out += u'\r'; break;
        default: out += next;
        }
    }
    return out;
}

CellTexts ReadCellTexts(const Workbook &workbook)
{
    CellTexts texts;
    workbook.FirstSheet().ForEachCell([&](std::uint32_t row, std::uint32_t col, const CellValue &value) {
        const QString text = VariantToText(value);
        if (!text.isEmpty())
            texts.insert({row, col}, text);
    });
    return texts;
}

QStringList DescribeDifferences(const CellTexts &expected, const CellTexts &actual, int limit)
{
    QStringList lines;
    auto add = [&](const CellKey &key, const QString &want, const QString &got) {
        if (lines.size() < limit)
            lines << QStringLiteral("R%1C%2: expected \"%3\", read \"%4\"")
                         .arg(key.first)
                         .arg(key.second)
                         .arg(EscapeCellText(want), EscapeCellText(got));
    };
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        const QString got = actual.value(it.key());
        if (got != it.value())
            add(it.key(), it.value(), got);
    }
    for (auto it = actual.begin(); it != actual.end(); ++it) {
        if (!expected.contains(it.key()))
            add(it.key(), QString(), it.value());
    }
    return lines;
}
