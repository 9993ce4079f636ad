/*
 * Generates random number sets of a chosen kind, saves them and lists the saved ones with their
 * omission figures in a sortable grid. ButGenerate checks the input, copies it into the m_making
 * fields and starts a timer; each tick runs makeSome, which adds sets to m_made until the
 * requested number is reached. finish then saves the batch and calls RebuildGrid, which reads from
 * the store and not from m_made, so the grid shows what was really saved. The input controls are
 * disabled during a run.
 */
#include "gui/tools/random_sets_window.h"

#include "io/store/random_set_table.h"
#include "gui/widgets/base_set_field.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/spin_field.h"

#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

FrmRnd::FrmRnd(FrmRndEnv env, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_env(std::move(env))
    , m_rng(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()))
{
    setObjectName(QStringLiteral("FrmRnd"));
    setWindowTitle(QStringLiteral("随机大底统计"));

    m_kind = new QComboBox(this);
    for (int k = 0; k < ModRnd::kKinds; ++k)
        m_kind->addItem(ModRnd::KindCaption(static_cast<ModRnd::Kind>(k)));
    // The upper limit depends on the kind, so the handler on m_kind below sets it again at each
    // change of selection.
    m_count = new SpinField(ModRnd::kMinCount, ModRnd::MaxCount(ModRnd::Kind::ErXing), ModRnd::kInitialCount, this);
    m_sets = new SpinField(ModRnd::kMinSets, ModRnd::kMaxSets, ModRnd::kInitialSets, this);
    m_count->setMinimumWidth(70);
    m_sets->setMinimumWidth(70);
    m_generate = new QPushButton(QStringLiteral("生成大底"), this);
    m_refresh = new QPushButton(QStringLiteral("刷新"), this);
    m_progress = new QProgressBar(this);
    m_progress->setTextVisible(true);
    m_progress->setFixedWidth(200);
    m_progress->hide();

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("大底种类："), this));
    top->addWidget(m_kind);
    top->addSpacing(10);
    top->addWidget(new QLabel(QStringLiteral("注数："), this));
    top->addWidget(m_count);
    top->addSpacing(10);
    top->addWidget(new QLabel(QStringLiteral("大底数量："), this));
    top->addWidget(m_sets);
    top->addSpacing(10);
    top->addWidget(m_generate);
    top->addWidget(m_refresh);
    top->addSpacing(10);
    top->addWidget(m_progress);
    top->addStretch(1);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("RndGrid"));
    m_side = new BaseSetEdit(this);
    m_side->setObjectName(QStringLiteral("SideBox"));
    m_side->setReadOnly(true);
    m_side->setFixedWidth(220);

    auto *body = new QHBoxLayout;
    body->addWidget(m_grid, 1);
    body->addWidget(m_side);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(body, 1);
    layout->addWidget(
        new QLabel(QStringLiteral("说明：此功能是随机生成大底，再检测每个大底当前连挂期数,点击列头排序查看。"), this));
    resize(1080, 640);

    // With interval 0 the timer fires as soon as the event loop has handled its pending events, so
    // slices follow one another closely while painting and input still get their turn.
    m_making.setInterval(0);
    connect(&m_making, &QTimer::timeout, this, &FrmRnd::makeSome);
    // Connected after the list was filled: adding the first item changes the current index, which
    // would have run RebuildGrid before the grid existed.
    connect(m_kind, &QComboBox::currentIndexChanged, this, [this] {
        m_count->setLimits(ModRnd::kMinCount, ModRnd::MaxCount(Kind()));
        RebuildGrid();
    });
    connect(m_generate, &QPushButton::clicked, this, &FrmRnd::ButGenerate);
    connect(m_refresh, &QPushButton::clicked, this, &FrmRnd::RebuildGrid);
    connect(m_grid, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        m_side->setPlainText(m_grid->text(index.row(), ColHaoMa));
    });
    RebuildGrid();
}

ModRnd::Kind FrmRnd::Kind() const
{
    // currentIndex is -1 when nothing is selected; that case is treated as kind 0.
    return static_cast<ModRnd::Kind>(std::max(0, m_kind->currentIndex()));
}

