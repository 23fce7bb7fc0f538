// Renders every page of the wizard to PNG files, offscreen:
//   lumora-screenshots OUTDIR [--scale 2] [--size WIDTHxHEIGHT] [--workbook FILE]
// A scale other than 1 adds "@<scale>x" to the file names, a window size
// other than the smallest "-<WIDTH>x<HEIGHT>".
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include "pages/aboutbox.h"
#include "pages/exportpage.h"
#include "pages/mappingpage.h"
#include "pages/scriptedprompts.h"
#include "pages/sourcepage.h"
#include "pages/wizardcontroller.h"
#include "pages/wizardwindow.h"

namespace {
// Drives one wizard through a whole conversion and saves a picture at each stop. main turns the
// arguments into an Options, sets the environment before QApplication exists, then calls the
// pages' slots directly, while ScriptedPrompts supplies the file and folder choices and records
// the messages. Each stage builds on the one before it: a scan before mapping, pairs before the
// export page, an output folder before the run. A picture that cannot be saved or a pair that
// cannot be mapped only clears ok and the walk goes on; a stage that fails to open or finish ends
// it with exit code 1.
struct Options {
    QString outDir;
    // Kept as typed, since it goes unparsed into QT_SCALE_FACTOR and the file names; "1.0"
    // therefore still gets the suffix "@1.0x".
    QByteArray scale = "1";
    QSize size; // the window's; empty: its smallest
    QString workbook = QStringLiteral(LUMORA_SOURCE_DIR "/tests/gui/fixtures/contacts.xlsx");
};

// An option standing last without its value matches none of the branches and ends in the final
// else, as does a second folder, so both return false.
bool ParseOptions(int argc, char **argv, Options &options)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg = argv[i];
        if (arg == "--scale" && i + 1 < argc)
            options.scale = argv[++i];
        else if (arg == "--size" && i + 1 < argc) {
            // "1200x900" gives two sides and QSize(1200, 900). One or three sides give the default
            // QSize, and a side that is no number becomes 0; isEmpty() catches both cases.
            const QList<QByteArray> sides = QByteArray(argv[++i]).split('x');
            options.size = sides.size() == 2 ? QSize(sides[0].toInt(), sides[1].toInt()) : QSize();
            if (options.size.isEmpty())
                return false;
        } else if (arg == "--workbook" && i + 1 < argc)
            options.workbook = QString::fromLocal8Bit(argv[++i]);
        else if (options.outDir.isEmpty() && !arg.startsWith("--"))
            options.outDir = QString::fromLocal8Bit(arg);
        else
            return false;
    }
    return !options.outDir.isEmpty();
}

class Shooter {
public:
    explicit Shooter(const Options &options) : m_options(options) {}

    bool Save(const QPixmap &pixmap, const QString &name)
    {
        QString suffix = m_options.size.isEmpty()
                             ? QString()
                             : QStringLiteral("-%1x%2").arg(m_options.size.width()).arg(m_options.size.height());
        if (m_options.scale != "1")
            suffix += QStringLiteral("@%1x").arg(QString::fromLatin1(m_options.scale));
        const QString path = QDir(m_options.outDir).filePath(name + suffix + QStringLiteral(".png"));
        if (!pixmap.save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return false;
        }
        std::printf("%s\n", qPrintable(path));
        return true;
    }

private:
    // A reference, so the Options must outlive the Shooter; main declares them in that order.
    const Options &m_options;
};

// The page with its help menu dropped down, as one picture.
QPixmap GrabWithMenu(QWidget *page, QPushButton *button)
{
    QMenu *menu = button->menu();
    // popup() returns at once, where exec() would block until the menu closes. The move that
    // follows puts the menu's bottom edge at the button's top.
    menu->popup(button->mapToGlobal(QPoint(0, 0)));
    menu->move(button->mapToGlobal(QPoint(0, -menu->sizeHint().height())));
    QTest::qWait(50);
    // grab() draws only the page and its children. The menu is a window of its own, so it is
    // grabbed separately and painted in at the same place relative to the page.
    QPixmap picture = page->grab();
    QPainter painter(&picture);
    const QRect where(button->mapTo(page, QPoint(0, -menu->height())), menu->size());
    painter.drawPixmap(where.topLeft(), menu->grab());
    painter.setPen(menu->palette().color(QPalette::Dark));
    // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's right and
    // bottom, hence the -1 on both.
    painter.drawRect(where.adjusted(0, 0, -1, -1));
    painter.end();
    menu->hide();
    return picture;
}

