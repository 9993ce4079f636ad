/*
 * Runs the search for a better scheme, either once over a training and a test span or rolling over
 * successive folds, and shows the outcome. Start() checks the choices, copies the boxes into
 * options, begins a run and leaves the reading of draws to launch() or launchRolling() after the
 * next repaint. The worker computes; its result returns to the GUI thread, where showResult() or
 * showRolling() stores it and fills the labels, grid and chart. The stored result then feeds
 * applying, saving and exporting. m_options holds the settings of the result on show, and it must
 * be set before either show method is called with a finished result.
 */
#include "gui/generation/search_tab.h"

#include "core/generation/kit/engine.h"
#include "core/generation/kit/scheme_file.h"
#include "core/model/round_scale.h"
#include "gui/generation/table_export.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/dialog_host.h"
#include "gui/widgets/message_box.h"
#include "io/store/data_file.h"
#include "io/store/draw_table.h"

#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

QSpinBox *spanBox(int value, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    // The range comes before the value, since a new QSpinBox ends at 99 and would cut a larger
    // start value down to that.
    box->setRange(Backtest::kMinPeriods, Backtest::kMaxPeriods);
    box->setValue(value);
    box->setSuffix(QStringLiteral(" 期"));
    return box;
}

QString percent(double share)
{
    // A share of 0.1234 becomes "12.3%".
    return QString::number(100.0 * share, 'f', 1) + u'%';
}

}  // namespace

