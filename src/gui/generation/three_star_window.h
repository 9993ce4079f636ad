#pragma once
// The three-star window "三星做号": a declaration of its sixteen slots on the
// generation-window kit. Every rule (pass lists, tolerance, marks, list
// renewal, shape tables, field rules) lives in engines/three_star.h.

#include "gui/widgets/position_row.h"
#include "core/generation/engines/three_star.h"
#include "gui/generation/generation_window.h"

class Frm3Xing : public GenerationWindow
{
    Q_OBJECT

public:
    Frm3Xing(const GenerationEnv &env, QWidget *owner = nullptr);
    ~Frm3Xing() override;

    void UpdateJiangHao() override;
    void RefreshRongCuo() override;
    void MarkTiaoJian() override;
    void StartZhuoHao() override;

    // The controls as they hold the conditions now.
    ThreeStar::Conditions CurrentConditions() const;
    TiaoJian3Xing &record() { return records().three; }

    // Controls by role, for the program's tests.
    BaseSetField *baseSetField() const { return m_c.baseSet; }
    BaseSetField *recentNumbersField() const { return m_c.recent; }
    ToggleRow *killRow(int row) const { return m_c.killRows[static_cast<std::size_t>(row)]; }
    ToggleRow *positionToggles() const { return m_positions; }
    QSpinBox *recentPeriods() const { return m_recentPeriods; }

protected:
    void clearAllConditions() override;
    QJsonObject schemeObject() const override;
    QString applyScheme(const QJsonObject &scheme) override;
    void renewLists() override;

private:
    void build();
    SlotRules::Positions positions() const;
    void openPicker(int slot);
    void openSignaturePicker(bool difference);
    void openSignatureViewer(bool difference);
    void clearSignatures(bool difference);
    void loadRecentNumbers();
    void applyConditions(const ThreeStar::Conditions &c);

    StarControls m_c;  // FlatEdit2 .. FlatEdit15

    QSpinBox *m_recentPeriods = nullptr;// FlatEdit12
    PositionRow *m_positions = nullptr;   // "位数：" 万 千 百 十 个
};
