// What a screen reader finds walking the wizard's accessibility tree (the
// tree Qt hands to AT-SPI): every control it can reach has a name and the
// role it behaves as.
#include <QAccessible>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <set>

#include "guitestmain.h"
#include "pages/exportpage.h"
#include "pages/mappingpage.h"
#include "pages/sourcepage.h"
#include "pages/wizardcontroller.h"
#include "pages/wizardwindow.h"
#include "pagetestsupport.h"

namespace {
// Walks the accessible interfaces Qt builds for the wizard's window and gathers the controls
// without a name. NamelessControls starts the recursion at the window, CollectNameless descends
// through the visible nodes, and IsControl decides which roles need a name. The result is one
// joined string, so comparing it with an empty one makes a failure print the controls concerned.
// Both tests reach the export page the same way: open the mapping page, add one pair, press Next.
bool IsControl(QAccessible::Role role)
{
    static const std::set<QAccessible::Role> controls{
        QAccessible::PushButton,   QAccessible::CheckBox,   QAccessible::RadioButton,   QAccessible::ComboBox,
        QAccessible::EditableText, QAccessible::Table,      QAccessible::List,          QAccessible::ProgressBar,
        QAccessible::SpinBox,      QAccessible::ButtonMenu, QAccessible::ButtonDropDown};
    return controls.count(role) > 0;
}

// An accessible node need not have a QObject behind it; such a node shows as "?" with its role
// number.
QString Describe(QAccessibleInterface *node)
{
    QObject *object = node->object();
    return QStringLiteral("%1 %2 (role %3)")
        .arg(object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("?"),
             object ? object->objectName() : QString())
        .arg(int(node->role()));
}

// The controls a screen reader reaches from node that have no name.
void CollectNameless(QAccessibleInterface *node, QStringList &nameless, int depth = 0)
{
    // An invisible node ends its whole branch, so controls on hidden pages are not reported. The
    // depth limit bounds the recursion.
    if (!node || depth > 40 || node->state().invisible)
        return;
    // A name of nothing but spaces counts as missing.
    if (IsControl(node->role()) && node->text(QAccessible::Name).trimmed().isEmpty())
        nameless.append(Describe(node));
    // A table's cells are its content, not controls to name.
    if (node->role() == QAccessible::Table)
        return;
    for (int i = 0; i < node->childCount(); ++i)
        CollectNameless(node->child(i), nameless, depth + 1);
}

QString NamelessControls(QWidget *window)
{
    QStringList nameless;
    CollectNameless(QAccessible::queryAccessibleInterface(window), nameless);
    return nameless.join(QLatin1String(", "));
}
} // namespace

class tst_Accessibility : public QObject, private WizardFixture {
    Q_OBJECT

private slots:
    // Each test gets a fresh wizard, and cleanup() fails the test if a window of it is left over.
    void init() { QVERIFY(startWizard()); }
    void cleanup()
    {
        const QString left = endWizard();
        QVERIFY2(left.isEmpty(), qPrintable(left));
    }
    void everyPageShouldNameEachControl();
    void versionsShouldBeOneGroupOfRadioButtons();
};

void tst_Accessibility::everyPageShouldNameEachControl()
{
    WizardWindow *window = wizard().Window();
    // The pages share this one window, so the same call later in the test examines whichever page
    // is then visible.
    QCOMPARE(NamelessControls(window), QString());

    QPointer<MappingPage> mapping = OpenMappingPage(wizard(), prompts(), QStringLiteral("contacts.xlsx"));
    QVERIFY(mapping);
    QCOMPARE(NamelessControls(window), QString());

    AddPair(mapping, 0, 0);
    ControlOf<QPushButton>(mapping, "next")->click();
    QVERIFY(wizard().Export());
    QCOMPARE(NamelessControls(window), QString());
}

void tst_Accessibility::versionsShouldBeOneGroupOfRadioButtons()
{
    QPointer<MappingPage> mapping = OpenMappingPage(wizard(), prompts(), QStringLiteral("contacts.xlsx"));
    QVERIFY(mapping);
    AddPair(mapping, 0, 0);
    ControlOf<QPushButton>(mapping, "next")->click();
    ExportPage *page = wizard().Export();
    QVERIFY(page);
    QRadioButton *versions[] = {ControlOf<QRadioButton>(page, "version21"), ControlOf<QRadioButton>(page, "version30"),
                                ControlOf<QRadioButton>(page, "version40")};
    for (QRadioButton *version : versions)
        QCOMPARE(QAccessible::queryAccessibleInterface(version)->role(), QAccessible::RadioButton);

    // One choice: the arrow keys move it within the group (laid out in a
    // row), as in any radio group.
    page->activateWindow();
    // Keyboard focus is given only inside the active window; without this wait the hasFocus()
    // check below could fail.
    QVERIFY(QTest::qWaitForWindowActive(page->window()));
    QVERIFY(WaitUntilDrawn(page));
    versions[0]->setFocus();
    // One press moves both the focus and the check mark one button along, from the first to the
    // second, and the group unchecks the rest.
    QTest::keyClick(versions[0], Qt::Key_Right);
    QVERIFY(versions[1]->hasFocus());
    QVERIFY(versions[1]->isChecked());
    QVERIFY(!versions[0]->isChecked());
    QVERIFY(!versions[2]->isChecked());
}

LUMORA_GUI_TEST_MAIN(tst_Accessibility)
#include "tst_accessibility.moc"
