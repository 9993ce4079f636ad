// The backtest window opened from a generation window's menu and from a scheme
// file: its rows and summary against cuisun-cli, refusals, saving, stopping.

#include "core/draws/draw_import.h"
#include "core/generation/engines/three_star.h"
#include "core/model/csv.h"
#include "gui/generation/backtest_window.h"
#include "gui/generation/search_tab.h"
#include "gui/generation/evaluation_tab.h"
#include "gui/generation/search_tab.h"
#include "gui/generation/three_star_window.h"
#include "gui/shell/import_dialog.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/dialog_host.h"
#include "gui/widgets/message_box.h"
#include "support/cli_process.h"
#include "support/generation_window_fixture.h"
#include "support/store_fixtures.h"
#include "support/stored_draws.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QDoubleSpinBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineSeries>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QValueAxis>
#include <QtTest>

using namespace ThreeStar;

// Drives a real generation window and the backtest window it opens, and checks what they show
// against the stored draws, the command line's JSON and the saved files. One store of 80 generated
// draws is filled before the first test and shared by them, so a test that changes the draws has
// to put them back, while the generation window is built anew for each test. The usual path is to
// open the backtest from the menu, set its boxes, click start and wait for finished; some tests
// open a scheme file instead. Runs are asynchronous, so results are read after that signal, and
// text seen before it belongs to a run still going.
class TestBacktestWindow : public QObject, TestSupport::GenerationWindowFixture<Frm3Xing>
{
    Q_OBJECT

    QStringList m_numbers;

    // The backtest window is looked up among the children of m_w, since triggering the action
    // returns nothing. With several children the last one found is taken; with none the result is
    // null, which callers can check.
    BacktestWindow *openFromMenu()
    {
        m_w->backtestAction()->trigger();
        const auto windows = m_w->findChildren<BacktestWindow *>();
        return windows.isEmpty() ? nullptr : windows.last();
    }

    // Starts a run with whatever the boxes hold and returns false if finished has not come within
    // 60 seconds. True says only that the run ended: a refused run or one that could not read the
    // draws also emits finished, so callers check rows or messages themselves.
    static bool runAndWait(BacktestWindow *b)
    {
        // The spy must be connected before the click. wait() counts only signals that arrive while
        // it waits, so finished has to come through the event loop and not from inside the click.
        QSignalSpy done(b, &BacktestWindow::finished);
        b->StartButton()->click();
        return done.wait(60000);
    }

    // Returns the full path inside the test directory. An existing file of that name is
    // overwritten, so names can be used again, and the QFile closes on return, which flushes the
    // bytes before anyone reads them.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

private slots:
    void initTestCase()
    {
        // The tests close and destroy windows again and again. Without this, closing the last
        // visible one would ask the application to quit and could end the event loops that later
        // waits depend on.
        QApplication::setQuitOnLastWindowClosed(false);
        QVERIFY(m_store.Open(m_dir.path()));
        // Gives 80 different five-digit numbers that are the same on each run: i = 0 is 12345, i =
        // 1 is 20264, and i = 12 is 107373 cut to 7373 and padded to 07373. savedRowsImportBack
        // needs that leading zero.
        for (int i = 0; i < 80; ++i)
            m_numbers << QStringLiteral("%1").arg((i * 7919 + 12345) % 100000, 5, 10, QChar(u'0'));
        QVERIFY(StoreFixtures::ReplaceAllDraws(m_store.file(), StoredDraws(m_numbers)));
    }

    void init()
    {
        // A new window for each test means no conditions, prices or remembered period counts carry
        // over from the test before.
        m_w = std::make_unique<Frm3Xing>(env());
        m_w->show();
    }

    // Destroying the generation window takes its child backtest windows with it, also when a test
    // has failed half way.
    void cleanup() { m_w.reset(); }

