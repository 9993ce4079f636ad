/*
 * Picks the step first, then moves both ends outwards onto whole multiples of it.
 */
#include "core/model/round_scale.h"

#include <algorithm>
#include <cmath>

namespace RoundScale {

Scale Of(double low, double high, int ticks)
{
    if (low > high)
        std::swap(low, high);
    const double span = high > low ? high - low : std::max(1.0, std::abs(high));
    const double raw = span / std::max(1, ticks);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    Scale s;
    s.step = power * 10;
    // For 0 to 37 and 8 ticks raw is 4.625 and power is 1, so the step is 5 and the axis 0 to 40.
    for (double m : {1.0, 2.0, 5.0})
        if (power * m >= raw * (1 - 1e-9)) {
            s.step = power * m;
            break;
        }
    s.low = std::floor(low / s.step + 1e-9) * s.step;
    s.high = std::ceil(high / s.step - 1e-9) * s.step;
    if (s.high <= s.low)
        s.high = s.low + s.step;
    return s;
}

}  // namespace RoundScale
