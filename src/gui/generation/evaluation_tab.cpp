/*
 * Replays a condition scheme over the stored draws and lists each condition's record in a sortable
 * grid. Start takes the engine from the source, empties the tab and queues launch, which hands the
 * work to the run slot; when the run completes, its result goes to showResult. That method alone
 * sets m_result, the grid and the note, and it also shows the empty state at construction, at a
 * new start and after a stop. CSV export reads the grid rather than m_result, so it needs a filled
 * grid.
 */
#include "gui/generation/evaluation_tab.h"

#include "core/generation/kit/engine.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/dialog_host.h"
#include "gui/widgets/file_folder.h"
#include "gui/widgets/message_box.h"
#include "io/store/data_file.h"
#include "io/store/draw_table.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

EvaluationTab::EvaluationTab(ReplaySource source, QWidget *parent)
    : QWidget(parent)
    , m_source(std::move(source))
{
    m_periods = new QSpinBox(this);
    m_periodLimit = new QLabel(this);
    // The cap works on the spin box and the limit label, so both must be created before it.
    m_cap = std::make_unique<PeriodCap>(m_periods, m_periodLimit, QStringLiteral("已存开奖数据仅够评估%1期"));
    m_start = new QPushButton(QStringLiteral("开始评估"), this);
    m_stop = new QPushButton(QStringLiteral("停止"), this);
    m_progress = new QProgressBar(this);
    m_bar = RunBar(m_stop, m_progress);
    m_export = new QPushButton(QStringLiteral("导出CSV…"), this);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("评估期数："), this));
    top->addWidget(m_periods);
    top->addWidget(m_periodLimit);
    top->addSpacing(12);
    top->addWidget(m_start);
    top->addWidget(m_stop);
    top->addWidget(m_progress, 1);
    top->addWidget(m_export);

    auto *explain = new QLabel(QStringLiteral("误杀：该条件杀掉了当期开奖号；独杀：只因它一个条件而漏掉开奖号。\n"
                                              "误杀比接近1：该条件杀号与随机杀号无异；明显小于1才说明它避开了开奖号。"),
                               this);
    explain->setWordWrap(true);
    explain->setStyleSheet(QStringLiteral("color: #505050"));
    m_note = new QLabel(this);
    m_note->setWordWrap(true);
    m_note->setStyleSheet(QStringLiteral("color: #b03000"));
    m_summary = new QLabel(this);

    m_grid = new DataGrid(this);
    m_grid->setHeaderRows({Backtest::SlotHeader()});
    // Seven widths, one for each value of Column before ColumnCount; a new column needs a width
    // here too.
    m_grid->setColumnWidths({120, 80, 80, 80, 100, 100, 80});
    m_grid->setSortable(true);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(explain);
    layout->addWidget(m_note);
    layout->addWidget(m_summary);
    layout->addWidget(m_grid, 1);

    connect(m_start, &QPushButton::clicked, this, &EvaluationTab::Start);
    connect(m_stop, &QPushButton::clicked, this, &EvaluationTab::Stop);
    connect(m_export, &QPushButton::clicked, this, &EvaluationTab::askSaveCsv);
    connect(m_periods, &QSpinBox::valueChanged, this, [this] { m_cap->Mark(); });
    // Counted once now and again at each change of the stored draws; a source without a store has
    // only this first count.
    m_cap->Count(m_source);
    if (m_source.store)
        connect(&m_source.store->File(), &DataFile::drawsChanged, this, [this] { m_cap->Count(m_source); });
    showResult({}, nullptr);
}

// The run slot, declared last, waits for the run before the rest goes.
EvaluationTab::~EvaluationTab() = default;

