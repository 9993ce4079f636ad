/*
 * Drives a DataGrid the way a user and its callers would and checks what the grid then shows,
 * signals and writes to disk. Each test builds its own grid, fills it, and shows it first when it
 * needs real geometry, clicks or pixels. The CSV tests go two ways: some parse the written file
 * back into records, others compare it byte for byte with an expected text or with the document
 * made from the grid's records. Tests of the background export wait for its finishing signal
 * before looking at the file or the message. The settings location changed by the file-dialog test
 * is process-wide, so it outlives that test.
 */
#include "gui/widgets/data_grid.h"

#include "core/model/csv.h"
#include "gui/widgets/job_progress.h"
#include "gui/widgets/message_box.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include "io/platform/data_paths.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The file as a spreadsheet reads it: BOM, UTF-8, RFC 4180 records.
QList<QStringList> readBack(const QString &path)
{
    QFile f(path);
    // An unreadable file gives no records at all, while the failures below give one record naming
    // the trouble, so a failed comparison prints the reason.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return {{"no byte-order mark"}};
    // The decoder converts when its result becomes a QString, so the error flag means something
    // only after the next line has run.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes.mid(3));
    if (utf8.hasError())
        return {{"not UTF-8"}};
    const Csv::ParseResult r = Csv::Parse(text);
    // A non-zero badLine means the parse did not end cleanly, so its partial records are replaced
    // by the marker.
    return r.badLine ? QList<QStringList>{{"open quote"}} : r.records;
}

// What "导出 CSV" writes of the grid; empty when it writes nothing.
QByteArray exportedBytes(const DataGrid &g)
{
    // Declared before the file, so the file is closed first on return and the folder can then be
    // removed; Windows refuses to delete an open file.
    QTemporaryDir dir;
    const QString path = dir.filePath("grid.csv");
    QFile f(path);
    // The export has to come first, since the fresh folder holds no file to open until then.
    // Either step failing gives the same empty array.
    return g.ExportCsv(path) && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Takes a logical column and answers in viewport coordinates, so the point moves with scrolling. A
// column starting at 30 and 30 wide has its centre at x = 45.
QPoint cellCentre(const DataGrid &g, int row, int column)
{
    return {g.columnViewportPosition(column) + g.columnWidth(column) / 2,
            g.rowViewportPosition(row) + g.rowHeight(row) / 2};
}

}  // namespace

