#include "gui/generation/search_tab.h"

#include "core/generation/kit/engine.h"
#include "core/generation/kit/scheme_file.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/dialog_host.h"
#include "gui/widgets/message_box.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QSpinBox *spanBox(int value, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setRange(Backtest::kMinPeriods, Backtest::kMaxPeriods);
    box->setValue(value);
    box->setSuffix(QStringLiteral(" 期"));
    return box;
}

QString percent(double share)
{
    return QString::number(100.0 * share, 'f', 1) + u'%';
}

}  // namespace

SearchTab::SearchTab(ReplaySource source, const Generation::Engine &engine, const QDoubleSpinBox *cost,
                     const QDoubleSpinBox *prize, QWidget *parent)
    : QWidget(parent)
    , m_source(std::move(source))
    , m_cost(cost)
    , m_prize(prize)
{
    m_train = spanBox(Search::kDefaultTrain, this);
    m_test = spanBox(Search::kDefaultTest, this);
    m_limit = new QLabel(this);
    m_limit->setStyleSheet(QStringLiteral("color: #b03000"));
    m_limit->hide();
    auto *spans = new QHBoxLayout;
    spans->addWidget(new QLabel(QStringLiteral("训练期数："), this));
    spans->addWidget(m_train);
    spans->addSpacing(12);
    spans->addWidget(new QLabel(QStringLiteral("测试期数："), this));
    spans->addWidget(m_test);
    spans->addWidget(m_limit);
    spans->addStretch(1);

    m_byHitRate = new QRadioButton(QStringLiteral("命中率不低于"), this);
    m_byHitRate->setChecked(true);
    m_hitRate = new QSpinBox(this);
    m_hitRate->setRange(1, 100);
    m_hitRate->setValue(static_cast<int>(std::lround(100 * Search::kDefaultMinHitRate)));
    m_hitRate->setSuffix(QStringLiteral("%"));
    m_byBalance = new QRadioButton(QStringLiteral("最佳盈亏（按【回测】页的成本与奖金）"), this);
    auto *objectives = new QButtonGroup(this);
    objectives->addButton(m_byHitRate);
    objectives->addButton(m_byBalance);
    auto *objective = new QHBoxLayout;
    objective->addWidget(new QLabel(QStringLiteral("目标："), this));
    objective->addWidget(m_byHitRate);
    objective->addWidget(m_hitRate);
    objective->addWidget(new QLabel(QStringLiteral("时注数最少"), this));
    objective->addSpacing(16);
    objective->addWidget(m_byBalance);
    objective->addStretch(1);
    connect(m_byHitRate, &QRadioButton::toggled, m_hitRate, &QSpinBox::setEnabled);

    auto *kinds = new QHBoxLayout;
    kinds->addWidget(new QLabel(QStringLiteral("可改条件："), this));
    for (const QString &key : Search::Slots(engine)) {
        auto *box = new QCheckBox(Search::SlotCaption(engine, key), this);
        box->setProperty("slot", key);
        box->setChecked(true);
        kinds->addWidget(box);
        m_slots << box;
    }
    kinds->addStretch(1);

    m_start = new QPushButton(QStringLiteral("开始搜索"), this);
    m_stop = new QPushButton(QStringLiteral("停止"), this);
    m_progress = new QProgressBar(this);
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
    m_changes->grid()->setToolTipColumn(ColAfter);
    m_changes->horizontalHeader()->setStretchLastSection(true);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(spans);
    layout->addLayout(objective);
    layout->addLayout(kinds);
    layout->addLayout(run);
    layout->addWidget(m_note);
    layout->addWidget(m_status);
    layout->addLayout(sideBySide);
    layout->addWidget(m_startFigures);
    layout->addWidget(new QLabel(QStringLiteral("改动的条件："), this));
    layout->addWidget(m_changes, 1);

    connect(m_start, &QPushButton::clicked, this, &SearchTab::Start);
    connect(m_stop, &QPushButton::clicked, this, &SearchTab::Stop);
    connect(m_apply, &QPushButton::clicked, this, &SearchTab::Apply);
    connect(m_save, &QPushButton::clicked, this, &SearchTab::askSave);
    connect(m_train, &QSpinBox::valueChanged, this, &SearchTab::showLimit);
    connect(m_test, &QSpinBox::valueChanged, this, &SearchTab::showLimit);
    showLimit();
    showResult({});
}

