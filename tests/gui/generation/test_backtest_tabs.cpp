// The backtest window's tabs 条件评估 and 条件搜索 over draws with a planted
// pattern (百位 never 7, 十位 never 3): each slot's record against cuisun-cli,
// sorting and export; a search found, applied to its generation window and
// generated there; refusals, the default target and stopping; a rolling run's
// record, chart and exports.

#include "core/generation/kit/engine.h"
#include "core/generation/kit/scheme_file.h"
#include "core/model/csv.h"
#include "gui/generation/backtest_window.h"
#include "gui/generation/evaluation_tab.h"
#include "gui/generation/search_tab.h"
#include "gui/generation/table_export.h"
#include "gui/generation/three_star_window.h"
#include "gui/widgets/count_label.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/dialog_host.h"
#include "gui/widgets/message_box.h"
#include "support/async_waits.h"
#include "support/cli_process.h"
#include "support/generation_window_fixture.h"
#include "support/store_fixtures.h"
#include "support/stored_draws.h"
#include "support/synthetic_draws.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>
#include <algorithm>

using namespace ThreeStar;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The conditions of a scheme as its window's engine saves them.
QJsonObject conditionsOf(const QByteArray &scheme)
{
    SchemeFile::Loaded loaded = SchemeFile::Read(scheme, SchemeFile::Use::Generate);
    return loaded.Ok() ? loaded.engine->Save() : QJsonObject{{"problem", loaded.detail}};
}

QStringList column(const DataGrid *g, int c)
{
    QStringList out;
    for (int r = 0; r < g->rows(); ++r)
        out << g->text(r, c);
    return out;
}

}  // namespace

class TestBacktestTabs : public QObject, TestSupport::GenerationWindowFixture<Frm3Xing>
{
    Q_OBJECT

    static constexpr int kStored = 240;

    BacktestWindow *openBacktest()
    {
        m_w->backtestAction()->trigger();
        const auto windows = m_w->findChildren<BacktestWindow *>();
        return windows.isEmpty() ? nullptr : windows.last();
    }

    // The tab as the user reaches it: a click on its caption.
    static void showTab(BacktestWindow *b, BacktestWindow::Tab tab)
    {
        QTabBar *bar = b->Tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    }

    template <typename Tab> static bool clickAndWait(QPushButton *start, Tab *tab)
    {
        QSignalSpy done(tab, &Tab::finished);
        QTest::mouseClick(start, Qt::LeftButton);
        return TestSupport::WaitUntil([&] { return done.size() > 0; }, 60000);
    }

    static void clickHeader(DataGrid *g, int c)
    {
        QTest::mouseClick(g->header()->viewport(), Qt::LeftButton, {},
                          QPoint(g->header()->sectionViewportPosition(c) + 5, g->header()->height() / 2));
    }

private slots:
    void initTestCase()
    {
        QApplication::setQuitOnLastWindowClosed(false);
        QVERIFY(m_store.Open(m_dir.path()));
        QVERIFY(
            StoreFixtures::ReplaceAllDraws(m_store.file(), StoredDraws(SyntheticNumbers(kStored, 7, PlantedBaiShi))));
    }

    void init()
    {
        m_w = std::make_unique<Frm3Xing>(env());
        m_w->show();
    }

    void cleanup() { m_w.reset(); }

