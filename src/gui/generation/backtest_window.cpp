/*
 * Replays a condition scheme over the stored draws and shows the outcome as a grid, summary texts
 * and two charts, next to an evaluation tab and a search tab that use the same replay source. A
 * run goes from Start, which takes the conditions and clears the old result, to launch, which
 * reads the input boxes and hands the work to the run slot, and back through showResult on
 * completion. m_result is the shared state: the labels, charts and exports are built from it. A
 * changed cost or prize needs no run, but showMoney must come before fillChart, because it
 * reprices the balances that the chart draws.
 */
#include "gui/generation/backtest_window.h"

#include "core/generation/kit/engine.h"
#include "core/generation/kit/scheme_file.h"
#include "core/model/round_scale.h"
#include "gui/generation/evaluation_tab.h"
#include "gui/generation/search_tab.h"
#include "gui/generation/table_export.h"
#include "gui/widgets/bring_to_front.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/dialog_host.h"
#include "gui/widgets/file_folder.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/picture_file.h"
#include "io/platform/backtest_settings.h"
#include "io/store/data_file.h"
#include "io/store/draw_table.h"
#include "io/store/store_five_digit_lookup.h"

#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScatterSeries>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

using TableExport::RoundTicks;

// Used both in the money line and in the title of the balance chart, so the two give the same
// reason for showing no profit figure.
const QString kNoPrize = QStringLiteral("未填奖金");

}  // namespace