// The run slot, declared last, waits for the run before the rest goes.
SearchTab::~SearchTab() = default;

SearchTab::SpanView SearchTab::makeSpan(const QString &title)
{
    static const char16_t *const kCaptions[FigureCount] = {u"期数：",     u"命中期数：",     u"命中率：",
                                                           u"平均注数：", u"随机期望命中：", u"显著性：",
                                                           u"盈亏：",     u"随机期望盈亏："};
    SpanView v;
    v.box = new QGroupBox(title, this);
    auto *form = new QFormLayout(v.box);
    for (int f = 0; f < FigureCount; ++f) {
        v.figures[static_cast<std::size_t>(f)] = new QLabel(v.box);
        form->addRow(QString::fromUtf16(kCaptions[f]), v.figures[static_cast<std::size_t>(f)]);
    }
    v.sentence = new QLabel(v.box);
    v.sentence->setWordWrap(true);
    v.sentence->setStyleSheet(QStringLiteral("font-weight: bold"));
    v.sentence->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(v.sentence);
    return v;
}

QGroupBox *SearchTab::SpanBox(Span span) const
{
    return (span == Span::Train ? m_trainView : m_testView).box;
}

QLabel *SearchTab::FigureLabel(Span span, Figure figure) const
{
    return (span == Span::Train ? m_trainView : m_testView).figures[static_cast<std::size_t>(figure)];
}

QLabel *SearchTab::SentenceLabel(Span span) const
{
    return (span == Span::Train ? m_trainView : m_testView).sentence;
}

void SearchTab::showLimit()
{
    // Both spans and the draw before the older one; the engine says more when
    // the recent numbers reach further back.
    const int stored = m_source.StoredPeriods();
    const bool short_ = stored >= 0 && !Search::SpansFit(m_train->value(), m_test->value(), stored);
    m_limit->setText(QStringLiteral("已存开奖数据仅够训练加测试共%1期").arg(stored));
    m_limit->setVisible(short_);
}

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
    std::shared_ptr<const Generation::Engine> engine = m_source.scheme();
    if (!engine)
        return;
    options.trainPeriods = m_train->value();
    options.testPeriods = m_test->value();
    options.objective = m_byBalance->isChecked() ? Search::Objective::Balance : Search::Objective::FewestCount;
    options.minHitRate = m_hitRate->value() / 100.0;
    options.ticketCost = m_cost->value();
    options.prizePerHit = m_prize->value();

    m_runs.Begin();
    // An earlier result is not left on screen as if it were this run's.
    showResult({});
    m_bar.Busy();
    m_status->setText(QStringLiteral("正在搜索…"));
    // The draws and 五星号 are read after the text above is painted.
    m_runs.Next([this, engine, options] { launch(engine, options); });
}

void SearchTab::launch(std::shared_ptr<const Generation::Engine> engine, Search::Options options)
{
    showLimit();
    QList<Backtest::Draw> draws = m_source.Draws(Search::DrawsNeeded(*engine, options));
    // A five-star search may look 五星号 up for any variant: read here, on the data file's thread.
    FiveDigitLookup *lookup = engine->Key() == u"5" ? m_source.ReadLookup() : m_source.LookupFor(*engine);
    m_runs.Launch<Search::Result>(
        [engine, draws = std::move(draws), options, lookup, this](const std::atomic_bool *cancel,
                                                                  const RunSlot::Post &post) {
            const Search::Progress progress = [this, post, last = std::make_shared<std::atomic_int>(-1)](int step,
                                                                                                      double share) {
                // A thousand updates at most over the whole search.
                const int at = static_cast<int>(share * 1000);
                if (last->exchange(at) == at)
                    return;
                post([this, step, at] { m_bar.Count(at, 1000, QStringLiteral("第%1步").arg(step)); });
            };
            return Search::Run(*engine, draws, options, lookup, progress, cancel);
        },
        [this, options](const Search::Result &result) {
            m_bar.End(true);
            m_options = options;
            showResult(result);
            emit finished();
        });
}