void FrmRnd::RebuildGrid()
{
    const ModRnd::Kind kind = Kind();
    const int width = ModRnd::Width(kind);
    const QList<RandomSetTable::RandomSetRow> sets =
        m_env.store ? m_env.store->RandomSets(ModRnd::KindCaption(kind)) : QList<RandomSetTable::RandomSetRow>();
    // Built once and shared by all rows, so the draw list isn't split again for each set.
    const ModRnd::DrawColumns columns(m_env.drawNumbers ? m_env.drawNumbers() : QStringList(), width);

    QStringList header{QStringLiteral("序号"), QStringLiteral("大底ID")};
    // The captions must number ten to line up with the Column enum: 2 leading columns plus 10 put
    // ColHaoMa at 12 and ColumnCount at 13.
    header << ModRnd::CombinationCaptions(width) << QStringLiteral("号码");
    // Sorting stays off while cells are written, so that row r keeps matching sets[r]; it is
    // switched on again once the grid is complete.
    m_grid->setSortable(false);
    GridModel *g = m_grid->grid();
    g->reset(static_cast<int>(sets.size()), ColumnCount);
    m_grid->setHeaderRows({header});
    for (int r = 0; r < sets.size(); ++r) {
        const QList<int> omissions = ModRnd::Omissions(sets[r].haoMa, columns);
        g->cellRef(r, ColXuHao).text = QString::number(r + 1);
        g->cellRef(r, ColId).text = QString::number(sets[r].id);
        for (int c = 0; c < omissions.size(); ++c)
            g->cellRef(r, ColFirstCombination + c).text = QString::number(omissions[c]);
        GridModel::Cell &numbers = g->cellRef(r, ColHaoMa);
        numbers.text = sets[r].haoMa;
        numbers.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    }
    g->cellsChanged();
    // One width per column: 2 leading, 10 combinations and the numbers make 13. The ID column gets
    // 0 and is also hidden below.
    QList<int> widths{50, 0};
    for (int c = 0; c < 10; ++c)
        widths << (width == 2 ? 50 : 62);
    widths << 400;
    m_grid->setColumnWidths(widths);
    m_grid->setColumnHidden(ColId, true);
    m_grid->setSortable(true);
    // The side text came from a row of the former grid, so it is dropped with it.
    m_side->clear();
}

void FrmRnd::ButGenerate()
{
    // The button is disabled during a run, but this method is public; a second call would
    // otherwise throw away the sets made so far.
    if (m_making.isActive())
        return;
    const ModRnd::Request req = ModRnd::ParseRequest(Kind(), m_count->text(), m_sets->text());
    if (!req.ok) {
        MsgBox::Error(this, req.message, MsgBox::TiShi());
        return;
    }
    // Fixed here so that each later slice, and the final save, use the values that passed the
    // check.
    m_makingKind = Kind();
    m_makingCount = req.m;
    m_makingSets = req.k;
    m_made.clear();
    m_made.reserve(req.k);
    m_progress->setRange(0, req.k);
    m_progress->setValue(0);
    setBusy(true);
    m_making.start();
}

void FrmRnd::makeSome()
{
    // A slice of about 30 ms, so the progress bar and the window stay live.
    QElapsedTimer slice;
    slice.start();
    const int width = ModRnd::Width(m_makingKind);
    // The time is tested between sets, so one slow set can overrun the 30 ms; the remaining sets
    // wait for the next tick.
    while (m_made.size() < m_makingSets && slice.elapsed() < 30)
        m_made << ModRnd::GetRandomDaDi(width, m_makingCount, m_rng);
    m_progress->setValue(static_cast<int>(m_made.size()));
    if (m_made.size() >= m_makingSets)
        finish();
}

void FrmRnd::finish()
{
    // Stopped first, so no further tick can arrive and IsGenerating is already false when the
    // message or the signal goes out.
    m_making.stop();
    // Without a store this is false, and the run ends with the same message as a failed save.
    const bool stored =
        m_env.store && m_env.store->ReplaceRandomSets(ModRnd::KindCaption(m_makingKind), m_made);
    m_made.clear();
    setBusy(false);
    RebuildGrid();
    if (!stored)
        MsgBox::Error(this, QStringLiteral("随机大底未能保存，原有的大底保持不变。"), MsgBox::TiShi());
    // Emitted after a failed save too: it tells that the run has ended, not that new sets were
    // stored.
    emit generated();
}

void FrmRnd::setBusy(bool busy)
{
    m_progress->setVisible(busy);
    m_generate->setEnabled(!busy);
    m_refresh->setEnabled(!busy);
    m_kind->setEnabled(!busy);
    m_count->setEnabled(!busy);
    m_sets->setEnabled(!busy);
}
