#pragma once
// The two-star window "二星做号": a declaration of its twelve slots on the
// generation-window kit. Every rule lives in engines/two_star.h.

#include "gui/widgets/position_row.h"
#include "core/generation/engines/two_star.h"
#include "gui/generation/generation_window.h"

class Frm2Xing : public GenerationWindow
{
    Q_OBJECT

public:
    Frm2Xing(const GenerationEnv &env, QWidget *owner = nullptr);
    ~Frm2Xing() override;

    void UpdateJiangHao() override;
    void RefreshRongCuo() override;
    void MarkTiaoJian() override { DuoJiang(); }
    void StartZhuoHao() override;
    // The condition marks of the winning check.
    void DuoJiang();

    TwoStar::Conditions CurrentConditions() const;

    // Controls by role, for the program's tests.
    BaseSetField *baseSetField() const { return m_baseSet; }
    BaseSetField *recentNumbersField() const { return m_recent; }
    ToggleRow *positionToggles() const { return m_positions; }
    QSpinBox *recentPeriods() const { return m_recentPeriods; }

protected:
    void clearAllConditions() override;
    QJsonObject schemeObject() const override;
    QString applyScheme(const QJsonObject &scheme) override;

private:
    void build();
    SlotRules::Positions positions() const;
    void loadRecentNumbers();
    void applyConditions(const TwoStar::Conditions &c);

    BaseSetField *m_baseSet = nullptr;   // FlatEdit1
    std::vector<ToggleRow *> m_killRows; // 十位 个位
    BankerControls m_banker{};
    BankerGroupControls m_groups{};      // FlatEdit3
    ToggleRow *m_sums = nullptr;         // 0..10
    ToggleRow *m_sumsMore = nullptr;     // 11..18
    ToggleRow *m_road012 = nullptr;
    ToggleRow *m_spans = nullptr;
    ToggleRow *m_bigSmall = nullptr;
    ToggleRow *m_oddEven = nullptr;
    ToggleRow *m_edgeMiddle = nullptr;
    BaseSetField *m_recent = nullptr;    // FlatEdit5
    QSpinBox *m_recentPeriods = nullptr; // FlatEdit4
    PositionRow *m_positions = nullptr;
    ToggleRow *m_directFall = nullptr;
};
