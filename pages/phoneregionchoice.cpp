/*
 * Fills a combo box with region names, each carrying its code as item data, and reads or sets the
 * choice through that data. The constructor adds the items before it selects one, because
 * setRegion() searches them.
 */
#include "pages/phoneregionchoice.h"

#include "contact/phoneregion.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace {
// "Germany (DE)"; a code Qt has no name for stands alone.
QString RegionText(const QString &code)
{
    const QLocale::Territory territory = QLocale::codeToTerritory(code);
    if (territory == QLocale::AnyTerritory)
        return code;
    return QLocale::territoryToString(territory) + QStringLiteral(" (") + code + u')';
}
} // namespace

PhoneRegionChoice::PhoneRegionChoice(QWidget *parent) : TypeAheadComboBox(parent)
{
    QList<std::pair<QString, QString>> regions;
    for (const QString &code : KnownPhoneRegions())
        regions.append({RegionText(code), code});
    // Compares the names by the locale's rules rather than by character code.
    QCollator collator;
    std::sort(regions.begin(), regions.end(),
              [&](const auto &a, const auto &b) { return collator.compare(a.first, b.first) < 0; });
    // Added after the sort so that it stays at index 0, the index setRegion() falls back to.
    addItem(QStringLiteral("None: numbers stay as typed"), QString());
    for (const auto &[text, code] : regions)
        addItem(text, code);
    setRegion(RegionFromEnvironment());
}

QString PhoneRegionChoice::region() const
{
    return currentData().toString();
}

void PhoneRegionChoice::setRegion(const QString &code)
{
    // Codes match in any case: "de" finds "DE". findData() gives -1 for an unknown code, which the
    // next line turns into 0.
    const int index = code.isEmpty() ? 0 : findData(code.toUpper());
    setCurrentIndex(std::max(index, 0));
}