    // The window's current conditions with 杀最近开出号 from "加载" and 直落: the rows
    // agree with cuisun-cli on the scheme the window saves.
    void agreesWithCommandLine()
    {
        // These clicks only have to narrow the numbers; both sides replay the same choice, so no
        // fixed count is expected from it.
        for (int span : {0, 1, 9})
            row(ShaKuaDu)->button(span)->click();
        m_w->recentPeriods()->setValue(3);
        // The click fills the field from the draws of the last 3 periods. The scheme then has to
        // keep that rule and not just the digits, which the check on recent_numbers_from confirms.
        in(ShaKaiChuHao, QStringLiteral("加载"))->click();
        QVERIFY(!m_w->recentNumbersField()->text().isEmpty());
        row(ShaZhiLuoMa)->button(0)->click();
        m_w->toleranceRow()->button(1)->click();

        BacktestWindow *b = openFromMenu();
        QVERIFY(b);
        QVERIFY(b->isVisible());
        // 80 stored draws allow 79 periods, one fewer than are stored.
        QCOMPARE(b->PeriodBox()->maximum(), 79);
        b->PeriodBox()->setValue(40);
        QVERIFY(runAndWait(b));
        QCOMPARE(b->Grid()->rows(), 40);
        QVERIFY(b->NoteLabel()->text().isEmpty());

        const QString scheme = m_dir.filePath("window.json");
        // Saved after the run with no condition touched in between, so the file describes what the
        // grid already shows.
        QVERIFY(m_w->SaveScheme(scheme));
        const QJsonObject saved = QJsonDocument::fromJson([&] {
                                      QFile f(scheme);
                                      f.open(QIODevice::ReadOnly);
                                      return f.readAll();
                                  }())
                                      .object();
        QCOMPARE(saved.value("recent_numbers_from").toObject().value("periods").toInt(), 3);
        QCOMPARE(saved.value("positions").toString(), QStringLiteral("345"));

        // The command line reads the same data directory and the same 40 periods, so any
        // difference in the rows comes from the replay or its display.
        const Run r = cli({"--data-dir", m_dir.path(), "backtest", "--periods", "40", scheme});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
        const QJsonArray rows = o.value("rows").toArray();
        QCOMPARE(rows.size(), 40);
        for (int i = 0; i < rows.size(); ++i) {
            const QJsonObject row = rows[i].toObject();
            // Row i of the grid must be row i of the JSON, so the order of the periods is compared
            // as well as their content.
            QCOMPARE(b->Grid()->text(i, BacktestWindow::ColQiHao), row.value("period").toString());
            QCOMPARE(b->Grid()->text(i, BacktestWindow::ColKaiJiangHao), row.value("draw").toString());
            QCOMPARE(b->Grid()->text(i, BacktestWindow::ColZhuShu), QString::number(row.value("count").toInt()));
            QCOMPARE(b->Grid()->text(i, BacktestWindow::ColZhongGua),
                     row.value("hit").toBool() ? QStringLiteral("中") : QStringLiteral("挂"));
            // The JSON holds a number and the grid a text, so the number goes through the same
            // formatter before comparing.
            QCOMPARE(b->Grid()->text(i, BacktestWindow::ColChance), Backtest::ChanceText(row.value("chance").toDouble()));
        }
        const int hits = o.value("hits").toInt();
        QVERIFY(b->SummaryLabel()->text().startsWith(QStringLiteral("回测 40 期，中 %1 期").arg(hits)));
        QCOMPARE(b->LastResult().longestMiss, o.value("longest_miss").toInt());
        // Beside random play of the same counts, as the command line has it.
        const double expected = o.value("expected_hits").toDouble();
        QVERIFY(b->SummaryLabel()->text().contains(
            QStringLiteral("同注数随机选号期望中 %1 期").arg(Chance::ExpectedText(expected))));
        QVERIFY2(b->VerdictLabel()->text().startsWith(QStringLiteral("回测期命中 %1 期，同注数随机选号期望 %2 期（")
                                                          .arg(hits)
                                                          .arg(Chance::ExpectedText(expected))),
                 qPrintable(b->VerdictLabel()->text()));
        // Two wordings pass: one that quotes the p-value and one that contains the phrase about so
        // few hits. The hits of the generated draws decide which appears.
        QVERIFY(b->VerdictLabel()->text().contains(Chance::PText(o.value("p_value").toDouble())) ||
                b->VerdictLabel()->text().contains(QStringLiteral("中得这么少")));

        // A new price reprices in place: cost of every number, prize per hit.
        b->CostBox()->setValue(1);
        // No new run is started here. The figures are read straight after the boxes change, so
        // repricing has to happen at once from the result already held.
        b->PrizeBox()->setValue(100);
        int numbers = 0;
        for (const QJsonValue &v : rows)
            numbers += v.toObject().value("count").toInt();
        QCOMPARE(b->LastResult().totalCost, double(numbers));
        // With a cost of 1 the total cost equals the count of numbers. For example, 3 hits and
        // 4000 numbers would give 100 * 3 - 4000 = -3700.
        QCOMPARE(b->LastResult().balance, 100.0 * hits - numbers);
        // The same sum with the expected hits in place of the real ones, to two decimals: 2.5
        // expected hits and 400 numbers would read -150.00.
        QVERIFY(b->MoneyLabel()->text().endsWith(
            QStringLiteral("同注数随机选号期望盈亏 %1 元").arg(QString::number(100.0 * expected - numbers, 'f', 2))));
    }