    // One row per slot in force, as cuisun-cli evaluate has them; 误杀比 sets the
    // misfires beside a random kill's, "—" where nothing is expected; the grid
    // sorts by value and leaves as CSV in the order shown.
    void evaluationRowsSortAndExport()
    {
        MsgBox::Capture boxes;  // a refusal fails the test instead of waiting on a box
        QStringList all;
        for (int n = 0; n < 1000; ++n)
            all << QStringLiteral("%1").arg(n, 3, 10, QChar(u'0'));
        m_w->baseSetField()->setText(all.join(u' '));
        m_w->killRow(0)->button(7)->click();  // 百位 7: never drawn
        row(ShaKuaDu)->button(9)->click();

        BacktestWindow *b = openBacktest();
        QVERIFY(b);
        showTab(b, BacktestWindow::TabEvaluation);
        EvaluationTab *e = b->EvaluationPage();
        QVERIFY(e->isVisible());
        e->PeriodBox()->setValue(150);
        QVERIFY(clickAndWait(e->StartButton(), e));
        DataGrid *g = e->Grid();
        QCOMPARE(column(g, EvaluationTab::ColCaption), (QStringList{"基本大底", "杀定位", "杀跨度"}));
        QCOMPARE(e->SummaryLabel()->text(), QStringLiteral("评估 150 期，在用条件 3 个。"));

        const QString scheme = m_dir.filePath("evaluated.json");
        QVERIFY(m_w->SaveScheme(scheme));
        const Run r = cli({"--data-dir", m_dir.path(), "evaluate", "--periods", "150", scheme});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        const QJsonArray records = QJsonDocument::fromJson(r.out.toUtf8()).object().value("slots").toArray();
        QCOMPARE(records.size(), 3);
        for (int i = 0; i < 3; ++i) {
            const QJsonObject s = records[i].toObject();
            const int misfires = s.value("misfires").toInt();
            const double expected = s.value("expected_misfires").toDouble();
            QCOMPARE(g->text(i, EvaluationTab::ColPeriods), QStringLiteral("150"));
            QCOMPARE(g->text(i, EvaluationTab::ColMisfires), QString::number(misfires));
            QCOMPARE(g->text(i, EvaluationTab::ColKillShare),
                     QString::number(100 * s.value("kill_share").toDouble(), 'f', 1) + u'%');
            QCOMPARE(g->text(i, EvaluationTab::ColExpected), QString::number(expected, 'f', 2));
            QCOMPARE(g->text(i, EvaluationTab::ColRatio),
                     expected > 0 ? QString::number(misfires / expected, 'f', 2) : QStringLiteral("—"));
        }
        // The base set of every number kills nothing; 百位 7 a tenth, never the draw.
        QCOMPARE(g->text(0, EvaluationTab::ColRatio), QStringLiteral("—"));
        QCOMPARE(g->text(1, EvaluationTab::ColExpected), QStringLiteral("15.00"));
        QCOMPARE(g->text(1, EvaluationTab::ColRatio), QStringLiteral("0.00"));
        const QString spanRatio = g->text(2, EvaluationTab::ColRatio);

        // By a header click: numbers by value, "—" after them.
        clickHeader(g, EvaluationTab::ColRatio);
        const bool up = g->header()->sortIndicatorOrder() == Qt::AscendingOrder;
        QStringList ratios{"0.00", spanRatio, "—"};
        if (!up)
            std::reverse(ratios.begin(), ratios.end());
        QCOMPARE(column(g, EvaluationTab::ColRatio), ratios);
        clickHeader(g, EvaluationTab::ColMisfires);
        QList<int> misfires;
        for (const QString &m : column(g, EvaluationTab::ColMisfires))
            misfires << m.toInt();
        QVERIFY(g->header()->sortIndicatorOrder() == Qt::AscendingOrder
                    ? std::is_sorted(misfires.begin(), misfires.end())
                    : std::is_sorted(misfires.rbegin(), misfires.rend()));

        // "导出CSV…": the grid as shown, header first, with a byte-order mark as every export.
        const QString csv = m_dir.filePath("slots.csv");
        {
            DialogHost::Capture files;
            files.chooseNext(csv);
            QTest::mouseClick(e->ExportButton(), Qt::LeftButton);
        }
        const QByteArray bytes = readAll(csv);
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        QList<QStringList> expected{Backtest::SlotHeader()};
        for (int i = 0; i < g->rows(); ++i) {
            QStringList line;
            for (int c = 0; c < EvaluationTab::ColumnCount; ++c)
                line << g->text(i, c);
            expected << line;
        }
        QCOMPARE(Csv::Parse(QString::fromUtf8(bytes.mid(3))).records, expected);
        QVERIFY(boxes.shown().isEmpty());
    }

