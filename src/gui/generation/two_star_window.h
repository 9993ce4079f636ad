#pragma once
// The two-star window "二星做号": a declaration of its twelve slots on the
// generation-window kit. Every answer comes from its Generation::Engine;
// engines/two_star.h gives the conditions and the field helpers.

#include "core/generation/engines/two_star.h"
#include "gui/generation/bound_window.h"

class Frm2Xing : public BoundWindow<TwoStar::Conditions>
{
    Q_OBJECT

public:
    Frm2Xing(const GenerationEnv &env, QWidget *owner = nullptr);
    ~Frm2Xing() override;

    void MarkTiaoJian() override { DuoJiang(); }
    void StartZhuoHao() override;
    // The condition marks of the winning check.
    void DuoJiang();

protected:
    bool canLoadRecentNumbers() override;
    std::optional<QString> recentNumbersText(const QStringList &numbers) const override;

private:
    void build();
};
