/*
 * Builds four windows that list recent draws with statistics for the ticked positions: a pair
 * picker, a sum and a difference picker, and a shape view that stores nothing. The shared base
 * reads the draws and owns the position toggles; a toggle press or a notice from the draw source
 * goes through refresh() to the derived fill(), which rewrites the grid. The pickers hold the
 * record by reference, so it must outlive them. Position toggles write to it at once, while lists
 * and period counts are written only on confirming. Each derived constructor sets its grid columns
 * first and then makes the first fill() call itself.
 */
#include "gui/generation/pickers/group_pickers.h"

#include "core/generation/kit/condition_records.h"
#include "core/generation/kit/group_picker_rules.h"
#include "gui/generation/pickers/picker_widgets.h"
#include "gui/generation/pickers/rima_pickers.h"
#include "gui/widgets/bring_to_front.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/spin_field.h"
#include "gui/widgets/toggle_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using GroupPickerRules::kDefaultPositions;

namespace {

// The order matters: 统计号 must stay at index 3, which is kTongJiHaoColumn, and the pair and shape
// windows append their own columns after these four.
QStringList fixedHeaders()
{
    return {QStringLiteral("序号"), QStringLiteral("期号"), QStringLiteral("开奖号"), QStringLiteral("统计号")};
}

// Empties a row's cells from `firstColumn` on.
void clearCells(GridModel *g, int row, int firstColumn)
{
    for (int c = firstColumn; c < g->columns(); ++c) {
        auto &cell = g->cellRef(row, c);
        cell.text.clear();
        cell.foreground = QColor();
        cell.background = QColor();
    }
}

QPushButton *plainButton(const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setAutoDefault(false);  // Enter in a field must not confirm by accident
    return b;
}

}  // namespace

// ---- shared ------------------------------------------------------------------------

GroupStatWindow::GroupStatWindow(PickerDraws *drawSource, const SlotRules::Positions &on, QString *remembered,
                                 QWidget *parent)
    : QDialog(parent)
    , m_drawSource(drawSource)
    , m_remembered(remembered)
{
    m_positions = new PositionRow(QStringLiteral("位数："), on, this);
    m_grid = new DataGrid(this);
    // The remembered text is written on the press itself, so it stays changed even if the dialog
    // is then cancelled. A null m_remembered, as the shape window passes, means the toggles are
    // not stored.
    connect(m_positions, &ToggleRow::toggled, this, [this] {
        if (m_remembered)
            *m_remembered = GroupPickerRules::PositionsText(positions());
        refresh();
    });
    // Only the draws are read here: fill() is pure virtual and the grid has no columns yet, so the
    // derived constructors do the first fill once their headers stand. A null source leaves the
    // list empty.
    load();
    if (m_drawSource)
        m_drawSource->Follow(this, [this] { refresh(); });
}

SlotRules::Positions GroupStatWindow::positions() const
{
    return m_positions->Positions();
}

// Returns one number per entry of m_draws in the same order, so a fill can use one row index for
// both. It runs for any number of ticked positions; the fills show the result only when three are
// ticked.
QStringList GroupStatWindow::numbers() const
{
    QStringList out;
    const SlotRules::Positions on = positions();
    for (const KaiJiangRecord &d : m_draws)
        out << SlotRules::TongJiHao(d.kaiJiangHao, on);
    return out;
}

void GroupStatWindow::load()
{
    m_draws.clear();
    if (m_drawSource)
        m_draws = m_drawSource->Recent(kMaxDraws, DrawRows::Order::ByQiShu);
}

// Without exactly three positions the draws are not read again: going from three ticks to two
// keeps the same list and only blanks its statistics, and ticking a third position reloads it.
void GroupStatWindow::refresh()
{
    const bool counted = positions().count() == 3;
    if (counted)
        load();
    fill(counted);
}

// Needs the final headers and column widths, so the derived constructors call it last. The height
// is fixed at 560, and a window without a layout counts as having no margins.
void GroupStatWindow::fitWidth()
{
    const QMargins m = layout() ? layout()->contentsMargins() : QMargins();
    resize(PickerWidgets::FullWidth(m_grid) + m.left() + m.right(), 560);
}

// ---- pairs -------------------------------------------------------------------------

