/*
 * Lets the user choose five-star shapes with toggle buttons, above a grid that stars the shapes of
 * each recent draw. The buttons, the grid's shape columns and the list handed back on confirm all
 * follow the order of PickerRules::kShape5Buttons, so one index means the same shape in all three.
 * The record's XingTai text sets the buttons at the start and is rewritten from them on confirm;
 * the record is held by reference and must outlive the dialog.
 */
#include "generation/shape_picker.h"

#include "data/data_store.h"
#include "generation/condition_records.h"
#include "generation/picker_widgets.h"
#include "generation/pickers_rules.h"
#include "ui/data_grid.h"
#include "ui/toggle_button.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

ShapePicker5::ShapePicker5(const FiveStarPickers::Context &context, TiaoJian5Xing &record, QWidget *parent)
    : QDialog(parent)
    , m_record(record)
{
    setObjectName(QStringLiteral("Frm5Xing_XingTai"));
    setWindowTitle(QStringLiteral("杀形态号"));
    auto *layout = new QVBoxLayout(this);

    auto *buttons = new QGridLayout;
    buttons->setSpacing(3);
    // value(i) below gives false past the end of this list, so a shorter list just leaves the
    // remaining buttons up.
    const QList<bool> pressed = PickerRules::PressedShapes5(record.XingTai);
    const int shapes = static_cast<int>(PickerRules::kShape5Buttons.size());
    for (int i = 0; i < shapes; ++i) {
        auto *b = new ToggleButton(QString::fromUtf8(PickerRules::kShape5Buttons[static_cast<std::size_t>(i)]), this);
        b->setChecked(pressed.value(i));
        // flags on the first row, group forms on the second
        const bool flag = i < PickerRules::kShape5FlagButtons;
        // Group forms restart at column 0 of the second row, hence the subtraction.
        buttons->addWidget(b, flag ? 0 : 1, flag ? i : i - PickerRules::kShape5FlagButtons);
        m_buttons << b;
    }
    layout->addLayout(buttons);

    m_grid = new DataGrid(this);
    QStringList groups{QStringLiteral("序号"), QStringLiteral("期号"), QStringLiteral("开奖号")};
    QStringList names = groups;
    for (int i = 0; i < shapes; ++i) {
        names << QString::fromUtf8(PickerRules::kShape5Buttons[static_cast<std::size_t>(i)]);
        // The upper header repeats one caption over neighbouring columns so that they merge: the
        // first two shapes, then the rest of the flags, then the group forms.
        groups << (i < 2 ? QStringLiteral("上下山")
                         : i < PickerRules::kShape5FlagButtons ? QStringLiteral("连号") : QStringLiteral("组选"));
    }
    m_grid->setHeaderRows({groups, names}, {true, false});
    QList<int> widths{44, 100, 64};
    for (int i = 0; i < shapes; ++i)
        widths << 50;
    PickerWidgets::SetWidths(m_grid, widths);
    layout->addWidget(m_grid, 1);

    // With no open store there are no rows, but the buttons still work.
    QList<DataStore::ShapeRow> rows;
    if (context.store && context.store->IsOpen())
        rows = context.store->RecentShapes(context.today.addDays(-10));
    const int n = static_cast<int>(rows.size());
    GridModel *g = PickerWidgets::SetDrawRows(m_grid, rows);
    for (int r = 0; r < n; ++r) {
        for (int i = 0; i < shapes; ++i)
            if (PickerRules::HasShape5(i, rows[r].shapes, rows[r].zuXuan)) {
                // Shape i sits i columns after the three fixed ones, so shape 2 is marked in
                // column 5.
                auto &c = g->cellRef(r, kShapeColumn + i);
                c.text = QStringLiteral("*");
                c.foreground = QColor(255, 0, 0);
            }
    }
    g->cellsChanged();

    layout->addLayout(PickerWidgets::OkCancelRow(this, [this] {
        // Collected in button order, because ShapesText5 gets positions only and no names.
        QList<bool> on;
        for (const ToggleButton *b : m_buttons)
            on << b->isChecked();
        m_record.XingTai = PickerRules::ShapesText5(on);
        accept();
    }));
    resize(PickerWidgets::FullWidth(m_grid) + layout->contentsMargins().left() + layout->contentsMargins().right(), 560);
}
