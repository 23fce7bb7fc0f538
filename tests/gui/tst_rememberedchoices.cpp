// What the wizard remembers from one run to the next, in a settings folder
// of the test's own: the first run shows the defaults, the next the choices
// last made.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "guitestmain.h"
#include "pages/exportpage.h"
#include "pages/mappingpage.h"
#include "pages/previewmodel.h"
#include "pages/scriptedprompts.h"
#include "pages/sourcepage.h"
#include "pages/wizardcontroller.h"
#include "pagetestsupport.h"

class tst_RememberedChoices : public QObject, private WizardFixture {
    Q_OBJECT

private slots:
    void cleanup()
    {
        const QString left = endWizard();
        QVERIFY2(left.isEmpty(), qPrintable(left));
    }
    void nextRunShouldShowTheChoicesLastMade();
    void encodingShouldBeRememberedPerFileType();
    void sheetShouldBeRememberedPerFileTypeWhereTheWorkbookHasIt();

private:
    ExportPage *OpenExportPage();
};

// The folder the source page's chooser starts in; no file is chosen.
QString ChooserStartFolder(WizardController &wizard, ScriptedPrompts &prompts)
{
    prompts.Clear();
    ControlOf<QPushButton>(wizard.Source(), "browse")->click();
    return prompts.FileStartFolders().value(0, QStringLiteral("(no chooser)"));
}

ExportPage *tst_RememberedChoices::OpenExportPage()
{
    QPointer<MappingPage> mapping = OpenMappingPage(wizard(), prompts(), QStringLiteral("contacts.xlsx"));
    if (!mapping)
        return nullptr;
    AddPair(mapping, 0, 0);
    ControlOf<QPushButton>(mapping, "next")->click();
    ExportPage *page = wizard().Export();
    return page && WaitUntilDrawn(page) ? page : nullptr;
}

void tst_RememberedChoices::nextRunShouldShowTheChoicesLastMade()
{
    QVERIFY(startWizard());
    // The first run: the defaults, and the chooser in its own start folder.
    QCOMPARE(ChooserStartFolder(wizard(), prompts()), QString());
    ExportPage *page = OpenExportPage();
    QVERIFY(page);
    QVERIFY(ControlOf<QRadioButton>(page, "version21")->isChecked());
    QVERIFY(!ControlOf<QCheckBox>(page, "singleFile")->isChecked());
    QVERIFY(ControlOf<QLineEdit>(page, "outputFolder")->text().isEmpty());

    QTemporaryDir output;
    prompts().ChooseNextFolder(output.path());
    ControlOf<QPushButton>(page, "browseFolder")->click();
    ControlOf<QRadioButton>(page, "version30")->click();
    ControlOf<QCheckBox>(page, "singleFile")->click();
    ControlOf<QCheckBox>(page, "saveBlank")->click();

    // The next run of the program.
    QVERIFY(endWizard().isEmpty());
    QVERIFY(startWizard(Prompting::Scripted, 5000, Remembering::Keep));
    QCOMPARE(ChooserStartFolder(wizard(), prompts()),
             QFileInfo(FixturePath(QStringLiteral("contacts.xlsx"))).absolutePath());
    page = OpenExportPage();
    QVERIFY(page);
    QVERIFY(ControlOf<QRadioButton>(page, "version30")->isChecked());
    QVERIFY(!ControlOf<QRadioButton>(page, "version21")->isChecked());
    QVERIFY(ControlOf<QCheckBox>(page, "singleFile")->isChecked());
    QCOMPARE(ControlOf<QLineEdit>(page, "outputFolder")->text(), output.path());
    // Not a remembered choice.
    QVERIFY(!ControlOf<QCheckBox>(page, "saveBlank")->isChecked());

    // A folder gone since is not offered.
    QVERIFY(endWizard().isEmpty());
    QVERIFY(output.remove());
    QVERIFY(startWizard(Prompting::Scripted, 5000, Remembering::Keep));
    page = OpenExportPage();
    QVERIFY(page);
    QVERIFY(ControlOf<QLineEdit>(page, "outputFolder")->text().isEmpty());
    QVERIFY(ControlOf<QRadioButton>(page, "version30")->isChecked());
}

