/*
 * Keeps three backtest values per window in QSettings. Load() starts from the defaults of Values
 * and replaces only what passes its check, so one bad entry leaves the others in use; Save()
 * writes without checking.
 */
#include "io/platform/backtest_settings.h"

#include <QSettings>
#include <cmath>

namespace BacktestSettings {

namespace {

QString key(const QString &windowKey, const char *name)
{
    // For window "group" and name "cost" this gives "backtest/group/cost".
    return QStringLiteral("backtest/%1/%2").arg(windowKey, QLatin1String(name));
}

// A stored money figure, when it is one the window's boxes take.
double money(const QSettings &s, const QString &k, double fallback)
{
    bool ok = false;
    const double v = s.value(k).toDouble(&ok);
    return ok && std::isfinite(v) && v >= 0 && v <= 1e9 ? v : fallback;
}

}  // namespace

Values Load(const QString &windowKey)
{
    const QSettings s;
    Values v;
    bool ok = false;
    const int periods = s.value(key(windowKey, "periods")).toInt(&ok);
    if (ok && periods >= Backtest::kMinPeriods && periods <= Backtest::kMaxPeriods)
        v.periods = periods;
    v.ticketCost = money(s, key(windowKey, "cost"), v.ticketCost);
    v.prizePerHit = money(s, key(windowKey, "prize"), v.prizePerHit);
    return v;
}

void Save(const QString &windowKey, const Values &values)
{
    QSettings s;
    s.setValue(key(windowKey, "periods"), values.periods);
    s.setValue(key(windowKey, "cost"), values.ticketCost);
    s.setValue(key(windowKey, "prize"), values.prizePerHit);
}

}  // namespace BacktestSettings