// Builds the widgets first, then loads the kept settings, then connects the change handlers, and
// ends with an empty result. The two callbacks given to m_replay look at m_current at the time of
// the call, so a source set later through FollowConditions still takes effect.
BacktestWindow::BacktestWindow(std::unique_ptr<Generation::Engine> engine, DrawTable *store,
                               std::shared_ptr<FiveDigitLookup> lookup, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_engine(std::move(engine))
    , m_replay{[this] { return conditions(); }, store, std::move(lookup), [this] { return !m_current; }}
{
    setObjectName(QStringLiteral("BacktestWindow"));
    // Titled with its window, so that two backtests open side by side are told apart.
    setWindowTitle(QStringLiteral("方案回测 - ") + m_engine->Title());
    // Closing deletes the window, so a caller must not keep using a plain pointer to it, such as
    // the one OpenFile returns, after it has closed.
    setAttribute(Qt::WA_DeleteOnClose);

    m_source = new QLabel(this);
    m_periods = new QSpinBox(this);
    m_periodLimit = new QLabel(this);
    m_cap = std::make_unique<PeriodCap>(m_periods, m_periodLimit, QStringLiteral("已存开奖数据仅够回测%1期"));
    // The ceiling follows the store: an import or a download while the window is open.
    if (store)
        connect(&store->File(), &DataFile::drawsChanged, this, [this] { m_cap->Count(m_replay); });
    m_cost = new QDoubleSpinBox(this);
    m_cost->setRange(0, 1e6);
    m_cost->setDecimals(2);
    m_cost->setSuffix(QStringLiteral(" 元"));
    m_prize = new QDoubleSpinBox(this);
    m_prize->setRange(0, 1e9);
    m_prize->setDecimals(2);
    m_prize->setSuffix(QStringLiteral(" 元"));
    m_start = new QPushButton(QStringLiteral("开始回测"), this);
    m_stop = new QPushButton(QStringLiteral("停止"), this);
    m_progress = new QProgressBar(this);
    m_bar = RunBar(m_stop, m_progress);
    m_note = new QLabel(this);
    m_note->setWordWrap(true);
    m_note->setStyleSheet(QStringLiteral("color: #b03000"));

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("回测期数："), this));
    top->addWidget(m_periods);
    top->addWidget(m_periodLimit);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("每注成本："), this));
    top->addWidget(m_cost);
    top->addWidget(new QLabel(QStringLiteral("每次中奖奖金："), this));
    top->addWidget(m_prize);
    top->addSpacing(12);
    top->addWidget(m_start);
    top->addWidget(m_stop);
    top->addWidget(m_progress, 1);

    m_grid = new DataGrid(this);
    // The table of an empty result still has its header as first row, so the grid takes its titles
    // from the same place as the copied and saved text.
    m_grid->setHeaderRows({Backtest::Table({}).first()});
    // One width for each entry of Column. They add up to 396, so the minimum width of 426 below
    // leaves 30 pixels beside the columns.
    m_grid->setColumnWidths({110, 70, 70, 50, 96});
    m_grid->setMinimumWidth(426);

    m_summary = new QLabel(this);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_verdict = new QLabel(this);
    m_verdict->setWordWrap(true);
    m_verdict->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_verdict->setStyleSheet(QStringLiteral("font-weight: bold"));
    m_money = new QLabel(this);
    m_money->setWordWrap(true);
    m_money->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_strip = TableExport::ChartView(QStringLiteral("中挂走势"), 120);
    m_balance = TableExport::ChartView(QStringLiteral("累计盈亏（元）"), 220);
    m_chartArea = new QWidget(this);
    auto *charts = new QVBoxLayout(m_chartArea);
    charts->setContentsMargins(0, 0, 0, 0);
    // The stretch factors give the balance chart two thirds of the spare height and the hit strip
    // one third.
    charts->addWidget(m_strip, 1);
    charts->addWidget(m_balance, 2);

    // The buttons get callbacks instead of values, so each export uses the result and the
    // conditions of the moment it is asked for.
    QHBoxLayout *buttons =
        TableExport::Buttons(this, {[this](const QString &what) { return haveRows(what); },
                                    [this] { return Backtest::Table(m_result); }, [this] { return ChartImage(); },
                                    [this](const QString &suffix) {
                                        return FileFolder::SuggestedName(
                                            m_engine->Title(),
                                            suffix == u"png" ? QStringLiteral("回测图") : QStringLiteral("回测"), suffix);
                                    },
                                    [this] { return CsvNote(); }});

    auto *right = new QVBoxLayout;
    right->addWidget(m_summary);
    right->addWidget(m_verdict);
    right->addWidget(m_money);
    right->addWidget(m_chartArea, 1);
    right->addLayout(buttons);

    auto *middle = new QHBoxLayout;
    middle->addWidget(m_grid);
    middle->addLayout(right, 1);

    // The backtest is the first tab; the source above names the scheme all three replay.
    auto *backtest = new QWidget(this);
    auto *page = new QVBoxLayout(backtest);
    page->addLayout(top);
    page->addWidget(m_note);
    page->addLayout(middle, 1);
    m_evaluation = new EvaluationTab(m_replay, this);
    // The search tab is given the cost and prize boxes themselves, so there is one pair of price
    // inputs for both pages.
    m_search = new SearchTab(m_replay, *m_engine, m_cost, m_prize, this);
    m_tabs = new QTabWidget(this);
    m_tabs->addTab(backtest, QStringLiteral("回测"));
    m_tabs->addTab(m_evaluation, QStringLiteral("条件评估"));
    m_tabs->addTab(m_search, QStringLiteral("条件搜索"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_source);
    layout->addWidget(m_tabs, 1);
    // Taller where the screen allows: the charts get the room; smaller screens fit it down.
    resize(1080, 860);

    connect(m_start, &QPushButton::clicked, this, &BacktestWindow::Start);
    connect(m_stop, &QPushButton::clicked, this, &BacktestWindow::Stop);
    // What was last given to this generation window's backtest; kept as it changes.
    const BacktestSettings::Values kept = BacktestSettings::Load(m_engine->Key());
    // Cost and prize are set before their handlers are connected, so loading them neither redraws
    // anything nor writes the settings back.
    m_cost->setValue(kept.ticketCost);
    m_prize->setValue(kept.prizePerHit);
    // The draws are counted before the kept number of periods goes in, because a spin box clamps a
    // value to the range it has at that moment.
    m_cap->Count(m_replay);
    m_periods->setValue(kept.periods);
    m_cap->Mark();
    m_evaluation->PeriodBox()->setValue(kept.periods);
    // showMoney goes first: it reprices m_result, and fillChart then draws the new balances.
    connect(m_cost, &QDoubleSpinBox::valueChanged, this, [this] {
        showMoney();
        fillChart();
        remember();
    });
    connect(m_prize, &QDoubleSpinBox::valueChanged, this, [this] {
        showMoney();
        fillChart();
        remember();
    });
    connect(m_periods, &QSpinBox::valueChanged, this, [this] {
        m_cap->Mark();
        remember();
    });
    // Must stay after the widgets are built, since it writes to the grid, the labels and both
    // charts.
    showResult({});
}