    // The planted pattern found over the training span, judged on the newest
    // draws; "应用到窗口" loads it into the generation window, whose "开始做号"
    // then makes the found scheme's numbers.
    void searchAppliedAndGenerated()
    {
        MsgBox::Capture boxes;  // a refusal fails the test instead of waiting on a box
        BacktestWindow *b = openBacktest();
        QVERIFY(b);
        showTab(b, BacktestWindow::TabSearch);
        SearchTab *s = b->SearchPage();
        QVERIFY(s->isVisible());
        QCOMPARE(s->TrainBox()->value(), Search::kDefaultTrain);
        QCOMPARE(s->TestBox()->value(), Search::kDefaultTest);
        QVERIFY(s->LimitLabel()->isVisible());  // 300 + 200 of 239
        s->TrainBox()->setValue(120);
        s->TestBox()->setValue(60);
        QVERIFY(!s->LimitLabel()->isVisible());
        QTest::mouseClick(s->HitRateChoice(), Qt::LeftButton);
        s->HitRateBox()->setValue(100);
        QStringList kinds;
        for (const QCheckBox *c : s->SlotBoxes()) {
            QVERIFY(c->isChecked());
            kinds << c->text();
        }
        QCOMPARE(kinds.first(), QStringLiteral("杀定位"));
        QVERIFY(kinds.contains(QStringLiteral("杀二码组合")));

        QVERIFY(clickAndWait(s->StartButton(), s));
        const Search::Result &r = s->LastResult();
        QVERIFY2(r.refusal.isEmpty(), qPrintable(r.refusal));
        QVERIFY(s->NoteLabel()->text().isEmpty());
        using F = SearchTab::Figure;
        using SpanOf = SearchTab::Span;
        QCOMPARE(s->SpanBox(SpanOf::Train)->title(), QStringLiteral("训练期（较早）"));
        QCOMPARE(s->SpanBox(SpanOf::Test)->title(), QStringLiteral("测试期（最新，搜索未见）"));
        QCOMPARE(s->FigureLabel(SpanOf::Train, F::FigPeriods)->text(), QStringLiteral("120"));
        QCOMPARE(s->FigureLabel(SpanOf::Train, F::FigHitRate)->text(), QStringLiteral("100.0%"));
        QCOMPARE(s->FigureLabel(SpanOf::Test, F::FigPeriods)->text(), QStringLiteral("60"));
        QCOMPARE(s->FigureLabel(SpanOf::Test, F::FigHits)->text(), QString::number(r.test.hits));
        QCOMPARE(s->FigureLabel(SpanOf::Test, F::FigPValue)->text(), Chance::PText(r.test.chance.upper));
        QCOMPARE(s->FigureLabel(SpanOf::Test, F::FigBalance)->text(), QStringLiteral("未填奖金"));
        QCOMPARE(s->SentenceLabel(SpanOf::Test)->text(), Search::Sentence(r.test, QStringLiteral("测试期")));
        QVERIFY(s->StartLabel()->text().startsWith(
            QStringLiteral("原方案在训练期：命中 120/120 期（100.0%），平均 1000.0 注")));
        QVERIFY(!r.changes.isEmpty());
        QCOMPARE(s->ChangesGrid()->rows(), static_cast<int>(r.changes.size()));
        QCOMPARE(s->ChangesGrid()->text(0, SearchTab::ColCaption), QStringLiteral("杀定位"));
        QCOMPARE(s->ChangesGrid()->text(0, SearchTab::ColBefore), QStringLiteral("（空）"));
        QCOMPARE(s->ChangesGrid()->text(0, SearchTab::ColAfter), r.changes.first().after);

        // It replaces the window's conditions: asked first, and "否" leaves them.
        QVERIFY(!m_w->killRow(0)->isChecked(7));
        boxes.setNextAnswer(QMessageBox::No);
        QTest::mouseClick(s->ApplyButton(), Qt::LeftButton);
        QVERIFY(!m_w->killRow(0)->isChecked(7));
        QTest::mouseClick(s->ApplyButton(), Qt::LeftButton);
        QCOMPARE(boxes.shown().size(), 2);
        QVERIFY(boxes.last().text.startsWith(QStringLiteral("用找到的条件替换三星做号现有的条件吗？")));
        boxes.clear();
        QVERIFY(m_w->killRow(0)->isChecked(7));
        QVERIFY(m_w->killRow(1)->isChecked(3));
        const QString saved = m_dir.filePath("applied.json");
        QVERIFY(m_w->SaveScheme(saved));
        QCOMPARE(conditionsOf(readAll(saved)), conditionsOf(QJsonDocument(r.scheme).toJson()));

        const QToolButton *start = m_w->startButton();
        QTest::mouseClick(m_w->startButton(), Qt::LeftButton, {}, QPoint(start->width() / 4, start->height() / 2));
        std::unique_ptr<Generation::Engine> found = Generation::MakeEngine(QStringLiteral("3"));
        QCOMPARE(found->Load(r.scheme), QString());
        QVERIFY(found->Prepare(nullptr).Ok());
        const int count = found->Generate(nullptr).count;
        QVERIFY(count > 0 && count <= 810);
        QCOMPARE(m_w->outputField()->countLabel()->text(), CountLabel::CountText(count));

        // "保存条件方案…" writes it as the generation windows do.
        const QString file = m_dir.filePath("found.json");
        {
            DialogHost::Capture files;
            files.chooseNext(file);
            QTest::mouseClick(s->SaveButton(), Qt::LeftButton);
            QCOMPARE(files.fileQuestions().size(), 1);
            QCOMPARE(files.fileQuestions().first().filter, QStringLiteral("条件方案 (*.json)"));
        }
        QCOMPARE(readAll(file), SchemeFile::Write(r.scheme, QStringLiteral("3")));
        QCOMPARE(conditionsOf(readAll(file)), conditionsOf(readAll(saved)));
        QVERIFY(boxes.shown().isEmpty());
    }

