#include "gui/generation/backtest_window.h"

#include "core/generation/kit/engine.h"
#include "core/generation/kit/scheme_file.h"
#include "core/model/csv.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/dialog_host.h"
#include "gui/widgets/message_box.h"
#include "io/store/draw_table.h"
#include "io/store/store_five_digit_lookup.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QScatterSeries>
#include <QSpinBox>
#include <QThreadPool>
#include <QValueAxis>
#include <QVBoxLayout>

namespace {

QChartView *makeChartView(const QString &title, int height)
{
    auto *chart = new QChart;
    chart->setTitle(title);
    chart->legend()->hide();
    chart->setMargins(QMargins(4, 2, 4, 2));
    auto *view = new QChartView(chart);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(height);
    return view;
}

QString money(double v)
{
    return QString::number(v, 'f', 2);
}

}  // namespace

BacktestWindow::BacktestWindow(std::unique_ptr<Generation::Engine> engine, DrawTable *store,
                               std::shared_ptr<FiveDigitLookup> lookup, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_engine(std::move(engine))
    , m_store(store)
    , m_lookup(std::move(lookup))
    , m_pool(new QThreadPool(this))
{
    setObjectName(QStringLiteral("BacktestWindow"));
    setWindowTitle(QStringLiteral("方案回测"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_source = new QLabel(this);
    m_periods = new QSpinBox(this);
    m_periods->setRange(Backtest::kMinPeriods, Backtest::kMaxPeriods);
    m_periods->setValue(Backtest::kDefaultPeriods);
    m_cost = new QDoubleSpinBox(this);
    m_cost->setRange(0, 1e6);
    m_cost->setDecimals(2);
    m_cost->setValue(2);
    m_cost->setSuffix(QStringLiteral(" 元"));
    m_prize = new QDoubleSpinBox(this);
    m_prize->setRange(0, 1e9);
    m_prize->setDecimals(2);
    m_prize->setSuffix(QStringLiteral(" 元"));
    m_start = new QPushButton(QStringLiteral("开始回测"), this);
    m_stop = new QPushButton(QStringLiteral("停止"), this);
    m_stop->setEnabled(false);
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_note = new QLabel(this);
    m_note->setWordWrap(true);
    m_note->setStyleSheet(QStringLiteral("color: #b03000"));

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("回测期数："), this));
    top->addWidget(m_periods);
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
    m_grid->setHeaderRows({Backtest::Table({}).first()});
    m_grid->setColumnWidths({110, 70, 70, 50});
    m_grid->setMinimumWidth(330);

    m_summary = new QLabel(this);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_money = new QLabel(this);
    m_money->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_strip = makeChartView(QStringLiteral("中挂走势"), 120);
    m_balance = makeChartView(QStringLiteral("累计盈亏（元）"), 220);
    m_chartArea = new QWidget(this);
    auto *charts = new QVBoxLayout(m_chartArea);
    charts->setContentsMargins(0, 0, 0, 0);
    charts->addWidget(m_strip, 1);
    charts->addWidget(m_balance, 2);

    auto *copy = new QPushButton(QStringLiteral("复制"), this);
    auto *saveCsv = new QPushButton(QStringLiteral("保存 CSV…"), this);
    auto *saveChart = new QPushButton(QStringLiteral("保存图片…"), this);
    copy->setObjectName(QStringLiteral("copyRows"));
    saveCsv->setObjectName(QStringLiteral("saveCsv"));
    saveChart->setObjectName(QStringLiteral("saveChart"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(copy);
    buttons->addWidget(saveCsv);
    buttons->addWidget(saveChart);
    buttons->addStretch(1);

    auto *right = new QVBoxLayout;
    right->addWidget(m_summary);
    right->addWidget(m_money);
    right->addWidget(m_chartArea, 1);
    right->addLayout(buttons);

    auto *middle = new QHBoxLayout;
    middle->addWidget(m_grid);
    middle->addLayout(right, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_source);
    layout->addLayout(top);
    layout->addWidget(m_note);
    layout->addLayout(middle, 1);
    resize(980, 620);

    connect(m_start, &QPushButton::clicked, this, &BacktestWindow::Start);
    connect(m_stop, &QPushButton::clicked, this, &BacktestWindow::Stop);
    connect(copy, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(RowsText()); });
    connect(saveCsv, &QPushButton::clicked, this, &BacktestWindow::askSaveCsv);
    connect(saveChart, &QPushButton::clicked, this, &BacktestWindow::askSaveChart);
    connect(m_cost, &QDoubleSpinBox::valueChanged, this, [this] { showMoney(); fillChart(); });
    connect(m_prize, &QDoubleSpinBox::valueChanged, this, [this] { showMoney(); fillChart(); });
    m_pool->setMaxThreadCount(1);
    if (m_store && m_store->IsOpen())
        m_periods->setMaximum(std::clamp(m_store->DrawCount() - 1, Backtest::kMinPeriods, Backtest::kMaxPeriods));
    showResult({});
}

BacktestWindow::~BacktestWindow()
{
    // The run reads the engine and 五星号 held here: it stops before they go.
    if (m_cancel)
        m_cancel->store(true);
    m_pool->waitForDone();
}

BacktestWindow *BacktestWindow::OpenFile(const QString &path, DrawTable *store, const QString &dataDir, QWidget *parent)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        MsgBox::Information(parent, QStringLiteral("无法读取条件方案：") + f.errorString());
        return nullptr;
    }
    SchemeFile::Loaded loaded = SchemeFile::Read(f.read(SchemeFile::kWindowReadLimit), SchemeFile::Use::Backtest);
    if (!loaded.Ok()) {
        MsgBox::Information(parent, SchemeFile::WindowMessage(loaded, {}));
        return nullptr;
    }
    std::unique_ptr<Generation::Engine> engine = std::move(loaded.engine);
    const QString title = engine->Title();
    auto *w = new BacktestWindow(std::move(engine), store, std::make_shared<StoreFiveDigitLookup>(dataDir), parent);
    w->SetSource(title + QStringLiteral("　") + QFileInfo(path).fileName());
    w->show();
    return w;
}

