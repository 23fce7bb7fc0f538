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

LUMORA_GUI_TEST_MAIN(tst_RememberedChoices)
#include "tst_rememberedchoices.moc"
