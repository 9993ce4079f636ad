#pragma once
// The group-selection window "组选做号": a declaration of its eleven slots on the
// generation-window kit. Every rule (pass lists, tolerance, marks, complements,
// the conversion to straight numbers, loading) lives in engines/group_selection.h.

#include "gui/widgets/position_row.h"
#include "core/generation/engines/group_selection.h"
#include "gui/generation/generation_window.h"

class FrmZhuXuan : public GenerationWindow
{
    Q_OBJECT

public:
    FrmZhuXuan(const GenerationEnv &env, QWidget *owner = nullptr);
    ~FrmZhuXuan() override;

    void UpdateJiangHao() override;
    void RefreshRongCuo() override;
    void MarkTiaoJian() override;
    void StartZhuoHao() override;
    // "转换为单式号码".
    void ZhuanHuanDanShi();

    // The controls as they hold the conditions now.
    GroupSelection::Conditions CurrentConditions() const;
    TiaoJianZhuXuan &record() { return records().group; }

    // Controls by role, for the program's tests.
    BaseSetField *baseSetField() const { return m_baseSet; }
    BaseSetField *recentNumbersField() const { return m_recent; }
    ToggleRow *positionToggles() const { return m_positions; }
    QSpinBox *recentPeriods() const { return m_recentPeriods; }
    QLineEdit *pairField() const { return m_pairs; }
    QLineEdit *sumField() const { return m_sumField; }
    QLineEdit *diffField() const { return m_diffField; }
    QAction *toStraightAction() const { return m_toStraight; }

protected:
    void clearAllConditions() override;
    QJsonObject schemeObject() const override;
    QString applyScheme(const QJsonObject &scheme) override;

private:
    void build();
    SlotRules::Positions positions() const;
    void loadRecentNumbers();
    void applyConditions(const GroupSelection::Conditions &c);

    BaseSetField *m_baseSet = nullptr;     // FlatEdit1
    BankerControls m_banker{};
    BankerGroupControls m_groups{};        // FlatEdit2
    ToggleRow *m_spans = nullptr;
    std::array<ToggleRow *, 3> m_sums{};   // 1..9, 10..18, 19..26
    ToggleRow *m_killDigits = nullptr;     // 杀号
    ToggleRow *m_shapes = nullptr;         // 杀形态号
    QLineEdit *m_pairs = nullptr;          // FlatEdit3
    QLineEdit *m_sumField = nullptr;       // FlatEdit4
    QLineEdit *m_diffField = nullptr;      // FlatEdit5
    BaseSetField *m_recent = nullptr;      // FlatEdit7
    QSpinBox *m_recentPeriods = nullptr;   // FlatEdit8
    PositionRow *m_positions = nullptr;      // "位数：" 万 千 百 十 个
    QAction *m_toStraight = nullptr;
};