void BacktestWindow::SetSource(const QString &source)
{
    m_source->setText(QStringLiteral("条件方案：") + source);
}

void BacktestWindow::Start()
{
    if (m_current) {
        std::unique_ptr<Generation::Engine> now = m_current();
        if (!now)
            return;
        m_engine = std::move(now);
    }
    if (m_cancel)
        m_cancel->store(true);
    m_cancel.reset();
    ++m_run;

    // Draws and 五星号 are read here: the data file belongs to this thread.
    Backtest::Options options;
    options.periods = m_periods->value();
    options.ticketCost = m_cost->value();
    options.prizePerHit = m_prize->value();
    QList<Backtest::Draw> draws;
    if (m_store && m_store->IsOpen()) {
        const int needed = options.periods + 1 + std::max(0, m_engine->History().recentPeriods);
        for (const KaiJiangRecord &r : m_store->RecentDraws(needed, DrawTable::DrawOrder::ByQiShu))
            draws.append({r.qiHao, r.kaiJiangHao});
    }
    FiveDigitLookup *lookup = nullptr;
    if (m_lookup) {
        std::unique_ptr<Generation::Engine> probe = m_engine->Clone();
        if (probe->Prepare(nullptr).refusal == Generation::Prepared::Refusal::LookupUnreadable) {
            m_lookup->Table();
            lookup = m_lookup.get();
        }
    }

    auto cancel = std::make_shared<std::atomic_bool>(false);
    m_cancel = cancel;
    const quint64 run = m_run;
    m_stop->setEnabled(true);
    m_progress->setRange(0, 0);
    m_note->clear();

    QPointer<BacktestWindow> self(this);
    std::shared_ptr<const Generation::Engine> engine = m_engine;
    // A newer run waits for the older one to see its flag and stop.
    m_pool->start([self, engine, draws = std::move(draws), options, lookup, cancel, run] {
        const Backtest::Progress progress = [self, run](int done, int total) {
            QMetaObject::invokeMethod(self, [self, run, done, total] {
                if (self && self->m_run == run) {
                    self->m_progress->setRange(0, total);
                    self->m_progress->setValue(done);
                }
            }, Qt::QueuedConnection);
        };
        Backtest::Result result = Backtest::Run(*engine, draws, options, lookup, progress, cancel.get());
        if (cancel->load())
            return;
        QMetaObject::invokeMethod(self, [self, run, result = std::move(result)] {
            if (!self || self->m_run != run)
                return;
            self->m_cancel.reset();
            self->m_stop->setEnabled(false);
            self->m_progress->setRange(0, 1);
            self->m_progress->setValue(1);
            self->showResult(result);
            emit self->finished();
        }, Qt::QueuedConnection);
    });
}

