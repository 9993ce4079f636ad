#pragma once
// The condition pickers of the five-star window. Each opens as a modal dialog,
// reads its field of the window's TiaoJian5Xing when it opens and writes it only
// when confirmed; the window copies the field back into its condition afterwards.

#include <QDate>
#include <QString>
#include <memory>
#include <optional>

class PickerDraws;
class QDialog;
class QWidget;
struct TiaoJian5Xing;

namespace FiveStarPickers {

enum class Kind {
    DaXiao,     // Frm5Xing_DaXiao     "杀大小"
    JiOu,       // Frm5Xing_JiOu       "杀奇偶"
    BianZhong,  // Frm5Xing_BianZhong  "杀边中"
    Lu012,      // Frm5Xing_012lu      "杀012路"
    HeZhi,      // Frm5Xing_HeZhi      "杀和值"
    XingTai,    // Frm5Xing_XingTai    "杀形态号"
    RiMaHe,     // Frm5Xing_RiMaHe     "杀近期二码和"
    RiMaCha,    // Frm5Xing_RiMaCha    "杀二码差"
    LookRiMa,   // Frm5Xing_LookRiMa   the list viewer (TiaoJian5Xing::LookKind says which list)
};

struct Context
{
    PickerDraws *drawSource = nullptr;
    QDate today;  // "today" of the program's clock (recent draws are read from ten days back)
    TiaoJian5Xing *record = nullptr;  // the window's record
};

// The picker, not yet shown (tests drive it without a modal loop).
std::unique_ptr<QDialog> Make(Kind kind, const Context &context, QWidget *parent);

// Shows the picker modally; true when the user confirmed it.
bool Open(Kind kind, const Context &context, QWidget *parent);
// The picker of a picked slot (杀和值 .. 杀形态) on a copy of the record: the text
// chosen, nothing when cancelled.
std::optional<QString> Pick(int slot, const Context &context, QWidget *parent);

}  // namespace FiveStarPickers
