/*
 * Supplies the condition dialogs of the five-star window, each bound to the caller's TiaoJian5Xing
 * record. Make picks the dialog for a Kind: four kinds share one pattern grid that differs only by
 * its spec, the sum kind uses value buttons, and the rest have classes of their own. Open runs the
 * result of Make modally, and Pick passes Open to the shared slot helper. The dialogs hold on to
 * the record or a field in it, so the record must outlive them.
 */
#include "gui/generation/pickers/five_star_pickers.h"

#include "core/generation/kit/condition_records.h"
#include "gui/generation/pickers/pattern_pickers.h"
#include "gui/generation/pickers/picker_widgets.h"
#include "gui/generation/pickers/rima_pickers.h"
#include "gui/generation/pickers/shape_picker.h"

#include <memory>

namespace FiveStarPickers {

namespace {

using PickerRules::Attribute;

// The five-star instances of the shared layouts.
PatternGridSpec Frm5XingPatternSpec(Kind kind)
{
    using K = Kind;
    // kind, object name, caption, attribute, "按..显示", select-all and clear-all captions
    struct Entry {
        K kind;
        const char *objectName;
        const char16_t *caption;
        Attribute attribute;
        const char16_t *byPattern, *selectAll, *clearAll;
    };
    static constexpr Entry kCatalogue[] = {
        {K::DaXiao, "Frm5Xing_DaXiao", u"杀大小", Attribute::DaXiao, u"按大小显示", u"选中所有", u"清除所有"},
        {K::JiOu, "Frm5Xing_JiOu", u"杀奇偶", Attribute::JiOu, u"按奇偶显示", u"选中所有", u"清除所有"},
        {K::BianZhong, "Frm5Xing_BianZhong", u"杀边中", Attribute::BianZhong, u"按边中显示", u"选择所有", u"清除所有"},
        {K::Lu012, "Frm5Xing_012lu", u"杀012路", Attribute::Lu012, u"按012路显示", u"选择全部", u"取消所有"},
    };
    // Starting at the first row keeps the pointer valid when no row matches, so the code below
    // never needs a null test.
    const Entry *e = &kCatalogue[0];  // 杀大小 for a kind of another layout
    for (const Entry &x : kCatalogue)
        if (x.kind == kind)
            e = &x;
    PatternGridSpec s;
    s.width = 5;
    s.objectName = QString::fromLatin1(e->objectName);
    s.caption = QString::fromUtf16(e->caption);
    s.attribute = e->attribute;
    s.byPatternCaption = QString::fromUtf16(e->byPattern);
    s.selectAllCaption = QString::fromUtf16(e->selectAll);
    s.clearAllCaption = QString::fromUtf16(e->clearAll);
    const Attribute a = s.attribute;
    // The attribute is captured by value because the spec is returned from here and its callback
    // runs later, when the local s is gone.
    s.killCount = [a](const QString &text) { return PickerRules::FiveStarPatternKillCount(a, text); };
    return s;
}

ValueButtonSpec Frm5XingHeZhiSpec()
{
    ValueButtonSpec s;
    s.objectName = QStringLiteral("Frm5Xing_HeZhi");
    s.caption = QStringLiteral("杀和值");
    s.attribute = Attribute::HeZhi;
    s.width = 5;
    s.buttonsPerRow = 12;
    // Each pressed caption is read as a whole number, so the captions of this layout must be plain
    // sums.
    s.killCount = [](const QStringList &pressed) {
        QList<int> sums;
        for (const QString &v : pressed)
            sums << v.toInt();
        return PickerRules::SumKillCount(sums, 5);
    };
    return s;
}

// Finds the record field through the pointer-to-member in the shared slot table, so the
// kind-to-field pairing is kept in one place. A kind without a row there gives null.
QString *Frm5XingField(Kind kind, TiaoJian5Xing &record)
{
    for (const auto &p : PickerWidgets::PickedSlots<Kind>())
        if (p.kind == kind)
            return &(record.*p.field);
    return nullptr;
}

}  // namespace

std::unique_ptr<QDialog> Make(Kind kind, const Context &context, QWidget *parent)
{
    // This test has to come before the dereference below. A null record yields no dialog, and Open
    // then hands that null pointer on to ExecModal.
    if (!context.record)
        return nullptr;
    TiaoJian5Xing &record = *context.record;
    switch (kind) {
    case Kind::DaXiao:
    case Kind::JiOu:
    case Kind::BianZhong:
    case Kind::Lu012:
        return std::make_unique<PatternGridPicker>(Frm5XingPatternSpec(kind), Frm5XingField(kind, record),
                                                   context.drawSource, parent);
    case Kind::HeZhi:
        return std::make_unique<ValueButtonPicker>(Frm5XingHeZhiSpec(), &record.HeZhi, context.drawSource, parent);
    case Kind::XingTai: return std::make_unique<ShapePicker5>(context, record, parent);
    case Kind::RiMaHe:
        return std::make_unique<RiMaPicker>(DrawRows::Signature::Sum, context, record, parent);
    case Kind::RiMaCha:
        return std::make_unique<RiMaPicker>(DrawRows::Signature::Difference, context, record, parent);
    case Kind::LookRiMa: return std::make_unique<LookRiMa>(record, parent);
    }
    // Every enumerator returns inside the switch, so only a value cast from outside the enum gets
    // here.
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

}  // namespace FiveStarPickers