    // A five-star search may kill shapes, which 五星号 tells: it is read for the
    // search even when the scheme itself needs none of it.
    void fiveStarSearchReadsTheTable()
    {
        MsgBox::Capture boxes;
        const QString path = m_dir.filePath("five.json");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(R"({"window": "5"})");
        }
        QWidget parent;
        BacktestWindow *b = BacktestWindow::OpenFile(path, &m_store.draws(), m_dir.path(), &parent);
        QVERIFY(b);
        showTab(b, BacktestWindow::TabSearch);
        SearchTab *s = b->SearchPage();
        s->TrainBox()->setValue(20);
        s->TestBox()->setValue(10);
        s->HitRateBox()->setValue(50);
        for (QCheckBox *c : s->SlotBoxes())
            if (c->text() != QStringLiteral("杀形态"))
                QTest::mouseClick(c, Qt::LeftButton);
        QVERIFY(clickAndWait(s->StartButton(), s));
        QVERIFY2(s->LastResult().refusal.isEmpty(), qPrintable(s->LastResult().refusal));
        QCOMPARE(s->FigureLabel(SearchTab::Span::Test, SearchTab::FigPeriods)->text(), QStringLiteral("10"));
        QVERIFY(boxes.shown().isEmpty());
    }

    // What cannot run is said and starts nothing; the engine's refusals are said
    // as the backtest's are.
    void searchRefusals_data()
    {
        QTest::addColumn<bool>("balance");
        QTest::addColumn<bool>("noKinds");
        QTest::addColumn<int>("train");
        QTest::addColumn<QString>("message");
        QTest::newRow("best balance without a prize")
            << true << false << 120 << QStringLiteral("请先在【回测】页填写奖金。");
        QTest::newRow("no kind ticked") << false << true << 120 << QStringLiteral("请至少勾选一种可改条件。");
        QTest::newRow("short of draws") << false << false << 300 << Search::ShortOfDrawsMessage(300, 60, kStored - 1);
    }
    void searchRefusals()
    {
        QFETCH(bool, balance);
        QFETCH(bool, noKinds);
        QFETCH(int, train);
        QFETCH(QString, message);
        MsgBox::Capture boxes;
        BacktestWindow *b = openBacktest();
        b->PrizeBox()->setValue(0);
        showTab(b, BacktestWindow::TabSearch);
        SearchTab *s = b->SearchPage();
        s->TrainBox()->setValue(train);
        s->TestBox()->setValue(60);
        if (balance)
            QTest::mouseClick(s->BalanceChoice(), Qt::LeftButton);
        if (noKinds)
            for (QCheckBox *c : s->SlotBoxes())
                QTest::mouseClick(c, Qt::LeftButton);
        const bool engineRefuses = !balance && !noKinds;
        if (engineRefuses) {
            QVERIFY(s->LimitLabel()->isVisible());
            QVERIFY(clickAndWait(s->StartButton(), s));
            QCOMPARE(s->NoteLabel()->text(), message);
            QCOMPARE(s->StatusLabel()->text(), QStringLiteral("搜索未进行。"));
        } else {
            QTest::mouseClick(s->StartButton(), Qt::LeftButton);
            QVERIFY(!s->Running());
        }
        QCOMPARE(boxes.shown().size(), 1);
        QCOMPARE(boxes.last().text, message);
        QVERIFY(s->FigureLabel(SearchTab::Span::Train, SearchTab::FigHits)->text().isEmpty());
        boxes.clear();
        QTest::mouseClick(s->ApplyButton(), Qt::LeftButton);
        QCOMPARE(boxes.last().text, QStringLiteral("尚无搜索结果可应用。"));
    }

    // "停止" keeps what the search found until then: shown as its result, marked as stopped.
    void stoppedSearchKeepsItsSteps()
    {
        MsgBox::Capture boxes;  // a refusal fails the test instead of waiting on a box
        BacktestWindow *b = openBacktest();
        showTab(b, BacktestWindow::TabSearch);
        SearchTab *s = b->SearchPage();
        s->TrainBox()->setValue(120);
        s->TestBox()->setValue(60);
        QSignalSpy done(s, &SearchTab::finished);
        QTest::mouseClick(s->StartButton(), Qt::LeftButton);
        QVERIFY(s->Running());
        QVERIFY(s->StopButton()->isEnabled());
        QTest::mouseClick(s->StopButton(), Qt::LeftButton);
        QVERIFY(TestSupport::WaitUntil([&] { return done.size() > 0; }, 60000));
        const Search::Result &r = s->LastResult();
        QVERIFY(!s->Running());
        QVERIFY(r.cancelled);
        QVERIFY2(
            s->StatusLabel()->text().startsWith(QStringLiteral("搜索已停止：保留已找到的 %1 个杀号值").arg(r.steps)),
            qPrintable(s->StatusLabel()->text()));
        QVERIFY(!r.scheme.isEmpty());
        QCOMPARE(s->ChangesGrid()->rows(), static_cast<int>(r.changes.size()));
        QCOMPARE(s->FigureLabel(SearchTab::Span::Test, SearchTab::FigPeriods)->text(), QStringLiteral("60"));
        QCOMPARE(s->FigureLabel(SearchTab::Span::Test, SearchTab::FigHits)->text(), QString::number(r.test.hits));
        QVERIFY(boxes.shown().isEmpty());
    }

    // The default target follows the start scheme, and the tab says so.
    void defaultTargetIsExplained()
    {
        MsgBox::Capture boxes;
        BacktestWindow *b = openBacktest();
        showTab(b, BacktestWindow::TabSearch);
        SearchTab *s = b->SearchPage();
        QCOMPARE(s->HitRateBox()->text(), QStringLiteral("自动"));
        QVERIFY(s->TargetLabel()->isVisible());
        s->TrainBox()->setValue(120);
        s->TestBox()->setValue(60);
        QVERIFY(clickAndWait(s->StartButton(), s));
        const Search::Result &r = s->LastResult();
        // The empty scheme hits every period: 100% less 5 points.
        QCOMPARE(r.minHitRate, 0.95);
        QVERIFY2(s->StatusLabel()->text().contains(
                     QStringLiteral("目标命中率 95%：起始方案训练期命中率 100.0% 减 5 个百分点")),
                 qPrintable(s->StatusLabel()->text()));
        s->HitRateBox()->setValue(80);
        QVERIFY(!s->TargetLabel()->isVisible());
        QVERIFY(boxes.shown().isEmpty());
    }

    // 滚动检验: the record of the folds beside the scheme without searching, a
    // row per fold, the chart, and copy, CSV and picture as the backtest gives them.
    void rollingRunShowsItsRecord()
    {
        MsgBox::Capture boxes;
        BacktestWindow *b = openBacktest();
        showTab(b, BacktestWindow::TabSearch);
        SearchTab *s = b->SearchPage();
        QTest::mouseClick(s->RollingChoice(), Qt::LeftButton);
        QVERIFY(s->PeriodsBox()->isVisible());
        QVERIFY(!s->TestBox()->isVisible());
        QCOMPARE(s->StartButton()->text(), QStringLiteral("开始检验"));
        QCOMPARE(s->PeriodsBox()->value(), Rolling::kDefaultPeriods);
        QVERIFY(s->LimitLabel()->isVisible());
        s->PeriodsBox()->setValue(100);
        s->FoldBox()->setValue(25);
        s->TrainBox()->setValue(100);
        QVERIFY(!s->LimitLabel()->isVisible());
        s->HitRateBox()->setValue(100);
        QVERIFY(clickAndWait(s->StartButton(), s));
        const Rolling::Result &r = s->LastRolling();
        QVERIFY2(r.refusal.isEmpty(), qPrintable(r.refusal));
        QCOMPARE(r.folds.size(), 4);
        QCOMPARE(s->FoldsGrid()->rows(), 4);
        QCOMPARE(s->FoldsGrid()->text(0, 3), QString::number(r.folds[0].span.hits));
        QCOMPARE(s->FigureLabel(SearchTab::Span::Record, SearchTab::FigPeriods)->text(), QStringLiteral("100"));
        QCOMPARE(s->FigureLabel(SearchTab::Span::Unsearched, SearchTab::FigHits)->text(),
                 QString::number(r.unsearched.hits));
        QCOMPARE(s->SentenceLabel(SearchTab::Span::Record)->text(), Rolling::RecordSentence(r));
        QCOMPARE(s->ComparisonLabel()->text(), Rolling::Comparison(r));
        // Two lines and their bands, each band as an upper and a lower half.
        QCOMPARE(s->RollingChart()->chart()->series().size(), 6);

        s->findChild<QPushButton *>("copyRows")->click();
        QCOMPARE(QApplication::clipboard()->text().section(u'\n', 0, 0), Rolling::Table(r).first().join(u'\t'));
        const QString csv = m_dir.filePath("folds.csv"), png = m_dir.filePath("folds.png");
        {
            DialogHost::Capture files;
            files.chooseNext(csv);
            files.chooseNext(png);
            s->findChild<QPushButton *>("saveCsv")->click();
            s->findChild<QPushButton *>("saveChart")->click();
        }
        // The saved rows carry the run's figures in a last column beside the first fold.
        QCOMPARE(Csv::Parse(QString::fromUtf8(readAll(csv).mid(3))).records,
                 TableExport::WithNote(Rolling::Table(r), s->RollingLines().join(QStringLiteral("；"))));
        QVERIFY(s->RollingLines().join(u' ').contains(QStringLiteral("随机")));
        QImage picture(png);
        QVERIFY(!picture.isNull());
        QVERIFY(picture.height() > s->RollingChart()->height());
        QVERIFY(boxes.shown().isEmpty());
    }

    void stoppedRollingKeepsItsFolds()
    {
        MsgBox::Capture boxes;
        BacktestWindow *b = openBacktest();
        showTab(b, BacktestWindow::TabSearch);
        SearchTab *s = b->SearchPage();
        QTest::mouseClick(s->RollingChoice(), Qt::LeftButton);
        s->PeriodsBox()->setValue(120);
        s->FoldBox()->setValue(1);
        s->TrainBox()->setValue(100);
        QSignalSpy done(s, &SearchTab::finished);
        // 停止 at once: a fast machine ends the whole run before any later click could land.
        // That the folds done before the stop are kept is the engine's own test.
        QTest::mouseClick(s->StartButton(), Qt::LeftButton);
        QTest::mouseClick(s->StopButton(), Qt::LeftButton);
        QVERIFY(TestSupport::WaitUntil([&] { return done.size() > 0; }, 60000));
        const Rolling::Result &r = s->LastRolling();
        QVERIFY(r.cancelled);
        QVERIFY2(r.folds.size() < 120, qPrintable(QString::number(r.folds.size())));
        QCOMPARE(s->FoldsGrid()->rows(), static_cast<int>(r.folds.size()));
        // Stopped before a fold was done or after some: either way the tab says it stopped.
        const QString said = s->StatusLabel()->text();
        if (r.folds.isEmpty())
            QCOMPARE(said, QStringLiteral("检验已停止，尚无完成的段。"));
        else
            QVERIFY2(said.startsWith(Rolling::StoppedMessage(r)), qPrintable(said));
        QVERIFY(boxes.shown().isEmpty());
    }
};

QTEST_MAIN(TestBacktestTabs)
#include "test_backtest_tabs.moc"