// A null engine returns before anything is touched, so a run still going and the result on screen
// both stay. The shared pointer is captured by the queued step and keeps the engine alive even if
// the scheme changes meanwhile.
void EvaluationTab::Start()
{
    std::shared_ptr<const Generation::Engine> engine = m_source.scheme();
    if (!engine)
        return;
    m_runs.Begin();
    showResult({}, nullptr);
    m_bar.Busy();
    // Set after showResult, which writes "尚未评估。" into the same label.
    m_summary->setText(QStringLiteral("正在评估…"));
    // The draws and 五星号 are read after the text above is painted.
    m_runs.Next([this, engine] { launch(engine); });
}

// The count is renewed before the period box is read, since draws may have changed after the last
// one.
void EvaluationTab::launch(std::shared_ptr<const Generation::Engine> engine)
{
    m_cap->Count(m_source);
    Backtest::Options options;
    options.periods = m_periods->value();
    // The summary line in showResult counts these records as the conditions in force.
    options.slotRecords = true;
    m_runs.Launch<Backtest::Result>(BacktestWork(m_source, engine, options, &m_bar),
                                    [this, engine](const Backtest::Result &result) {
                                        // The grid and m_result are filled before finished() goes
                                        // out, so a listener can read them at once. The captured
                                        // engine keeps engine.get() valid during showResult.
                                        m_bar.End(true);
                                        showResult(result, engine.get());
                                        emit finished();
                                    });
}

void EvaluationTab::Stop()
{
    // With no run to stop, the result on screen is left as it is.
    if (!m_runs.Stop())
        return;
    m_bar.End(false);
    showResult({}, nullptr);
    m_summary->setText(QStringLiteral("评估已停止，无结果。"));
}

// A null engine goes with an empty result: no title, no rows. The title is stored with the result,
// so the suggested file name follows what the grid shows.
void EvaluationTab::showResult(const Backtest::Result &result, const Generation::Engine *engine)
{
    m_result = result;
    m_window = engine ? engine->Title() : QString();
    m_note->setText(ResultNotes(this, result, m_source));
    m_note->setVisible(!m_note->text().isEmpty());
    // The first row of the slot table is dropped, as the grid already has its headings from
    // SlotHeader.
    const QList<QStringList> rows = engine ? Backtest::SlotTable(result, *engine).mid(1) : QList<QStringList>{};
    // A new table starts unsorted, in slot order.
    m_grid->header()->setSortIndicator(-1, Qt::AscendingOrder);
    m_grid->setRows(static_cast<int>(rows.size()));
    // Cells are taken by index, so each row of the table must hold at least ColumnCount of them.
    for (int i = 0; i < rows.size(); ++i)
        for (int c = 0; c < ColumnCount; ++c)
            m_grid->setText(i, c, rows[i][c]);
    if (result.rows.isEmpty())
        m_summary->setText(QStringLiteral("尚未评估。"));
    else
        m_summary->setText(
            QStringLiteral("评估 %1 期，在用条件 %2 个。").arg(result.Periods()).arg(result.slotRecords.size()));
}

// Checks for an empty grid itself, as it can be called without the dialog. Both failures show
// their message here, so a caller needs only the returned value.
bool EvaluationTab::SaveCsv(const QString &path)
{
    if (m_grid->rows() == 0) {
        MsgBox::Information(this, QStringLiteral("尚无评估结果可保存。"));
        return false;
    }
    // The grid's own export, as every other grid of the program writes it.
    QString error;
    if (!m_grid->ExportCsv(path, &error)) {
        MsgBox::Information(this, QStringLiteral("无法保存：") + error);
        return false;
    }
    return true;
}

void EvaluationTab::askSaveCsv()
{
    // Checked before the dialog opens, so nobody picks a file name for an empty grid.
    if (m_grid->rows() == 0) {
        MsgBox::Information(this, QStringLiteral("尚无评估结果可保存。"));
        return;
    }
    if (const auto path = DialogHost::ChooseFile(
            this, {QStringLiteral("导出CSV"), true, QStringLiteral("CSV 文件 (*.csv)"), QStringLiteral("csv"),
                   FileFolder::SuggestedName(m_window, QStringLiteral("条件评估"), QStringLiteral("csv"))}))
        SaveCsv(*path);
}
