/*
 * Supplies the condition dialogs of the four-star window and implements its shape picker. Make
 * binds each dialog to a field of the caller's record, with one button layout serving five kinds
 * through a catalogue, and Open and Pick run the result modally. The shape picker first turns the
 * four-digit table into one membership flag list per shape. Those lists then feed both the kill
 * count and the marks in the grid of draws, which is filled shortly after the dialog is built.
 */
#include "gui/generation/pickers/four_star_pickers.h"

#include "core/generation/engines/four_star.h"
#include "core/generation/kit/condition_records.h"
#include "core/model/digit_attributes.h"
#include "gui/generation/pickers/pattern_pickers.h"
#include "gui/generation/pickers/picker_draws.h"
#include "gui/generation/pickers/picker_widgets.h"
#include "gui/generation/pickers/rima_pickers.h"

#include <QGridLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace FourStarPickers {

namespace {

// The layout-B pickers.
const QList<ValueButtonEntry<Kind>> &LayoutBCatalogue()
{
    using PickerRules::Attribute;
    // Built once, on the first call, and shared by later ones. The 012-route and sum rows pass an
    // empty caption list, unlike the three rows above them, which spell out all sixteen patterns.
    static const QList<ValueButtonEntry<Kind>> list{
        {Kind::DaXiao, "Frm4Xing_DaXiao", u"杀大小", Attribute::DaXiao, 8,
         Captions({u"大大大大", u"大大大小", u"大大小大", u"大大小小", u"大小大大", u"大小大小", u"大小小大", u"大小小小",
                   u"小大大大", u"小大小小", u"小大大小", u"小大小大", u"小小大大", u"小小大小", u"小小小大", u"小小小小"})},
        {Kind::JiOu, "Frm4Xing_JiOu", u"杀奇偶", Attribute::JiOu, 8,
         Captions({u"奇奇奇奇", u"奇奇奇偶", u"奇奇偶奇", u"奇奇偶偶", u"奇偶奇奇", u"奇偶奇偶", u"奇偶偶奇", u"奇偶偶偶",
                   u"偶奇奇奇", u"偶奇偶偶", u"偶奇奇偶", u"偶奇偶奇", u"偶偶奇奇", u"偶偶奇偶", u"偶偶偶奇", u"偶偶偶偶"})},
        {Kind::BianZhong, "Frm4Xing_BianZhong", u"杀边中", Attribute::BianZhong, 8,
         Captions({u"边边边边", u"边边边中", u"边边中边", u"边边中中", u"边中边边", u"边中边中", u"边中中边", u"边中中中",
                   u"中边边边", u"中边中中", u"中边边中", u"中边中边", u"中中边边", u"中中边中", u"中中中边", u"中中中中"})},
        {Kind::Lu012, "Frm4Xing_012Lu", u"杀012路", Attribute::Lu012, 9, {}},
        {Kind::HeZhi, "Frm4Xing_HeZhi", u"杀和值", Attribute::HeZhi, 13, {}},
    };
    return list;
}

}  // namespace

ValueButtonSpec LayoutBSpec(Kind kind)
{
    ValueButtonSpec s;
    s.width = 4;
    s.positionsLabel = QStringLiteral("位数：");
    // The mask has four bits set, one for each digit of the number, which agrees with the four
    // positions needed on the next line.
    s.positionsOn = SlotRules::Positions(0b11110);  // 千 百 十 个
    s.positionsNeeded = 4;
    // 杀大小 for a kind of another layout
    ValueButtonEntry<Kind>::Of(LayoutBCatalogue(), kind).into(s);
    const PickerRules::Attribute a = s.attribute;
    // Captures a copy of the attribute, since the callback outlives the local spec it was read
    // from.
    s.killCount = [a](const QStringList &pressed) { return PickerRules::EnumeratedKillCount(a, 4, pressed); };
    return s;
}

