/*
 * Checks a number set against recent draws and marks each draw as a hit or a miss. Load fills the
 * grid from the store and derives each row's number from the selected positions; ButStartCheck
 * then compares those derived numbers with the set and writes the verdicts. A change of positions
 * goes through recomputeTongJiHao, which works from the draws already in the grid and wipes the
 * old verdicts. The store is held by reference and must outlive the window.
 */
#include "gui/tools/verification_window.h"

#include "io/store/draw_table.h"
#include "core/model/positions.h"
#include "core/tools/verification.h"
#include "gui/widgets/base_set_field.h"
#include "gui/widgets/count_label.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/position_row.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

FrmCheckHaoMa::FrmCheckHaoMa(DrawTable &store, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_store(store)
{
    setObjectName(QStringLiteral("FrmCheckHaoMa"));
    setWindowTitle(QStringLiteral("大底验证"));

    m_periods = new QComboBox(this);
    m_stored = new QLabel(this);
    m_positions = new PositionRow(QStringLiteral("345"), this);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("期数："), this));
    top->addWidget(m_periods);
    top->addSpacing(12);
    top->addWidget(m_stored);
    top->addSpacing(12);
    top->addWidget(m_positions);
    top->addStretch(1);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("CheckGrid"));
    m_grid->setHeaderRows({{QStringLiteral("序号"), QStringLiteral("期号"), QStringLiteral("开奖号"),
                            QStringLiteral("统计号"), QStringLiteral("中/挂")}});
    m_grid->setColumnWidths({60, 110, 70, 70, 60});
    // The column widths add up to 370, so the minimum is 394.
    m_grid->setMinimumWidth(60 + 110 + 70 + 70 + 60 + 24);
    m_grid->horizontalHeader()->setStretchLastSection(true);

    m_daDi = new BaseSetField({QStringLiteral("粘贴大底")}, this);
    m_daDi->setObjectName(QStringLiteral("DaDi"));
    connect(m_daDi->button(QStringLiteral("粘贴大底")), &QPushButton::clicked, m_daDi, &BaseSetField::paste);
    m_daDi->setTidier([](const QString &text) { return ModCheckHaoMa::NormaliseDaDi(text); });
    // Items of another width leave the label as it was.
    m_daDi->setCounter([this](const QString &text) {
        // The expected width is the number of positions selected at the moment of counting, 3 for
        // "345". A change of positions therefore needs the recount that recomputeTongJiHao asks
        // for.
        return ModCheckHaoMa::CountAfterChange(ModCheckHaoMa::NormaliseDaDi(text), static_cast<int>(Selection().size()))
            .value_or(m_daDi->count());
    });
    m_start = new QPushButton(QStringLiteral("开始验证"), this);
    m_start->setObjectName(QStringLiteral("ButStartCheck"));

    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("大底："), this));
    right->addWidget(m_daDi, 1);
    right->addWidget(m_start);

    auto *body = new QHBoxLayout;
    body->addWidget(m_grid, 3);
    body->addLayout(right, 2);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(body, 1);
    resize(860, 600);

    // A negative count is taken as 0. It is read once, so the label and the shortage notice in
    // Load keep this figure for as long as the window exists.
    m_storedCount = std::max(0, m_store.DrawCount());
    m_stored->setText(ModCheckHaoMa::StoredCountText(m_storedCount));
    for (const char *item : ModCheckHaoMa::kPeriodItems)
        m_periods->addItem(QString::fromUtf8(item));
    m_periods->setCurrentIndex(0);

    // Connected only after the list is filled and its index set, so that neither triggers a load;
    // the first one comes from showEvent.
    connect(m_periods, &QComboBox::currentIndexChanged, this, &FrmCheckHaoMa::Load);
    connect(m_positions, &ToggleRow::toggled, this, &FrmCheckHaoMa::recomputeTongJiHao);
    connect(m_start, &QPushButton::clicked, this, &FrmCheckHaoMa::ButStartCheck);
}

void FrmCheckHaoMa::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // The first load may end in a notice: let the window appear first.
    if (!m_opened) {
        // Marks the first showing only. Hiding the window and showing it again keeps the rows and
        // verdicts.
        m_opened = true;
        QTimer::singleShot(0, this, &FrmCheckHaoMa::Load);
    }
}