void SearchTab::Stop()
{
    if (!m_runs.Stop())
        return;
    m_bar.End(false);
    showResult({});
    m_status->setText(QStringLiteral("搜索已停止，无结果。"));
}

void SearchTab::showSpan(SpanView &view, const Search::Span &span, const QString &subject)
{
    const bool priced = m_options.prizePerHit > 0;
    const auto money = [priced](double v) {
        return priced ? MoneyText(v) + QStringLiteral(" 元") : QStringLiteral("未填奖金");
    };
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

void SearchTab::showResult(const Search::Result &result)
{
    m_result = result;
    QStringList notes;
    if (!result.refusal.isEmpty()) {
        notes << result.refusal;
        MsgBox::Information(this, result.refusal);
    }
    if (result.replayedAsWritten)
        notes << Backtest::AsWrittenMessage();
    m_note->setText(notes.join(u'\n'));
    m_note->setVisible(!notes.isEmpty());

    const bool found = result.refusal.isEmpty() && !result.scheme.isEmpty();
    if (!found) {
        for (SpanView *v : {&m_trainView, &m_testView}) {
            for (QLabel *l : v->figures)
                l->clear();
            v->sentence->clear();
        }
        m_startFigures->clear();
        m_changes->setRows(0);
        m_status->setText(result.refusal.isEmpty() ? QStringLiteral("尚未搜索。") : QStringLiteral("搜索未进行。"));
        return;
    }
    showSpan(m_trainView, result.train, QStringLiteral("训练期"));
    showSpan(m_testView, result.test, QStringLiteral("测试期"));
    const Search::Span &s = result.start;
    QString start =
        QStringLiteral("原方案在训练期：命中 %1/%2 期（%3），平均 %4 注，随机期望命中 %5 期")
            .arg(s.hits)
            .arg(s.periods)
            .arg(percent(s.hitRate), QString::number(s.averageCount, 'f', 1), Chance::ExpectedText(s.chance.expected));
    if (m_options.prizePerHit > 0)
        start += QStringLiteral("，盈亏 %1 元").arg(MoneyText(s.balance));
    const QString contrast = Search::Contrast(result);
    m_startFigures->setText(start + QStringLiteral("。") + (contrast.isEmpty() ? QString() : u'\n' + contrast));
    m_changes->setRows(static_cast<int>(result.changes.size()));
    for (int i = 0; i < result.changes.size(); ++i) {
        const Search::Change &c = result.changes[i];
        m_changes->setText(i, ColCaption, c.caption);
        m_changes->setText(i, ColBefore, c.before);
        m_changes->setText(i, ColAfter, c.after);
    }
    const QString unchanged = Search::UnchangedMessage(result, m_options);
    QString status =
        !unchanged.isEmpty()
            ? unchanged
            : QStringLiteral("搜索完成：加入 %1 个杀号值，比较了 %2 个方案。").arg(result.steps).arg(result.variants);
    // The balances stand at the price of this search, not at what the boxes say later.
    if (m_options.prizePerHit > 0)
        status += QStringLiteral("盈亏按每注 %1 元、每期中奖 %2 元计。")
                      .arg(MoneyText(m_options.ticketCost), MoneyText(m_options.prizePerHit));
    m_status->setText(status);
}

bool SearchTab::haveScheme(const QString &what)
{
    if (!m_result.scheme.isEmpty())
        return true;
    MsgBox::Information(this, QStringLiteral("尚无搜索结果可%1。").arg(what));
    return false;
}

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
    QSaveFile f(path);
    const QByteArray bytes =
        SchemeFile::Write(m_result.scheme, m_result.scheme.value(QStringLiteral("window")).toString());
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) < 0 || !f.commit()) {
        MsgBox::Information(this, QStringLiteral("无法保存条件方案：") + f.errorString());
        return false;
    }
    return true;
}

void SearchTab::askSave()
{
    if (!haveScheme(QStringLiteral("保存")))
        return;
    if (const auto path = DialogHost::ChooseFile(
            this, {QStringLiteral("保存条件方案"), true, QStringLiteral("条件方案 (*.json)"), QStringLiteral("json")}))
        SaveScheme(*path);
}
