// The draw analysis window, offscreen, over a real data file.

#include "core/analysis/draw_analysis.h"
#include "core/model/csv.h"
#include "gui/analysis/analysis_window.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/job_progress.h"
#include "gui/widgets/position_row.h"
#include "gui/widgets/toggle_button.h"
#include "io/store/data_store.h"
#include "support/store_fixtures.h"

#include "support/stored_draws.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {

// Tells whether a button shows as chosen; red text and a bold font are both required.
bool isRed(const QPushButton *b)
{
    return b->palette().color(QPalette::ButtonText) == QColor(255, 0, 0) && b->font().bold();
}

// Reads one column from top to bottom in the order the grid shows now, so after a sort it gives
// the sorted order.
QStringList column(const DataGrid *g, int c)
{
    QStringList out;
    for (int r = 0; r < g->rows(); ++r)
        out << g->text(r, c);
    return out;
}

// Takes the column count from the model, so the list has one entry for each column of the current
// view and can be compared with a CSV record.
QStringList row(const DataGrid *g, int r)
{
    QStringList out;
    for (int c = 0; c < g->grid()->columns(); ++c)
        out << g->text(r, c);
    return out;
}

}  // namespace

// The cases share one store filled once with 1200 draws, and each opens its own window on it. A
// case that changes the draws must put them back, since the later ones count rows and name the
// newest draw.
class TestAnalysisWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after m_dir and so destroyed before it: the store goes first, then the directory
    // its file lies in.
    DataStore m_store;

