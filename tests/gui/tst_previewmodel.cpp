/*
 * Feeds batches of rows to the preview model and reads them back through Qt's model interface and
 * its rowsInserted signal. A batch is built for a fixed number of columns and the model accepts it
 * only if that number is its own, so the tests call SetColumns before AppendRows. The last test
 * asks the tooltip delegate whether a text fits its cell in a real table view.
 */
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>

#include "guitestmain.h"
#include "pages/cutofftipdelegate.h"
#include "pages/previewmodel.h"

namespace {
// Each row should have as many texts as there are columns, because the batch's width is set before
// the rows are added.
PreviewBatch Batch(int columns, const QList<QStringList> &rows)
{
    PreviewBatch batch(columns);
    for (const QStringList &row : rows)
        batch.AppendRow(row);
    return batch;
}

// An invalid index also reads as an empty string. A missing row looks like an empty one here, so
// the tests check rowCount separately.
QString Cell(const PreviewModel &model, int row, int column)
{
    return model.index(row, column).data().toString();
}
} // namespace

class tst_PreviewModel : public QObject {
    Q_OBJECT

private slots:
    void shouldReadCellsAcrossBatches();
    void shouldInsertEachBatchAsOneStep();
    void shouldIgnoreABatchOfOtherColumns();
    void wideRowsShouldKeepOnlyTheirCells();
    void clearShouldDropRowsAndColumns();
    void tooltipShouldShowOnlyCutOffTexts_data();
    void tooltipShouldShowOnlyCutOffTexts();
};

void tst_PreviewModel::shouldReadCellsAcrossBatches()
{
    PreviewModel model;
    model.SetColumns({"Name", "Mail"});
    model.AppendRows(Batch(2, {{"Ann", "ann@example.org"}, {"", ""}}));
    model.AppendRows(Batch(2, {{"Bob", ""}, {"", "x"}, {"Cé", "c@example.org"}}));

    QCOMPARE(model.rowCount(), 5);
    QCOMPARE(model.columnCount(), 2);
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Mail"));
    // A name cut in its narrow section is read whole in its tooltip.
    QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(), QStringLiteral("Mail"));
    // The cells row by row, two to a row: row 3, column 1 is entry 3 * 2 + 1 = 7, the "x". Rows 0
    // and 1 come from the first batch and 2 to 4 from the second, so the loop crosses the border
    // between them.
    const QStringList expected{"Ann", "ann@example.org", "", "", "Bob", "", "", "x", "Cé", "c@example.org"};
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 2; ++column)
            QCOMPARE(Cell(model, row, column), expected[row * 2 + column]);
    }
}

void tst_PreviewModel::shouldInsertEachBatchAsOneStep()
{
    PreviewModel model;
    model.SetColumns({"A"});
    // The signal carries the parent, the first row and the last row, so arguments 1 and 2 are the
    // range. Both ends belong to it: 10000 rows are 0 to 9999, and the next three are 10000 to
    // 10002.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QList<QStringList> rows;
    for (int i = 0; i < 10000; ++i)
        rows.append(QStringList{QString::number(i)});
    model.AppendRows(Batch(1, rows));
    model.AppendRows(Batch(1, rows.mid(0, 3)));

    QCOMPARE(inserted.size(), 2);
    QCOMPARE(inserted.at(0).at(1).toInt(), 0);
    QCOMPARE(inserted.at(0).at(2).toInt(), 9999);
    QCOMPARE(inserted.at(1).at(1).toInt(), 10000);
    QCOMPARE(inserted.at(1).at(2).toInt(), 10002);
    QCOMPARE(Cell(model, 9999, 0), QStringLiteral("9999"));
    // The third row of the second batch, whose text is "2" because mid(0, 3) repeats the first
    // rows.
    QCOMPARE(Cell(model, 10002, 0), QStringLiteral("2"));
}