// Chooses a column and a field by their texts and presses Add.
bool MapPair(MappingPage *page, const QString &column, const QString &field)
{
    auto *columns = page->findChild<QComboBox *>(QStringLiteral("columns"));
    auto *fields = page->findChild<QComboBox *>(QStringLiteral("fields"));
    // findText() gives -1 for a text not in the list, and setCurrentIndex(-1) leaves nothing
    // chosen. The check below thus catches a miss in either box before OnAdd() is called.
    columns->setCurrentIndex(columns->findText(column));
    fields->setCurrentIndex(fields->findText(field));
    if (columns->currentIndex() < 0 || fields->currentIndex() < 0) {
        std::fprintf(stderr, "cannot map %s to %s\n", qPrintable(column), qPrintable(field));
        return false;
    }
    page->OnAdd();
    return true;
}

// qWait() keeps the event loop running between the looks at m_bBusy. True means only that the scan
// ended within 30 seconds, not that it succeeded; main reads the messages for that.
bool WaitForScan(const WizardState &state)
{
    QElapsedTimer clock;
    clock.start();
    while (state.m_bBusy && clock.elapsed() < 30000)
        QTest::qWait(20);
    return !state.m_bBusy;
}
} // namespace

int main(int argc, char *argv[])
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: lumora-screenshots OUTDIR [--scale N] [--size WIDTHxHEIGHT] [--workbook FILE]\n");
        return 2;
    }
    // The window's remembered place and size are the user's, not the pictures'.
    const QTemporaryDir settingsHome;
    // Set before the wizard is built. settingsHome is declared ahead of app and wizard, so its
    // folder is removed only after both are gone.
    qputenv("XDG_CONFIG_HOME", settingsHome.path().toLocal8Bit());
    // Qt reads the scale factor and the platform while QApplication is constructed, so setting
    // them later would have no effect. A platform the caller has already chosen is kept.
    qputenv("QT_SCALE_FACTOR", options.scale);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QDir().mkpath(options.outDir);

    ScriptedPrompts prompts;
    Shooter shooter(options);
    bool ok = true;

    WizardController wizard;
    SourcePage &page = *wizard.Source();
    WizardWindow &window = *wizard.Window();
    window.show();
    if (!options.size.isEmpty())
        window.resize(options.size);
    QTest::qWait(50);
    // &= does not short-circuit as && would, so later pictures are still taken after one has
    // failed.
    ok &= shooter.Save(page.grab(), QStringLiteral("source-page"));

    // Shown from a folder that reads like a user's, the same on every machine.
    const QString shownFolder = QDir::temp().filePath(QStringLiteral("lumora-screenshots/Documents"));
    QDir().mkpath(shownFolder);
    const QString shownWorkbook = QDir(shownFolder).filePath(QFileInfo(options.workbook).fileName());
    // QFile::copy() refuses to overwrite, so a copy left by an earlier run has to go first.
    QFile::remove(shownWorkbook);
    if (!QFile::copy(options.workbook, shownWorkbook)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(options.workbook));
        return 1;
    }
    // The answer is queued before OnBrowse() asks for it.
    prompts.ChooseNextFile(shownWorkbook);
    page.OnBrowse();
    page.OnProcessFile();
    if (!WaitForScan(wizard.State()) ||
        !prompts.MessageTexts().contains(QStringLiteral("Scanning for selected excel file completed successfully."))) {
        std::fprintf(stderr, "the scan of %s did not succeed: %s\n", qPrintable(options.workbook),
                     qPrintable(prompts.MessageTexts().join(QLatin1Char(' '))));
        return 1;
    }
    QTest::qWait(50);
    ok &= shooter.Save(page.grab(), QStringLiteral("source-page-preview"));

    page.OnAdvanceMode();
    QTest::qWait(20);
    ok &= shooter.Save(GrabWithMenu(&page, page.findChild<QPushButton *>(QStringLiteral("help"))),
                       QStringLiteral("source-page-help-menu"));

    // Back in Standard Mode the sheet is scanned again, as the page asks.
    page.OnStandardMode();
    page.OnProcessFile();
    if (!WaitForScan(wizard.State())) {
        std::fprintf(stderr, "the second scan did not end\n");
        return 1;
    }
    page.OnNext();
    MappingPage *mapping = wizard.Mapping();
    if (!mapping) {
        std::fprintf(stderr, "the mapping page did not open: %s\n", qPrintable(prompts.MessageTexts().join(' ')));
        return 1;
    }
    // Sheet column first, wizard field second. findText() matches whole texts and their case, so a
    // workbook given by --workbook needs these very headings; a missing one is reported and makes
    // the exit code 1.
    const std::pair<const char *, const char *> pairs[] = {{"First Name", "FirstName"},
                                                           {"Last Name", "Last Name"},
                                                           {"E-mail Address", "Email Address"},
                                                           {"Mobile Phone", "Mobile Number"},
                                                           {"Company", "Company"}};
    for (const auto &[column, field] : pairs)
        ok &= MapPair(mapping, QString::fromUtf8(column), QString::fromUtf8(field));
    QTest::qWait(50);
    ok &= shooter.Save(mapping->grab(), QStringLiteral("mapping-page"));

    mapping->OnNext();
    ExportPage *exportPage = wizard.Export();
    if (!exportPage) {
        std::fprintf(stderr, "the export page did not open\n");
        return 1;
    }
    const QString shownOutput = QDir(QFileInfo(shownFolder).path()).filePath(QStringLiteral("Contacts"));
    QDir().mkpath(shownOutput);
    prompts.ChooseNextFolder(shownOutput);
    exportPage->OnBrowseFolder();
    QTest::qWait(50);
    ok &= shooter.Save(exportPage->grab(), QStringLiteral("export-page"));

    // After a run into that folder, its log kept beside it, not on the desktop.
    ExportPage::SetLogFolderForTesting(QDir(QFileInfo(shownFolder).path()).filePath(QStringLiteral("Logs")));
    exportPage->findChild<QCheckBox *>(QStringLiteral("saveBlank"))->click();
    // Messages from the scans are still in the list, so the end of the run shows as growth past
    // this count. If 30 seconds pass without a new message, the last text is an older one and the
    // check below reports it.
    const qsizetype before = prompts.Messages().size();
    exportPage->OnConvert();
    QElapsedTimer waited;
    waited.start();
    while (prompts.Messages().size() == before && waited.elapsed() < 30000)
        QTest::qWait(20);
    // The summary of what was left out may follow the completion line.
    if (prompts.MessageTexts().constLast().section(u'\n', 0, 0) !=
        QLatin1String("Conversion process completed for the selected excel file.")) {
        std::fprintf(stderr, "the conversion did not complete: %s\n", qPrintable(prompts.MessageTexts().join(' ')));
        return 1;
    }
    QTest::qWait(50);
    ok &= shooter.Save(exportPage->grab(), QStringLiteral("export-page-after-run"));
    ExportPage::SetLogFolderForTesting({});
    exportPage->OnHome();

    // Documents, Contacts and Logs all sit under this one folder, so they go together.
    QDir(QFileInfo(shownFolder).path()).removeRecursively();

    // The box keeps its size whatever the window's.
    if (!options.size.isEmpty())
        return ok ? 0 : 1;
    AboutBox about(&page);
    about.show();
    QTest::qWait(50);
    ok &= shooter.Save(about.grab(), QStringLiteral("about-box"));
    return ok ? 0 : 1;
}