private slots:
    void initTestCase()
    {
        QVERIFY(m_store.Open(m_dir.path()));
        // 1200 draws are more than the 1000 a window loads at first and fewer than the 2000 asked
        // for later, so both limits can be told apart. The newest draw is 12345, and the expected
        // cells below are worked out from it.
        QVERIFY(StoreFixtures::ReplaceAllDraws(m_store.file(), StoredDraws(SpreadNumbers(1200, {"12345"}))));
    }

    // Checks the window as it opens, then the basic view's cells for the newest draw, then what
    // switching positions does to them.
    void opensOnTheBasicView()
    {
        FrmJiangHao w(m_store.draws());
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("开奖号分析"));
        // Equal minimum and maximum sizes mean that the window cannot be resized.
        QCOMPARE(w.minimumSize(), w.maximumSize());
        QVERIFY(!(w.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
        for (int v = 0; v < DrawAnalysis::kViews; ++v) {
            QCOMPARE(w.ViewButtons()->button(v)->text(), QString::fromUtf8(DrawAnalysis::kViewCaptions[v]));
            QCOMPARE(isRed(w.ViewButtons()->button(v)), v == 0);
        }
        // Buttons 0 to 4 stand for the digits from left to right. The last three are on at first,
        // so 12345 is counted as 345.
        for (int p = 0; p < 5; ++p)
            QCOMPARE(isRed(w.Positions()->button(p)), p >= 2);
        QCOMPARE(w.Selection(), QStringLiteral("345"));
        DataGrid *g = w.Grid();
        // The newest 1000 of the 1200 stored draws.
        QCOMPARE(g->rows(), 1000);
        QCOMPARE(g->header()->headerRows(), 2);
        QCOMPARE(g->header()->text(0, 6), QStringLiteral("和值"));
        QCOMPARE(g->header()->text(1, 7), QStringLiteral("遗"));
        QCOMPARE(g->header()->text(0, 20), QStringLiteral("0-9遗漏"));
        // Row 0 is the newest draw: serial number, draw id, drawn number and the digits counted.
        QCOMPARE(row(g, 0).mid(0, 4), QStringList({"1", "261213059", "12345", "345"}));
        // Three different digits make 组六; a pair among them would not.
        QCOMPARE(g->text(0, 4), QStringLiteral("组六"));
        // 3 + 4 + 5 = 12.
        QCOMPARE(g->text(0, 6), QStringLiteral("12"));
        // 3 and 4 are small (小) and 5 is big (大).
        QCOMPARE(g->text(0, 12), QStringLiteral("小小大"));
        // The ten digits' omissions start at column 18, so digit 4 is in column 22. It occurs in
        // 345, so its omission is 0 and the cell has the hit colours, yellow on red.
        QCOMPARE(g->text(0, 18 + 4), QStringLiteral("0"));
        QCOMPARE(g->grid()->cell(0, 18 + 4).foreground, QColor(255, 255, 0));
        QCOMPARE(g->grid()->cell(0, 18 + 4).background, QColor(255, 0, 0));
        QCOMPARE(g->grid()->cell(0, 1).foreground, QColor(0, 128, 0));
        QCOMPARE(g->grid()->cell(0, 4).background, QColor(250, 250, 255));
        // This view cannot be sorted, so the hint about clicking headers stays hidden.
        QVERIFY(!g->grid()->sortable());
        QVERIFY(!w.Hint()->isVisible());

        // Positions off: the statistics empty at once, no reload.
        for (int p : {2, 3, 4})
            w.Positions()->button(p)->click();
        // The rows and the drawn numbers stay; each column from 3 on depends on the chosen
        // positions and is emptied.
        QCOMPARE(g->rows(), 1000);
        QCOMPARE(g->text(0, 2), QStringLiteral("12345"));
        for (int c = 3; c < g->grid()->columns(); ++c)
            QVERIFY(g->text(0, c).isEmpty());
        // One position: 组选 shows the digit's big/small letter.
        w.Positions()->button(4)->click();
        // Only the last position is on, so 12345 is counted as 5, which is big.
        QCOMPARE(g->text(0, 3), QStringLiteral("5"));
        QCOMPARE(g->text(0, 4), QStringLiteral("大"));
    }

    // The steps build on one another: a position switched while the chart is up still counts when
    // the pair view opens.
    void chartAndPairViews()
    {
        FrmJiangHao w(m_store.draws());
        w.show();
        DataGrid *g = w.Grid();
        w.ViewButtons()->button(1)->click();
        QVERIFY(isRed(w.ViewButtons()->button(1)) && !isRed(w.ViewButtons()->button(0)));
        // Three leading columns and ten digits for each of the five positions: 3 + 5 * 10 = 53.
        QCOMPARE(g->grid()->columns(), 53);
        QCOMPARE(g->header()->text(0, 3), QStringLiteral("万位"));
        // The 万 block starts at column 3 with digit 0, so digit 1 is in column 4; an omission of 0
        // marks the digit just drawn.
        QCOMPARE(g->text(0, 3 + 1), QStringLiteral("0"));  // 万 digit 1 of 12345
        const QStringList before = row(g, 0);
        w.Positions()->button(0)->click();  // no effect on the chart
        // The chart shows all five positions whatever is chosen.
        QCOMPARE(row(g, 0), before);

        w.ViewButtons()->button(2)->click();
        // Four leading columns and one for each pair of different digits: 4 + 10 * 9 / 2 = 49.
        QCOMPARE(g->grid()->columns(), 49);
        // The first position was switched on under the chart, so the digits counted are now 1, 3,
        // 4 and 5.
        QCOMPARE(g->text(0, 3), QStringLiteral("1345"));
        // "13" has index 10 in the list, so its column is 4 + 10 = 14.
        const int pair13 =
            static_cast<int>(4 + QStringList({"01", "02", "03", "04", "05", "06", "07", "08", "09", "12", "13"})
                                     .indexOf(QStringLiteral("13")));
        QCOMPARE(g->header()->text(1, pair13), QStringLiteral("13"));
        // 1 and 3 both occur in 1345, so the pair was hit by the newest draw.
        QCOMPARE(g->text(0, pair13), QStringLiteral("0"));
        // These three clicks leave only the last position on, and a pair needs two digits.
        w.Positions()->button(0)->click();
        w.Positions()->button(2)->click();
        w.Positions()->button(3)->click();
        // one position: the draws only, 统计号 left empty too
        QCOMPARE(g->text(0, 2), QStringLiteral("12345"));
        QVERIFY(g->text(0, 3).isEmpty());
        QVERIFY(g->text(0, pair13).isEmpty());
        QVERIFY(!g->grid()->sortable());
    }

    // "连线" shows in the chart only, on at first; the lines follow it. "导出图片…"
    // writes the grid as shown; "导出 CSV…" the chart with its two header rows.
    void trendLinesImageAndCsv()
    {
        FrmJiangHao w(m_store.draws());
        w.show();
        // The grid is grabbed below, so the window has to be on the screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        DataGrid *g = w.Grid();
        QVERIFY(!w.TrendToggle()->isVisible());
        QVERIFY(!g->trendLinesVisible());
        w.ViewButtons()->button(1)->click();
        QVERIFY(w.TrendToggle()->isVisible());
        QCOMPARE(w.TrendToggle()->text(), QStringLiteral("连线"));
        QVERIFY(isRed(w.TrendToggle()));
        QVERIFY(g->trendLinesVisible());
        // Grabbed with the lines on; the same view without them must give a different picture.
        const QImage withLines = g->viewport()->grab().toImage();
        w.TrendToggle()->click();
        QVERIFY(!isRed(w.TrendToggle()) && !g->trendLinesVisible());
        QVERIFY(g->viewport()->grab().toImage() != withLines);
        // Switched on again before the view changes, so the check after the return shows that the
        // choice outlived the pair view.
        w.TrendToggle()->click();
        w.ViewButtons()->button(2)->click();  // the pair view has no line
        QVERIFY(!w.TrendToggle()->isVisible() && !g->trendLinesVisible());
        w.ViewButtons()->button(1)->click();
        QVERIFY(g->trendLinesVisible());  // the choice stays for the window's life

        // The picture holds every loaded row, not the ones in sight: as tall as the
        // header and all 1000 rows, the oldest row drawn at its foot.
        QTemporaryDir dir;
        // Drawing the whole table must not move what the user sees, so the scroll position is
        // compared before and after.
        const int scrolled = g->verticalScrollBar()->value();
        // SaveImage returns an empty string when it succeeds and the message to show when it
        // fails.
        QCOMPARE(w.SaveImage(dir.filePath("chart.png")), QString());
        QCOMPARE(g->verticalScrollBar()->value(), scrolled);
        // A picture that cannot be written is named with why, and nothing cut is left.
        const QString unwritable = dir.filePath("gone/chart.png");
        const QString refused = w.SaveImage(unwritable);
        QVERIFY2(refused.startsWith(QStringLiteral("图片没有保存：") + QDir::toNativeSeparators(unwritable) + u'（'),
                 qPrintable(refused));
        // The opening words and the two brackets take 7 + 2 = 9 characters, so a message more than
        // 10 longer than the path has a reason between the brackets.
        QVERIFY(refused.endsWith(u'）') && refused.size() > QDir::toNativeSeparators(unwritable).size() + 10);
        QVERIFY(!QFileInfo::exists(unwritable));
        // Converted to one known pixel format before a single pixel is read below.
        const QImage saved = QImage(dir.filePath("chart.png")).convertToFormat(QImage::Format_RGB32);
        int rowsHeight = 0;
        for (int r = 0; r < g->rows(); ++r)
            rowsHeight += g->rowHeight(r);
        QCOMPARE(g->rows(), 1000);
        const int frame = g->frameWidth();
        // Header, every row and the frame at top and bottom add up to the picture's height.
        QCOMPARE(saved.height() / saved.devicePixelRatio(), g->horizontalHeader()->height() + rowsHeight + 2 * frame);
        // Far taller than the grid on the screen, so the rows out of sight must have been drawn.
        QVERIFY(saved.height() > 10 * g->height());
        const int last = g->rows() - 1;
        int hit = 3;  // the oldest row's 万 digit: its cell is on the hit colour
        // The search relies on each draw having one digit in the 万 place: one of the ten columns
        // from 3 on shows 0.
        while (g->text(last, hit) != u"0")
            ++hit;
        // A point two pixels inside the cell's top left corner, where the background shows beside
        // the digit. The height is measured up from the foot: total less the frame and one row,
        // then 2 down.
        const QPoint corner(frame + g->columnViewportPosition(hit) + 2,
                            saved.height() / saved.devicePixelRatio() - frame - g->rowHeight(last) + 2);
        QCOMPARE(QColor(saved.pixel(corner * saved.devicePixelRatio())), g->grid()->cell(last, hit).background);
        // A tall picture is said in the dialog; the choice writes it.
        w.SaveImageButton()->click();
        // The click returns while the dialog is still up, so it can be found by its object name
        // and read.
        auto *dialog = w.findChild<QFileDialog *>("SaveImageDialog");
        QVERIFY(dialog && dialog->isVisible());
        auto *notice = dialog->findChild<QLabel *>("ImageNotice");
        QVERIFY(notice);
        QVERIFY2(notice->text().startsWith(QStringLiteral("图片包含全部 1000 行")), qPrintable(notice->text()));
        {
            MsgBox::Capture boxes;
            // Made before the file is chosen, so the signal cannot be missed.
            QSignalSpy exported(&w, &FrmJiangHao::imageExported);
            // Emitting the dialog's own signal stands for the user picking a file.
            emit dialog->fileSelected(dir.filePath("picked.png"));
            dialog->close();
            QVERIFY(exported.wait(60000));
            QVERIFY(boxes.last().text.startsWith(QStringLiteral("图片已保存：picked.png")));
        }
        // The dialog's way and the direct call have to write a picture of the same size.
        QCOMPARE(QImage(dir.filePath("picked.png")).size(), saved.size());

        QVERIFY(g->ExportCsv(dir.filePath("chart.csv")));
        QFile f(dir.filePath("chart.csv"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const Csv::ParseResult back = Csv::Parse(QString::fromUtf8(f.readAll()));
        // The two header rows are joined into one record, "万位" over "0" giving "万位/0", so there is
        // one record more than there are rows.
        QCOMPARE(back.records.size(), g->rows() + 1);
        QCOMPARE(back.records[0].mid(0, 5), QStringList({"序号", "期号", "开奖号", "万位/0", "万位/1"}));
        QCOMPARE(back.records[0].last(), QStringLiteral("个位/9"));
        QCOMPARE(back.records[1], row(g, 0));
        QCOMPARE(back.records.last(), row(g, g->rows() - 1));
    }

    // The grid shows each view's table as the engine made it, cell for cell,
    // and a sorted pattern view still holds the same rows.
    void gridShowsTheEnginesCells()
    {
        FrmJiangHao w(m_store.draws());
        QList<DrawAnalysis::Draw> draws;
        // The same 1000 draws in the same order as the window loads by default; otherwise the two
        // tables could not agree.
        for (const KaiJiangRecord &r : m_store.draws().RecentDraws(1000, DrawTable::DrawOrder::ByQiShu))
            draws.append({r.qiHao, r.kaiJiangHao});
        // The engine marks "no colour" with a special value, which must become an invalid QColor
        // and not a real one.
        const auto colour = [](std::uint32_t rgb) {
            return rgb == DrawAnalysis::kNoColour ? QColor() : QColor(QRgb(rgb));
        };
        for (int v = 0; v < DrawAnalysis::kViews; ++v) {
            w.ViewButtons()->button(v)->click();
            // Built from the window's own selection, so that both sides count the same positions.
            const DrawAnalysis::Table t = DrawAnalysis::Build(static_cast<DrawAnalysis::View>(v), draws, w.Selection());
            const GridModel *g = w.Grid()->grid();
            QCOMPARE(g->rowCount(), t.Rows());
            QCOMPARE(g->columns(), t.columns);
            // Every seventh row is compared: 0, 7 and so on to 994, which is 143 of 1000, and rows
            // 0 and 7 of an eight-row pattern table.
            for (int r = 0; r < t.Rows(); r += 7)
                for (int c = 0; c < t.columns; ++c) {
                    const GridCell shown = g->cell(r, c);
                    const DrawAnalysis::Cell made = t.at(r, c);
                    QCOMPARE(shown.text, made.text);
                    // The text is also read through the model's display role, the way views ask
                    // for it.
                    QCOMPARE(g->data(g->index(r, c), Qt::DisplayRole).toString(), made.text);
                    QCOMPARE(shown.foreground, colour(made.foreground));
                    QCOMPARE(shown.background, colour(made.background));
                }
        }
        // The loop leaves the last view open, which is a pattern view and can be sorted.
        QStringList before = column(w.Grid(), 1);
        w.Grid()->sortByColumn(2, Qt::DescendingOrder);
        QStringList after = column(w.Grid(), 1);
        QList<int> counts;
        for (const QString &n : column(w.Grid(), 2))
            counts << n.toInt();
        // Ascending when read backwards means descending from top to bottom.
        QVERIFY(std::is_sorted(counts.rbegin(), counts.rend()));
        // Sorting the view changes the order of the rows, so both lists are ordered alike before
        // they are compared.
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        QCOMPARE(after, before);
    }

    // Follows the big and small patterns through sorting and through changes of position, then
    // looks at the 012 view.
    void patternViews()
    {
        FrmJiangHao w(m_store.draws());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        DataGrid *g = w.Grid();
        w.ViewButtons()->button(4)->click();  // 大小遗漏
        QCOMPARE(g->grid()->columns(), 4);
        QCOMPARE(g->header()->text(0, 2), QStringLiteral("出现次数"));
        QCOMPARE(g->header()->text(1, 3), QStringLiteral("当前遗漏"));
        // Three positions with two classes each give 2 * 2 * 2 = 8 patterns, listed in a fixed
        // order at first.
        QCOMPARE(column(g, 1),
                 QStringList({"大大大", "大大小", "大小大", "大小小", "小大大", "小大小", "小小大", "小小小"}));
        int total = 0;
        for (const QString &n : column(g, 2))
            total += n.toInt();
        // Each loaded draw falls under exactly one pattern, so the counts add up to the number of
        // draws.
        QCOMPARE(total, 1000);
        QCOMPARE(g->text(6, 3), QStringLiteral("0"));  // 345 is 小小大
        QVERIFY(w.Hint()->isVisible());
        QCOMPARE(w.Hint()->text(), QStringLiteral("提示：单击表格列头，可对大小次数或遗漏进行排序显示。"));
        QVERIFY(g->grid()->sortable());

        // A header click sorts, numbers as numbers.
        QTest::mouseClick(g->header()->viewport(), Qt::LeftButton, {},
                          QPoint(g->header()->sectionViewportPosition(3) + 5, 5));
        QList<int> omissions;
        for (const QString &n : column(g, 3))
            omissions << n.toInt();
        // Either direction will do. Compared as text, "10" would come before "9" and the check on
        // numbers would fail.
        QVERIFY(std::is_sorted(omissions.begin(), omissions.end()) ||
                std::is_sorted(omissions.rbegin(), omissions.rend()));

        // A position toggle rebuilds the view; every position off leaves the headers.
        w.Positions()->button(0)->click();
        // A fourth position doubles the patterns: 2 * 8 = 16.
        QCOMPARE(g->rows(), 16);
        QCOMPARE(g->text(0, 1), QStringLiteral("大大大大"));
        for (int p : {0, 2, 3, 4})
            w.Positions()->button(p)->click();
        // Those four were the positions still on, so nothing is left to count.
        QCOMPARE(g->rows(), 0);
        QCOMPARE(g->header()->text(0, 1), QStringLiteral("大小"));

        w.Positions()->button(4)->click();
        w.ViewButtons()->button(3)->click();
        // One position has just its three classes, so three rows.
        QCOMPARE(column(g, 1), QStringList({"0", "1", "2"}));
        QCOMPARE(w.Hint()->text(), QStringLiteral("提示：单击表格列头，可对012路次数或遗漏进行排序显示。"));
    }

    // Imported history can be seen: "期数：" loads more than the newest 1000, and
    // the picture of more than 1000 rows goes into one file per 1000.
    void moreThanTheNewestThousand()
    {
        FrmJiangHao w(m_store.draws());
        w.show();
        QCOMPARE(w.PeriodList()->currentText(), QStringLiteral("1000期"));
        QCOMPARE(w.LoadedDraws(), 1000);
        w.ViewButtons()->button(1)->click();
        w.PeriodList()->setCurrentText(QStringLiteral("2000期"));
        // 2000 are asked for, but the store holds 1200.
        QCOMPARE(w.LoadedDraws(), 1200);
        QCOMPARE(w.Grid()->rows(), 1200);
        // Choosing another period loads the draws again and stays in the view.
        QCOMPARE(w.CurrentView(), DrawAnalysis::View::FenBu);
        QCOMPARE(w.Grid()->text(1199, 0), QStringLiteral("1200"));
        QTemporaryDir dir;
        const QString path = dir.filePath("chart.png");
        // The first part keeps the chosen name and the second has "-2" before the suffix.
        QCOMPARE(w.ImageFiles(path), (QStringList{path, dir.filePath("chart-2.png")}));
        QVERIFY(w.ImageNotice(path).contains(QStringLiteral("分 2 张保存：chart.png、chart-2.png")));
        QCOMPARE(w.SaveImage(path), QString());
        const int rowHeight = w.Grid()->rowHeight(0);
        // The header and frame, which each part has for itself; the rest of a part's height is its
        // rows.
        const int chrome = w.Grid()->horizontalHeader()->height() + 2 * w.Grid()->frameWidth();
        QCOMPARE(QImage(path).height(), chrome + 1000 * rowHeight);
        // 1200 rows less the 1000 of the first part leave 200.
        QCOMPARE(QImage(dir.filePath("chart-2.png")).height(), chrome + 200 * rowHeight);

        // "导出图片…" writes the parts one after another: the window's timers keep
        // firing, its hint counts the parts, and the message names what was written.
        MsgBox::Capture boxes;
        int ticks = 0;
        QTimer timer;
        timer.setInterval(1);
        connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        QSignalSpy exported(&w, &FrmJiangHao::imageExported);
        const QString again = dir.filePath("again.png");
        w.ExportImage(again);
        // ExportImage returns with the work still under way, so the state in between can be
        // checked here.
        QVERIFY(w.IsExporting());
        QCOMPARE(w.Hint()->text(), QStringLiteral("正在导出图片…（0/2）"));
        // Disabled until the export ends, so the button cannot start a second one meanwhile.
        QVERIFY(!w.SaveImageButton()->isEnabled());
        // Started only after the call, so each tick counted comes from the event loop while the
        // export runs.
        timer.start();
        QVERIFY(exported.wait(60000));
        // The signal's first argument tells whether the pictures were written.
        QVERIFY(exported.first().value(0).toBool());
        QVERIFY2(ticks > 0, "no timer fired while the pictures were written");
        QVERIFY(boxes.last().text.startsWith(QStringLiteral("图片已保存：again.png、again-2.png")));
        QVERIFY(w.SaveImageButton()->isEnabled());
        QCOMPARE(QImage(dir.filePath("again-2.png")).height(), chrome + 200 * rowHeight);
        // The progress box may go a little after the signal. It has to be gone before the next
        // export, where it is looked up by the same name.
        QTRY_VERIFY(!w.findChild<JobProgress *>("ImageProgress"));

        // "停止" pressed at once: no part is kept, a picture of the same name
        // stays as it was, and the message says so.
        const QString stopped = dir.filePath("stopped.png");
        // A file of five known bytes under the name the export is to write.
        QFile older(stopped);
        QVERIFY(older.open(QIODevice::WriteOnly) && older.write("older") == 5);
        older.close();
        // Listed before the export starts, so a part or a temporary file left behind would show as
        // a difference.
        const QStringList before = QDir(dir.path()).entryList(QDir::Files);
        w.ExportImage(stopped);
        auto *progress = w.findChild<JobProgress *>("ImageProgress");
        QVERIFY(progress);
        auto *stop = progress->findChild<QPushButton *>("StopJob");
        QVERIFY(stop && stop->isEnabled() && stop->text() == QStringLiteral("停止"));
        QTest::mouseClick(stop, Qt::LeftButton);
        // The press is only a request: label and button change at once, while the end is reported
        // later by the signal.
        QCOMPARE(progress->labelText(), QStringLiteral("正在停止…"));
        QVERIFY(!stop->isEnabled());
        QVERIFY(exported.wait(60000));
        // The spy holds the earlier export's signal too, so the last one is read.
        QVERIFY(!exported.last().value(0).toBool());
        QCOMPARE(boxes.last().text, QStringLiteral("已停止，图片没有保存：stopped.png、stopped-2.png"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), before);
        QVERIFY(older.open(QIODevice::ReadOnly));
        QCOMPARE(older.readAll(), QByteArray("older"));
        QVERIFY(w.SaveImageButton()->isEnabled() && !w.IsExporting());
    }

    void refreshReadsTheNewestDraws()
    {
        FrmJiangHao w(m_store.draws());
        w.show();
        w.ViewButtons()->button(5)->click();  // 奇偶遗漏
        // A draw of the following day, which makes it the newest in the store.
        QVERIFY(StoreFixtures::StoreFedDraw(
            m_store.file(), {QDate(2026, 12, 14), QStringLiteral("261214001"), 1, QStringLiteral("99998")}));
        // The store already has the new draw, but the grid keeps the old count until it is
        // refreshed.
        const QString before = w.Grid()->text(1, 3);  // 奇奇偶 before the new draw
        QTest::mouseClick(w.RefreshButton(), Qt::LeftButton);
        QCOMPARE(w.CurrentView(), DrawAnalysis::View::JiOu);
        QCOMPARE(w.Grid()->text(1, 3), QStringLiteral("0"));  // 998 is 奇奇偶
        // If the omission had been 0 beforehand, the check above would prove nothing; 345 is 奇偶奇,
        // another pattern.
        QVERIFY(before != u"0");
        w.ViewButtons()->button(0)->click();
        QCOMPARE(w.Grid()->text(0, 1), QStringLiteral("261214001"));
        // Takes the added day out again, so the shared store is as the other cases expect it.
        QVERIFY(StoreFixtures::ClearDay(m_store.file(), QDate(2026, 12, 14)));
    }

    // Without draws the basic view has headers but no rows, while a pattern view still lists its
    // eight patterns, each with count and omission 0.
    void emptyDrawTable()
    {
        QTemporaryDir dir;
        DataStore empty;
        QVERIFY(empty.Open(dir.path()));
        FrmJiangHao w(empty.draws());
        QCOMPARE(w.Grid()->rows(), 0);
        QCOMPARE(w.Grid()->header()->text(0, 3), QStringLiteral("统计号"));
        w.ViewButtons()->button(6)->click();
        QCOMPARE(column(w.Grid(), 2), QStringList(8, QStringLiteral("0")));
        QCOMPARE(column(w.Grid(), 3), QStringList(8, QStringLiteral("0")));
    }
};

// The window and its grid are widgets, so the test needs a full QApplication.
QTEST_MAIN(TestAnalysisWindow)
#include "test_analysis_window.moc"
