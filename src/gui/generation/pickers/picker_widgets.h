#pragma once
// Small pieces every picker dialog is built from.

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
#include <functional>
#include <memory>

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

// Shows a picker modally; true when the user confirmed it.
inline bool ExecModal(std::unique_ptr<QDialog> dialog)
{
    if (!dialog)
        return false;
    dialog->setModal(true);
    ScreenFit::Fit(dialog.get());
    return DialogHost::Exec(dialog.get());
}

}  // namespace PickerWidgets