// `cost` and `prize` are boxes the caller owns and this tab only reads. They are read again at
// each start, so they must live as long as the tab.
SearchTab::SearchTab(ReplaySource source, const Generation::Engine &engine, const QDoubleSpinBox *cost,
                     const QDoubleSpinBox *prize, QWidget *parent)
    : QWidget(parent)
    , m_source(std::move(source))
    , m_cost(cost)
    , m_prize(prize)
{
    m_single = new QRadioButton(QStringLiteral("单次搜索"), this);
    m_rolling = new QRadioButton(QStringLiteral("滚动检验"), this);
    m_single->setChecked(true);
    m_single->setToolTip(QStringLiteral("在较早的训练期上搜索一次，再在最新的测试期上检验找到的方案。"));
    m_rolling->setToolTip(QStringLiteral("把最新的若干期按每段期数分段，每段之前都用该段之前的开奖重新搜索，"
                                         "只在搜索未见的各段上记成绩，并与不搜索的起始方案、随机选号相比。"));
    // The four radio buttons of this tab share one parent, and Qt makes such siblings exclusive as
    // a whole. A group for each pair keeps the choice of mode independent of the choice of
    // objective.
    auto *modes = new QButtonGroup(this);
    modes->addButton(m_single);
    modes->addButton(m_rolling);
    auto *mode = new QHBoxLayout;
    mode->addWidget(new QLabel(QStringLiteral("方式："), this));
    mode->addWidget(m_single);
    mode->addWidget(m_rolling);
    mode->addStretch(1);

    m_train = spanBox(Search::kDefaultTrain, this);
    m_test = spanBox(Search::kDefaultTest, this);
    m_periods = spanBox(Rolling::kDefaultPeriods, this);
    m_fold = spanBox(Rolling::kDefaultFold, this);
    m_train->setObjectName(QStringLiteral("trainPeriods"));
    m_periods->setObjectName(QStringLiteral("rollingPeriods"));
    m_fold->setObjectName(QStringLiteral("rollingFold"));
    m_limit = new QLabel(this);
    m_limit->setStyleSheet(QStringLiteral("color: #b03000"));
    m_limit->hide();
    m_testCaption = new QLabel(QStringLiteral("测试期数："), this);
    m_periodsCaption = new QLabel(QStringLiteral("检验期数："), this);
    m_foldCaption = new QLabel(QStringLiteral("每段期数："), this);
    auto *spans = new QHBoxLayout;
    spans->addWidget(new QLabel(QStringLiteral("训练期数："), this));
    spans->addWidget(m_train);
    spans->addSpacing(12);
    spans->addWidget(m_testCaption);
    spans->addWidget(m_test);
    spans->addWidget(m_periodsCaption);
    spans->addWidget(m_periods);
    spans->addSpacing(12);
    spans->addWidget(m_foldCaption);
    spans->addWidget(m_fold);
    spans->addWidget(m_limit);
    spans->addStretch(1);

    m_byHitRate = new QRadioButton(QStringLiteral("命中率不低于"), this);
    m_byHitRate->setChecked(true);
    // Its lowest value is "自动": the target follows the start scheme (Search::AutoHitRate).
    m_hitRate = new QSpinBox(this);
    // QSpinBox shows the special text at its minimum, so 0 stands for the automatic target and
    // cannot be asked for as a plain 0%.
    m_hitRate->setRange(0, 100);
    m_hitRate->setSpecialValueText(QStringLiteral("自动"));
    m_hitRate->setValue(0);
    m_hitRate->setSuffix(QStringLiteral("%"));
    m_hitRate->setObjectName(QStringLiteral("minHitRate"));
    m_target = new QLabel(QStringLiteral("自动＝起始方案训练期命中率减%1个百分点：只让出少量命中来省注数。")
                              .arg(Search::kAutoMarginPoints),
                          this);
    m_target->setStyleSheet(QStringLiteral("color: #606060"));
    m_byBalance = new QRadioButton(QStringLiteral("最佳盈亏（按【回测】页的成本与奖金）"), this);
    auto *objectives = new QButtonGroup(this);
    objectives->addButton(m_byHitRate);
    objectives->addButton(m_byBalance);
    auto *objective = new QHBoxLayout;
    objective->addWidget(new QLabel(QStringLiteral("目标："), this));
    objective->addWidget(m_byHitRate);
    objective->addWidget(m_hitRate);
    objective->addWidget(new QLabel(QStringLiteral("时注数最少"), this));
    objective->addWidget(m_target);
    objective->addSpacing(16);
    objective->addWidget(m_byBalance);
    objective->addStretch(1);
    connect(m_byHitRate, &QRadioButton::toggled, m_hitRate, &QSpinBox::setEnabled);
    // The explanation of the automatic target shows only while it applies. The lambda is not
    // called here, because the initial state (hit rate chosen, value 0) already fits a visible
    // label.
    auto showTarget = [this] { m_target->setVisible(m_byHitRate->isChecked() && m_hitRate->value() == 0); };
    connect(m_byHitRate, &QRadioButton::toggled, this, showTarget);
    connect(m_hitRate, &QSpinBox::valueChanged, this, showTarget);

    auto *kinds = new QHBoxLayout;
    kinds->addWidget(new QLabel(QStringLiteral("可改条件："), this));
    // The list of changeable conditions is taken from the engine once, when the tab is built;
    // later changes to the scheme do not add or remove boxes.
    for (const QString &key : Search::Slots(engine)) {
        auto *box = new QCheckBox(Search::SlotCaption(engine, key), this);
        // The key travels with its box as a property, and Start() reads it back from there; the
        // caption is for display only.
        box->setProperty("slot", key);
        box->setChecked(true);
        kinds->addWidget(box);
        m_slots << box;
    }
    kinds->addStretch(1);

    m_start = new QPushButton(QStringLiteral("开始搜索"), this);
    m_stop = new QPushButton(QStringLiteral("停止"), this);
    m_progress = new QProgressBar(this);
    // RunBar takes both widgets and sets them to idle, so it can only be made once they exist.
    m_bar = RunBar(m_stop, m_progress);
    m_apply = new QPushButton(QStringLiteral("应用到窗口"), this);
    m_save = new QPushButton(QStringLiteral("保存条件方案…"), this);
    auto *run = new QHBoxLayout;
    run->addWidget(m_start);
    run->addWidget(m_stop);
    run->addWidget(m_progress, 1);
    run->addWidget(m_apply);
    run->addWidget(m_save);

    m_note = new QLabel(this);
    m_note->setWordWrap(true);
    m_note->setStyleSheet(QStringLiteral("color: #b03000"));
    m_status = new QLabel(this);
    m_status->setWordWrap(true);

    m_trainView = makeSpan(QStringLiteral("训练期（较早）"));
    m_testView = makeSpan(QStringLiteral("测试期（最新，搜索未见）"));
    auto *sideBySide = new QHBoxLayout;
    sideBySide->addWidget(m_trainView.box, 1);
    sideBySide->addWidget(m_testView.box, 1);
    m_startFigures = new QLabel(this);
    m_startFigures->setWordWrap(true);
    m_startFigures->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_changes = new DataGrid(this);
    m_changes->setHeaderRows({{QStringLiteral("条件"), QStringLiteral("原条件"), QStringLiteral("新条件")}});
    m_changes->setColumnWidths({110, 300, 300});
    // The new condition's text can be longer than its column, so the full text is also offered as
    // a tooltip.
    m_changes->grid()->setToolTipColumn(ColAfter);
    m_changes->horizontalHeader()->setStretchLastSection(true);

    // The single search's result and the rolling run's, one at a time.
    auto *single = new QWidget(this);
    auto *singleLayout = new QVBoxLayout(single);
    singleLayout->setContentsMargins(0, 0, 0, 0);
    singleLayout->addLayout(sideBySide);
    singleLayout->addWidget(m_startFigures);
    singleLayout->addWidget(new QLabel(QStringLiteral("改动的条件："), single));
    singleLayout->addWidget(m_changes, 1);
    // Page 0 is the single search and page 1 the rolling run; showMode() selects them by these
    // numbers, so the order of the two addWidget() calls matters.
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(single);
    m_pages->addWidget(makeRollingPage());

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(mode);
    layout->addLayout(spans);
    layout->addLayout(objective);
    layout->addLayout(kinds);
    layout->addLayout(run);
    layout->addWidget(m_note);
    layout->addWidget(m_status);
    layout->addWidget(m_pages, 1);

    connect(m_start, &QPushButton::clicked, this, &SearchTab::Start);
    connect(m_stop, &QPushButton::clicked, this, &SearchTab::Halt);
    // One button's signal is enough: the two are exclusive, so choosing either of them toggles
    // m_single.
    connect(m_single, &QRadioButton::toggled, this, &SearchTab::showMode);
    connect(m_apply, &QPushButton::clicked, this, &SearchTab::Apply);
    connect(m_save, &QPushButton::clicked, this, &SearchTab::askSave);
    // The boxes that enter the calculation in showLimit() are connected. The fold length is not
    // among them, because it only divides the tested periods and does not add to the draws needed.
    connect(m_train, &QSpinBox::valueChanged, this, &SearchTab::showLimit);
    connect(m_test, &QSpinBox::valueChanged, this, &SearchTab::showLimit);
    connect(m_periods, &QSpinBox::valueChanged, this, &SearchTab::showLimit);
    // The note on what the stored draws allow follows the store, as the other tabs' ceilings do.
    if (m_source.store)
        connect(&m_source.store->File(), &DataFile::drawsChanged, this, &SearchTab::showLimit);
    // The mode comes first, since both show methods ask for it. The empty results then clear every
    // view, and because single mode is the initial one, the status ends as showResult() wrote it.
    showMode();
    showResult({});
    showRolling({});
}

