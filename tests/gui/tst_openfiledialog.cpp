/*
 * Checks which files the open dialog lists under each of its name filters when the extensions are
 * written in upper, lower or mixed case. The data function gives a filter's position and the names
 * expected; the test fills a temporary folder, opens the dialog there and compares its list with
 * them.
 */
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>

#include "guitestmain.h"
#include "pages/openfiledialog.h"
#include "pages/sourcepage.h"

class tst_OpenFileDialog : public QObject {
    Q_OBJECT

private slots:
    void shouldOfferWorkbooksWhateverTheCaseOfTheirNames_data();
    void shouldOfferWorkbooksWhateverTheCaseOfTheirNames();
};

void tst_OpenFileDialog::shouldOfferWorkbooksWhateverTheCaseOfTheirNames_data()
{
    // The position in the dialog's nameFilters(), so the rows below must follow the order of
    // SourcePage::kWorkbookFilters.
    QTest::addColumn<int>("filterIndex");
    QTest::addColumn<QStringList>("offered");
    const QStringList excel{"Book.Xls", "CONTACTS.XLSX", "old.xls", "plain.xlsx"};
    const QStringList openDocument{"Sheet.ODS"};
    const QStringList text{"contacts.csv", "list.TSV", "notes.txt"};
    QStringList all = excel + openDocument + text;
    // Sorted without regard to case, as shown() does, so "contacts.csv" comes before
    // "CONTACTS.XLSX". The shorter lists are already written in that order.
    all.sort(Qt::CaseInsensitive);
    QTest::newRow("All supported files") << 0 << all;
    QTest::newRow("Excel Files") << 1 << excel;
    QTest::newRow("OpenDocument Spreadsheets") << 2 << openDocument;
    QTest::newRow("Text Files") << 3 << text;
}

void tst_OpenFileDialog::shouldOfferWorkbooksWhateverTheCaseOfTheirNames()
{
    QFETCH(int, filterIndex);
    QFETCH(QStringList, offered);
    QTemporaryDir dir;
    // The last two names belong to no filter and must not appear in any list.
    for (const char *name : {"CONTACTS.XLSX", "Book.Xls", "plain.xlsx", "old.xls", "notes.txt", "contacts.csv",
                             "Sheet.ODS", "list.TSV", "photo.png", "contacts.vcf"}) {
        QFile file(dir.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    OpenFileDialog dialog(nullptr, SourcePage::kWorkbookFilters);
    const QStringList filters = dialog.nameFilters();
    QCOMPARE(filters.size(), 4);
    // Every type the wizard reads is offered at first.
    QCOMPARE(filters.constFirst(), QStringLiteral("All supported files (*.xls *.xlsx *.ods *.csv *.tsv *.txt)"));
    QCOMPARE(dialog.selectedNameFilter(), filters.constFirst());
    QCOMPARE(dialog.fileMode(), QFileDialog::ExistingFile);
    dialog.setDirectory(dir.path());
    dialog.selectNameFilter(filters[filterIndex]);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    // "listView" is the object name inside Qt's own file dialog. A native system dialog would have
    // no such child to find.
    auto *list = dialog.findChild<QListView *>(QStringLiteral("listView"));
    QVERIFY(list);
    const auto shown = [&] {
        QStringList names;
        QAbstractItemModel *model = list->model();
        // The model covers the whole file system, so only the rows under the list's root index
        // belong to the folder shown.
        for (int row = 0; row < model->rowCount(list->rootIndex()); ++row)
            names.append(model->index(row, 0, list->rootIndex()).data().toString());
        names.sort(Qt::CaseInsensitive);
        return names;
    };
    // QFileSystemModel reads the folder in the background, so the list is compared again and again
    // until it matches or the time runs out.
    QTRY_COMPARE(shown(), offered);
    dialog.hide();
}

LUMORA_GUI_TEST_MAIN(tst_OpenFileDialog)
#include "tst_openfiledialog.moc"