std::unique_ptr<QDialog> Make(Kind kind, const Context &context, QWidget *parent)
{
    if (!context.record)
        return nullptr;
    TiaoJian4Xing &r = *context.record;
    // Capturing by reference is enough here because the lambda is called only inside Make, while
    // kind, context and parent are still alive.
    const auto layoutB = [&](QString *field) {
        return std::make_unique<ValueButtonPicker>(LayoutBSpec(kind), field, context.drawSource, parent);
    };
    switch (kind) {
    case Kind::DaXiao: return layoutB(&r.DaXiao);
    case Kind::JiOu: return layoutB(&r.JiOu);
    case Kind::BianZhong: return layoutB(&r.BianZhong);
    case Kind::Lu012: return layoutB(&r.Lu012);
    case Kind::HeZhi: return layoutB(&r.HeZhi);
    case Kind::XingTai:
        return std::make_unique<ShapePicker4>(context.drawSource, &r.XingTai, parent);
    case Kind::RiMaHe:
    case Kind::RiMaCha:
        // Both two-digit kinds share this dialog. The comparison passes true for the sum kind and
        // false for the difference kind.
        return std::make_unique<PositionedRiMaPicker>(
            PositionedRiMaFor(r, kind == Kind::RiMaHe, QStringLiteral("Frm4Xing"), QStringLiteral("二码和分布图"),
                              QStringLiteral("二码分布图"), SlotRules::Positions(0b11110), 4),
            context.drawSource, parent);
    case Kind::LookRiMa:
        return std::make_unique<LookRiMa>(LookRiMaOf(r, QStringLiteral("Frm4Xing_LookRiMa"), QStringLiteral("当前所选二码和"),
                                                     QStringLiteral("注：您可以手工编辑以上组合。")),
                                          parent);
    }
    return nullptr;
}

bool Open(Kind kind, const Context &context, QWidget *parent)
{
    return PickerWidgets::ExecModal(Make(kind, context, parent));
}

std::optional<QString> Pick(int slot, const Context &context, QWidget *parent)
{
    return PickerWidgets::PickText<Kind>(slot, context, parent, &Open);
}

}  // namespace FourStarPickers

// ---- Frm4Xing_XingTai -----------------------------------------------------------

