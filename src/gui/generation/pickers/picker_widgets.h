#pragma once
// Small pieces every picker dialog is built from.

#include "core/generation/kit/condition_records.h"
#include "core/generation/kit/pickers_rules.h"
#include "core/generation/kit/slot_rules.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/dialog_host.h"
#include "gui/widgets/position_row.h"
#include "gui/widgets/toggle_button.h"
#include "gui/widgets/screen_fit.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace PickerWidgets {

// "确定" and "取消" on the right; "确定" runs onOk (which accepts or not).
inline QHBoxLayout *OkCancelRow(QDialog *dialog, const std::function<void()> &onOk)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    auto *ok = new QPushButton(QStringLiteral("确定"), dialog);
    auto *cancel = new QPushButton(QStringLiteral("取消"), dialog);
    // no default button: Enter in a text box must not confirm by accident
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    row->addWidget(ok);
    row->addWidget(cancel);
    QObject::connect(ok, &QPushButton::clicked, dialog, onOk);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return row;
}

// Column widths in pixels, narrow ones allowed (the distribution charts).
inline void SetWidths(DataGrid *grid, const QList<int> &widths)
{
    grid->header()->setMinimumSectionSize(16);
    grid->setColumnWidths(widths);
}

// Sizes the grid to the draws and fills 序号 (from 1), 期号 and 开奖号, its first
// three columns; the caller fills the rest.
template <typename Row>
GridModel *SetDrawRows(DataGrid *grid, const QList<Row> &rows)
{
    const int n = static_cast<int>(rows.size());
    grid->setRows(n);
    GridModel *g = grid->grid();
    for (int r = 0; r < n; ++r) {
        g->cellRef(r, 0).text = QString::number(r + 1);
        g->cellRef(r, 1).text = rows[r].qiHao;
        g->cellRef(r, 2).text = rows[r].kaiJiangHao;
    }
    return g;
}

// The width that shows every visible column without a horizontal scroll bar.
inline int FullWidth(DataGrid *grid)
{
    int w = 0;
    for (int c = 0; c < grid->grid()->columns(); ++c)
        if (!grid->isColumnHidden(c))
            w += grid->columnWidth(c);
    return w + grid->verticalScrollBar()->sizeHint().width() + 2 * grid->frameWidth() + 2;
}

// The captions of the pressed toggles as a picked text.
inline QString PressedText(const QList<ToggleButton *> &buttons)
{
    QStringList on;
    for (const ToggleButton *b : buttons)
        if (b->isChecked())
            on << b->text();
    return PickerRules::JoinPick(on);
}

// The shape pickers' grid: each draw's statistic number at the positions in column 3
// and a red "*" under every shape it has, from `firstShapeColumn` on; every such
// cell empty first, and left so unless exactly `width` positions are on.
// has(value, shape) says whether the number's value has the shape.
inline void MarkShapes(DataGrid *grid, const QStringList &draws, const SlotRules::Positions &on, int width,
                       int firstShapeColumn, int shapeCount, const std::function<bool(int, int)> &has)
{
    const bool counted = static_cast<int>(on.count()) == width;
    GridModel *g = grid->grid();
    for (int r = 0; r < static_cast<int>(draws.size()) && r < g->rowCount(); ++r) {
        for (int col = 3; col < g->columns(); ++col) {
            g->cellRef(r, col).text.clear();
            g->cellRef(r, col).foreground = QColor();
        }
        if (!counted)
            continue;
        const QString n = SlotRules::TongJiHao(draws[r], on);
        g->cellRef(r, 3).text = n;
        const int value = n.size() == width ? n.toInt() : -1;
        if (value < 0)
            continue;
        for (int i = 0; i < shapeCount; ++i)
            if (has(value, i)) {
                auto &cell = g->cellRef(r, firstShapeColumn + i);
                cell.text = QStringLiteral("*");
                cell.foreground = QColor(255, 0, 0);
            }
    }
    g->cellsChanged();
}

// Shows a picker modally; true when the user confirmed it.
inline bool ExecModal(std::unique_ptr<QDialog> dialog)
{
    if (!dialog)
        return false;
    dialog->setModal(true);
    ScreenFit::Fit(dialog.get());
    return DialogHost::Exec(dialog.get());
}

// The pickers of the picked slots 杀和值 .. 杀形态, alike in every star window:
// the slot, the window's picker and the record field it picks.
template <typename Kind>
struct PickedSlot
{
    int slot;
    Kind kind;
    QString PickedTexts::*field;
};

template <typename Kind>
constexpr std::array<PickedSlot<Kind>, 6> PickedSlots()
{
    using namespace SlotRules;
    return {{{ShaHeZhi, Kind::HeZhi, &PickedTexts::HeZhi},
             {Sha012Lu, Kind::Lu012, &PickedTexts::Lu012},
             {ShaDaXiao, Kind::DaXiao, &PickedTexts::DaXiao},
             {ShaJiOu, Kind::JiOu, &PickedTexts::JiOu},
             {ShaBianZhong, Kind::BianZhong, &PickedTexts::BianZhong},
             {ShaXingTai, Kind::XingTai, &PickedTexts::XingTai}}};
}

// Runs a picked slot's picker on a copy of the window's record and returns the
// text chosen; nothing when cancelled. The window writes its own record.
template <typename Kind, typename Context, typename Open>
std::optional<QString> PickText(int slot, const Context &context, QWidget *parent, Open open)
{
    if (!context.record)
        return std::nullopt;
    for (const PickedSlot<Kind> &p : PickedSlots<Kind>()) {
        if (p.slot != slot)
            continue;
        auto copy = *context.record;
        Context own = context;
        own.record = &copy;
        if (!open(p.kind, own, parent))
            return std::nullopt;
        return copy.*p.field;
    }
    return std::nullopt;
}

}  // namespace PickerWidgets