FrmZhuXuan_RiMa::FrmZhuXuan_RiMa(PickerDraws *drawSource, TiaoJianZhuXuan &record, QWidget *parent)
    : GroupStatWindow(drawSource, GroupPickerRules::PositionsFromText(record.RiMaWei).value_or(kDefaultPositions),
                      &record.RiMaWei, parent)
    , m_record(record)
{
    setObjectName(QStringLiteral("FrmZhuXuan_RiMa"));
    setWindowTitle(QStringLiteral("杀二码组合"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_positions);

    // The third header row holds the pairs' check boxes, in sight however far the draws scroll.
    QStringList first = fixedHeaders();
    QStringList second = first;
    QStringList boxes = first;
    QList<int> widths{44, 100, 64, 56};
    QList<int> pairColumns;
    for (const QString &p : GroupPickerRules::Pairs()) {
        // Taken before the name is appended, so the size is this pair's own column: the first pair
        // gets 4, equal to kPairColumn, the next one 5.
        pairColumns << static_cast<int>(second.size());
        first << QStringLiteral("二码组合分布图");
        second << p;
        boxes << QString();
        widths << 26;
    }
    // The order of these lists fixes the row indexes: boxes comes third and so has index 2, the
    // kCheckRow used on the next line.
    m_grid->setHeaderRows({first, second, boxes}, {true, false, false});
    m_grid->header()->setCheckRow(kCheckRow, pairColumns);
    PickerWidgets::SetWidths(m_grid, widths);
    layout->addWidget(m_grid, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("已选二码："), this));
    m_chosen = new QLineEdit(this);
    bottom->addWidget(m_chosen, 1);
    QPushButton *ok = plainButton(QStringLiteral("确定"), this);
    QPushButton *clear = plainButton(QStringLiteral("全清"), this);
    bottom->addWidget(ok);
    bottom->addWidget(clear);
    layout->addLayout(bottom);

    fill(positions().count() == 3);
    // The ticks are parsed from the stored text while the field shows that text unchanged. Both
    // are set before checkToggled is connected, so restoring them cannot rewrite the stored list.
    setTicked(GroupPickerRules::TickedPairs(record.RiMa));
    m_chosen->setText(record.RiMa);

    // A tick rebuilds the whole text from the boxes and replaces anything typed by hand. Typing
    // does not change the boxes in turn.
    connect(m_grid->header(), &GridHeader::checkToggled, this,
            [this] { m_chosen->setText(GroupPickerRules::PairsText(ticked())); });
    // The field is cleared after the boxes, so it ends empty whatever the unticking signals.
    connect(clear, &QPushButton::clicked, this, [this] {
        setTicked({});
        m_chosen->clear();
    });
    // The text is what gets stored, not the set of boxes, so hand edits count.
    connect(ok, &QPushButton::clicked, this, [this] {
        m_record.RiMa = m_chosen->text();
        accept();
    });
    fitWidth();
}

// Entry p belongs to the pair at index p of Pairs(), because the constructor added the header
// columns in that order.
QList<bool> FrmZhuXuan_RiMa::ticked() const
{
    QList<bool> on;
    for (int p = 0; p < GroupPickerRules::kPairCount; ++p)
        on << m_grid->header()->isChecked(kPairColumn + p);
    return on;
}

// A list shorter than kPairCount is allowed: value(p) gives false past its end, so an empty list
// unticks every box.
void FrmZhuXuan_RiMa::setTicked(const QList<bool> &on)
{
    for (int p = 0; p < GroupPickerRules::kPairCount; ++p)
        m_grid->header()->setChecked(kPairColumn + p, on.value(p));
}

// Each row is cleared from 统计号 on before it is written, because its cells may still hold stars and
// colours of an earlier fill. With counted false the omission list is empty and must not be
// indexed, so the row is left blank there.
void FrmZhuXuan_RiMa::fill(bool counted)
{
    GridModel *g = PickerWidgets::SetDrawRows(m_grid, m_draws);
    const QStringList n = numbers();
    const QList<GroupPickerRules::PairRow> omissions =
        counted ? GroupPickerRules::PairOmissions(n) : QList<GroupPickerRules::PairRow>();
    for (int r = 0; r < static_cast<int>(m_draws.size()); ++r) {
        clearCells(g, r, kTongJiHaoColumn);
        if (!counted)
            continue;
        g->cellRef(r, kTongJiHaoColumn).text = n[r];
        for (int p = 0; p < GroupPickerRules::kPairCount; ++p) {
            auto &cell = g->cellRef(r, kPairColumn + p);
            // A gap of 0 means the draw itself has the pair and gets the star on red; a gap of 7
            // prints a grey 7.
            const int gap = omissions[r][static_cast<std::size_t>(p)];
            if (gap == 0) {
                cell.text = QStringLiteral("*");
                cell.background = QColor(255, 0, 0);
            } else {
                cell.text = QString::number(gap);
                cell.foreground = QColor(128, 128, 128);
            }
        }
    }
    // The cells were changed through cellRef(), so the model is told once after the loop instead
    // of once per cell.
    g->cellsChanged();
}