ShapePicker4::ShapePicker4(PickerDraws *drawSource, QString *field, QWidget *parent)
    : QDialog(parent)
    , m_drawSource(drawSource)
    , m_field(field)
{
    setObjectName(QStringLiteral("Frm4Xing_XingTai"));
    setWindowTitle(QStringLiteral("杀形态"));
    // The order of these names is the common index for m_members, m_sizes, m_buttons and the shape
    // columns of the grid, so all of them must be built from this same list.
    const QStringList names = FourStar::ShapeNames();

    // The fifteen lists from 四星号: a flag column, or the stored group form.
    m_members.assign(static_cast<std::size_t>(names.size()), std::vector<std::uint8_t>(FourStar::kCandidates, 0));
    if (drawSource)
        for (const DrawRows::FourDigitRow &row : drawSource->FourDigitRows()) {
            // The number doubles as the index into the flag lists, so "0123" becomes 123. Text
            // that is not four characters long becomes -1 and is skipped by the range test.
            const int v = row.haoMa.size() == 4 ? row.haoMa.toInt() : -1;
            if (v < 0 || v >= FourStar::kCandidates)
                continue;
            // Bit i of the mask stands for list i, so a mask of 0b101 puts the number into lists 0
            // and 2.
            for (int i = 0; i < static_cast<int>(Mod4Xing::Shape4::Count); ++i)
                if ((row.shapes >> i) & 1)
                    m_members[static_cast<std::size_t>(i)][static_cast<std::size_t>(v)] = 1;
            // The lists from Shape4::Count on are filled by name instead of by bit. The comparison
            // also rejects -1, which indexOf returns for an unknown name, and names that belong to
            // the bit lists.
            if (const auto g = names.indexOf(row.zuXuan); g >= static_cast<int>(Mod4Xing::Shape4::Count))
                m_members[static_cast<std::size_t>(g)][static_cast<std::size_t>(v)] = 1;
        }
    // Counting flags rather than rows means a number that appears twice in the table still adds
    // one to the size of its list.
    for (const auto &m : m_members)
        m_sizes << static_cast<int>(std::count(m.begin(), m.end(), 1));

    auto *layout = new QVBoxLayout(this);
    auto *buttons = new QGridLayout;
    buttons->setSpacing(3);
    const QStringList chosen = PickerRules::CommaItems(*field);
    for (int i = 0; i < names.size(); ++i) {
        auto *b = new ToggleButton(names[i], this);
        // Restores the earlier choice from the comma-separated field. Setting the state in code
        // does not emit clicked, so the total is worked out by the explicit count() further down.
        b->setChecked(chosen.contains(names[i]));
        connect(b, &QPushButton::clicked, this, &ShapePicker4::count);
        // Eight buttons to a row: index 9 lands in row 1, column 1.
        buttons->addWidget(b, i / 8, i % 8);
        m_buttons << b;
    }
    layout->addLayout(buttons);
    auto *controls = new QHBoxLayout;
    m_positions = new PositionRow(QStringLiteral("位数："), SlotRules::Positions(0b11110), this);
    connect(m_positions, &ToggleRow::toggled, this, &ShapePicker4::mark);
    controls->addWidget(m_positions);
    controls->addStretch(1);
    m_kill = new QLabel(this);
    // Reserves room for a six-digit total, so the label keeps its width while the count changes.
    m_kill->setMinimumWidth(m_kill->fontMetrics().horizontalAdvance(PickerRules::KillCountText(100000)) + 8);
    m_kill->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    controls->addWidget(m_kill);
    layout->addLayout(controls);

    m_grid = new DataGrid(this);
    QStringList groups{QStringLiteral("序号"), QStringLiteral("期号"), QStringLiteral("开奖号"), QStringLiteral("统计号")};
    QStringList columns = groups;
    // Read with the index of the shape names, so the two must stay in step and there may be no
    // more than fifteen names.
    const char16_t *columnGroups[15] = {u"上下山", u"上下山", u"凸凹型", u"凸凹型", u"N型", u"N型", u"连号", u"连号",
                                        u"连号",   u"连号",   u"组选",   u"组选",   u"组选", u"组选", u"组选"};
    for (int i = 0; i < names.size(); ++i) {
        columns << names[i];
        groups << QString::fromUtf16(columnGroups[i]);
    }
    m_grid->setHeaderRows({groups, columns}, {true, false});
    QList<int> widths{44, 100, 64, 56};
    for (int i = 0; i < names.size(); ++i)
        widths << 44;
    PickerWidgets::SetWidths(m_grid, widths);
    layout->addWidget(m_grid, 1);
    // The field is written only on OK, and before accept(), so the new text is in place when the
    // modal call returns. Cancelling leaves it untouched.
    layout->addLayout(PickerWidgets::OkCancelRow(this, [this] {
        *m_field = PickerWidgets::PressedText(m_buttons);
        accept();
    }));
    count();
    resize(PickerWidgets::FullWidth(m_grid) + layout->contentsMargins().left() + layout->contentsMargins().right(), 560);
    // The draws are read half a second after construction, once the event loop runs. With this as
    // the context object, the call is dropped if the dialog is destroyed first.
    QTimer::singleShot(500, this, &ShapePicker4::load);
    // A change in the draws before the first load is ignored, because the pending timer will read
    // the current rows anyway.
    if (drawSource)
        drawSource->Follow(this, [this] {
            if (m_loaded)
                load();
        });
}

void ShapePicker4::load()
{
    const QList<KaiJiangRecord> rows = PickerDrawList(m_drawSource);
    PickerWidgets::SetDrawRows(m_grid, rows);
    // Cleared first so that a reload replaces the numbers. They are added in the order of the grid
    // rows, which lets a draw be matched to its row.
    m_draws.clear();
    for (const KaiJiangRecord &r : rows)
        m_draws << r.kaiJiangHao;
    // Marking comes after both the grid and m_draws are refilled, and loaded() is emitted last, so
    // listeners see a finished grid.
    mark();
    m_loaded = true;
    emit loaded();
}

// Runs after each load and whenever a position is toggled. The callback answers from the flag
// lists, so no shape is worked out again here.
void ShapePicker4::mark()
{
    PickerWidgets::MarkShapes(m_grid, m_draws, m_positions->Positions(), 4, kShapeColumn,
                              static_cast<int>(m_members.size()), [this](int value, int shape) {
                                  return m_members[static_cast<std::size_t>(shape)][static_cast<std::size_t>(value)] != 0;
                              });
}

void ShapePicker4::count()
{
    // A number in two chosen lists counts twice.
    qint64 n = 0;
    // Adds the precomputed size of each checked list, so lists of 10 and 24 numbers give 34 even
    // if they overlap. With nothing checked the total is 0.
    for (int i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i]->isChecked())
            n += m_sizes[i];
    m_kill->setText(PickerRules::KillCountText(n));
}