void tst_RememberedChoices::encodingShouldBeRememberedPerFileType()
{
    QTemporaryDir folder;
    for (const char *name : {"a.csv", "b.csv", "c.txt"}) {
        QFile file(folder.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Name\nAnn\n");
    }
    QVERIFY(startWizard());
    const auto choose = [&](const char *name) {
        prompts().ChooseNextFile(folder.filePath(QLatin1String(name)));
        ControlOf<QPushButton>(wizard().Source(), "browse")->click();
        return ControlOf<QComboBox>(wizard().Source(), "textEncoding");
    };
    QComboBox *encoding = choose("a.csv");
    QCOMPARE(encoding->currentIndex(), 0); // detected, the first time
    encoding->setCurrentIndex(encoding->findData(QStringLiteral("KOI8-R")));
    emit encoding->activated(encoding->currentIndex());

    QVERIFY(endWizard().isEmpty());
    QVERIFY(startWizard(Prompting::Scripted, 5000, Remembering::Keep));
    encoding = choose("b.csv");
    QCOMPARE(encoding->currentData().toString(), QStringLiteral("KOI8-R"));
    QCOMPARE(state().m_textEncoding, QStringLiteral("KOI8-R"));
    // Another type of file keeps its own.
    encoding = choose("c.txt");
    QCOMPARE(encoding->currentIndex(), 0);
    QVERIFY(state().m_textEncoding.isEmpty());
}

void tst_RememberedChoices::sheetShouldBeRememberedPerFileTypeWhereTheWorkbookHasIt()
{
    const QString folder = QStringLiteral(LUMORA_SOURCE_DIR "/tests/sheet/fixtures/sheets/");
    QVERIFY(startWizard());
    // Chooses the file and scans it; the first column's name and its first
    // value in the preview, or why not.
    const auto scan = [&](const QString &name) {
        prompts().ChooseNextFile(folder + name);
        ControlOf<QPushButton>(wizard().Source(), "browse")->click();
        const qsizetype before = prompts().Messages().size();
        ControlOf<QPushButton>(wizard().Source(), "processFile")->click();
        if (!QTest::qWaitFor([&] { return prompts().Messages().size() > before; }, 10000))
            return QStringLiteral("(no scan)");
        const QString said = prompts().MessageTexts().constLast();
        if (said != QStringLiteral("Scanning for selected excel file completed successfully."))
            return said;
        const PreviewModel &preview = wizard().Source()->Preview();
        return preview.Columns().value(0) + u'|' + preview.index(0, 0).data().toString();
    };
    QCOMPARE(scan(QStringLiteral("club_members.xlsx")), QStringLiteral("Riverside Walking Club|"));
    auto *sheet = ControlOf<QComboBox>(wizard().Source(), "sheet");
    sheet->setCurrentIndex(2);
    emit sheet->activated(2);
    QCOMPARE(state().m_sheetName, QStringLiteral("Old Members"));

    QVERIFY(endWizard().isEmpty());
    QVERIFY(startWizard(Prompting::Scripted, 5000, Remembering::Keep));
    // The same type of workbook opens on the sheet last chosen.
    QCOMPARE(scan(QStringLiteral("club_members.xlsx")), QStringLiteral("Name|Erik Sandell"));
    sheet = ControlOf<QComboBox>(wizard().Source(), "sheet");
    QCOMPARE(sheet->currentIndex(), 2);
    QCOMPARE(state().m_sheetName, QStringLiteral("Old Members"));
    QCOMPARE(state().m_nRecordCount, 1);
    // Another type keeps its own: the first sheet.
    QCOMPARE(scan(QStringLiteral("club_members.ods")), QStringLiteral("Riverside Walking Club|"));
    QCOMPARE(sheet->currentIndex(), 0);
    QVERIFY(state().m_sheetName.isEmpty());
    // A workbook without a sheet of that name is read from its first sheet.
    QCOMPARE(scan(QStringLiteral("friends_gap.xlsx")), QStringLiteral("Name|Lena Fischer"));
    QVERIFY(state().m_sheetName.isEmpty());
}

LUMORA_GUI_TEST_MAIN(tst_RememberedChoices)
#include "tst_rememberedchoices.moc"
