#include "gui/generation/pickers/five_star_pickers.h"

#include "core/generation/kit/condition_records.h"
#include "gui/generation/pickers/pattern_pickers.h"
#include "gui/generation/pickers/picker_widgets.h"
#include "gui/generation/pickers/rima_pickers.h"
#include "gui/generation/pickers/shape_picker.h"

#include <memory>

namespace FiveStarPickers {

std::unique_ptr<QDialog> Make(Kind kind, const Context &context, QWidget *parent)
{
    if (!context.record)
        return nullptr;
    TiaoJian5Xing &record = *context.record;
    switch (kind) {
    case Kind::DaXiao:
    case Kind::JiOu:
    case Kind::BianZhong:
    case Kind::Lu012:
        return std::make_unique<PatternGridPicker>(Frm5XingPatternSpec(kind), Frm5XingField(kind, record),
                                                   PickerDrawList(context.storedDraws), parent);
    case Kind::HeZhi:
        return std::make_unique<ValueButtonPicker>(Frm5XingHeZhiSpec(), &record.HeZhi, context.storedDraws, parent);
    case Kind::XingTai: return std::make_unique<ShapePicker5>(context, record, parent);
    case Kind::RiMaHe: return std::make_unique<RiMaPicker>(DrawTable::Signature::Sum, context, record, parent);
    case Kind::RiMaCha:
        return std::make_unique<RiMaPicker>(DrawTable::Signature::Difference, context, record, parent);
    case Kind::LookRiMa: return std::make_unique<LookRiMa>(record, parent);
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

}  // namespace FiveStarPickers
