#pragma once
// The condition pickers of the four-star window, one catalogue: each opens as a
// modal dialog, reads its field of the window's TiaoJian4Xing when it opens and
// writes it only when confirmed.

#include "gui/widgets/position_row.h"
#include <QDialog>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class DataGrid;
class PickerDraws;
class QLabel;
class ToggleButton;
class ToggleRow;
struct TiaoJian4Xing;
struct ValueButtonSpec;

namespace FourStarPickers {

enum class Kind {
    DaXiao,     // Frm4Xing_DaXiao     "杀大小"   layout B
    JiOu,       // Frm4Xing_JiOu       "杀奇偶"   layout B
    BianZhong,  // Frm4Xing_BianZhong  "杀边中"   layout B
    Lu012,      // Frm4Xing_012Lu      "杀012路"  layout B
    HeZhi,      // Frm4Xing_HeZhi      "杀和值"   layout B
    XingTai,    // Frm4Xing_XingTai    "杀形态"
    RiMaHe,     // Frm4Xing_RiMaHe     "杀最近二码和组合"
    RiMaCha,    // Frm4Xing_RiMaCha    "杀最近二码差组合"
    LookRiMa,   // Frm4Xing_LookRiMa   "当前所选二码和" (TiaoJian4Xing::LookKind says which list)
};

struct Context
{
    PickerDraws *drawSource = nullptr;
    TiaoJian4Xing *record = nullptr;  // the window's record
};

// The layout-B instances (DaXiao .. HeZhi).
ValueButtonSpec LayoutBSpec(Kind kind);

std::unique_ptr<QDialog> Make(Kind kind, const Context &context, QWidget *parent);
bool Open(Kind kind, const Context &context, QWidget *parent);
// The picker of a picked slot (杀和值 .. 杀形态) on a copy of the record: the text
// chosen, nothing when cancelled.
std::optional<QString> Pick(int slot, const Context &context, QWidget *parent);

}  // namespace FourStarPickers

// Frm4Xing_XingTai: one toggle per shape, the newest 1000 draws (read half a
// second after opening) marked by the shapes their 统计号 has, and the kill count.
class ShapePicker4 : public QDialog
{
    Q_OBJECT

public:
    // Reads and writes *field (TiaoJian4Xing.XingTai); the shape lists come from 四星号.
    ShapePicker4(PickerDraws *drawSource, QString *field, QWidget *parent = nullptr);

    DataGrid *grid() const { return m_grid; }
    const QList<ToggleButton *> &shapeButtons() const { return m_buttons; }
    ToggleRow *positionToggles() const { return m_positions; }
    QLabel *killLabel() const { return m_kill; }
    bool isLoaded() const { return m_loaded; }
    static constexpr int kShapeColumn = 4;

signals:
    void loaded();

private:
    void load();
    void mark();
    void count();

    PickerDraws *m_drawSource;
    QString *m_field;
    std::vector<std::vector<std::uint8_t>> m_members;  // per button, flags by value
    QList<int> m_sizes;                                // numbers in each button's list
    QStringList m_draws;
    QList<ToggleButton *> m_buttons;
    PositionRow *m_positions = nullptr;
    DataGrid *m_grid = nullptr;
    QLabel *m_kill = nullptr;
    bool m_loaded = false;
};