// Builds the second page of the stack. The export callbacks read m_rolled and the labels when they
// are called, so they follow the latest result without being connected again.
QWidget *SearchTab::makeRollingPage()
{
    auto *page = new QWidget(this);
    m_recordView = makeSpan(QStringLiteral("每段重新搜索（只记搜索未见的各段）"));
    m_plainView = makeSpan(QStringLiteral("起始方案不搜索（同样各期）"));
    auto *sideBySide = new QHBoxLayout;
    sideBySide->addWidget(m_recordView.box, 1);
    sideBySide->addWidget(m_plainView.box, 1);
    m_comparison = new QLabel(page);
    m_comparison->setWordWrap(true);
    m_comparison->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_chart = TableExport::ChartView(QStringLiteral("累计命中减随机期望（期），虚线：随机选号±2倍标准差"), 120);
    m_chart->chart()->legend()->show();
    m_chart->chart()->legend()->setAlignment(Qt::AlignBottom);
    m_folds = new DataGrid(page);
    // The headings are the first row of a table made from an empty result, so the grid and the
    // export share one source for their columns.
    m_folds->setHeaderRows({Rolling::Table({}).first()});
    m_folds->setColumnWidths({32, 140, 150, 60, 40, 84, 300});
    // Column 6 is the last of the seven whose widths are set above.
    m_folds->grid()->setToolTipColumn(6);
    m_folds->horizontalHeader()->setStretchLastSection(true);
    QHBoxLayout *buttons =
        TableExport::Buttons(this, {[this](const QString &what) {
                                        // Nothing is exported without at least one completed fold;
                                        // `what` is the action's name, put into the message.
                                        if (!m_rolled.folds.isEmpty())
                                            return true;
                                        MsgBox::Information(this, QStringLiteral("尚无检验结果可%1。").arg(what));
                                        return false;
                                    },
                                    [this] { return Rolling::Table(m_rolled); },
                                    [this] { return RollingImage(); },
                                    {},
                                    [this] { return RollingLines().join(QStringLiteral("；")); }});
    auto *lower = new QHBoxLayout;
    lower->addWidget(m_folds, 1);
    lower->addWidget(m_chart, 1);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(sideBySide);
    layout->addWidget(m_comparison);
    layout->addLayout(lower, 1);
    layout->addLayout(buttons);
    return page;
}

bool SearchTab::rollingMode() const
{
    return m_rolling->isChecked();
}

