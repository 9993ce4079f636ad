#pragma once
// The condition pickers of the three-star window, one catalogue: each opens as
// a modal dialog, reads its field of the window's TiaoJian3Xing when it opens
// and writes it only when confirmed.

#include <QString>
#include <memory>
#include <optional>

class PickerDraws;
class QDialog;
class QWidget;
struct TiaoJian3Xing;
struct ValueButtonSpec;

namespace ThreeStarPickers {

enum class Kind {
    DaXiao,     // Frm3Xing_DaXiao     "杀大小"   layout C
    JiOu,       // Frm3Xing_JiOu       "杀奇偶"   layout C
    BianZhong,  // Frm3Xing_BianZhong  "杀边中"   layout C
    Lu012,      // Frm3Xing_012        "杀012路"  layout C
    HeZhi,      // Frm3Xing_HeZhi      "杀和值"   layout C
    XingTai,    // Frm3Xing_XingTai    "杀形态"
    RiMaHe,     // Frm3Xing_RiMaHe     "杀最近二码和组合"
    RiMaCha,    // Frm3Xing_RiMaCha    "杀最近二码差组合"
    LookRiMa,   // Frm3Xing_LookRiMa   "查看二码组合" (TiaoJian3Xing::LookKind says which list)
};

struct Context
{
    PickerDraws *drawSource = nullptr;
    TiaoJian3Xing *record = nullptr;  // the window's record
};

// The layout-C instances (DaXiao .. HeZhi).
ValueButtonSpec LayoutCSpec(Kind kind);

// The picker, not yet shown (tests drive it without a modal loop).
std::unique_ptr<QDialog> Make(Kind kind, const Context &context, QWidget *parent);
// Shows the picker modally; true when the user confirmed it.
bool Open(Kind kind, const Context &context, QWidget *parent);
// The picker of a picked slot (杀和值 .. 杀形态) on a copy of the record: the text
// chosen, nothing when cancelled.
std::optional<QString> Pick(int slot, const Context &context, QWidget *parent);

}  // namespace ThreeStarPickers
