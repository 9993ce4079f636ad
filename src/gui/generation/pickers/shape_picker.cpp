/*
 * Builds two modal dialogs that let the user toggle shapes while looking at recent draws marked
 * with the shapes they had. Both follow one path: the constructor presses the buttons from the
 * stored text, lays out the grid, fills it through load() and passes load() to the draw source's
 * Follow(). The five-position dialog gets shape data with its rows, whereas the three-position one
 * keeps the draw numbers and marks them again in mark() whenever its position toggles change. The
 * caller's text is replaced only in the OK callback, so cancelling leaves it as it was.
 */
#include "gui/generation/pickers/shape_picker.h"

#include "core/generation/engines/three_star.h"
#include "core/generation/kit/condition_records.h"
#include "core/generation/kit/pickers_rules.h"
#include "gui/generation/pickers/picker_draws.h"
#include "gui/generation/pickers/picker_widgets.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/toggle_button.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

// The dialog keeps a reference to `record`, so the record has to outlive it. The draw source may
// be null; the grid then stays empty while the buttons still work.
ShapePicker5::ShapePicker5(const FiveStarPickers::Context &context, TiaoJian5Xing &record, QWidget *parent)
    : QDialog(parent)
    , m_record(record)
    , m_drawSource(context.drawSource)
    , m_today(context.today)
{
    setObjectName(QStringLiteral("Frm5Xing_XingTai"));
    setWindowTitle(QStringLiteral("杀形态号"));
    auto *layout = new QVBoxLayout(this);

    auto *buttons = new QGridLayout;
    buttons->setSpacing(3);
    // The text is turned into one flag per button index; value(i) below gives false for an index
    // the list does not hold.
    const QList<bool> pressed = PickerRules::PressedShapes5(record.XingTai);
    const int shapes = static_cast<int>(PickerRules::kShape5Buttons.size());
    for (int i = 0; i < shapes; ++i) {
        auto *b = new ToggleButton(QString::fromUtf8(PickerRules::kShape5Buttons[static_cast<std::size_t>(i)]), this);
        b->setChecked(pressed.value(i));
        // flags on the first row, group forms on the second
        const bool flag = i < PickerRules::kShape5FlagButtons;
        // Columns restart at 0 on the second row: the button at index kShape5FlagButtons lands in
        // row 1, column 0.
        buttons->addWidget(b, flag ? 0 : 1, flag ? i : i - PickerRules::kShape5FlagButtons);
        m_buttons << b;
    }
    layout->addLayout(buttons);

    m_grid = new DataGrid(this);
    QStringList groups{QStringLiteral("序号"), QStringLiteral("期号"), QStringLiteral("开奖号")};
    QStringList names = groups;
    for (int i = 0; i < shapes; ++i) {
        names << QString::fromUtf8(PickerRules::kShape5Buttons[static_cast<std::size_t>(i)]);
        groups << (i < 2 ? QStringLiteral("上下山")
                         : i < PickerRules::kShape5FlagButtons ? QStringLiteral("连号") : QStringLiteral("组选"));
    }
    m_grid->setHeaderRows({groups, names}, {true, false});
    QList<int> widths{44, 100, 64};
    for (int i = 0; i < shapes; ++i)
        widths << 50;
    PickerWidgets::SetWidths(m_grid, widths);
    layout->addWidget(m_grid, 1);
    load();
    if (m_drawSource)
        m_drawSource->Follow(this, [this] { load(); });

    layout->addLayout(PickerWidgets::OkCancelRow(this, [this] {
        QList<bool> on;
        // m_buttons was filled in the order of kShape5Buttons, so position i of `on` is shape i,
        // the same indexing PressedShapes5() is read with.
        for (const ToggleButton *b : m_buttons)
            on << b->isChecked();
        m_record.XingTai = PickerRules::ShapesText5(on);
        accept();
    }));
    resize(PickerWidgets::FullWidth(m_grid) + layout->contentsMargins().left() + layout->contentsMargins().right(), 560);
}

// ---- three-star ------------------------------------------------------------------

namespace {

// Button order: 豹子 first, then the shape tables' own order without it.
constexpr std::array<int, 12> kButtonFamily{2, 0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11};

}  // namespace

// Button i takes the name at kButtonFamily[i]: button 0 shows names[2], button 1 names[0], button
// 2 names[1], and from button 3 on the indices agree.
QStringList ShapePicker3::ButtonCaptions()
{
    const QStringList names = ThreeStar::ShapeNames();
    QStringList out;
    for (int f : kButtonFamily)
        out << names[f];
    return out;
}