// Returns the conditions to replay. With a source set, a fresh engine replaces m_engine; if the
// source refuses, nullptr is returned and m_engine stays as it was. The pointer is replaced and
// the engine itself is not altered, so whoever still holds the earlier shared pointer keeps the
// conditions it was given.
std::shared_ptr<const Generation::Engine> BacktestWindow::conditions()
{
    if (m_current) {
        std::unique_ptr<Generation::Engine> now = m_current();
        if (!now)
            return nullptr;
        m_engine = std::move(now);
    }
    return m_engine;
}

void BacktestWindow::ApplyTo(Apply apply)
{
    m_search->SetApply(std::move(apply));
}

// Saves all three values together under the engine's key, whichever of them changed. The period
// box of the evaluation tab is only given its first value from these settings; its later changes
// are not saved here.
void BacktestWindow::remember()
{
    BacktestSettings::Save(m_engine->Key(), {m_periods->value(), m_cost->value(), m_prize->value()});
}

// Guards the exports. `what` is the verb put into the message: "保存" gives "尚无回测结果可保存。".
bool BacktestWindow::haveRows(const QString &what)
{
    if (!m_result.rows.isEmpty())
        return true;
    MsgBox::Information(this, QStringLiteral("尚无回测结果可%1。").arg(what));
    return false;
}

// The run slot, declared last, stops and waits for the run before the engine and 五星号 go.
BacktestWindow::~BacktestWindow() = default;

// Fails in two steps, each with its own message: the file cannot be read, or its content is not a
// scheme usable for a backtest. No conditions source is set here, so each start replays the engine
// loaded from the file.
BacktestWindow *BacktestWindow::OpenFile(const QString &path, DrawTable *store, const QString &dataDir, QWidget *parent)
{
    const SchemeFile::FileBytes file = SchemeFile::ReadFile(path);
    if (!file.error.isEmpty()) {
        MsgBox::Information(parent, file.error);
        return nullptr;
    }
    SchemeFile::Loaded loaded = SchemeFile::Read(file.bytes, SchemeFile::Use::Backtest);
    if (!loaded.Ok()) {
        MsgBox::Information(parent, SchemeFile::WindowMessage(loaded, {}));
        return nullptr;
    }
    std::unique_ptr<Generation::Engine> engine = std::move(loaded.engine);
    // Taken before the engine is moved into the window; afterwards the local pointer is empty.
    const QString title = engine->Title();
    auto *w = new BacktestWindow(std::move(engine), store, std::make_shared<StoreFiveDigitLookup>(dataDir), parent);
    w->SetSource(title + QStringLiteral("　") + QFileInfo(path).fileName());
    BringToFront(w);  // fitted to its screen on its first showing
    return w;
}

// This text also becomes the first line of PictureHead, and so appears in saved pictures and in
// the CSV note.
void BacktestWindow::SetSource(const QString &source)
{
    m_source->setText(QStringLiteral("条件方案：") + source);
}

void BacktestWindow::Start()
{
    // Asked before anything is touched: when the conditions are refused, the earlier result stays
    // on screen and a run still going is not superseded.
    if (!conditions())
        return;
    m_runs.Begin();
    // An earlier result is not left on screen as if it were this run's.
    showResult({});
    m_bar.Busy();
    // Five-star reads 五星号 and builds its tables before the first period: said at once.
    m_summary->setText(m_engine->Key() == u"5" ? QStringLiteral("正在准备五星回测…") : QStringLiteral("正在回测…"));
    // The draws and 五星号 are read after the text above is painted.
    m_runs.Next([this] { launch(); });
}

