#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <set>

#include "guitestmain.h"
#include "pages/aboutbox.h"
#include "pages/controlids.h"
#include "pages/exportpage.h"
#include "pages/mappingpage.h"
#include "pages/scriptedprompts.h"
#include "pages/sourcepage.h"
#include "pages/wizardcontroller.h"
#include "pagetestsupport.h"

namespace {
// The page or box a named object belongs to: its nearest widget's, where a
// pop-up such as the help menu belongs to the page it drops from.
const QWidget *WindowOf(const QObject *object)
{
    for (; object; object = object->parent()) {
        if (!object->isWidgetType())
            continue;
        const auto *widget = static_cast<const QWidget *>(object);
        if (widget->windowType() != Qt::Popup || !widget->parentWidget())
            return DialogOf(widget);
    }
    return nullptr;
}

// What is wrong with the names in window, whose controls the table lists
// under dialogs: a name outside the table, a name carried twice, or a row
// that no control of the window answers to. Empty when nothing is.
QString NamesFault(const QWidget *window, const std::set<Dialog> &dialogs)
{
    QList<const QObject *> named;
    if (!window->objectName().isEmpty())
        named.append(window);
    for (const QObject *object : window->findChildren<QObject *>()) {
        const QString name = object->objectName();
        // Qt names the inner parts of its own widgets.
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")) && WindowOf(object) == window)
            named.append(object);
    }
    QStringList faults;
    std::set<QString> seen;
    for (const QObject *object : named) {
        const QString name = object->objectName();
        if (!seen.insert(name).second)
            faults.append(name + QStringLiteral(" twice"));
        const QByteArray latin = name.toLatin1();
        const bool listed = std::any_of(dialogs.begin(), dialogs.end(), [&](Dialog dialog) {
            return FindControl(dialog, std::string_view(latin.constData(), size_t(latin.size()))) != nullptr;
        });
        if (!listed)
            faults.append(name + QStringLiteral(" not in the table"));
    }
    for (const ControlId &row : kControlIds) {
        const QString name = QString::fromLatin1(row.name.data(), qsizetype(row.name.size()));
        if (dialogs.count(row.dialog) && !seen.count(name))
            faults.append(name + QStringLiteral(" (%1) on no control").arg(row.id));
    }
    return faults.join(QLatin1String(", "));
}
} // namespace

// Every control of the wizard carries a name of the table, once per page or box,
// and every row of the table names a control.
class tst_ControlNames : public QObject, private WizardFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyNameShouldBeTheTablesAndEveryRowAControls_data();
    void everyNameShouldBeTheTablesAndEveryRowAControls();
};

void tst_ControlNames::init()
{
    QVERIFY(startWizard());
}

void tst_ControlNames::cleanup()
{
    const QString left = endWizard();
    QVERIFY2(left.isEmpty(), qPrintable(left));
}

void tst_ControlNames::everyNameShouldBeTheTablesAndEveryRowAControls_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("source page") << "source";
    QTest::newRow("mapping page") << "mapping";
    QTest::newRow("export page") << "export";
    QTest::newRow("about box") << "about";
}

void tst_ControlNames::everyNameShouldBeTheTablesAndEveryRowAControls()
{
    QFETCH(QString, window);
    if (window == QLatin1String("source")) {
        QCOMPARE(NamesFault(wizard().Source(), {Dialog::Source, Dialog::HelpMenu}), QString());
        return;
    }
    if (window == QLatin1String("about")) {
        const AboutBox box(wizard().Source());
        QCOMPARE(NamesFault(&box, {Dialog::About}), QString());
        return;
    }
    QPointer<MappingPage> mapping = OpenMappingPage(wizard(), prompts(), QStringLiteral("contacts.xlsx"));
    QVERIFY(mapping);
    if (window == QLatin1String("mapping")) {
        QCOMPARE(NamesFault(mapping, {Dialog::Mapping, Dialog::HelpMenu}), QString());
        return;
    }
    AddPair(mapping, 0, 0);
    ControlOf<QPushButton>(mapping, "next")->click();
    QVERIFY(wizard().Export());
    QCOMPARE(NamesFault(wizard().Export(), {Dialog::Export, Dialog::AddressBook, Dialog::HelpMenu}), QString());
}

LUMORA_GUI_TEST_MAIN(tst_ControlNames)
#include "tst_controlnames.moc"
