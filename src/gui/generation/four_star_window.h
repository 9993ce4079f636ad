#pragma once
// The four-star window "四星做号": its sixteen slots declared on the
// generation-window kit. Every answer (generation, tolerance, marks, list
// renewal) comes from its Generation::Engine; engines/four_star.h gives the
// conditions, the shapes and the field helpers.

#include "core/generation/engines/four_star.h"
#include "gui/generation/bound_window.h"

class Frm4Xing : public BoundWindow<FourStar::Conditions>
{
    Q_OBJECT

public:
    Frm4Xing(const GenerationEnv &env, QWidget *owner = nullptr);
    ~Frm4Xing() override;

    void RefreshRongCuo() override;
    void MarkTiaoJian() override;
    void StartZhuoHao() override;
    // Shows or hides the result label.
    void IsShowLabel16(bool show);

    // Length of the pause after the list renewal (one second; tests may shorten it).
    void setRenewalPauseMs(int ms) { m_pauseMs = ms; }

protected:
    std::optional<QString> recentNumbersText(const QStringList &numbers) const override;
    void renewLists() override;

private:
    void build();

    int m_pauseMs = 1000;
};
