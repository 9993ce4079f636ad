#pragma once
// A chart axis in round numbers: steps of 1, 2 or 5 times a power of ten, the
// ends on whole steps. Pure: no Qt.

namespace RoundScale {

struct Scale {
    double low = 0, high = 1;  // whole multiples of step, around the data
    double step = 1;
};

// At most about `ticks` steps across [low, high] (given in either order).
Scale Of(double low, double high, int ticks = 8);

}  // namespace RoundScale