    // The balance chart: from 0 to the last period, a zero line, round ticks;
    // without a prize no balance is drawn, and the figures say why.
    void balanceChart()
    {
        BacktestWindow *b = openFromMenu();
        b->PeriodBox()->setValue(37);
        // A prize of 0 stands for "not filled in", not for a prize worth nothing.
        b->PrizeBox()->setValue(0);
        QVERIFY(runAndWait(b));
        QChart *chart = b->BalanceChart()->chart();
        // The balance is the last series and the zero line the first. The series is fetched on
        // each call, so no pointer is kept across a redraw.
        const auto balanceLine = [chart] { return static_cast<QLineSeries *>(chart->series().last()); };
        QVERIFY(chart->title().contains(QStringLiteral("未填奖金")));
        QVERIFY(b->MoneyLabel()->text().contains(QStringLiteral("未填奖金")));
        // Costs alone would look like a loss, so no negative balance may be printed while the
        // prize is missing.
        QVERIFY(!b->MoneyLabel()->text().contains(QStringLiteral("盈亏 -")));
        QCOMPARE(balanceLine()->count(), 0);

        // Entering the prize has to redraw the finished run's chart without another start.
        b->PrizeBox()->setValue(900);
        QCOMPARE(chart->title(), QStringLiteral("累计盈亏（元）"));
        const QList<QPointF> points = balanceLine()->points();
        // 37 periods give 38 points, because the line starts at (0, 0) before the first period.
        QCOMPARE(points.size(), 38);
        QCOMPARE(points.first(), QPointF(0, 0));
        QCOMPARE(points.last(), QPointF(37, b->LastResult().balance));
        auto *zero = static_cast<QLineSeries *>(chart->series().first());
        QCOMPARE(zero->points(), (QList<QPointF>{{0, 0}, {37, 0}}));

        const auto x = static_cast<QValueAxis *>(chart->axes(Qt::Horizontal).first());
        const auto y = static_cast<QValueAxis *>(chart->axes(Qt::Vertical).first());
        QCOMPARE(x->min(), 0.0);
        QCOMPARE(x->max(), 37.0);
        for (QValueAxis *axis : {x, y}) {
            QCOMPARE(axis->tickType(), QValueAxis::TicksDynamic);
            // Dynamic ticks lie at the anchor plus whole intervals, so an anchor of 0 puts a tick
            // exactly on zero.
            QCOMPARE(axis->tickAnchor(), 0.0);
            // 1, 2 or 5 times a power of ten, and the ends on whole steps.
            const double step = axis->tickInterval();
            // Strips the power of ten from the step: 200 / 100 gives 2, and 0.5 / 0.1 gives 5.
            // Rounding in pow and the division is why the comparison is fuzzy.
            const double mantissa = step / std::pow(10.0, std::floor(std::log10(step)));
            QVERIFY2(qFuzzyCompare(mantissa, 1.0) || qFuzzyCompare(mantissa, 2.0) || qFuzzyCompare(mantissa, 5.0),
                     qPrintable(QString::number(step)));
        }
        const double step = y->tickInterval();
        QVERIFY(y->min() <= 0 && y->max() >= 0);
        // The lower end must be a whole number of steps, such as -35000 / 5000 = -7. Zero is
        // tested on its own because qFuzzyCompare is unreliable when a value is 0.
        QVERIFY(qFuzzyCompare(y->min() / step, std::round(y->min() / step)) || y->min() == 0);
        for (const QPointF &p : points)
            QVERIFY(p.y() >= y->min() && p.y() <= y->max());
    }