// Switches the visible inputs, buttons and page between the two modes. It changes no result, so
// each page keeps its last figures when the user goes back and forth.
void SearchTab::showMode()
{
    const bool rolling = rollingMode();
    m_testCaption->setVisible(!rolling);
    m_test->setVisible(!rolling);
    for (QWidget *w : std::initializer_list<QWidget *>{m_periodsCaption, m_periods, m_foldCaption, m_fold})
        w->setVisible(rolling);
    m_apply->setVisible(!rolling);
    m_save->setVisible(!rolling);
    m_start->setText(rolling ? QStringLiteral("开始检验") : QStringLiteral("开始搜索"));
    m_pages->setCurrentIndex(rolling ? 1 : 0);
    // Only the page shown asks for room, so the window fits a small screen in either mode.
    for (int i = 0; i < m_pages->count(); ++i)
        m_pages->widget(i)->setSizePolicy(i == m_pages->currentIndex() ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                                          i == m_pages->currentIndex() ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    // The size policies of the pages have just changed, so the layout around the stack is told to
    // ask for its size again.
    m_pages->updateGeometry();
    // The two modes need different numbers of periods and word the warning differently, so it is
    // worked out again here.
    showLimit();
}

// The run slot, declared last, waits for the run before the rest goes.
SearchTab::~SearchTab() = default;

// Creates one box of figures with a sentence below. The caption order is the order of the Figure
// values and also of the texts in showSpan(); a new figure has to be placed alike in all three.
SearchTab::SpanView SearchTab::makeSpan(const QString &title)
{
    static const char16_t *const kCaptions[FigureCount] = {u"期数：",     u"命中期数：",     u"命中率：",
                                                           u"平均注数：", u"随机期望命中：", u"显著性：",
                                                           u"盈亏：",     u"随机期望盈亏："};
    SpanView v;
    v.box = new QGroupBox(title, this);
    // The sentence under the figures, wrapped to the box's width.
    auto *outer = new QVBoxLayout(v.box);
    auto *form = new QFormLayout;
    outer->addLayout(form);
    for (int f = 0; f < FigureCount; ++f) {
        v.figures[static_cast<std::size_t>(f)] = new QLabel(v.box);
        form->addRow(QString::fromUtf16(kCaptions[f]), v.figures[static_cast<std::size_t>(f)]);
    }
    v.sentence = new QLabel(v.box);
    v.sentence->setWordWrap(true);
    v.sentence->setStyleSheet(QStringLiteral("font-weight: bold"));
    v.sentence->setTextInteractionFlags(Qt::TextSelectableByMouse);
    outer->addWidget(v.sentence);
    return v;
}

const SearchTab::SpanView &SearchTab::view(Span span) const
{
    // The unsearched span leaves the switch and shares the final return, so a reference is
    // returned on every path.
    switch (span) {
    case Span::Train:
        return m_trainView;
    case Span::Test:
        return m_testView;
    case Span::Record:
        return m_recordView;
    case Span::Unsearched:
        break;
    }
    return m_plainView;
}

QGroupBox *SearchTab::SpanBox(Span span) const
{
    return view(span).box;
}

QLabel *SearchTab::FigureLabel(Span span, Figure figure) const
{
    return view(span).figures[static_cast<std::size_t>(figure)];
}

QLabel *SearchTab::SentenceLabel(Span span) const
{
    return view(span).sentence;
}

void SearchTab::showLimit()
{
    // Both spans and the draw before the older one; the engine says more when
    // the recent numbers reach further back.
    const int stored = m_source.StoredPeriods();
    const bool rolling = rollingMode();
    // The stored count already leaves out the draw before the oldest period, so the spans compare
    // directly: 100 tested and 200 training periods fit 300 stored and fall short at 299. A count
    // of -1 means unknown and gives no warning.
    const bool short_ = stored >= 0 && (rolling ? stored < m_periods->value() + m_train->value()
                                                : !Search::SpansFit(m_train->value(), m_test->value(), stored));
    m_limit->setText((rolling ? QStringLiteral("已存开奖数据仅够检验加训练共%1期")
                              : QStringLiteral("已存开奖数据仅够训练加测试共%1期"))
                         .arg(stored));
    m_limit->setVisible(short_);
}

// Collects the choices and begins a run. Every check that can refuse comes before Begin(), so a
// refused click neither stops a run that is going nor clears the figures on show.
void SearchTab::Start()
{
    // What the user chose is refused before anything starts, and the result shown stays.
    if (m_byBalance->isChecked() && m_prize->value() <= 0) {
        MsgBox::Information(this, QStringLiteral("请先在【回测】页填写奖金。"));
        return;
    }
    Search::Options options;
    for (const QCheckBox *box : std::as_const(m_slots))
        if (box->isChecked())
            options.slotKeys << box->property("slot").toString();
    if (options.slotKeys.isEmpty()) {
        MsgBox::Information(this, QStringLiteral("请至少勾选一种可改条件。"));
        return;
    }
    // scheme() has already told the user why when it returns null, so nothing more is said here.
    std::shared_ptr<const Generation::Engine> engine = m_source.scheme();
    if (!engine)
        return;
    // The values are copied now and travel with the run; boxes changed while it works have no
    // effect on it.
    options.trainPeriods = m_train->value();
    options.testPeriods = m_test->value();
    options.objective = m_byBalance->isChecked() ? Search::Objective::Balance : Search::Objective::FewestCount;
    // 35 in the box becomes 0.35, while 0 becomes the automatic marker, which showRolling()
    // recognises by its being negative.
    options.minHitRate = m_hitRate->value() == 0 ? Search::kAutoHitRate : m_hitRate->value() / 100.0;
    options.ticketCost = m_cost->value();
    options.prizePerHit = m_prize->value();

    // A run still going is told to stop here and can show nothing more, since its number is no
    // longer the current one.
    m_runs.Begin();
    // An earlier result is not left on screen as if it were this run's.
    showResult({});
    showRolling({});
    m_bar.Busy();
    if (rollingMode()) {
        Rolling::Options rolling;
        rolling.periods = m_periods->value();
        rolling.foldPeriods = m_fold->value();
        rolling.search = options;
        m_status->setText(QStringLiteral("正在滚动检验…"));
        // The engine and options are captured by value because Start() has returned by the time
        // this runs. If another run begins or Stop() is called first, the launch does not happen.
        m_runs.Next([this, engine, rolling] { launchRolling(engine, rolling); });
        return;
    }
    m_status->setText(QStringLiteral("正在搜索…"));
    // The draws and 五星号 are read after the text above is painted.
    m_runs.Next([this, engine, options] { launch(engine, options); });
}

// Second half of a rolling start, on the GUI thread. It reads everything from the store and hands
// the worker copies, so the work itself never opens the data file.
void SearchTab::launchRolling(std::shared_ptr<const Generation::Engine> engine, Rolling::Options options)
{
    showLimit();
    QList<Backtest::Draw> draws = m_source.Draws(Rolling::DrawsNeeded(*engine, options));
    // Said as it is (a locked file named as locked), not as if nothing were stored.
    const QString refusal = m_source.ReadRefusal();
    // Searching tries conditions the start scheme lacks, so for key "5" asking whether that scheme
    // needs the table would not be enough.
    FiveDigitLookup *lookup = engine->Key() == u"5" ? m_source.ReadLookup() : m_source.LookupFor(*engine);
    // The first function runs on the worker thread and uses `this` only inside posted callbacks;
    // the second runs on the GUI thread. A refusal passes through the same route, so it ends the
    // run and is shown like any other result.
    m_runs.Launch<Rolling::Result>(
        [engine, draws = std::move(draws), options, lookup, refusal, this](const std::atomic_bool *cancel,
                                                                           const RunSlot::Post &post) {
            if (!refusal.isEmpty())
                return ReplaySource::Refused<Rolling::Result>(refusal);
            // `last` is shared because std::function requires a copyable callable and an atomic
            // cannot be copied; all copies then compare with the same value. It starts at -1, so a
            // share of 0 is still reported.
            const Rolling::Progress progress =
                [this, post, last = std::make_shared<std::atomic_int>(-1)](int done, int folds, double share) {
                    // Progress is cut to thousandths: 0.1234 and 0.1239 both give 123, and the
                    // second is not posted. This keeps the GUI thread's event queue short.
                    const int at = static_cast<int>(share * 1000);
                    if (last->exchange(at) == at)
                        return;
                    post([this, done, folds, at] {
                        m_bar.Count(at, 1000, QStringLiteral("已完成 %1/%2 段").arg(done).arg(folds));
                    });
                };
            return Rolling::Run(*engine, draws, options, lookup, progress, cancel);
        },
        [this, options](const Rolling::Result &result) {
            m_bar.End(!result.cancelled);
            // Set before showRolling(), which reads the prize, cost and target from m_options.
            // Only the search part is kept, as the display needs nothing else.
            m_options = options.search;
            showRolling(result);
            emit finished();
        });
}

// Counterpart of launchRolling() for the single search, with the same split: reading here,
// computing on the worker and showing back on the GUI thread.
void SearchTab::launch(std::shared_ptr<const Generation::Engine> engine, Search::Options options)
{
    // The store may have changed since the last count, so the warning is brought up to date just
    // before the draws are read.
    showLimit();
    QList<Backtest::Draw> draws = m_source.Draws(Search::DrawsNeeded(*engine, options));
    const QString refusal = m_source.ReadRefusal();
    // A five-star search may look 五星号 up for any variant: read here, on the data file's thread.
    FiveDigitLookup *lookup = engine->Key() == u"5" ? m_source.ReadLookup() : m_source.LookupFor(*engine);
    m_runs.Launch<Search::Result>(
        [engine, draws = std::move(draws), options, lookup, refusal, this](const std::atomic_bool *cancel,
                                                                           const RunSlot::Post &post) {
            if (!refusal.isEmpty())
                return ReplaySource::Refused<Search::Result>(refusal);
            const Search::Progress progress = [this, post, last = std::make_shared<std::atomic_int>(-1)](int step,
                                                                                                         double share) {
                // A thousand updates at most over the whole search.
                const int at = static_cast<int>(share * 1000);
                if (last->exchange(at) == at)
                    return;
                // The captured values are copies, since the callback runs later on the GUI thread,
                // when the worker has moved on.
                post([this, step, at] { m_bar.Count(at, 1000, QStringLiteral("第%1步").arg(step)); });
            };
            return Search::Run(*engine, draws, options, lookup, progress, cancel);
        },
        [this, options](const Search::Result &result) {
            m_bar.End(!result.cancelled);
            // From here on the texts quote the settings this run used, even if the boxes have been
            // changed in the meantime.
            m_options = options;
            showResult(result);
            emit finished();
        });
}

// The gentle stop behind the button: the run keeps its number, so its partial result still arrives
// and replaces this text. If pressed before the work is launched, the flags are already set when
// the launch copies them.
void SearchTab::Halt()
{
    if (m_runs.StopKeeping())
        m_status->setText(QStringLiteral("正在停止…"));
}

// The hard stop: whatever the run still delivers is dropped. Since no result will come to reset
// the display, that is done here, with the status last because showResult() and showRolling() may
// write it too.
void SearchTab::Stop()
{
    if (!m_runs.Stop())
        return;
    m_bar.End(false);
    showResult({});
    showRolling({});
    m_status->setText(QStringLiteral("已停止，无结果。"));
}

void SearchTab::showSpan(SpanView &view, const Search::Span &span, const QString &subject)
{
    // Without a prize the balances would be costs alone, so a text saying that no prize was given
    // takes their place. The prize is that of the run shown, not the one now in the box.
    const bool priced = m_options.prizePerHit > 0;
    const auto money = [priced](double v) {
        return priced ? MoneyText(v) + QStringLiteral(" 元") : QStringLiteral("未填奖金");
    };
    // The order must match the Figure values, because the loop below pairs texts and labels by
    // index.
    const QString texts[FigureCount] = {QString::number(span.periods),
                                        QString::number(span.hits),
                                        percent(span.hitRate),
                                        QString::number(span.averageCount, 'f', 1),
                                        Chance::ExpectedText(span.chance.expected),
                                        Chance::PText(span.chance.upper),
                                        money(span.balance),
                                        money(span.expectedBalance)};
    for (int f = 0; f < FigureCount; ++f)
        view.figures[static_cast<std::size_t>(f)]->setText(texts[f]);
    view.sentence->setText(Search::Sentence(span, subject));
}

// Shows the refusal and the remark on a scheme replayed as written together, one to a line, and
// hides the label when there is neither. A refusal also opens a message box, so calling this twice
// for one result would show the box twice.
void SearchTab::showNotes(const QString &refusal, bool replayedAsWritten)
{
    QStringList notes;
    if (!refusal.isEmpty()) {
        notes << refusal;
        MsgBox::Information(this, refusal);
    }
    if (replayedAsWritten)
        notes << Backtest::AsWrittenMessage();
    m_note->setText(notes.join(u'\n'));
    m_note->setVisible(!notes.isEmpty());
}

void SearchTab::clearSpans(std::initializer_list<SpanView *> views)
{
    for (SpanView *v : views) {
        for (QLabel *l : v->figures)
            l->clear();
        v->sentence->clear();
    }
}

void SearchTab::showResult(const Search::Result &result)
{
    // Stored even when empty: haveScheme() looks at this copy, so clearing the display also takes
    // away what could be applied or saved.
    m_result = result;
    // The note label is shared by both modes; the result that does not belong to the current mode
    // leaves it alone.
    if (!rollingMode())
        showNotes(result.refusal, result.replayedAsWritten);
    // A cancelled search may still carry a scheme and then counts as found; only a refusal or an
    // empty scheme leads to the cleared view.
    const bool found = result.refusal.isEmpty() && !result.scheme.isEmpty();
    if (!found) {
        clearSpans({&m_trainView, &m_testView});
        m_startFigures->clear();
        m_changes->setRows(0);
        m_status->setText(result.refusal.isEmpty() ? QStringLiteral("尚未搜索。") : QStringLiteral("搜索未进行。"));
        return;
    }
    showSpan(m_trainView, result.train, QStringLiteral("训练期"));
    showSpan(m_testView, result.test, QStringLiteral("测试期"));
    const Search::Span &s = result.start;
    // The last three texts go in through one arg() call, which replaces them in a single pass, so
    // the percent sign inside the hit rate cannot be taken for a place marker.
    QString start =
        QStringLiteral("原方案在训练期：命中 %1/%2 期（%3），平均 %4 注，随机期望命中 %5 期")
            .arg(s.hits)
            .arg(s.periods)
            .arg(percent(s.hitRate), QString::number(s.averageCount, 'f', 1), Chance::ExpectedText(s.chance.expected));
    if (m_options.prizePerHit > 0)
        start += QStringLiteral("，盈亏 %1 元").arg(MoneyText(s.balance));
    const QString contrast = Search::Contrast(result);
    // The contrast goes on a line of its own, and when it is empty only the full stop follows.
    m_startFigures->setText(start + QStringLiteral("。") + (contrast.isEmpty() ? QString() : u'\n' + contrast));
    m_changes->setRows(static_cast<int>(result.changes.size()));
    for (int i = 0; i < result.changes.size(); ++i) {
        const Search::Change &c = result.changes[i];
        m_changes->setText(i, ColCaption, c.caption);
        m_changes->setText(i, ColBefore, c.before);
        m_changes->setText(i, ColAfter, c.after);
    }
    // A stopped search reports what it kept even if nothing changed; the message for an unchanged
    // scheme comes next, and the normal completion text is the last choice.
    const QString unchanged = Search::UnchangedMessage(result, m_options);
    QString status =
        result.cancelled ? QStringLiteral("搜索已停止：保留已找到的 %1 个杀号值，比较了 %2 个方案。")
                               .arg(result.steps)
                               .arg(result.variants)
        : !unchanged.isEmpty()
            ? unchanged
            : QStringLiteral("搜索完成：加入 %1 个杀号值，比较了 %2 个方案。").arg(result.steps).arg(result.variants);
    status += Search::TargetText(result, m_options);
    // The balances stand at the price of this search, not at what the boxes say later.
    if (m_options.prizePerHit > 0)
        status += QStringLiteral("盈亏按每注 %1 元、每期中奖 %2 元计。")
                      .arg(MoneyText(m_options.ticketCost), MoneyText(m_options.prizePerHit));
    m_status->setText(status);
}

// Stores and displays a rolling result. A run stopped midway is shown like a finished one as long
// as at least one fold was completed; the status then says that it was stopped.
void SearchTab::showRolling(const Rolling::Result &result)
{
    m_rolled = result;
    if (rollingMode())
        showNotes(result.refusal, result.replayedAsWritten);
    const bool done = result.refusal.isEmpty() && !result.folds.isEmpty();
    if (!done) {
        clearSpans({&m_recordView, &m_plainView});
        m_comparison->clear();
        m_folds->setRows(0);
        // m_rolled has been replaced already, so with no periods in it this call only removes the
        // old curves and axes.
        fillChart();
        // In single mode the status line belongs to showResult(), which Start() and Stop() call
        // just before this method.
        if (rollingMode())
            m_status->setText(!result.refusal.isEmpty() ? QStringLiteral("检验未进行。")
                              : result.cancelled        ? QStringLiteral("检验已停止，尚无完成的段。")
                                                        : QStringLiteral("尚未检验。"));
        return;
    }
    // The subject is left empty because the sentences are replaced right after. The order matters:
    // showSpan() writes the sentence label as well.
    showSpan(m_recordView, result.record, QString());
    showSpan(m_plainView, result.unsearched, QString());
    m_recordView.sentence->setText(Rolling::RecordSentence(result));
    m_plainView.sentence->setText(Rolling::UnsearchedSentence(result));
    m_comparison->setText(Rolling::Comparison(result));
    const QList<QStringList> table = Rolling::Table(result);
    // Row 0 of the table holds the headings, which the grid already has: a table of 6 rows fills 5
    // grid rows, with table[1] in grid row 0.
    m_folds->setRows(static_cast<int>(table.size()) - 1);
    for (qsizetype r = 1; r < table.size(); ++r)
        for (qsizetype c = 0; c < table[r].size(); ++c)
            m_folds->setText(static_cast<int>(r - 1), static_cast<int>(c), table[r][c]);
    fillChart();
    QString status = result.cancelled ? Rolling::StoppedMessage(result)
                                      : QStringLiteral("检验完成：%1 段，每段之前重新搜索。").arg(result.folds.size());
    // The target is stated only when the hit rate was the objective. Four significant digits hide
    // binary rounding: 0.29 times 100 is slightly below 29 but prints as "29".
    if (m_options.objective == Search::Objective::FewestCount)
        status += m_options.minHitRate < 0
                      ? QStringLiteral("各段目标命中率按自动规则：该段起始方案训练期命中率减%1个百分点。")
                            .arg(Search::kAutoMarginPoints)
                      : QStringLiteral("各段目标命中率 %1%。").arg(QString::number(m_options.minHitRate * 100, 'g', 4));
    if (m_options.prizePerHit > 0)
        status += QStringLiteral("盈亏按每注 %1 元、每期中奖 %2 元计。")
                      .arg(MoneyText(m_options.ticketCost), MoneyText(m_options.prizePerHit));
    m_status->setText(status);
}

// Redraws the cumulative curves from m_rolled: hits above chance for the searched and the
// unsearched schemes, each with its band. Everything old is removed first, so it can be called
// again and again, and also for an empty result.
void SearchTab::fillChart()
{
    QChart *chart = m_chart->chart();
    chart->removeAllSeries();
    // removeAxis() hands the axis back to the caller, so it has to be deleted here. The loop goes
    // over a list returned by value, which removing axes does not disturb.
    for (QAbstractAxis *a : chart->axes())
        chart->removeAxis(a), delete a;
    const QList<Rolling::Period> &periods = m_rolled.periods;
    if (periods.isEmpty())
        return;
    // Both schemes are judged over the same periods, so the four lists run in parallel, with one
    // entry per period.
    QList<bool> hits, startHits;
    QList<double> chances, startChances;
    for (const Rolling::Period &p : periods) {
        hits << p.hit;
        startHits << p.startHit;
        chances << p.chance;
        startChances << p.startChance;
    }
    const Rolling::Excess searched = Rolling::ExcessOf(hits, chances);
    const Rolling::Excess plain = Rolling::ExcessOf(startHits, startChances);
    // Starting from 0 keeps the zero line inside the vertical range even when all the curves lie
    // on one side of it.
    double low = 0, high = 0;
    auto line = [&](const QString &name, const QColor &colour, Qt::PenStyle style, const QList<double> &values,
                    double sign) {
        auto *s = new QLineSeries;
        s->setName(name);
        s->setPen(QPen(colour, style == Qt::SolidLine ? 2 : 1, style));
        // Every curve begins at the origin, before any period has been played; the value of period
        // index i is then drawn at x = i + 1.
        s->append(0, 0);
        for (qsizetype i = 0; i < values.size(); ++i) {
            const double v = sign * values[i];
            s->append(static_cast<double>(i + 1), v);
            low = std::min(low, v);
            high = std::max(high, v);
        }
        chart->addSeries(s);
        return s;
    };
    const QColor blue(0x20, 0x60, 0xc0), orange(0xd0, 0x70, 0x10);
    // Building the lines also widens low and high, so the vertical scale can only be worked out
    // after this list. A band is drawn twice, the second time with sign -1: a value of 3.2 gives
    // points at 3.2 and -3.2. The unnamed lines are the lower halves.
    QList<QLineSeries *> all{line(QStringLiteral("每段重新搜索"), blue, Qt::SolidLine, searched.excess, 1),
                             line(QStringLiteral("起始方案不搜索"), orange, Qt::SolidLine, plain.excess, 1),
                             line(QStringLiteral("搜索 ±2σ"), blue, Qt::DashLine, searched.band, 1),
                             line(QString(), blue, Qt::DashLine, searched.band, -1),
                             line(QStringLiteral("不搜索 ±2σ"), orange, Qt::DotLine, plain.band, 1),
                             line(QString(), orange, Qt::DotLine, plain.band, -1)};
    // The lower halves of the bands go without a legend entry of their own.
    for (QLineSeries *s : all)
        if (s->name().isEmpty())
            chart->legend()->markers(s).first()->setVisible(false);
    const int n = static_cast<int>(periods.size());
    auto *x = new QValueAxis;
    x->setRange(0, n);
    // Periods are whole numbers, so the step is at least 1; a finer one would repeat labels under
    // the "%d" format.
    TableExport::RoundTicks(x, 0, std::max(1.0, RoundScale::Of(0, n, 10).step));
    x->setLabelFormat(QStringLiteral("%d"));
    auto *y = new QValueAxis;
    const RoundScale::Scale scale = RoundScale::Of(low, high, 6);
    y->setRange(scale.low, scale.high);
    TableExport::RoundTicks(y, 0, scale.step);
    // With steps below 1 a decimal is needed, as ticks such as 0.5 and 1.0 could not be told apart
    // when rounded.
    y->setLabelFormat(scale.step < 1 ? QStringLiteral("%.1f") : QStringLiteral("%.0f"));
    // The axes must belong to the chart before a series can be attached to them. The chart also
    // takes ownership, which is why they are deleted by hand only after removeAxis().
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (QLineSeries *s : all) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
}

QImage SearchTab::RollingImage() const
{
    return TableExport::Picture(m_chart, RollingLines());
}

// Collects the sentences from the labels, so an exported picture or text says exactly what the
// page says. Empty labels are left out and add no blank lines.
QStringList SearchTab::RollingLines() const
{
    QStringList lines{m_recordView.sentence->text(), m_plainView.sentence->text(), m_comparison->text(),
                      m_status->text()};
    lines.removeAll(QString());
    return lines;
}

// Common guard for applying and saving. `what` is the verb placed in the message, so both give the
// same explanation when no scheme is held.
bool SearchTab::haveScheme(const QString &what)
{
    if (!m_result.scheme.isEmpty())
        return true;
    MsgBox::Information(this, QStringLiteral("尚无搜索结果可%1。").arg(what));
    return false;
}

// Hands the found scheme to the callback and returns its answer. False therefore covers three
// cases: no scheme, no callback, or a callback that returned false.
bool SearchTab::Apply()
{
    if (!haveScheme(QStringLiteral("应用")))
        return false;
    if (!m_applyTo) {
        MsgBox::Information(this, QStringLiteral("没有可应用的做号窗口。"));
        return false;
    }
    return m_applyTo(m_result.scheme);
}

bool SearchTab::SaveScheme(const QString &path)
{
    if (!haveScheme(QStringLiteral("保存")))
        return false;
    // QSaveFile writes to a temporary file and puts it in place only on commit(), so a failed
    // write leaves an existing file at this path untouched.
    QSaveFile f(path);
    const QByteArray bytes =
        SchemeFile::Write(m_result.scheme, m_result.scheme.value(QStringLiteral("window")).toString());
    // The steps are joined so that the first failure skips the rest; the error text then belongs
    // to the step that failed.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) < 0 || !f.commit()) {
        MsgBox::Information(this, QStringLiteral("无法保存条件方案：") + f.errorString());
        return false;
    }
    return true;
}

void SearchTab::askSave()
{
    // Checked before the file dialog, so nobody picks a path for nothing; SaveScheme() makes the
    // same check for itself. If no path comes back, nothing is written.
    if (!haveScheme(QStringLiteral("保存")))
        return;
    if (const auto path = DialogHost::ChooseFile(
            this, {QStringLiteral("保存条件方案"), true, QStringLiteral("条件方案 (*.json)"), QStringLiteral("json")}))
        SaveScheme(*path);
}