class TestDataGrid : public QObject
{
    Q_OBJECT

private slots:
    void headerMerges()
    {
        DataGrid g;
        // Columns 3 and 4 share "组选" in the top row but part in the second, where column 4 says
        // "遗漏"; the first three columns repeat their text downwards.
        g.setHeaderRows(
            {{"期号", "开奖号", "统计号", "组选", "组选", ""}, {"期号", "开奖号", "统计号", "组选", "遗漏", ""}},
            {true, false});
        QCOMPARE(g.grid()->columnCount(), 6);
        QCOMPARE(g.header()->headerRows(), 2);
        QCOMPARE(g.header()->text(1, 4), QStringLiteral("遗漏"));
        g.resize(400, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        // Checked after the window is exposed, when the header has its real height: two rows need
        // at least two lines of text.
        QVERIFY(g.header()->height() >= 2 * g.fontMetrics().height());
    }

    void headerCheckRow()
    {
        DataGrid g;
        g.setHeaderRows({{"期号", "分布", "分布"}, {"期号", "01", "02"}, {"期号", "", ""}}, {true, false, false});
        // Row 2 is the lowest of the three header rows, counted from 0; boxes go to columns 1 and
        // 2, which leaves column 0 without one.
        g.header()->setCheckRow(2, {1, 2});
        g.setRows(50);
        g.resize(300, 200);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QSignalSpy spy(g.header(), &GridHeader::checkToggled);
        // Scrolled to the bottom, the boxes are still there to click.
        g.scrollToBottom();
        // A column without a box answers with an empty rectangle, which is how callers tell the
        // two apart.
        QVERIFY(g.header()->checkRect(0).isEmpty());
        const QRect box = g.header()->checkRect(2);
        QVERIFY(!box.isEmpty());
        // Taken before the click so the same pixels can be compared after it; isChecked alone
        // would not show that the tick is painted.
        const QImage unticked = g.header()->viewport()->grab(box).toImage();
        QTest::mouseClick(g.header()->viewport(), Qt::LeftButton, {}, box.center());
        QVERIFY(g.header()->viewport()->grab(box).toImage() != unticked);  // the tick is drawn
        // Two clicks on column 1 tick it and untick it again. With the earlier click on column 2
        // that makes three signals: (2, true), (1, true), (1, false).
        QTest::mouseClick(g.header()->viewport(), Qt::LeftButton, {}, g.header()->checkRect(1).center());
        QTest::mouseClick(g.header()->viewport(), Qt::LeftButton, {}, g.header()->checkRect(1).center());
        QVERIFY(!g.header()->isChecked(1) && g.header()->isChecked(2));
        QCOMPARE(spy.size(), 3);
        QCOMPARE(spy.first(), (QVariantList{2, true}));
        // Setting from code is no user's click; a click on the row above ticks nothing.
        g.header()->setChecked(1, true);
        // Two box heights above the centre lands in the header rows over the boxes. The count
        // staying at 3 covers both this click and the setChecked before it.
        QTest::mouseClick(g.header()->viewport(), Qt::LeftButton, {}, box.center() - QPoint(0, box.height() * 2));
        QCOMPARE(spy.size(), 3);
        QVERIFY(g.header()->isChecked(1) && g.header()->isChecked(2));
    }

    void cellsSortingAndChecks()
    {
        DataGrid g;
        g.setHeaderRows({{"号码", "次数"}});
        g.setRows(3);
        const QStringList numbers{"9", "10", "2"};
        for (int r = 0; r < 3; ++r) {
            g.setText(r, 0, numbers[r]);
            // Gives "c", "b", "a" down the rows.
            g.setText(r, 1, QString(QChar(u'c' - r)));
        }
        // Only this one cell becomes checkable, so the same setData call can be seen to succeed
        // here and be refused on cell (0, 0).
        g.grid()->cellRef(0, 1).checkable = true;
        g.setCellStyle(1, 0, Qt::red, true);
        QCOMPARE(g.grid()->data(g.grid()->index(1, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        QVERIFY(g.grid()->data(g.grid()->index(1, 0), Qt::FontRole).value<QFont>().bold());
        // Cell (0, 0) was given no style, so this is the default alignment.
        QCOMPARE(g.grid()->data(g.grid()->index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignCenter);

        // a click on a check-box cell toggles it
        QVERIFY(g.grid()->setData(g.grid()->index(0, 1), Qt::Checked, Qt::CheckStateRole));
        QVERIFY(g.grid()->cell(0, 1).checked);
        QVERIFY(!g.grid()->setData(g.grid()->index(0, 0), Qt::Checked, Qt::CheckStateRole));

        // not sortable: a header click changes nothing
        g.resize(300, 200);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        // Five pixels into column 0 and halfway down the header; the same point serves both
        // clicks, before and after sorting is allowed.
        const QPoint firstHeader(g.columnViewportPosition(0) + 5, g.header()->height() / 2);
        QTest::mouseClick(g.header()->viewport(), Qt::LeftButton, {}, firstHeader);
        QCOMPARE(g.text(0, 0), QStringLiteral("9"));
        // sortable: numbers sort as numbers, and the sorted column shows its arrow
        g.setSortable(true);
        // Allowing sorting must not by itself reorder the rows; that waits for a click or a
        // sortByColumn call.
        QCOMPARE(g.text(0, 0), QStringLiteral("9"));
        const QImage unsorted = g.header()->grab().toImage();
        QTest::mouseClick(g.header()->viewport(), Qt::LeftButton, {}, firstHeader);
        QVERIFY(g.header()->isSortIndicatorShown());
        QCOMPARE(g.header()->sortIndicatorSection(), 0);
        QVERIFY(g.header()->grab().toImage() != unsorted);
        QStringList order;
        for (int r = 0; r < 3; ++r)
            order << g.text(r, 0);
        // Either direction will do for a first click. Sorted as text the rows would read "10",
        // "2", "9" or the reverse, and neither matches.
        QVERIFY(order == QStringList({"2", "9", "10"}) || order == QStringList({"10", "9", "2"}));

        // Shares sort by their value, and a text among numbers keeps its place after them.
        const QStringList shares{"9.5%", "—", "12.0%"};
        for (int r = 0; r < 3; ++r)
            g.setText(r, 1, shares[r]);
        g.sortByColumn(1, Qt::AscendingOrder);
        // By value 9.5 comes before 12, whereas as text "12.0%" would come first because '1' sorts
        // before '9'. The dash has no value and goes last.
        QCOMPARE((QStringList{g.text(0, 1), g.text(1, 1), g.text(2, 1)}), (QStringList{"9.5%", "12.0%", "—"}));
        g.sortByColumn(1, Qt::DescendingOrder);
        // Descending is the exact reverse, so the dash now leads.
        QCOMPARE((QStringList{g.text(0, 1), g.text(1, 1), g.text(2, 1)}), (QStringList{"—", "12.0%", "9.5%"}));

        g.setCurrentRowIndex(2);
        QCOMPARE(g.currentRowIndex(), 2);
        g.setCurrentRowIndex(7);  // out of range is ignored
        QCOMPARE(g.currentRowIndex(), 2);
    }

    // A reader holding the grid's cells (an export under way) keeps them as they
    // were while the grid is edited, sorted or reset.
    void heldCellsStayAsTheyWere()
    {
        DataGrid g;
        g.setHeaderRows({{"号码"}});
        g.setRows(3);
        for (int r = 0; r < 3; ++r)
            g.setText(r, 0, QString::number(3 - r));
        // Taken while the rows read 3, 2, 1. The edit below makes the grid 9, 2, 1 and the sort
        // makes it 1, 2, 9; the held cells must follow neither.
        const std::shared_ptr<const GridCells> held = g.grid()->Cells();
        g.setText(0, 0, "9");
        g.setSortable(true);
        g.sortByColumn(0, Qt::AscendingOrder);
        QCOMPARE((QStringList{held->text(0, 0), held->text(1, 0), held->text(2, 0)}), (QStringList{"3", "2", "1"}));
        QCOMPARE((QStringList{g.text(0, 0), g.text(1, 0), g.text(2, 0)}), (QStringList{"1", "2", "9"}));
        // Even replacing the whole table leaves the holder with its three rows, since the shared
        // pointer keeps the old cells alive.
        g.grid()->reset(1, 1);
        QCOMPARE(held->rowCount(), 3);
        QCOMPARE(g.rows(), 1);
    }

    void manyRows()
    {
        DataGrid g;
        g.setHeaderRows({{"a", "b", "c"}});
        g.setRows(20000);
        // Cells are filled straight through cellRef, with a single cellsChanged after the loop to
        // announce the 20000 edits together.
        for (int r = 0; r < 20000; ++r)
            g.grid()->cellRef(r, 0).text = QString::number(r);
        g.grid()->cellsChanged();
        g.setColumnForeground(1, Qt::blue);
        g.resize(300, 400);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.setCurrentRowIndex(19999);
        QCOMPARE(g.text(19999, 0), QStringLiteral("19999"));
        // Two pixels above the bottom edge is still inside the last visible row. Were the rows to
        // end higher up, rowAt would give -1 and fail here.
        QVERIFY(g.rowAt(g.viewport()->height() - 2) > 19000);  // scrolled to the end
    }

    // The visible columns in display order with their header texts; what the cells
    // show, awkward texts included; the file parses back to the same records.
    void exportsCsv()
    {
        DataGrid g;
        g.setHeaderRows({{"期号", "开奖号", "隐藏", "ID", "组选", "组选", "号码"},
                         {"期号", "开奖号", "隐藏", "ID", "组选", "遗漏", "号码"}},
                        {true, false});
        g.setRows(3);
        const QStringList texts[] = {{"261213059", "12345", "x", "7", "组六", "3", "01 02"},
                                     {"261213058", "00345", "x", "8", "豹子", "0", "a,b \"c\""},
                                     {"261213057", "99999", "x", "9", "", "", "line\nbreak"}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 7; ++c)
                g.setText(r, c, texts[r][c]);
        g.setColumnHidden(2, true);
        g.setColumnWidth(3, 0);  // a key column kept out of sight
        // Moves "号码" from the last place to the first on screen only; logical indexes stay, so
        // column 1 below is still "开奖号".
        g.horizontalHeader()->moveSection(6, 0);
        g.setSortable(true);
        g.sortByColumn(1, Qt::AscendingOrder);

        // Header rows that agree are written once ("期号"), those that differ are joined with a
        // slash ("组选/遗漏"). The hidden column 2 and the zero-width column 3 are both left out.
        const QList<QStringList> expected{{"号码", "期号", "开奖号", "组选", "组选/遗漏"},
                                          {"01 02", "261213058", "00345", "豹子", "0"},
                                          {"01 02", "261213059", "12345", "组六", "3"},
                                          {"line\nbreak", "261213057", "99999", "", ""}};
        QCOMPARE(g.CsvRecords().first(), expected.first());
        // Ascending by "开奖号" puts 00345 ahead of 12345 and 99999, and its leading zeros survive
        // the sort.
        QCOMPARE(g.text(0, 1), QStringLiteral("00345"));
        QTemporaryDir dir;
        const QString path = dir.filePath("grid.csv");
        QVERIFY(g.ExportCsv(path));
        QList<QStringList> back = readBack(path);
        QCOMPARE(back.size(), 4);
        QCOMPARE(back[0], expected[0]);
        // This cell holds a comma and quotes, so it comes back whole only if the writer quoted it
        // and doubled the inner quotes.
        QCOMPARE(back[1], (QStringList{"a,b \"c\"", "261213058", "00345", "豹子", "0"}));
        QCOMPARE(back[2], expected[2]);
        QCOMPARE(back[3], expected[3]);

        QString error;
        // The parent folder does not exist, so the write must fail, return false and fill in the
        // error text.
        QVERIFY(!g.ExportCsv(dir.filePath("no/such/folder/grid.csv"), &error));
        QVERIFY(!error.isEmpty());
    }

    // A spreadsheet gets the texts without the grid's alignment blanks, and no
    // empty filler column at the end.
    void csvLeavesOutPaddingAndFillers()
    {
        DataGrid g;
        g.setHeaderRows({{"期号", "组选", "", "号码", "", ""}});
        g.setRows(2);
        const QStringList texts[] = {{"261213059", "组 30", "", "12345 67890", "", ""},
                                     {" 261213058 ", "组  5", "", "共 3 注", "", ""}};
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 6; ++c)
                g.setText(r, c, texts[r][c]);
        // The untitled column 2 stays because "号码" follows it; only the two at the end are
        // dropped. Blanks inside "组 30" and around the issue number go, but those in "12345 67890"
        // and "共 3 注" separate content and stay.
        QCOMPARE(g.CsvRecords(), (QList<QStringList>{{"期号", "组选", "", "号码"},
                                                     {"261213059", "组30", "", "12345 67890"},
                                                     {"261213058", "组5", "", "共 3 注"}}));
    }

    // The export writes exactly the bytes it always has, through every awkward
    // cell: separators and quotes, breaks, zeros a spreadsheet would drop, the
    // blanks that only align, Chinese and wider characters, ticks, fillers.
    void csvBytesOfAwkwardCells()
    {
        DataGrid g;
        g.setHeaderRows({{"期号", "开奖号", "说明", "说明", "勾", "隐藏", "宽", ""},
                         {"期号", "开奖号", "文字", " 组选 ", "勾", "隐藏", "宽", ""}},
                        {true, false});
        const QStringList texts[] = {
            {"091124001", "03325", "a,b", "组 30", "", "x", "=\"12\"", ""},
            {"261213059", "13325", "say \"hi\"", "组  5", "", "x", "1234567890123", " "},
            {" 261213058 ", "00000", "line\nbreak", "\t7\t", "", "x", "-3", ""},
            {"261213057", "", "cr\r\nlf", "\u3000中\u3000", "", "x", "0.5", ""},
            {"", "99999", "trail\n", "共 3 注", "已选", "x", "\U0001D7D8 ok", ""},
            {"261213056", "01", " ", "组 ３", "", "x", "03,47", ""},
        };
        g.setRows(6);
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 8; ++c)
                g.setText(r, c, texts[r][c]);
        // Every row of column 4 gets a box, but only rows 1 and 4 are ticked. Row 1 has no text
        // and exports "√"; row 4 exports its own text "已选"; the unticked rows export nothing.
        for (int r = 0; r < 6; ++r)
            g.grid()->cellRef(r, 4).checkable = true;
        g.grid()->cellRef(1, 4).checked = true;
        g.grid()->cellRef(4, 4).checked = true;
        g.setColumnHidden(5, true);
        // Brings "宽" to third place, right after "开奖号", which is where the expected bytes have it.
        g.horizontalHeader()->moveSection(6, 2);
        const QByteArray bytes = exportedBytes(g);
        // One leading zero ("091124001", "03325") puts all filled cells of that column in the
        // =\"…\" form, while its empty cells stay empty. In "宽" only the 13-digit number takes
        // that form; -3, 0.5 and "03,47" do not. Outer blanks and breaks are trimmed, ideographic
        // spaces included, but breaks inside a cell stay, within quotes. The last column goes
        // although one of its cells holds a blank.
        const QByteArray expected = "\xEF\xBB\xBF"
                                    "期号,开奖号,宽,说明/文字,说明/组选,勾\r\n"
                                    "=\"091124001\",=\"03325\",\"=\"\"12\"\"\",\"a,b\",组30,\r\n"
                                    "=\"261213059\",=\"13325\",=\"1234567890123\",\"say \"\"hi\"\"\",组5,√\r\n"
                                    "=\"261213058\",=\"00000\",-3,\"line\nbreak\",7,\r\n"
                                    "=\"261213057\",,0.5,\"cr\r\n"
                                    "lf\",中,\r\n"
                                    ",=\"99999\",\U0001D7D8 ok,trail,共 3 注,已选\r\n"
                                    "=\"261213056\",=\"01\",\"03,47\",,组３,\r\n";
        QCOMPARE(bytes, expected);
        // The file and the document built from the records must agree, so a change to the cell
        // rules has to reach both.
        QCOMPARE(Csv::Document(g.CsvRecords()), expected);
    }

    // A big grid is written in runs of rows at once; a column whose zeros show
    // only far down still takes the text form in every row, as the records do.
    void csvOfManyRowsAsItsRecords()
    {
        DataGrid g;
        g.setHeaderRows({{"期号", "开奖号", "遗漏", "号码"}});
        constexpr int kRows = 3000;
        g.grid()->reset(kRows, 4);
        for (int r = 0; r < kRows; ++r) {
            g.grid()->cellRef(r, 0).text = QString::number(261213000 + r);
            // Row 2900 holds the column's only leading zero; the others run from 10000 upwards.
            // Row 0 must still be written as =\"10000\", so the whole column has to be looked at
            // before the first row is written.
            g.grid()->cellRef(r, 1).text = r == 2900 ? QStringLiteral("03325") : QString::number(10000 + r);
            // Runs from 0 to 16. A lone "0" does not count as a leading zero, so this column stays
            // plain numbers.
            g.grid()->cellRef(r, 2).text = QString::number(r % 17);
            // Rows 999, 1999 and 2999 carry a blank to strip, the rest a comma and quotes to
            // escape, so both kinds of work turn up far apart in the grid.
            g.grid()->cellRef(r, 3).text = r % 1000 == 999 ? QStringLiteral("组 %1").arg(r) : QStringLiteral("a,\"b\"");
        }
        g.grid()->cellsChanged();
        const QByteArray bytes = exportedBytes(g);
        QCOMPARE(bytes, Csv::Document(g.CsvRecords()));
        QVERIFY(bytes.contains("\r\n261213000,=\"10000\",0,\"a,\"\"b\"\"\"\r\n"));
    }

    // Every file dialog opens in a folder that exists: the last one chosen while
    // it is there, else Documents when present, else home.
    void dialogsOpenInAFolderThatExists()
    {
        QTemporaryDir config;
        DataPaths::UseSettingsFile();
        // Points user settings at an empty temporary folder, so a folder remembered on this
        // machine cannot decide the outcome. It comes before the grid because setPath does not
        // affect QSettings objects that already exist.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
        DataGrid g;
        g.setHeaderRows({{"期号"}});
        g.resize(300, 200);
        g.show();
        // Opens the dialog, notes its folder and dismisses it. The zero wait lets the deferred
        // deletion run; otherwise the next findChild could return the old dialog.
        const auto dialogFolder = [&g] {
            g.ExportCsvAction()->trigger();
            auto *dialog = g.findChild<QFileDialog *>("ExportCsvDialog");
            const QString folder = dialog ? dialog->directory().absolutePath() : QString();
            if (dialog)
                dialog->reject();  // deletes itself on close
            QTest::qWait(0);
            return folder;
        };
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // Works out the expected folder by the same rule, since a test machine may have no
        // Documents folder.
        const QString fallback = QFileInfo(documents).isDir() ? documents : QDir::homePath();
        QCOMPARE(dialogFolder(), QDir(fallback).absolutePath());
        // Held by pointer so the folder can be deleted halfway through, while the grid lives on.
        auto last = std::make_unique<QTemporaryDir>();
        {
            MsgBox::Capture boxes;
            // The spy must exist before the file is chosen, or the signal of a quick export could
            // be missed.
            QSignalSpy exported(&g, &DataGrid::csvExported);
            g.ExportCsvAction()->trigger();
            auto *dialog = g.findChild<QFileDialog *>("ExportCsvDialog");
            QVERIFY(dialog);
            // Stands in for the user picking a file; the folder of that path is the one the next
            // dialog should open in.
            emit dialog->fileSelected(last->filePath("a.csv"));
            dialog->close();
            QVERIFY(exported.wait(10000));
            QTest::qWait(0);  // the dialog goes
        }
        QCOMPARE(dialogFolder(), QDir(last->path()).absolutePath());
        last.reset();  // the folder is gone
        QCOMPARE(dialogFolder(), QDir(fallback).absolutePath());
    }

    // The context menu offers the export; the save dialog does not block, its
    // answer writes the file.
    void exportFromTheContextMenu()
    {
        DataGrid g;
        g.setHeaderRows({{"期号", "开奖号"}});
        g.setRows(1);
        g.setText(0, 0, "261213059");
        g.setText(0, 1, "12345");
        g.resize(300, 200);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        // Sent to the viewport, where a scroll area gets its mouse and context events. The global
        // position goes with it because a menu pops up in screen coordinates.
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(20, 40),
                                    g.viewport()->mapToGlobal(QPoint(20, 40)));
        QApplication::sendEvent(g.viewport(), &menuEvent);
        QMenu *menu = g.findChild<QMenu *>();
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->actions().value(0)->text(), QStringLiteral("导出 CSV…"));
        // Triggering an action from code does not close the popup, so that is done separately.
        menu->actions().value(0)->trigger();
        menu->close();

        auto *dialog = g.findChild<QFileDialog *>("ExportCsvDialog");
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QTemporaryDir dir;
        const QString path = dir.filePath("draws.csv");
        MsgBox::Capture boxes;
        QSignalSpy exported(&g, &DataGrid::csvExported);
        emit dialog->fileSelected(path);
        dialog->close();
        QVERIFY(exported.wait(10000));
        // The signal's first argument tells whether the export succeeded.
        QCOMPARE(exported.first().value(0).toBool(), true);
        QCOMPARE(readBack(path), (QList<QStringList>{{"期号", "开奖号"}, {"261213059", "12345"}}));
        // The message counts data rows only: one here, though the file has two records with its
        // header.
        QCOMPARE(boxes.last().text,
                 QStringLiteral("已导出 CSV：draws.csv（1 行，%1）").arg(QDir::toNativeSeparators(dir.path())));
    }

    // A big export runs off the window's thread: the window's timers keep firing,
    // the progress dialog offers "停止", and a stop or a refused write leaves no
    // file, each said in its message.
    void bigExportOffTheWindowThread()
    {
        DataGrid g;
        g.setHeaderRows({{"期号", "开奖号", "a", "b", "c"}});
        constexpr int kRows = 60000;
        g.grid()->reset(kRows, 5);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < 5; ++c)
                g.grid()->cellRef(r, c).text = QString::number(r * 7 + c);
        g.grid()->cellsChanged();
        g.resize(300, 200);
        g.show();
        QTemporaryDir dir;
        MsgBox::Capture boxes;
        QSignalSpy exported(&g, &DataGrid::csvExported);

        int ticks = 0;
        QTimer timer;
        // A zero interval fires on each turn of the event loop. Had the export run on this thread,
        // the loop inside wait would have had no turns to give and ticks would stay 0.
        timer.setInterval(0);
        connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start();
        const QString whole = dir.filePath("whole.csv");
        g.StartCsvExport(whole);
        QVERIFY(g.findChild<JobProgress *>("CsvProgress"));
        QVERIFY(exported.wait(20000));
        // Taking the signal out leaves the spy empty, so the next takeFirst reads the next
        // export's result and not this one's.
        QVERIFY(exported.takeFirst().value(0).toBool());
        QVERIFY2(ticks > 0, "no timer fired during the export");
        // One record more than the rows, for the header.
        QCOMPARE(readBack(whole).size(), kRows + 1);
        QVERIFY(boxes.last().text.startsWith(QStringLiteral("已导出 CSV：whole.csv（60000 行，")));
        // The progress dialog goes some time after the signal. Waiting for that here makes sure
        // the lookup below finds the second export's dialog.
        QTRY_VERIFY(!g.findChild<JobProgress *>("CsvProgress"));

        // "停止" pressed at once: the thread stops at its next rows.
        const QString stopped = dir.filePath("stopped.csv");
        g.StartCsvExport(stopped);
        auto *progress = g.findChild<JobProgress *>("CsvProgress");
        QVERIFY(progress);
        auto *stop = progress->findChild<QPushButton *>("StopJob");
        QVERIFY(stop && stop->text() == QStringLiteral("停止"));
        stop->click();
        // The label changes at once on the click, while the export itself ends later and reports
        // through the signal.
        QCOMPARE(progress->labelText(), QStringLiteral("正在停止…"));
        QVERIFY(exported.wait(20000));
        QVERIFY(!exported.takeFirst().value(0).toBool());
        QCOMPARE(boxes.last().text, QStringLiteral("已停止，未导出 CSV：") + QDir::toNativeSeparators(stopped));
        // Lists the whole folder, so a partly written file left under another name would be caught
        // too.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"whole.csv"});

        // The folder "gone" is not there, so the failure comes from the write and has to reach the
        // user from the worker thread.
        const QString refused = dir.filePath("gone/refused.csv");
        g.StartCsvExport(refused);
        QVERIFY(exported.wait(20000));
        QVERIFY(!exported.takeFirst().value(0).toBool());
        QVERIFY2(boxes.last().text.startsWith(QStringLiteral("导出失败：") + QDir::toNativeSeparators(refused) + u'（'),
                 qPrintable(boxes.last().text));
        QVERIFY(!QFileInfo::exists(refused));
    }