void BacktestWindow::Stop()
{
    if (!m_cancel)
        return;
    m_cancel->store(true);
    m_cancel.reset();
    ++m_run;
    m_stop->setEnabled(false);
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_note->setText(QStringLiteral("回测已停止。"));
}

void BacktestWindow::showResult(const Backtest::Result &result)
{
    m_result = result;
    QStringList notes;
    if (!result.refusal.isEmpty()) {
        notes << result.refusal;
        MsgBox::Information(this, result.refusal);
    }
    if (result.shortOfDraws)
        notes << Backtest::ShortOfDrawsMessage(result.requested, result.Periods());
    if (result.replayedAsWritten)
        notes << Backtest::AsWrittenMessage();
    m_note->setText(notes.join(u'\n'));

    const auto &rows = result.rows;
    const QList<QStringList> table = Backtest::Table(result);
    m_grid->setRows(static_cast<int>(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        for (int c = 0; c < ColumnCount; ++c)
            m_grid->setText(i, c, table[i + 1][c]);
        m_grid->setCellStyle(i, ColZhongGua, rows[i].hit ? QColor(Qt::red) : QColor(Qt::darkGray), rows[i].hit);
    }
    if (rows.isEmpty()) {
        m_summary->setText(QStringLiteral("尚未回测。"));
    } else {
        QString current = QString::number(result.currentMiss);
        if (result.currentMiss > 0)
            current += QStringLiteral("（自 %1 期起）").arg(result.currentMissSince);
        m_summary->setText(QStringLiteral("回测 %1 期，中 %2 期，命中率 %3%\n最长连中 %4 期，最长连挂 %5 期，当前连挂 %6\n"
                                          "平均 %7 注，最多 %8 注")
                               .arg(rows.size())
                               .arg(result.hits)
                               .arg(QString::number(100.0 * result.hitRate, 'f', 1))
                               .arg(result.longestHit)
                               .arg(result.longestMiss)
                               .arg(current)
                               .arg(QString::number(result.averageCount, 'f', 1))
                               .arg(result.largestCount));
    }
    showMoney();
    fillChart();
}

void BacktestWindow::showMoney()
{
    // Cost and prize are priced again in place: no new run for a new price.
    Backtest::Reprice(m_result, m_cost->value(), m_prize->value());
    if (m_result.rows.isEmpty()) {
        m_money->clear();
        return;
    }
    m_money->setText(QStringLiteral("总投入 %1 元，总奖金 %2 元，盈亏 %3 元")
                         .arg(money(m_result.totalCost), money(m_result.totalPrize), money(m_result.balance)));
}

void BacktestWindow::fillChart()
{
    QChart *strip = m_strip->chart();
    QChart *balance = m_balance->chart();
    strip->removeAllSeries();
    balance->removeAllSeries();
    for (QAbstractAxis *a : strip->axes())
        strip->removeAxis(a), delete a;
    for (QAbstractAxis *a : balance->axes())
        balance->removeAxis(a), delete a;

    const auto &rows = m_result.rows;
    auto *hits = new QScatterSeries;
    auto *misses = new QScatterSeries;
    hits->setName(QStringLiteral("中"));
    misses->setName(QStringLiteral("挂"));
    hits->setColor(Qt::red);
    misses->setColor(Qt::gray);
    const qreal marker = rows.size() > 400 ? 3 : rows.size() > 100 ? 5 : 8;
    for (auto *s : {hits, misses}) {
        s->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
        s->setMarkerSize(marker);
        s->setBorderColor(Qt::transparent);
    }
    auto *line = new QLineSeries;
    line->setColor(QColor(0x20, 0x60, 0xc0));
    double low = 0, high = 0;
    for (int i = 0; i < rows.size(); ++i) {
        (rows[i].hit ? hits : misses)->append(i + 1, rows[i].hit ? 1 : 0);
        const double b = rows[i].balance;
        line->append(i + 1, b);
        low = std::min(low, b);
        high = std::max(high, b);
    }
    strip->addSeries(hits);
    strip->addSeries(misses);
    balance->addSeries(line);

    const int n = std::max<int>(1, static_cast<int>(rows.size()));
    auto xAxis = [n] {
        auto *x = new QValueAxis;
        x->setRange(0.5, n + 0.5);
        x->setLabelFormat(QStringLiteral("%d"));
        return x;
    };
    auto *sx = xAxis();
    auto *sy = new QValueAxis;
    sy->setRange(-0.5, 1.5);
    sy->setTickCount(2);
    sy->setLabelsVisible(false);
    sy->setGridLineVisible(false);
    strip->addAxis(sx, Qt::AlignBottom);
    strip->addAxis(sy, Qt::AlignLeft);
    for (auto *s : {hits, misses}) {
        s->attachAxis(sx);
        s->attachAxis(sy);
    }
    auto *bx = xAxis();
    auto *by = new QValueAxis;
    const double pad = std::max(1.0, (high - low) * 0.05);
    by->setRange(low - pad, high + pad);
    by->setLabelFormat(QStringLiteral("%.0f"));
    balance->addAxis(bx, Qt::AlignBottom);
    balance->addAxis(by, Qt::AlignLeft);
    line->attachAxis(bx);
    line->attachAxis(by);
}

QString BacktestWindow::RowsText() const
{
    QStringList lines;
    for (const QStringList &row : Backtest::Table(m_result))
        lines << row.join(u'\t');
    return lines.join(u'\n') + u'\n';
}

bool BacktestWindow::SaveCsv(const QString &path)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(Csv::Document(Backtest::Table(m_result))) < 0 || !f.commit()) {
        MsgBox::Information(this, QStringLiteral("无法保存：") + f.errorString());
        return false;
    }
    return true;
}

bool BacktestWindow::SaveChart(const QString &path)
{
    if (!m_chartArea->grab().save(path, "PNG")) {
        MsgBox::Information(this, QStringLiteral("无法保存图片：") + path);
        return false;
    }
    return true;
}

void BacktestWindow::askSaveCsv()
{
    if (const auto path = DialogHost::ChooseFile(
            this, {QStringLiteral("保存 CSV"), true, QStringLiteral("CSV 文件 (*.csv)"), QStringLiteral("csv")}))
        SaveCsv(*path);
}

void BacktestWindow::askSaveChart()
{
    if (const auto path = DialogHost::ChooseFile(
            this, {QStringLiteral("保存图片"), true, QStringLiteral("PNG 图片 (*.png)"), QStringLiteral("png")}))
        SaveChart(*path);
}

void BacktestWindow::closeEvent(QCloseEvent *event)
{
    // Closing cancels a run; its result is never shown.
    Stop();
    event->accept();
}
