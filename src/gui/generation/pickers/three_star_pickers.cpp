#include "gui/generation/pickers/three_star_pickers.h"

#include "io/store/draw_table.h"
#include "core/generation/kit/condition_records.h"
#include "gui/generation/pickers/pattern_pickers.h"
#include "gui/generation/pickers/picker_widgets.h"
#include "gui/generation/pickers/rima_pickers.h"
#include "gui/generation/pickers/shape_picker.h"

namespace ThreeStarPickers {

namespace {

QStringList captions(std::initializer_list<const char16_t *> list)
{
    QStringList out;
    for (const char16_t *c : list)
        out << QString::fromUtf16(c);
    return out;
}

}  // namespace

ValueButtonSpec LayoutCSpec(Kind kind)
{
    using PickerRules::Attribute;
    ValueButtonSpec s;
    s.width = 3;
    s.loadSpinner = false;
    s.positionsLabel = QStringLiteral("选位：");
    s.positionsOn = SlotRules::Positions(0b11100);  // 百 十 个
    s.wholeValueMarks = true;
    s.buttonsPerRow = 8;
    switch (kind) {
    case Kind::JiOu:
        s.objectName = QStringLiteral("Frm3Xing_JiOu");
        s.caption = QStringLiteral("杀奇偶");
        s.attribute = Attribute::JiOu;
        s.values = captions({u"奇奇奇", u"奇奇偶", u"奇偶奇", u"奇偶偶", u"偶偶偶", u"偶偶奇", u"偶奇偶", u"偶奇奇"});
        break;
    case Kind::BianZhong:
        s.objectName = QStringLiteral("Frm3Xing_BianZhong");
        s.caption = QStringLiteral("杀边中");
        s.attribute = Attribute::BianZhong;
        s.values = captions({u"边边边", u"边边中", u"边中边", u"边中中", u"中中中", u"中中边", u"中边中", u"中边边"});
        break;
    case Kind::Lu012:
        s.objectName = QStringLiteral("Frm3Xing_012");
        s.caption = QStringLiteral("杀012路");
        s.attribute = Attribute::Lu012;
        s.buttonsPerRow = 9;
        break;
    case Kind::HeZhi:
        s.objectName = QStringLiteral("Frm3Xing_HeZhi");
        s.caption = QStringLiteral("杀和值");
        s.attribute = Attribute::HeZhi;
        s.buttonsPerRow = 14;
        break;
    default:
        s.objectName = QStringLiteral("Frm3Xing_DaXiao");
        s.caption = QStringLiteral("杀大小");
        s.attribute = Attribute::DaXiao;
        s.values = captions({u"大大大", u"大大小", u"大小大", u"大小小", u"小小小", u"小小大", u"小大小", u"小大大"});
        break;
    }
    return s;
}

std::unique_ptr<QDialog> Make(Kind kind, const Context &context, QWidget *parent)
{
    if (!context.record)
        return nullptr;
    TiaoJian3Xing &r = *context.record;
    const auto layoutC = [&](QString *field) {
        return std::make_unique<ValueButtonPicker>(LayoutCSpec(kind), field, context.storedDraws, parent);
    };
    switch (kind) {
    case Kind::DaXiao: return layoutC(&r.DaXiao);
    case Kind::JiOu: return layoutC(&r.JiOu);
    case Kind::BianZhong: return layoutC(&r.BianZhong);
    case Kind::Lu012: return layoutC(&r.Lu012);
    case Kind::HeZhi: return layoutC(&r.HeZhi);
    case Kind::XingTai: return std::make_unique<ShapePicker3>(context.storedDraws, &r.XingTai, parent);
    case Kind::RiMaHe:
    case Kind::RiMaCha:
        return std::make_unique<PositionedRiMaPicker>(
            PositionedRiMaFor(r, kind == Kind::RiMaHe, QStringLiteral("Frm3Xing"), QStringLiteral("二码和走势"),
                              QStringLiteral("二码差走势"), SlotRules::Positions(0b11100), 3),
            context.storedDraws, parent);
    case Kind::LookRiMa:
        return std::make_unique<LookRiMa>(LookRiMaSpec{QStringLiteral("Frm3Xing_LookRiMa"), QStringLiteral("查看二码组合"),
                                                       QStringLiteral("注：您可手工编辑以上二码组合。"),
                                                       r.LookKind == 1 ? &r.RiMaHe : &r.RiMaCha},
                                          parent);
    }
    return nullptr;
}

bool Open(Kind kind, const Context &context, QWidget *parent)
{
    return PickerWidgets::ExecModal(Make(kind, context, parent));
}

}  // namespace ThreeStarPickers
