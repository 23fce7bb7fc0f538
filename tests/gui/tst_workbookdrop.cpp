/*
 * Drops URLs on the wizard's source page and checks whether the page takes them as its workbook.
 * Each test row gets a wizard of its own from init(), which cleanup() ends again. Most drops go to
 * the page through Drop(), and the outcome is read back from the path box, the wizard state and
 * the process button, which have to agree. The last test sends its events to the window instead,
 * so that Qt's own routing to the control under the pointer is covered too.
 */
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

#include "guitestmain.h"
#include "pages/scriptedprompts.h"
#include "pages/sourcepage.h"
#include "pages/wizardcontroller.h"
#include "pagetestsupport.h"

// A workbook dropped on the source page is chosen as "..." would choose it.
class tst_WorkbookDrop : public QObject, private WizardFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void dropShouldChooseAWorkbookOnly_data();
    void dropShouldChooseAWorkbookOnly();
    void dropShouldBeRefusedWhileAScanRuns();
    void dropOnAControlShouldReachThePage_data();
    void dropOnAControlShouldReachThePage();

private:
    // Sends a drag carrying urls onto the page and, when entering was
    // accepted, the drop. Whether the page took the drag.
    bool Drop(const QList<QUrl> &urls) { return DropUrls(m_page, urls); }
    [[nodiscard]] QString ShownPath() const
    {
        return m_page->findChild<QLineEdit *>(QStringLiteral("sourcePath"))->text();
    }
    [[nodiscard]] bool ProcessFileEnabled() const
    {
        return m_page->findChild<QPushButton *>(QStringLiteral("processFile"))->isEnabled();
    }

    // Borrowed from the running wizard: set by init() and valid until cleanup().
    SourcePage *m_page = nullptr;
    // Lives as long as the test object, so files made for one row are still there in later rows.
    QTemporaryDir m_dir;
};

void tst_WorkbookDrop::init()
{
    QVERIFY(startWizard());
    m_page = wizard().Source();
}

void tst_WorkbookDrop::cleanup()
{
    // Cleared before endWizard(), so the pointer does not outlast the wizard it came from.
    m_page = nullptr;
    const QString left = endWizard();
    QVERIFY2(left.isEmpty(), qPrintable(left));
}

void tst_WorkbookDrop::dropShouldChooseAWorkbookOnly_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("made"); // what each name is: "file", "folder", "nothing" or "remote"
    QTest::addColumn<bool>("taken");

    QTest::newRow("xlsx") << QStringList{"contacts.xlsx"} << "file" << true;
    QTest::newRow("xls") << QStringList{"contacts.xls"} << "file" << true;
    QTest::newRow("suffix in capitals") << QStringList{"CONTACTS.XLSX"} << "file" << true;
    QTest::newRow("csv") << QStringList{"export.csv"} << "file" << true;
    QTest::newRow("not a workbook's name") << QStringList{"photo.png"} << "file" << false;
    QTest::newRow("two workbooks") << QStringList{"contacts.xlsx", "contacts.xls"} << "file" << false;
    QTest::newRow("folder named like a workbook") << QStringList{"folder.xlsx"} << "folder" << false;
    // No other row may create gone.xlsx, because the folder is shared between rows.
    QTest::newRow("missing file") << QStringList{"gone.xlsx"} << "nothing" << false;
    QTest::newRow("remote address") << QStringList{"contacts.xlsx"} << "remote" << false;
}

void tst_WorkbookDrop::dropShouldChooseAWorkbookOnly()
{
    QFETCH(QStringList, names);
    QFETCH(QString, made);
    QFETCH(bool, taken);
    QVERIFY(m_dir.isValid());
    QList<QUrl> urls;
    for (const QString &name : names) {
        const QString path = m_dir.filePath(name);
        // Every file has the content of the same fixture, whatever its name, so photo.png differs
        // from an accepted file by name alone. The copy does not overwrite: in the row with two
        // workbooks, contacts.xlsx is already there from the first row.
        if (made == QLatin1String("file"))
            QFile::copy(FixturePath(QStringLiteral("contacts.xlsx")), path);
        else if (made == QLatin1String("folder"))
            QDir(m_dir.path()).mkpath(name);
        urls.append(made == QLatin1String("remote") ? QUrl(QStringLiteral("http://example.invalid/") + name)
                                                    : QUrl::fromLocalFile(path));
    }

    QCOMPARE(Drop(urls), taken);
    // A refused drop has to leave the path empty, as it is in a new wizard. For the two workbooks
    // taken is false, so neither path may show up, not even the first.
    const QString expected = taken ? urls.constFirst().toLocalFile() : QString();
    QCOMPARE(ShownPath(), expected);
    QCOMPARE(state().m_strExcelPath, expected);
    QCOMPARE(ProcessFileEnabled(), taken);
    QVERIFY(prompts().Messages().isEmpty());
}

void tst_WorkbookDrop::dropShouldBeRefusedWhileAScanRuns()
{
    const QString first = FixturePath(QStringLiteral("contacts.xlsx"));
    m_page->ChooseWorkbook(first);
    // The hold is set up before the scan starts; otherwise the scan could end before the drop
    // arrives.
    ScanHold hold(m_page);
    m_page->OnProcessFile();
    QVERIFY(hold.WaitUntilHeld());

    QVERIFY(!Drop({QUrl::fromLocalFile(FixturePath(QStringLiteral("contacts.xls")))}));
    QCOMPARE(ShownPath(), first);
    QCOMPARE(state().m_strExcelPath, first);

    hold.Release();
    // Release() only lets the scan go on, so the test waits for the busy flag to clear before it
    // drops again.
    QTRY_VERIFY(!state().m_bBusy);
    // The same drop once the scan has ended is taken.
    const QString second = FixturePath(QStringLiteral("contacts.xls"));
    QVERIFY(Drop({QUrl::fromLocalFile(second)}));
    QCOMPARE(ShownPath(), second);
}

void tst_WorkbookDrop::dropOnAControlShouldReachThePage_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("path box") << "sourcePath";
    QTest::newRow("preview list") << "preview";
    QTest::newRow("status line") << "status";
}

// Through the window, as the window system delivers it: to the control
// under the pointer, or the nearest parent that takes drops.
void tst_WorkbookDrop::dropOnAControlShouldReachThePage()
{
    QFETCH(QString, name);
    QWidget *control = nullptr;
    // Several widgets may share the name, and only a visible one can be under the pointer. If none
    // is visible, control stays null and the test stops below.
    for (QWidget *candidate : m_page->findChildren<QWidget *>(name)) {
        if (candidate->isVisible())
            control = candidate;
    }
    QVERIFY(control);
    QWidget *window = m_page->window();
    // The events go to the window, so the control's centre is converted to window coordinates.
    const QPoint at = control->mapTo(window, control->rect().center());
    const QString path = FixturePath(QStringLiteral("contacts.xls"));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // The enter event has to come first: Qt picks the receiving widget on entering and passes the
    // later drop to that one.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window->windowHandle(), &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window->windowHandle(), &drop);
    QCOMPARE(ShownPath(), path);
    QVERIFY(ProcessFileEnabled());
}

LUMORA_GUI_TEST_MAIN(tst_WorkbookDrop)
#include "tst_workbookdrop.moc"