// ---- sums and differences ----------------------------------------------------------

namespace {

struct SignatureFields
{
    QString *list;
    std::int16_t *periods;
    QString *positions;
};

// Lets the sum and difference pickers share one code path for reading and storing. The pointers
// lead into r and hold only while that record lives. Any kind other than Sum gets the difference
// fields.
SignatureFields fieldsOf(DrawRows::Signature kind, TiaoJianZhuXuan &r)
{
    if (kind == DrawRows::Signature::Sum)
        return {&r.RiMaHe, &r.RiMaHeQiShu, &r.RiMaHeWei};
    return {&r.RiMaCha, &r.RiMaChaQiShu, &r.RiMaChaWei};
}

// The remembered positions when they are three, else 百 十 个.
SlotRules::Positions threeRemembered(const QString &text)
{
    const auto on = GroupPickerRules::PositionsFromText(text);
    // The optional is tested before its count is read. Two or four remembered positions fall back
    // as well, so this picker opens with its statistics shown.
    return on && on->count() == 3 ? *on : kDefaultPositions;
}

}  // namespace

RecentSignaturePicker::RecentSignaturePicker(DrawRows::Signature kind, PickerDraws *drawSource, TiaoJianZhuXuan &record,
                                             QWidget *parent)
    : GroupStatWindow(drawSource, threeRemembered(*fieldsOf(kind, record).positions), fieldsOf(kind, record).positions,
                      parent)
    , m_kind(kind)
    , m_record(record)
{
    const bool sum = kind == DrawRows::Signature::Sum;
    setObjectName(sum ? QStringLiteral("FrmZhuXuan_RiMaHe") : QStringLiteral("FrmZhuXuan_RiMaCha"));
    setWindowTitle(sum ? QStringLiteral("杀近期二码和") : QStringLiteral("杀近期二码差"));
    const SignatureFields fields = fieldsOf(kind, record);
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    top->addWidget(m_positions);
    top->addWidget(new QLabel(QStringLiteral("选择期数："), this));
    // Both inputs start from the record. The stepped handler is connected further down, so
    // building them leaves the stored list as it was.
    m_periods = new SpinField(0, GroupPickerRules::kMaxPeriods, *fields.periods, this);
    m_periods->setMinimumWidth(60);
    top->addWidget(m_periods);
    m_list = new QLineEdit(*fields.list, this);
    top->addWidget(m_list, 1);
    top->addLayout(PickerWidgets::OkCancelRow(this, [this] { confirm(); }));
    layout->addLayout(top);

    SignatureGrid::Build(m_grid, kind, sum ? QStringLiteral("二码和") : QStringLiteral("二码差"),
                         sum ? QStringLiteral("二码和分布图") : QStringLiteral("二码差分布图"));
    layout->addWidget(m_grid, 1);

    // Only the arrows rewrite the list; typed counts are the user's to finish.
    connect(m_periods, &SpinField::stepped, this, [this] {
        if (positions().count() != 3)
            return;  // nothing listed to take signatures from
        // Text that is no valid count is taken as 0. The list is rebuilt from m_signatures, which
        // replaces hand-typed entries.
        const int n = GroupPickerRules::PeriodCount(m_periods->text()).value_or(0);
        m_list->setText(GroupPickerRules::RecentSignatures(m_signatures, n));
    });
    fill(positions().count() == 3);
    fitWidth();
}

// The returned signatures are kept because stepping the period count reads them later. New draws
// or toggles renew them but leave the list field alone until the next step.
void RecentSignaturePicker::fill(bool counted)
{
    m_signatures = SignatureGrid::Fill(m_grid, m_draws, positions(), counted, m_kind, {QColor(255, 0, 0), QColor()});
}

// The count is checked before the record is touched: on a bad one the message appears, the dialog
// stays open and neither field is written. The list is stored as it stands, without being compared
// with the count.
void RecentSignaturePicker::confirm()
{
    const auto n = GroupPickerRules::PeriodCount(m_periods->text());
    if (!n) {
        MsgBox::Information(this, QStringLiteral("选择期数必须是0到%1之间的整数。").arg(GroupPickerRules::kMaxPeriods));
        return;
    }
    const SignatureFields fields = fieldsOf(m_kind, m_record);
    *fields.periods = static_cast<std::int16_t>(*n);
    *fields.list = m_list->text();
    accept();
}