void tst_PreviewModel::shouldIgnoreABatchOfOtherColumns()
{
    PreviewModel model;
    model.SetColumns({"A", "B"});
    model.AppendRows(Batch(3, {{"1", "2", "3"}}));
    // The width fits this time but there are no rows, which must leave the model as empty as the
    // rejected batch did.
    model.AppendRows(PreviewBatch(2));
    QCOMPARE(model.rowCount(), 0);
}

void tst_PreviewModel::wideRowsShouldKeepOnlyTheirCells()
{
    constexpr int kColumns = 16384;
    PreviewBatch batch(kColumns);
    // Scanned cells carry column numbers that start at 1, while the model counts from 0. Number 3
    // is read back at column 2, and kColumns at the last column, kColumns - 1.
    batch.AppendRow(ScannedRow{{1, "Ann"}, {3, "ann@example.org"}, {kColumns, "last"}});
    batch.AppendRow(ScannedRow{});
    // Out of order, beyond the columns or empty: left out, never misplaced.
    batch.AppendRow(ScannedRow{{2, "Bob"}, {1, "early"}, {kColumns + 1, "beyond"}, {0, "before"}, {5, ""}});
    // A scanned row without cells still counts as a row, so later rows keep their places.
    QCOMPARE(batch.RowCount(), 3);

    PreviewModel model;
    QStringList names;
    for (int column = 1; column <= kColumns; ++column)
        names.append(QStringLiteral("col %1").arg(column));
    model.SetColumns(names);
    model.AppendRows(batch);
    QCOMPARE(model.rowCount(), 3);
    const struct {
        int row, column;
        const char *text;
    } cells[] = {{0, 0, "Ann"},
                 {0, 1, ""},
                 {0, 2, "ann@example.org"},
                 {0, 3, ""},
                 {0, kColumns - 2, ""},
                 {0, kColumns - 1, "last"},
                 {1, 0, ""},
                 {1, kColumns - 1, ""},
                 {2, 0, ""},
                 {2, 1, "Bob"},
                 {2, 4, ""},
                 {2, kColumns - 1, ""}};
    for (const auto &cell : cells)
        QCOMPARE(Cell(model, cell.row, cell.column), QString::fromUtf8(cell.text));
}

void tst_PreviewModel::clearShouldDropRowsAndColumns()
{
    PreviewModel model;
    model.SetColumns({"A"});
    model.AppendRows(Batch(1, {{"1"}}));
    // The columns go too, so new names have to be set before rows can be added again.
    model.Clear();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 0);
    QVERIFY(model.Columns().isEmpty());
}

void tst_PreviewModel::tooltipShouldShowOnlyCutOffTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cutOff");
    QTest::newRow("short") << "Ann" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("long") << "katherine.johnson@langley.example.org" << true;
}

void tst_PreviewModel::tooltipShouldShowOnlyCutOffTexts()
{
    QFETCH(QString, text);
    QFETCH(bool, cutOff);
    PreviewModel model;
    model.SetColumns({"Mail"});
    model.AppendRows(Batch(1, {{text}}));
    QTableView view;
    view.setModel(&model);
    // Fifty pixels must hold "Ann" and be too narrow for the long address; the expected values
    // rest on this width.
    view.setColumnWidth(0, 50);
    // setItemDelegate does not take ownership, so the view is made the parent and deletes the
    // delegate.
    auto *delegate = new CutOffTipDelegate(&view);
    view.setItemDelegate(delegate);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    // Filled by hand with what the view would supply: the cell's rectangle gives the room, and the
    // font and its metrics give the width of the text. The view is already shown, so its layout is
    // settled when visualRect is read.
    QStyleOptionViewItem option;
    option.initFrom(view.viewport());
    option.rect = view.visualRect(model.index(0, 0));
    option.font = view.font();
    option.fontMetrics = view.fontMetrics();
    QCOMPARE(delegate->IsCutOff(option, model.index(0, 0), &view), cutOff);
}

LUMORA_GUI_TEST_MAIN(tst_PreviewModel)
#include "tst_previewmodel.moc"