QString FrmCheckHaoMa::Selection() const
{
    return m_positions->Selection();
}

void FrmCheckHaoMa::Load()
{
    // Emptied before the positions are tested, so with none selected the grid stays empty instead
    // of showing rows from an earlier load.
    m_grid->setRows(0);
    const QString selection = Selection();
    if (selection.isEmpty()) {
        MsgBox::Error(this, ModCheckHaoMa::NoPositionMessage(), MsgBox::TiShi());
        return;
    }
    const int periods = ModCheckHaoMa::PeriodsOf(m_periods->currentText());
    const QList<KaiJiangRecord> draws = m_store.RecentDraws(periods, DrawTable::DrawOrder::ByQiShu);
    GridModel *g = m_grid->grid();
    // Sized by the draws actually returned, which may be fewer than the periods asked for.
    m_grid->setRows(static_cast<int>(draws.size()));
    for (int r = 0; r < draws.size(); ++r) {
        g->cellRef(r, ColXuHao).text = QString::number(r + 1);
        g->cellRef(r, ColQiHao).text = draws[r].qiHao;
        g->cellRef(r, ColKaiJiangHao).text = draws[r].kaiJiangHao;
        g->cellRef(r, ColTongJiHao).text = ModWeiShu::TongJiHao(draws[r].kaiJiangHao, selection);
    }
    g->cellsChanged();
    // Comes after the rows are in place, so a shortage still leaves a usable grid. With 60 draws
    // stored and 100 periods chosen, the notice appears.
    if (periods > m_storedCount)
        MsgBox::Information(this, ModCheckHaoMa::ShortageMessage(m_storedCount));
}

void FrmCheckHaoMa::recomputeTongJiHao()
{
    const QString selection = Selection();
    GridModel *g = m_grid->grid();
    for (int r = 0; r < g->rowCount(); ++r) {
        g->cellRef(r, ColTongJiHao).text = ModWeiShu::TongJiHao(g->cell(r, ColKaiJiangHao).text, selection);
        // Replacing the whole cell removes both text and colour; the old verdict was for other
        // positions.
        g->cellRef(r, ColZhongGua) = GridModel::Cell{};
    }
    g->cellsChanged();
    m_daDi->recount();
}

void FrmCheckHaoMa::ButStartCheck()
{
    GridModel *g = m_grid->grid();
    QStringList tongJiHaos;
    tongJiHaos.reserve(g->rowCount());
    // Collected in row order, so that res.hits[r] below belongs to row r.
    for (int r = 0; r < g->rowCount(); ++r)
        tongJiHaos << g->cell(r, ColTongJiHao).text;
    const QString selection = Selection();
    const ModCheckHaoMa::CheckResult res = ModCheckHaoMa::Check(
        ModCheckHaoMa::NormaliseDaDi(m_daDi->edit()->ruleText()), tongJiHaos, static_cast<int>(selection.size()));
    // Each status other than Ok returns before the grid is touched, so earlier verdicts stay. An
    // empty grid ends without a message.
    switch (res.status) {
    case ModCheckHaoMa::Status::EmptyDaDi: MsgBox::Information(this, res.message); return;
    case ModCheckHaoMa::Status::NoRows: return;
    case ModCheckHaoMa::Status::NoPosition:
    case ModCheckHaoMa::Status::WidthMismatch: MsgBox::Error(this, res.message, MsgBox::TiShi()); return;
    case ModCheckHaoMa::Status::Ok: break;
    }
    const QColor red(255, 0, 0), black(0, 0, 0);
    for (int r = 0; r < g->rowCount(); ++r) {
        GridModel::Cell &c = g->cellRef(r, ColZhongGua);
        // Relies on an Ok result holding one hit entry per grid row.
        const bool hit = res.hits[static_cast<std::size_t>(r)];
        c.text = hit ? QStringLiteral("中") : QStringLiteral("挂");
        c.foreground = hit ? red : black;
    }
    g->cellsChanged();
    // A negative missStartRow falls back to the first row. The row found is made current and
    // scrolled to the top before the summary appears.
    const int row = std::max(0, res.runs.missStartRow);
    m_grid->setCurrentRowIndex(row);
    m_grid->scrollTo(g->index(row, 0), QAbstractItemView::PositionAtTop);
    MsgBox::Plain(this, ModCheckHaoMa::ResultText(res.runs));
}
