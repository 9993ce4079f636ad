#pragma once
// The five-star window "五星做号": a declaration of its sixteen slots on the
// generation-window kit. Every answer (generation, tolerance, marks, list
// renewal) comes from its Generation::Engine; engines/five_star.h gives the
// conditions and the field checks.

#include "core/generation/engines/five_star.h"
#include "gui/generation/bound_window.h"

#include <memory>

class StoreFiveDigitLookup;

using Frm5XingEnv = GenerationEnv;

class Frm5Xing : public BoundWindow<FiveStar::Conditions>
{
    Q_OBJECT

public:
    Frm5Xing(const GenerationEnv &env, QWidget *owner = nullptr);
    ~Frm5Xing() override;

    void MarkTiaoJian() override;
    void StartZhuoHao() override;

    // Length of the pause after the list renewal (one second; tests may shorten it).
    void setRenewalPauseMs(int ms) { m_pauseMs = ms; }

    ToggleRow *positionRow(int position) const { return killRow(position); }

protected:
    // Backtest windows are this window's children: the lookup outlives them.
    std::shared_ptr<FiveDigitLookup> backtestLookup() override
    {
        return std::shared_ptr<FiveDigitLookup>(lookup(), [](FiveDigitLookup *) {});
    }
    FiveDigitLookup *engineLookup() override { return lookup(); }
    QString lookupProblem() const override;
    std::optional<QString> recentNumbersText(const QStringList &numbers) const override;
    void renewLists() override;

private:
    void build();
    void onBaseSetChanged();
    FiveDigitLookup *lookup();

    std::unique_ptr<StoreFiveDigitLookup> m_ownLookup;
    int m_pauseMs = 1000;
};