// Second half of Start, run through the slot once the window could repaint. It relies on Start
// having refreshed m_engine and does not ask for the conditions again.
void BacktestWindow::launch()
{
    // The store may have changed since the last count, so the ceiling is renewed before the period
    // box is read.
    m_cap->Count(m_replay);
    // Draws and 五星号 are read here: the data file belongs to this thread.
    Backtest::Options options;
    options.periods = m_periods->value();
    options.ticketCost = m_cost->value();
    options.prizePerHit = m_prize->value();
    // The result is shown before finished() is emitted, so a listener already finds it in
    // LastResult().
    m_runs.Launch<Backtest::Result>(BacktestWork(m_replay, m_engine, options, &m_bar),
                                    [this](const Backtest::Result &result) {
                                        m_bar.End(true);
                                        showResult(result);
                                        emit finished();
                                    });
}

// When the slot had nothing to stop, it returns at once, and a finished result stays on screen. A
// stopped run does not emit finished().
void BacktestWindow::Stop()
{
    if (!m_runs.Stop())
        return;
    m_bar.End(false);
    // showResult rewrites the summary and the note, so the two stop messages have to be set after
    // it.
    showResult({});
    m_summary->setText(QStringLiteral("回测已停止，无结果。"));
    m_note->setText(QStringLiteral("回测已停止。"));
}

