/*
 * Maps each condition of the three-star window to the dialog that edits it. Make picks the dialog
 * and the record field it works on, Open runs that dialog modally, and Pick starts from a slot
 * number and goes through Open. The five layout-C kinds share one dialog class and differ by their
 * catalogue entry.
 */
#include "gui/generation/pickers/three_star_pickers.h"

#include "core/generation/kit/condition_records.h"
#include "gui/generation/pickers/pattern_pickers.h"
#include "gui/generation/pickers/picker_draws.h"
#include "gui/generation/pickers/picker_widgets.h"
#include "gui/generation/pickers/rima_pickers.h"
#include "gui/generation/pickers/shape_picker.h"

namespace ThreeStarPickers {

namespace {

// The layout-C pickers.
const QList<ValueButtonEntry<Kind>> &LayoutCCatalogue()
{
    using PickerRules::Attribute;
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid. In the caption lists the last four are the first four with every digit flipped (大大小
    // at 2, 小小大 at 6); this is not plain counting order.
    static const QList<ValueButtonEntry<Kind>> list{
        {Kind::DaXiao, "Frm3Xing_DaXiao", u"杀大小", Attribute::DaXiao, 8,
         Captions({u"大大大", u"大大小", u"大小大", u"大小小", u"小小小", u"小小大", u"小大小", u"小大大"})},
        {Kind::JiOu, "Frm3Xing_JiOu", u"杀奇偶", Attribute::JiOu, 8,
         Captions({u"奇奇奇", u"奇奇偶", u"奇偶奇", u"奇偶偶", u"偶偶偶", u"偶偶奇", u"偶奇偶", u"偶奇奇"})},
        {Kind::BianZhong, "Frm3Xing_BianZhong", u"杀边中", Attribute::BianZhong, 8,
         Captions({u"边边边", u"边边中", u"边中边", u"边中中", u"中中中", u"中中边", u"中边中", u"中边边"})},
        {Kind::Lu012, "Frm3Xing_012", u"杀012路", Attribute::Lu012, 9, {}},
        {Kind::HeZhi, "Frm3Xing_HeZhi", u"杀和值", Attribute::HeZhi, 14, {}},
    };
    return list;
}

}  // namespace

ValueButtonSpec LayoutCSpec(Kind kind)
{
    ValueButtonSpec s;
    s.width = 3;
    s.loadSpinner = false;
    s.positionsLabel = QStringLiteral("选位：");
    s.positionsOn = SlotRules::Positions(0b11100);  // 百 十 个
    s.wholeValueMarks = true;
    // 杀大小 for a kind of another layout
    ValueButtonEntry<Kind>::Of(LayoutCCatalogue(), kind).into(s);
    return s;
}

// The dialogs hold pointers or references into the record, so it must outlive the returned dialog.
// A null record gives no dialog.
std::unique_ptr<QDialog> Make(Kind kind, const Context &context, QWidget *parent)
{
    if (!context.record)
        return nullptr;
    TiaoJian3Xing &r = *context.record;
    // The spec follows kind but the field is passed separately, so each case must name the field
    // of its own kind.
    const auto layoutC = [&](QString *field) {
        return std::make_unique<ValueButtonPicker>(LayoutCSpec(kind), field, context.drawSource, parent);
    };
    switch (kind) {
    case Kind::DaXiao: return layoutC(&r.DaXiao);
    case Kind::JiOu: return layoutC(&r.JiOu);
    case Kind::BianZhong: return layoutC(&r.BianZhong);
    case Kind::Lu012: return layoutC(&r.Lu012);
    case Kind::HeZhi: return layoutC(&r.HeZhi);
    case Kind::XingTai:
        return std::make_unique<ShapePicker3>(context.drawSource, &r.XingTai, parent);
    case Kind::RiMaHe:
    case Kind::RiMaCha:
        return std::make_unique<PositionedRiMaPicker>(
            PositionedRiMaFor(r, kind == Kind::RiMaHe, QStringLiteral("Frm3Xing"), QStringLiteral("二码和走势"),
                              QStringLiteral("二码差走势"), SlotRules::Positions(0b11100), 3),
            context.drawSource, parent);
    // The list is chosen here from LookKind (1 gives RiMaHe, anything else RiMaCha), so LookKind
    // must be set before the call.
    case Kind::LookRiMa:
        return std::make_unique<LookRiMa>(LookRiMaOf(r, QStringLiteral("Frm3Xing_LookRiMa"), QStringLiteral("查看二码组合"),
                                                     QStringLiteral("注：您可手工编辑以上二码组合。")),
                                          parent);
    }
    // The switch covers every enumerator, so only a value cast from outside the enum gets here.
    return nullptr;
}

// Builds a new picker on each call, so it starts from what the record holds at that moment.
bool Open(Kind kind, const Context &context, QWidget *parent)
{
    return PickerWidgets::ExecModal(Make(kind, context, parent));
}

std::optional<QString> Pick(int slot, const Context &context, QWidget *parent)
{
    return PickerWidgets::PickText<Kind>(slot, context, parent, &Open);
}

}  // namespace ThreeStarPickers
