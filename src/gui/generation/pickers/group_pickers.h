#pragma once
// The pair, sum and difference pickers and the shape analysis window of the group-selection window.

#include "core/generation/kit/slot_rules.h"
#include "gui/generation/pickers/picker_draws.h"
#include "gui/widgets/position_row.h"

#include <QColor>
#include <QDialog>
#include <QWidget>
#include <memory>

class DataGrid;
class QLineEdit;
class SpinField;
class ToggleRow;
struct TiaoJianZhuXuan;

namespace GroupPickers {

enum class Kind { RiMa, RiMaHe, RiMaCha };
// Opens the pair, sum or difference picker modally; on "确定" it writes its result (and always the
// remembered positions) into record. True when confirmed.
bool Open(Kind kind, PickerDraws *drawSource, TiaoJianZhuXuan &record, QWidget *parent);
// Opens or raises the shape analysis window: not modal, above the other windows.
QWidget *OpenXingTai(PickerDraws *drawSource, QWidget *owner);

// The picker, not yet shown (tests drive it without a modal loop).
std::unique_ptr<QDialog> Make(Kind kind, PickerDraws *drawSource, TiaoJianZhuXuan &record, QWidget *parent);

}  // namespace GroupPickers

// What the four windows share: the newest draws (at most 1000, newest first), the
// position toggles "位数：" and a grid whose statistics follow them. With exactly
// three positions ticked the draws are read again and the grid filled; otherwise
// its statistic cells stay empty.
class GroupStatWindow : public QDialog
{
    Q_OBJECT

public:
    DataGrid *grid() const { return m_grid; }
    ToggleRow *positionToggles() const { return m_positions; }
    // First column after 序号 期号 开奖号.
    static constexpr int kTongJiHaoColumn = 3;
    static constexpr int kMaxDraws = 1000;

protected:
    // `remembered`: the record's field rewritten with the positions on every toggle press.
    GroupStatWindow(PickerDraws *drawSource, const SlotRules::Positions &on, QString *remembered, QWidget *parent);
    // Fills the grid; `counted` when exactly three positions are ticked.
    virtual void fill(bool counted) = 0;
    void refresh();
    SlotRules::Positions positions() const;
    // The draws' statistic numbers at the ticked positions.
    QStringList numbers() const;
    // Sizes the window to show every column.
    void fitWidth();

    QList<KaiJiangRecord> m_draws;
    DataGrid *m_grid = nullptr;
    PositionRow *m_positions = nullptr;

private:
    void load();

    PickerDraws *m_drawSource;
    QString *m_remembered;
};

// FrmZhuXuan_RiMa "杀二码组合": check boxes in a header row under the 45 pair
// headers, then the draws with their pairs marked and the omissions of the others.
class FrmZhuXuan_RiMa : public GroupStatWindow
{
    Q_OBJECT

public:
    FrmZhuXuan_RiMa(PickerDraws *drawSource, TiaoJianZhuXuan &record, QWidget *parent = nullptr);

    QLineEdit *chosenField() const { return m_chosen; }
    static constexpr int kPairColumn = 4;
    static constexpr int kCheckRow = 2;  // header row of the check boxes

protected:
    void fill(bool counted) override;

private:
    QList<bool> ticked() const;
    void setTicked(const QList<bool> &on);

    TiaoJianZhuXuan &m_record;
    QLineEdit *m_chosen = nullptr;
};

// FrmZhuXuan_RiMaHe "杀近期二码和" and FrmZhuXuan_RiMaCha "杀近期二码差": each
// draw's signature with its omission and chart; the arrows of "选择期数：" list the
// distinct signatures of that many newest draws.
class RecentSignaturePicker : public GroupStatWindow
{
    Q_OBJECT

public:
    RecentSignaturePicker(DrawRows::Signature kind, PickerDraws *drawSource, TiaoJianZhuXuan &record,
                          QWidget *parent = nullptr);

    SpinField *periodField() const { return m_periods; }
    QLineEdit *listField() const { return m_list; }
    static constexpr int kChartColumn = 6;

protected:
    void fill(bool counted) override;

private:
    void confirm();

    DrawRows::Signature m_kind;
    TiaoJianZhuXuan &m_record;
    QStringList m_signatures;  // per listed draw; none while the positions are not three
    SpinField *m_periods = nullptr;
    QLineEdit *m_list = nullptr;
};

// FrmZhuXuan_XingTai "杀形态号": each draw's group form and run degree; returns nothing.
class FrmZhuXuan_XingTai : public GroupStatWindow
{
    Q_OBJECT

public:
    FrmZhuXuan_XingTai(PickerDraws *drawSource, QWidget *owner = nullptr);

    static constexpr int kZuXuanColumn = 4;   // 豹子 组三 组六
    static constexpr int kLianHaoColumn = 7;  // 不连 2连 3连
    static QColor ZuXuanBackground() { return QColor(204, 236, 255); }
    static QColor LianHaoBackground() { return QColor(214, 245, 214); }

protected:
    void fill(bool counted) override;
};