    // The box says the stored draws limit it; what was entered comes back
    // in that generation window's next backtest, and only there.
    void periodLimitAndRemembered()
    {
        BacktestWindow *b = openFromMenu();
        b->PeriodBox()->setValue(5000);
        // The spin box clamps 5000 to its maximum, and the label then tells the user why.
        QCOMPARE(b->PeriodBox()->value(), 79);
        QVERIFY(b->PeriodLimitLabel()->isVisible());
        QCOMPARE(b->PeriodLimitLabel()->text(), QStringLiteral("已存开奖数据仅够回测79期"));
        // Typed past it, the box keeps what it can take, and the note stays.
        b->PeriodBox()->selectAll();
        // The keys arrive one at a time: 4 and 42 fit under 79, while the last 0 would make 420
        // and is not taken. The 42 left here is what the next opening must remember.
        QTest::keyClicks(b->PeriodBox(), "420");
        QCOMPARE(b->PeriodBox()->value(), 42);
        QVERIFY(b->PeriodLimitLabel()->isVisible());
        b->CostBox()->setValue(1.5);
        b->PrizeBox()->setValue(980);
        b->close();
        // A closed window leaves the children only after the event loop has run, so this polls
        // instead of looking once.
        QTRY_VERIFY(m_w->findChildren<BacktestWindow *>().isEmpty());

        b = openFromMenu();
        QCOMPARE(b->PeriodBox()->value(), 42);
        QCOMPARE(b->CostBox()->value(), 1.5);
        QCOMPARE(b->PrizeBox()->value(), 980.0);

        // Another window's backtest keeps its own.
        QWidget parent;
        BacktestWindow *group = BacktestWindow::OpenFile(writeFile("group.json", "{\"window\": \"group\"}"),
                                                         &m_store.draws(), m_dir.path(), &parent);
        QVERIFY(group);
        QCOMPARE(group->PeriodBox()->value(), 79);  // 100, as far as the draws go
        QVERIFY(group->PeriodLimitLabel()->isVisible());
        // The default cost and prize, not the 1.5 and 980 just entered for the other window.
        QCOMPARE(group->CostBox()->value(), 2.0);
        QCOMPARE(group->PrizeBox()->value(), 0.0);
    }

    // The picture carries the scheme and the summary above the charts.
    void savedPictureCarriesTheSummary()
    {
        BacktestWindow *b = openFromMenu();
        b->PeriodBox()->setValue(20);
        QVERIFY(runAndWait(b));
        // What was replayed: the conditions by their captions, and the periods.
        const QStringList lines = b->PictureHead();
        QVERIFY2(lines.value(1).startsWith(QStringLiteral("条件：")), qPrintable(lines.join(u'\n')));
        QCOMPARE(lines.value(2), QStringLiteral("期号：%1 至 %2")
                                    .arg(b->Grid()->text(0, BacktestWindow::ColQiHao),
                                         b->Grid()->text(19, BacktestWindow::ColQiHao)));
        const QImage image = b->ChartImage();
        const QImage charts = b->ChartArea()->grab().toImage();
        QCOMPARE(image.width(), charts.width());
        // The picture is as wide as the chart area and taller; the extra height is the text block
        // on top.
        const int head = image.height() - charts.height();
        QVERIFY(head > 4 * b->fontMetrics().height());  // source, three summary lines, verdict, money
        int ink = 0;
        for (int y = 0; y < head; ++y)
            for (int x = 0; x < image.width(); ++x)
                ink += qGray(image.pixel(x, y)) < 128;
        QVERIFY(ink > 100);
        // Below the heading the picture must match the charts pixel for pixel. Both sides are
        // converted to one format because images of different formats do not compare equal.
        QCOMPARE(image.copy(0, head, charts.width(), charts.height()).convertToFormat(QImage::Format_RGB32),
                 charts.convertToFormat(QImage::Format_RGB32));
    }