// ---- shapes ------------------------------------------------------------------------

FrmZhuXuan_XingTai::FrmZhuXuan_XingTai(PickerDraws *drawSource, QWidget *owner)
    : GroupStatWindow(drawSource, kDefaultPositions, nullptr, owner)
{
    setObjectName(QStringLiteral("FrmZhuXuan_XingTai"));
    setWindowTitle(QStringLiteral("杀形态号"));
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_positions);

    QStringList first = fixedHeaders();
    QStringList second = first;
    // The two loops fix the columns that fill() addresses by index: group forms at 4 to 6, runs at
    // 7 to 9. The ten widths below follow the same order.
    for (const char16_t *name : {u"豹子", u"组三", u"组六"}) {
        first << QStringLiteral("组选");
        second << QString::fromUtf16(name);
    }
    for (const char16_t *name : {u"不连", u"2连", u"3连"}) {
        first << QStringLiteral("连号");
        second << QString::fromUtf16(name);
    }
    m_grid->setHeaderRows({first, second}, {true, false});
    PickerWidgets::SetWidths(m_grid, {44, 100, 64, 56, 50, 50, 50, 50, 50, 50});
    layout->addWidget(m_grid, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    QPushButton *close = plainButton(QStringLiteral("关闭"), this);
    // Going through close() matters: with WA_DeleteOnClose, set in OpenXingTai(), it also destroys
    // the window.
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    fill(positions().count() == 3);
    fitWidth();
}

void FrmZhuXuan_XingTai::fill(bool counted)
{
    GridModel *g = PickerWidgets::SetDrawRows(m_grid, m_draws);
    const QStringList n = numbers();
    for (int r = 0; r < static_cast<int>(m_draws.size()); ++r) {
        clearCells(g, r, kTongJiHaoColumn);
        // clearCells() has just removed the two tints, so they are painted again on each row, even
        // when nothing is counted.
        for (int c = 0; c < 3; ++c) {
            g->cellRef(r, kZuXuanColumn + c).background = ZuXuanBackground();
            g->cellRef(r, kLianHaoColumn + c).background = LianHaoBackground();
        }
        if (!counted)
            continue;
        g->cellRef(r, kTongJiHaoColumn).text = n[r];
        for (int c : {kZuXuanColumn + GroupPickerRules::ZuXuanColumn(n[r]),
                      kLianHaoColumn + GroupPickerRules::LianHaoColumn(n[r])}) {
            if (c < kZuXuanColumn)
                continue;  // not a three-digit number
            g->cellRef(r, c).text = QStringLiteral("*");
            g->cellRef(r, c).foreground = QColor(255, 0, 0);
        }
    }
    g->cellsChanged();
}

// ---- opening -----------------------------------------------------------------------

namespace GroupPickers {

// The caller owns the dialog although it also has a parent: deleting it through the pointer
// detaches it from the parent, so the pointer must go before the parent does. A value outside the
// enum gives null.
std::unique_ptr<QDialog> Make(Kind kind, PickerDraws *drawSource, TiaoJianZhuXuan &record, QWidget *parent)
{
    switch (kind) {
    case Kind::RiMa:
        return std::make_unique<FrmZhuXuan_RiMa>(drawSource, record, parent);
    case Kind::RiMaHe:
        return std::make_unique<RecentSignaturePicker>(DrawRows::Signature::Sum, drawSource, record, parent);
    case Kind::RiMaCha:
        return std::make_unique<RecentSignaturePicker>(DrawRows::Signature::Difference, drawSource, record, parent);
    }
    return nullptr;
}

bool Open(Kind kind, PickerDraws *drawSource, TiaoJianZhuXuan &record, QWidget *parent)
{
    return PickerWidgets::ExecModal(Make(kind, drawSource, record, parent));
}

QWidget *OpenXingTai(PickerDraws *drawSource, QWidget *owner)
{
    // The owner keeps the one open window; closing it discards it.
    auto *w = owner ? owner->findChild<FrmZhuXuan_XingTai *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    // drawSource is used only for a new window; one that is found keeps the source it was built
    // with. Without an owner there is nothing to search, so each call makes another window.
    if (!w) {
        w = new FrmZhuXuan_XingTai(drawSource, owner);
        w->setAttribute(Qt::WA_DeleteOnClose);
    }
    BringToFront(w);
    return w;
}

}  // namespace GroupPickers
