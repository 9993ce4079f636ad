#pragma once
// The four-star window "四星做号": its sixteen slots declared on the
// generation-window kit. Every rule (failure counts, tolerance, marks, list
// renewal, shapes, field rules) lives in engines/four_star.h.

#include "gui/widgets/position_row.h"
#include "core/generation/engines/four_star.h"
#include "gui/generation/generation_window.h"

class Frm4Xing : public GenerationWindow
{
    Q_OBJECT

public:
    Frm4Xing(const GenerationEnv &env, QWidget *owner = nullptr);
    ~Frm4Xing() override;

    void UpdateJiangHao() override;
    void RefreshRongCuo() override;
    void MarkTiaoJian() override;
    void StartZhuoHao() override;
    // Shows or hides the result label.
    void IsShowLabel16(bool show);

    FourStar::Conditions CurrentConditions() const;
    TiaoJian4Xing &record() { return records().four; }

    // Length of the pause after the list renewal (one second; tests may shorten it).
    void setRenewalPauseMs(int ms) { m_pauseMs = ms; }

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
    void clearSignatures(bool difference);
    void loadRecentNumbers();

    StarControls m_c;
    QSpinBox *m_recentPeriods = nullptr;  // "期数："
    PositionRow *m_positions = nullptr;     // "位数：" 万 千 百 十 个
    int m_pauseMs = 1000;
};
