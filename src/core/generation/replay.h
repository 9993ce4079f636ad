#pragma once
// A prepared generation replayed over many periods without generating each one:
// the failures that do not change from period to period come once from the
// engine (Generation::ReplayBasis); per period only the history slots are
// applied, in one pass over the numbers when 直落 is in force and only over the
// recent numbers otherwise. Pure: QtCore only; periods run on worker threads.

#include "core/generation/kit/engine.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace Replay {

struct Period {
    QString reference;  // NewJiangHao: the draw before, in the window's form
    QString recent;     // 杀最近开出号 as it stands that period
    int target = -1;    // the draw's value in the window's form; -1: none of its numbers
};

struct Outcome {
    int count = 0;     // 注数
    int straight = 0;  // the kept numbers in straight forms (the group form's weight; else the count)
    bool hit = false;
    Generation::SlotSet drawFailed;  // slots in force the draw failed
    Generation::SlotSet decisive;    // of those, each one without which the draw would have been kept
};

struct Options {
    int threads = 0;  // 0: one per core
    const std::atomic_bool *cancel = nullptr;
    std::function<void(int done, int total)> progress;  // from worker threads
};

// One outcome per period, in order; nullopt when cancelled.
std::optional<std::vector<Outcome>> Run(const Generation::ReplayBasis &basis, const std::vector<Period> &periods,
                                        const Options &options = {});

}  // namespace Replay