    // A line joins each row's mark to the next row's, in the block's colour, over
    // the rows in sight; none when switched off or outside the blocks.
    void trendLines()
    {
        DataGrid g;
        QStringList head;
        for (int c = 0; c < 10; ++c)
            head << QString::number(c);
        g.setHeaderRows({head});
        g.setRows(300);
        for (int r = 0; r < 300; ++r)
            for (int c = 0; c < 10; ++c)
                g.grid()->cellRef(r, c).text = c == (r % 2 ? 8 : 1) ? "0" : "5";
        g.grid()->cellsChanged();
        g.setColumnWidths(QList<int>(10, 30));
        g.resize(360, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.setTrendBlocks({{0, 10, QColor(0, 0, 255), "0"}});

        // Samples the point halfway between the marks of two neighbouring rows. With 30-pixel
        // columns the centres are at x = 45 and 255, so the sample is at x = 150, well away from
        // both texts. The grabbed image is in device pixels, hence the ratio; the colour limits
        // leave room for smoothed edges.
        const auto midpointBlue = [&g](int row) {
            const QPoint a = cellCentre(g, row, row % 2 ? 8 : 1), b = cellCentre(g, row + 1, row % 2 ? 1 : 8);
            const QColor c = g.viewport()->grab().toImage().pixelColor((a + b) / 2 * g.devicePixelRatio());
            return c.blue() > 200 && c.red() < 120 && c.green() < 120;
        };
        // The blocks are already set here, so this shows that they draw nothing until lines are
        // switched on.
        QVERIFY(!midpointBlue(0));
        const QImage without = g.viewport()->grab().toImage();
        g.setTrendLinesVisible(true);
        QVERIFY(midpointBlue(0));
        // From an odd row the line slants the other way, from column 8 back to column 1.
        QVERIFY(midpointBlue(3));
        // Every mark in sight reads as it does without lines: the lines stop at
        // its text, though they run through its cell.
        const QImage with = g.viewport()->grab().toImage();
        const qreal dpr = g.devicePixelRatio();
        QFont bold = g.font();
        bold.setBold(true);
        const QFontMetrics fm(bold);
        int marks = 0;
        // Stops at the first row not fully in view, since pixels outside the viewport cannot be
        // compared.
        for (int r = 0; g.rowViewportPosition(r) + g.rowHeight(r) <= g.viewport()->height(); ++r) {
            const int c = r % 2 ? 8 : 1;
            // The area compared is the advance of a bold "0" by the line height, centred on the
            // cell. Only this part must match; the rest of the cell may carry the line.
            QRect text(0, 0, fm.horizontalAdvance("0"), fm.height());
            text.moveCenter(cellCentre(g, r, c));
            for (int y = text.top(); y <= text.bottom(); ++y)
                for (int x = text.left(); x <= text.right(); ++x)
                    QVERIFY2(with.pixel(QPoint(x, y) * dpr) == without.pixel(QPoint(x, y) * dpr),
                             qPrintable(QStringLiteral("row %1 at %2,%3").arg(r).arg(x).arg(y)));
            ++marks;
        }
        // Guards the loop above, which would pass without comparing anything if no row were in
        // view.
        QVERIFY(marks > 5);
        QVERIFY(with != without);
        // Scrolled far down: the rows in sight are joined.
        g.scrollTo(g.grid()->index(250, 0), QAbstractItemView::PositionAtTop);
        QVERIFY(midpointBlue(250));
        g.setTrendLinesVisible(false);
        QVERIFY(!midpointBlue(250));
    }
};

QTEST_MAIN(TestDataGrid)
#include "test_data_grid.moc"
