#pragma once
// The three-star window "三星做号": a declaration of its sixteen slots on the
// generation-window kit. Every answer (generation, tolerance, marks, list
// renewal) comes from its Generation::Engine; engines/three_star.h gives the
// conditions, the shape tables and the field helpers.

#include "core/generation/engines/three_star.h"
#include "gui/generation/bound_window.h"

class Frm3Xing : public BoundWindow<ThreeStar::Conditions>
{
    Q_OBJECT

public:
    Frm3Xing(const GenerationEnv &env, QWidget *owner = nullptr);
    ~Frm3Xing() override;

    void MarkTiaoJian() override;
    void StartZhuoHao() override;

protected:
    bool canLoadRecentNumbers() override;
    std::optional<QString> recentNumbersText(const QStringList &numbers) const override;
    void renewLists() override;

private:
    void build();
};