ShapePicker3::ShapePicker3(PickerDraws *drawSource, QString *field, QWidget *parent)
    : QDialog(parent)
    , m_field(field)
    , m_drawSource(drawSource)
{
    setObjectName(QStringLiteral("Frm3Xing_XingTai"));
    setWindowTitle(QStringLiteral("杀形态"));
    auto *layout = new QVBoxLayout(this);

    auto *buttons = new QGridLayout;
    buttons->setSpacing(3);
    const QStringList captions = ButtonCaptions();
    for (int i = 0; i < captions.size(); ++i) {
        auto *b = new ToggleButton(captions[i], this);
        b->setChecked(field->contains(captions[i]));
        // Six to a row: button 7 goes to row 1, column 1.
        buttons->addWidget(b, i / 6, i % 6);
        m_buttons << b;
    }
    layout->addLayout(buttons);
    // The mask has three bits set, matching the 3 positions mark() passes to MarkShapes().
    m_positions = new PositionRow(QStringLiteral("选择位数："), SlotRules::Positions(0b11100), this);
    // m_grid is still null at this point. That holds because the first mark() comes from load(),
    // after the grid has been built.
    connect(m_positions, &ToggleRow::toggled, this, &ShapePicker3::mark);
    layout->addWidget(m_positions);

    m_grid = new DataGrid(this);
    QStringList groups{QStringLiteral("序号"), QStringLiteral("期号"), QStringLiteral("开奖号"), QStringLiteral("统计号")};
    QStringList names = groups;
    // These columns must stay in the order of kButtonFamily, since mark() turns a column offset
    // into a table bit through that array.
    const char16_t *columnNames[12] = {u"豹子", u"组三", u"组六", u"上阶梯", u"下阶梯", u"凸型",
                                       u"凹型", u"左对子", u"右对子", u"边对子", u"2连号", u"3连号"};
    const char16_t *columnGroups[12] = {u"组选", u"组选", u"组选", u"阶梯", u"阶梯", u"凸凹型",
                                        u"凸凹型", u"对子", u"对子", u"对子", u"连号", u"连号"};
    for (int i = 0; i < 12; ++i) {
        names << QString::fromUtf16(columnNames[i]);
        groups << QString::fromUtf16(columnGroups[i]);
    }
    m_grid->setHeaderRows({groups, names}, {true, false});
    // Four leading widths for the four columns before the shapes; kShapeColumn has to equal this
    // count.
    QList<int> widths{44, 100, 64, 56};
    for (int i = 0; i < 12; ++i)
        widths << 50;
    PickerWidgets::SetWidths(m_grid, widths);
    layout->addWidget(m_grid, 1);
    load();
    if (m_drawSource)
        m_drawSource->Follow(this, [this] { load(); });

    layout->addLayout(PickerWidgets::OkCancelRow(this, [this] {
        *m_field = PickerWidgets::PressedText(m_buttons);
        accept();
    }));
    resize(PickerWidgets::FullWidth(m_grid) + layout->contentsMargins().left() + layout->contentsMargins().right(), 560);
}

void ShapePicker5::load()
{
    const int shapes = static_cast<int>(PickerRules::kShape5Buttons.size());
    QList<DrawRows::ShapeRow> rows;
    if (m_drawSource)
        rows = m_drawSource->Shapes(m_today.addDays(-10));
    const int n = static_cast<int>(rows.size());
    // Rows go to zero before the refill, so a repeated load starts from an empty grid.
    m_grid->setRows(0);
    GridModel *g = PickerWidgets::SetDrawRows(m_grid, rows);
    for (int r = 0; r < n; ++r) {
        for (int i = 0; i < shapes; ++i)
            if (PickerRules::HasShape5(i, rows[r].shapes, rows[r].zuXuan)) {
                auto &c = g->cellRef(r, kShapeColumn + i);
                c.text = QStringLiteral("*");
                c.foreground = QColor(255, 0, 0);
            }
    }
    // The stars were written straight into the cells through references, so the model is notified
    // once after the whole loop.
    g->cellsChanged();
}

void ShapePicker3::load()
{
    QList<KaiJiangRecord> rows;
    if (m_drawSource)
        rows = m_drawSource->Recent(500, DrawRows::Order::ByQiHao);
    m_grid->setRows(0);
    PickerWidgets::SetDrawRows(m_grid, rows);
    // m_draws must keep the order of the grid's rows, because MarkShapes() receives the two side
    // by side.
    m_draws.clear();
    for (const KaiJiangRecord &r : rows)
        m_draws << r.kaiJiangHao;
    mark();
}

void ShapePicker3::mark()
{
    // Each shape is one bit of ShapesOf(): for column offset 0 the family is 2, so a value whose
    // bits are 0b100 gives 1 after the shift and is marked.
    PickerWidgets::MarkShapes(m_grid, m_draws, m_positions->Positions(), 3, kShapeColumn, 12, [](int value, int shape) {
        return ((ThreeStar::ShapesOf(value) >> kButtonFamily[static_cast<std::size_t>(shape)]) & 1) != 0;
    });
}