// The one way a result reaches the screen; an empty result resets the grid, the labels and the
// charts.
void BacktestWindow::showResult(const Backtest::Result &result)
{
    // Stored first, because showMoney and fillChart read m_result and not the parameter.
    m_result = result;
    m_note->setText(ResultNotes(this, result, m_replay));

    const auto &rows = result.rows;
    const QList<QStringList> table = Backtest::Table(result);
    m_grid->setRows(static_cast<int>(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        // Row 0 of the table is the header, so result row i is table row i + 1.
        for (int c = 0; c < ColumnCount; ++c)
            m_grid->setText(i, c, table[i + 1][c]);
        m_grid->setCellStyle(i, ColZhongGua, rows[i].hit ? QColor(Qt::red) : QColor(Qt::darkGray), rows[i].hit);
    }
    m_verdict->setText(Backtest::ChanceSentence(result));
    if (rows.isEmpty()) {
        m_summary->setText(QStringLiteral("尚未回测。"));
    } else {
        // A current miss of 0 is shown as a bare "0"; from 1 upwards the period in which the
        // losing streak began is added.
        QString current = QString::number(result.currentMiss);
        if (result.currentMiss > 0)
            current += QStringLiteral("（自 %1 期起）").arg(result.currentMissSince);
        const Chance::Baseline &chance = result.chance;
        // Beside random play of the same counts: its expected hits, ours over them, the tail.
        QString beside = QStringLiteral("同注数随机选号期望中 %1 期").arg(Chance::ExpectedText(chance.expected));
        // With no expected hits there is nothing to divide by, so the ratio is left out. For
        // example, 12 hits where 8 were expected read as 1.50 times.
        if (chance.expected > 0)
            beside += QStringLiteral("，实中为期望的 %1 倍").arg(QString::number(chance.ratio, 'f', 2));
        beside += QStringLiteral("（%1）").arg(Chance::PText(chance.upper));
        // hitRate is a fraction, so 0.125 is shown as 12.5%; the second percent sign in "%3%" is
        // plain text. `beside` is filled in last, so a percent sign inside it cannot be taken for
        // a placeholder.
        m_summary->setText(
            QStringLiteral("回测 %1 期，中 %2 期，命中率 %3%\n最长连中 %4 期，最长连挂 %5 期，当前连挂 %6\n"
                           "平均 %7 注，最多 %8 注\n%9")
                .arg(rows.size())
                .arg(result.hits)
                .arg(QString::number(100.0 * result.hitRate, 'f', 1))
                .arg(result.longestHit)
                .arg(result.longestMiss)
                .arg(current)
                .arg(QString::number(result.averageCount, 'f', 1))
                .arg(result.largestCount)
                .arg(beside));
    }
    showMoney();
    fillChart();
}

// Reprices m_result in place and then writes one of three texts: nothing without rows, only the
// total cost without a prize, otherwise cost, prize, balance and the balance expected from random
// play.
void BacktestWindow::showMoney()
{
    // Cost and prize are priced again in place: no new run for a new price.
    Backtest::Reprice(m_result, m_cost->value(), m_prize->value());
    if (m_result.rows.isEmpty()) {
        m_money->clear();
        return;
    }
    if (m_prize->value() <= 0) {
        // Without a prize every run is a pure loss: not worth a figure.
        m_money->setText(QStringLiteral("总投入 %1 元；%2，不计盈亏。").arg(MoneyText(m_result.totalCost), kNoPrize));
        return;
    }
    m_money->setText(QStringLiteral("总投入 %1 元，总奖金 %2 元，盈亏 %3 元；同注数随机选号期望盈亏 %4 元")
                         .arg(MoneyText(m_result.totalCost), MoneyText(m_result.totalPrize),
                              MoneyText(m_result.balance), MoneyText(m_result.expectedBalance)));
}

// Rebuilds both charts from m_result on each call. It does not price anything itself, so the
// balances must already match the cost and prize boxes.
void BacktestWindow::fillChart()
{
    QChart *strip = m_strip->chart();
    QChart *balance = m_balance->chart();
    strip->removeAllSeries();
    balance->removeAllSeries();
    // Removing the series leaves the axes in place, and removeAxis hands an axis back to the
    // caller, so each one is deleted here; otherwise they would pile up with every redraw.
    for (QAbstractAxis *a : strip->axes())
        strip->removeAxis(a), delete a;
    for (QAbstractAxis *a : balance->axes())
        balance->removeAxis(a), delete a;

    const auto &rows = m_result.rows;
    const bool priced = m_prize->value() > 0;
    balance->setTitle(priced ? QStringLiteral("累计盈亏（元）") : QStringLiteral("累计盈亏：") + kNoPrize);
    auto *hits = new QScatterSeries;
    auto *misses = new QScatterSeries;
    hits->setName(QStringLiteral("中"));
    misses->setName(QStringLiteral("挂"));
    hits->setColor(Qt::red);
    misses->setColor(Qt::gray);
    // Markers shrink as the periods get denser: 100 rows are drawn at size 8, 101 at 5, and 401 at
    // 3.
    const qreal marker = rows.size() > 400 ? 3 : rows.size() > 100 ? 5 : 8;
    for (auto *s : {hits, misses}) {
        s->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
        s->setMarkerSize(marker);
        s->setBorderColor(Qt::transparent);
    }
    // The balance starts at 0 before the first period.
    auto *line = new QLineSeries;
    line->setColor(QColor(0x20, 0x60, 0xc0));
    // Both limits start at 0, so the zero line stays within the range. Balances of -2, -4 and -6
    // give low -6 and high 0.
    double low = 0, high = 0;
    if (!rows.isEmpty() && priced)
        line->append(0, 0);
    // Row i is drawn at x = i + 1, which leaves x = 0 for the starting balance. In the strip a hit
    // lies at height 1 and a miss at 0.
    for (int i = 0; i < rows.size(); ++i) {
        (rows[i].hit ? hits : misses)->append(i + 1, rows[i].hit ? 1 : 0);
        if (!priced)
            continue;  // a pure loss says nothing: no line
        const double b = rows[i].balance;
        line->append(i + 1, b);
        low = std::min(low, b);
        high = std::max(high, b);
    }
    strip->addSeries(hits);
    strip->addSeries(misses);

    // Both charts share the periods: from 0 to the last one, on round steps.
    const int n = std::max<int>(1, static_cast<int>(rows.size()));
    // Periods are whole numbers and the labels use "%d", so a step below 1 would repeat labels on
    // a short run.
    const double xStep = std::max(1.0, RoundScale::Of(0, n, 10).step);
    // Makes a new axis on each call: an axis belongs to a single chart, so the two charts get
    // equal axes and not a shared one.
    auto xAxis = [n, xStep] {
        auto *x = new QValueAxis;
        x->setRange(0, n);
        RoundTicks(x, 0, xStep);
        x->setLabelFormat(QStringLiteral("%d"));
        return x;
    };
    auto *sx = xAxis();
    auto *sy = new QValueAxis;
    // Leaves half a unit of space below the misses at 0 and above the hits at 1, so the markers
    // are not cut off at the edge.
    sy->setRange(-0.5, 1.5);
    sy->setTickCount(2);
    sy->setLabelsVisible(false);
    sy->setGridLineVisible(false);
    strip->addAxis(sx, Qt::AlignBottom);
    strip->addAxis(sy, Qt::AlignLeft);
    // A series can be attached only to an axis its chart already holds, so this follows addSeries
    // and addAxis.
    for (auto *s : {hits, misses}) {
        s->attachAxis(sx);
        s->attachAxis(sy);
    }

    auto *zero = new QLineSeries;
    zero->setName(QStringLiteral("0"));
    zero->setPen(QPen(QColor(0x80, 0x80, 0x80), 1, Qt::DashLine));
    zero->append(0, 0);
    zero->append(n, 0);
    balance->addSeries(zero);
    balance->addSeries(line);
    auto *bx = xAxis();
    auto *by = new QValueAxis;
    const RoundScale::Scale y = RoundScale::Of(low, high, 6);
    by->setRange(y.low, y.high);
    RoundTicks(by, 0, y.step);
    by->setLabelFormat(y.step < 1 ? QStringLiteral("%.1f") : QStringLiteral("%.0f"));
    // Comes after the computed range in order to override it: without a prize no balance was
    // collected, and low and high are both still 0.
    if (!priced) {
        // Only the zero line, in the middle, without figures.
        by->setRange(-1, 1);
        by->setLabelsVisible(false);
    }
    balance->addAxis(bx, Qt::AlignBottom);
    balance->addAxis(by, Qt::AlignLeft);
    for (auto *s : {zero, line}) {
        s->attachAxis(bx);
        s->attachAxis(by);
    }
}

// Does not ask haveRows, so without a result the text consists of the header alone.
QString BacktestWindow::RowsText() const
{
    return TableExport::Text(Backtest::Table(m_result));
}

// Without rows the message is shown and no file is written. False therefore means either that
// there was nothing to save or that saving failed.
bool BacktestWindow::SaveCsv(const QString &path)
{
    return haveRows(QStringLiteral("保存")) &&
           TableExport::SaveCsv(this, path, TableExport::WithNote(Backtest::Table(m_result), CsvNote()));
}

QString BacktestWindow::CsvNote() const
{
    // The picture's lines in one cell: a spreadsheet shows it beside the first row.
    return PictureHead().join(QStringLiteral("；"));
}

// Collects the texts as they stand in the labels, so the exports repeat what the window shows. The
// summary of a finished run is a single entry with line breaks of its own.
QStringList BacktestWindow::PictureHead() const
{
    QStringList lines{m_source->text(), QStringLiteral("条件：") + Backtest::ConditionsLine(*m_engine)};
    if (!m_result.rows.isEmpty())
        lines << QStringLiteral("期号：%1 至 %2").arg(m_result.rows.first().period, m_result.rows.last().period);
    lines << m_summary->text() << m_verdict->text() << m_money->text();
    // Labels without text, such as the money line when there are no rows, would otherwise leave
    // blank lines in the picture and empty parts in the CSV note.
    lines.removeAll(QString());
    return lines;
}

QImage BacktestWindow::ChartImage() const
{
    // The charts under what they show: the scheme, the summary, the verdict and the money.
    return TableExport::Picture(m_chartArea, PictureHead());
}

// The picture is rendered only once haveRows has agreed, since && stops at the first false.
bool BacktestWindow::SaveChart(const QString &path)
{
    return haveRows(QStringLiteral("保存")) && TableExport::SavePicture(this, path, ChartImage());
}

// Each of the three pages has its own run to stop. Accepting the event lets the window be deleted,
// and its destructor then waits for work that has not ended yet.
void BacktestWindow::closeEvent(QCloseEvent *event)
{
    // Closing cancels the runs; their results are never shown.
    Stop();
    m_evaluation->Stop();
    m_search->Stop();
    event->accept();
}