    // A five-star run says at once that it is preparing; it reads 五星号 afterwards.
    void fiveStarSaysItIsPreparing()
    {
        QWidget parent;
        BacktestWindow *b = BacktestWindow::OpenFile(writeFile("five.json", "{\"window\": \"5\", \"base_set\": \"12345\"}"),
                                                     &m_store.draws(), m_dir.path(), &parent);
        QVERIFY(b);
        b->PeriodBox()->setValue(10);
        QSignalSpy done(b, &BacktestWindow::finished);
        b->StartButton()->click();
        // Read before the event loop gets a turn, so the message has to be set by the click itself
        // and not by the run.
        QCOMPARE(b->SummaryLabel()->text(), QStringLiteral("正在准备五星回测…"));
        QVERIFY(b->Running());
        QVERIFY(done.wait(60000));
        QVERIFY(b->SummaryLabel()->text().startsWith(QStringLiteral("回测 10 期")));
    }

    // One backtest window per generation window, and each "开始回测" replays the
    // conditions as they stand then.
    void followsItsWindow()
    {
        BacktestWindow *b = openFromMenu();
        QVERIFY(b);
        b->PeriodBox()->setValue(1);
        QVERIFY(runAndWait(b));
        // With no conditions all 10 * 10 * 10 three-digit numbers are played. Killing one digit in
        // one position below leaves 9 * 10 * 10 = 900.
        QCOMPARE(b->Grid()->text(0, BacktestWindow::ColZhuShu), QStringLiteral("1000"));
        m_w->killRow(0)->button(0)->click();
        QVERIFY(runAndWait(b));
        QCOMPARE(b->Grid()->text(0, BacktestWindow::ColZhuShu), QStringLiteral("900"));
        b->hide();
        // Hiding is not closing: the menu must bring back the same window and not create a second
        // one.
        QCOMPARE(openFromMenu(), b);
        QCOMPARE(m_w->findChildren<BacktestWindow *>().size(), 1);
        QVERIFY(b->isVisible());
        // Closed, it goes; the next opening is a new window on the conditions then.
        b->close();
        QTRY_VERIFY(m_w->findChildren<BacktestWindow *>().isEmpty());
        BacktestWindow *again = openFromMenu();
        QVERIFY(again);
        again->PeriodBox()->setValue(1);
        QVERIFY(runAndWait(again));
        // The killed digit still stands in the generation window, so the new backtest starts from
        // 900 and not 1000.
        QCOMPARE(again->Grid()->text(0, BacktestWindow::ColZhuShu), QStringLiteral("900"));
    }

