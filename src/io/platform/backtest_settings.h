#pragma once
// What a backtest window was last given, kept per generation window ("5",
// "group" …) in the stored settings (QSettings): the period count, the cost of
// a number and the prize of a hit.

#include "core/generation/backtest.h"

#include <QString>

namespace BacktestSettings {

struct Values {
    int periods = Backtest::kDefaultPeriods;
    double ticketCost = 2.0;
    double prizePerHit = 0.0;
};

// The stored values of that window; the defaults for what is missing or unusable.
Values Load(const QString &windowKey);
void Save(const QString &windowKey, const Values &values);

}  // namespace BacktestSettings
