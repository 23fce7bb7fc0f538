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
    void shouldOfferWorkbooksWhateverTheCaseOfTheirNames();
};

void tst_OpenFileDialog::shouldOfferWorkbooksWhateverTheCaseOfTheirNames()
{
    QTemporaryDir dir;
    for (const char *name : {"CONTACTS.XLSX", "Book.Xls", "plain.xlsx", "old.xls", "notes.txt", "contacts.csv"}) {
        QFile file(dir.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    OpenFileDialog dialog(nullptr, CquillmoorDlg::kExcelFilter);
    QCOMPARE(dialog.nameFilters(), QStringList{QStringLiteral("Excel Files (*.xls *.xlsx)")});
    QCOMPARE(dialog.fileMode(), QFileDialog::ExistingFile);
    dialog.setDirectory(dir.path());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    auto *list = dialog.findChild<QListView *>(QStringLiteral("listView"));
    QVERIFY(list);
    const auto offered = [&] {
        QStringList names;
        QAbstractItemModel *model = list->model();
        for (int row = 0; row < model->rowCount(list->rootIndex()); ++row)
            names.append(model->index(row, 0, list->rootIndex()).data().toString());
        names.sort(Qt::CaseInsensitive);
        return names;
    };
    QTRY_COMPARE(offered(), (QStringList{"Book.Xls", "CONTACTS.XLSX", "old.xls", "plain.xlsx"}));
    dialog.hide();
}

LUMORA_GUI_TEST_MAIN(tst_OpenFileDialog)
#include "tst_openfiledialog.moc"