    // The window's own check refuses: said, no rows. A field typed over after
    // "加载" is replayed as written.
    void refusalsAndAsWritten()
    {
        MsgBox::Capture boxes;
        // A single digit is not a valid entry for this pair field, so the window's own check turns
        // the run down.
        m_w->findChild<QLineEdit *>("FlatEdit15")->setText(QStringLiteral("1"));
        BacktestWindow *b = openFromMenu();
        QVERIFY(runAndWait(b));
        QCOMPARE(b->Grid()->rows(), 0);
        QCOMPARE(boxes.last().text, SlotRules::PairFieldMessage());
        m_w->findChild<QLineEdit *>("FlatEdit15")->clear();

        m_w->recentPeriods()->setValue(2);
        in(ShaKaiChuHao, QStringLiteral("加载"))->click();
        // Typing over the loaded digits cuts their tie to the recent periods, so the saved scheme
        // must no longer carry recent_numbers_from.
        m_w->recentNumbersField()->setText(QStringLiteral("123"));
        QVERIFY(m_w->SaveScheme(m_dir.filePath("typed.json")));
        QFile f(m_dir.filePath("typed.json"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(!QJsonDocument::fromJson(f.readAll()).object().contains("recent_numbers_from"));
    }

    // Draws imported while the window is open: its tabs' ceilings follow at once,
    // as they do when the draws are cleared.
    void ceilingFollowsAnImport()
    {
        BacktestWindow *b = openFromMenu();
        QCOMPARE(b->PeriodBox()->maximum(), 79);
        // Builds 59 lines for each of two days, 118 in all, such as "261201001 01693". The period
        // number is padded to three digits and the draw to five.
        QByteArray older;
        for (int i = 1; i <= 59; ++i)
            for (const char *day : {"261201", "261202"})
                older += day + QByteArray::number(i).rightJustified(3, '0') + ' ' +
                         QByteArray::number(i * 1693 % 100000).rightJustified(5, '0') + '\n';
        FrmImport dialog(m_store.draws());
        QSignalSpy previewed(&dialog, &FrmImport::previewed);
        dialog.LoadFile(writeFile("older.txt", older));
        // The file is read in the background, and the import button is pressed only once the
        // preview is there.
        QVERIFY(previewed.wait(30000));
        {
            MsgBox::Capture boxes;
            QSignalSpy written(&dialog, &FrmImport::written);
            dialog.ImportButton()->click();
            QVERIFY(written.wait(30000));
            QVERIFY(boxes.last().text.startsWith(QStringLiteral("导入完成：新增 118 行")));
        }
        // Each imported draw adds one period to the ceiling: 79 + 118 = 197. The backtest window
        // was not reopened, so it has to follow the change by itself.
        QCOMPARE(b->PeriodBox()->maximum(), 79 + 118);
        QCOMPARE(b->PeriodLimitLabel()->text(), QStringLiteral("已存开奖数据仅够回测197期"));
        QCOMPARE(b->EvaluationPage()->PeriodBox()->maximum(), 197);
        QCOMPARE(b->SearchPage()->LimitLabel()->text(), QStringLiteral("已存开奖数据仅够训练加测试共197期"));
        QVERIFY(StoreFixtures::ReplaceAllDraws(m_store.file(), StoredDraws(m_numbers)));
        QVERIFY(m_store.draws().ClearAllDraws());
        QCOMPARE(b->PeriodLimitLabel()->text(), QStringLiteral("已存开奖数据仅够回测0期"));
        // Puts the 80 draws back, because the tests that follow share this store and expect a
        // ceiling of 79.
        QVERIFY(StoreFixtures::ReplaceAllDraws(m_store.file(), StoredDraws(m_numbers)));
    }

    // The data file held under an exclusive lock by another program: each tab
    // names the lock after a short wait, and the period box keeps what it knew.
    void lockedDataFile()
    {
        BacktestWindow *b = openFromMenu();
        QCOMPARE(b->PeriodBox()->maximum(), 79);
        {
            // A second connection under its own name plays the other program, as SQLite locks
            // apply between connections even within one process.
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other program"));
            other.setDatabaseName(m_store.file().FilePath());
            QVERIFY(other.open());
            // Takes the lock at once without writing anything and holds it until the ROLLBACK
            // below.
            QVERIFY(QSqlQuery(other).exec(QStringLiteral("BEGIN EXCLUSIVE")));
            MsgBox::Capture boxes;
            QVERIFY(runAndWait(b));
            // One message for each refused run: the count goes to 1 here, 2 for the evaluation,
            // then 3 and 4 for the single and the rolling search. A repeated or missing message
            // breaks the count.
            QCOMPARE(boxes.shown().size(), 1);
            QVERIFY2(boxes.last().text.startsWith(QStringLiteral("开奖数据读不出，未进行：")) &&
                         boxes.last().text.contains(QStringLiteral("文件被其他程序锁定")),
                     qPrintable(boxes.last().text));
            // A failed read must not be taken for an empty store, which would drop the ceiling to
            // 0.
            QCOMPARE(b->PeriodBox()->maximum(), 79);
            QSignalSpy evaluated(b->EvaluationPage(), &EvaluationTab::finished);
            b->EvaluationPage()->StartButton()->click();
            QVERIFY(evaluated.wait(60000));
            QCOMPARE(boxes.shown().size(), 2);
            QVERIFY(boxes.last().text.contains(QStringLiteral("文件被其他程序锁定")));
            // The search, single and rolling, names it too and finds nothing.
            SearchTab *search = b->SearchPage();
            for (const bool rolling : {false, true}) {
                (rolling ? search->RollingChoice() : search->SingleChoice())->setChecked(true);
                QSignalSpy searched(search, &SearchTab::finished);
                search->StartButton()->click();
                QVERIFY(searched.wait(60000));
                QCOMPARE(boxes.shown().size(), rolling ? 4 : 3);
                QVERIFY2(boxes.last().text.contains(QStringLiteral("文件被其他程序锁定")),
                         qPrintable(boxes.last().text));
            }
            search->SingleChoice()->setChecked(true);
            QVERIFY(QSqlQuery(other).exec(QStringLiteral("ROLLBACK")));
            other.close();
        }
        // Comes after the block so that the last handle on the connection is gone; Qt warns if a
        // connection is removed while still in use.
        QSqlDatabase::removeDatabase(QStringLiteral("other program"));
        // Once the lock is gone the run goes through.
        QVERIFY(runAndWait(b));
        QVERIFY(b->Grid()->rows() > 0);
    }

    // Rows leave as CSV with a byte-order mark and the chart as PNG; the file
    // question goes through the dialog host.
    void savesCsvAndChart()
    {
        BacktestWindow *b = openFromMenu();
        b->PeriodBox()->setValue(12);
        QVERIFY(runAndWait(b));
        const QString csv = m_dir.filePath("rows.csv");
        QVERIFY(b->SaveCsv(csv));
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // These three bytes are the UTF-8 byte-order mark, by which spreadsheets recognise the
        // encoding of the Chinese headings.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const Csv::ParseResult parsed = Csv::Parse(QString::fromUtf8(bytes));
        // One heading record and 12 rows, so record n holds grid row n - 1.
        QCOMPARE(parsed.records.size(), 13);
        QCOMPARE(parsed.records[0], (QStringList{"期号", "开奖号", "注数", "中/挂", "随机命中概率", "说明"}));
        // What the rows are of stands beside the first of them, the rest of the column empty.
        const QString note = parsed.records[1][5];
        QVERIFY2(note.contains(QStringLiteral("条件：")) &&
                     note.contains(b->Grid()->text(0, BacktestWindow::ColQiHao)) &&
                     note.contains(b->Grid()->text(11, BacktestWindow::ColQiHao)),
                 qPrintable(note));
        QCOMPARE(parsed.records[12][5], QString());
        QCOMPARE(parsed.records[12][0], b->Grid()->text(11, BacktestWindow::ColQiHao));
        QCOMPARE(parsed.records[12][4], b->Grid()->text(11, BacktestWindow::ColChance));
        // The copied text uses tabs and has five columns; the note column belongs to the CSV file
        // alone.
        QVERIFY(b->RowsText().startsWith(QStringLiteral("期号\t开奖号\t注数\t中/挂\t随机命中概率\n")));

        const QString png = m_dir.filePath("chart.png");
        QVERIFY(b->SaveChart(png));
        QVERIFY(QImage(png).width() > 100);
    }

    // The rows saved through "保存 CSV…" keep a 开奖号's leading zero for a
    // spreadsheet, and the import reads the file back as the draws it shows.
    void savedRowsImportBack()
    {
        BacktestWindow *b = openFromMenu();
        b->PeriodBox()->setValue(20);
        QVERIFY(runAndWait(b));
        const QString csv = m_dir.filePath("import-back.csv");
        {
            DialogHost::Capture files;
            // Sets the answer to the next file question beforehand, so the click below saves to
            // this path without a dialog to operate.
            files.chooseNext(csv);
            // The 回测 tab's own button, not the one of 条件评估 or 条件搜索.
            QPushButton *save = nullptr;
            // The tabs' save buttons share one object name, so the right one is found by leaving
            // out those inside the other two pages.
            for (QPushButton *p : b->findChildren<QPushButton *>("saveCsv"))
                if (!b->EvaluationPage()->isAncestorOf(p) && !b->SearchPage()->isAncestorOf(p))
                    save = p;
            QVERIFY(save);
            save->click();
        }
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The draw is written as the formula ="07373", which a spreadsheet keeps as text; a bare
        // 07373 would turn into 7373.
        QVERIFY2(bytes.contains(",=\"07373\","), bytes.constData());

        DrawImport::FileRows read = DrawImport::Read(bytes);
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        QCOMPARE(read.badCount, 0);
        // The 20 periods replayed are the first 20 of the stored list. Both lists are sorted by
        // period below, so the file's row order does not matter.
        QList<KaiJiangRecord> shown = StoredDraws(m_numbers).first(20);
        const auto byId = [](const KaiJiangRecord &a, const KaiJiangRecord &c) { return a.qiHao < c.qiHao; };
        std::sort(shown.begin(), shown.end(), byId);
        std::sort(read.draws.begin(), read.draws.end(), byId);
        QCOMPARE(read.draws, shown);
    }

    // "停止" and closing end a run: nothing is shown from it afterwards, nor
    // from the run before it; copying and saving take what is shown.
    void stopAndClose()
    {
        m_w->baseSetField()->setText(QStringLiteral("123 456 789"));
        BacktestWindow *b = openFromMenu();
        b->PeriodBox()->setValue(79);
        QVERIFY(runAndWait(b));
        QCOMPARE(b->Grid()->rows(), 79);
        QSignalSpy done(b, &BacktestWindow::finished);
        b->StartButton()->click();
        QVERIFY(b->Running());
        b->StopButton()->click();
        QVERIFY(!b->Running());
        QCOMPARE(b->NoteLabel()->text(), QStringLiteral("回测已停止。"));
        // The spy saw no finished from the stopped run, so its count is still 0 when the next runs
        // start.
        QVERIFY(!done.wait(300));
        // Stopping also clears the 79 rows of the completed run before it, so old rows cannot pass
        // for the stopped run's result.
        QCOMPARE(b->Grid()->rows(), 0);
        QCOMPARE(b->SummaryLabel()->text(), QStringLiteral("回测已停止，无结果。"));
        QCOMPARE(b->VerdictLabel()->text(), QString());
        QCOMPARE(b->LastResult().Periods(), 0);
        {
            MsgBox::Capture boxes;
            b->findChild<QPushButton *>("copyRows")->click();
            QVERIFY(!b->SaveCsv(m_dir.filePath("stopped.csv")));
            QVERIFY(!b->SaveChart(m_dir.filePath("stopped.png")));
            // Copying, saving the CSV and saving the chart each give one message, and the last one
            // read here is the chart's.
            QCOMPARE(boxes.shown().size(), 3);
            QCOMPARE(boxes.last().text, QStringLiteral("尚无回测结果可保存。"));
            QVERIFY(!QFile::exists(m_dir.filePath("stopped.csv")));
        }

        // A newer run supersedes one still going.
        b->StartButton()->click();
        b->StartButton()->click();
        QVERIFY(done.wait(60000));
        // Two starts but one finished: the run that was replaced must end without a signal, or a
        // caller would take its end for the new run's.
        QCOMPARE(done.size(), 1);
        QCOMPARE(b->Grid()->rows(), 79);

        b->StartButton()->click();
        // QPointer turns null when the window is destroyed, so the wait below shows that closing
        // during a run really deletes it.
        QPointer<BacktestWindow> gone(b);
        b->close();
        QTRY_VERIFY(gone.isNull());
    }

    // "方案回测…" reads a file: refusals are said, a good file opens its window.
    void openFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("not json") << QByteArray("{") << QStringLiteral("该文件不是条件方案。");
        QTest::newRow("unknown window") << QByteArray(R"({"window": "7"})")
                                        << QStringLiteral("该条件方案不属于任何做号窗口，未载入。");
        // An empty message here means the full text is not fixed, and openFile checks just its
        // opening words. The "good" row returns before any message is compared.
        QTest::newRow("bad key") << QByteArray(R"({"window": "3", "spans": 5})") << QString();
        QTest::newRow("good") << QByteArray(R"({"window": "group"})") << QString();
    }

    void openFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        MsgBox::Capture boxes;
        QWidget parent;
        BacktestWindow *b = BacktestWindow::OpenFile(writeFile("scheme.json", bytes), &m_store.draws(), m_dir.path(), &parent);
        if (QByteArray(QTest::currentDataTag()) == "good") {
            QVERIFY(b);
            QVERIFY(boxes.shown().isEmpty());
            QVERIFY(runAndWait(b));
            // The period box was left alone, so the run covers as many periods as the 80 draws
            // allow.
            QCOMPARE(b->Grid()->rows(), 79);
            return;
        }
        QVERIFY(!b);
        // A refused file gives no window and exactly one message.
        QCOMPARE(boxes.shown().size(), 1);
        if (!message.isEmpty())
            QCOMPARE(boxes.last().text, message);
        else
            QVERIFY(boxes.last().text.startsWith(QStringLiteral("条件方案有误，未载入：")));
    }
};

// Creates the QApplication the widgets need and runs the private slots as tests. The .moc include
// after it is needed because the Q_OBJECT class is defined in a .cpp file; without it the program
// would not link.
QTEST_MAIN(TestBacktestWindow)
#include "test_backtest_window.moc"
