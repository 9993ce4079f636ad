#pragma once
// Seeded draws as the replays read them, newest first, with made-up 期号.

#include "core/generation/backtest.h"
#include "support/synthetic_draws.h"

inline QList<Backtest::Draw> SyntheticHistory(int count, unsigned seed,
                                              const std::function<bool(const QString &)> &keep = {})
{
    QList<Backtest::Draw> draws;
    for (const QString &n : SyntheticNumbers(count, seed, keep))
        draws.append({QString::number(270000 - draws.size()), n});
    return draws;
}
