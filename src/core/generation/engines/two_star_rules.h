#pragma once
// Two-star generation (二星做号), the engine's own: every number 00..99 runs
// through twelve condition slots; a slot whose pass list is empty is not in
// force; an empty tolerance set is used as {0} without ticking anything. Also
// the marks and the scheme keys. Only the engines include this; everything else
// asks Generation::Engine. Pure: QtCore only.

#include "core/generation/engines/two_star.h"

#include <QJsonObject>

class SchemeReader;

namespace TwoStar {

// "清除所有条件": every condition back to empty; tolerance and NewJiangHao stay.
void ClearAll(Conditions &c);

// The pass list of every slot; slot 11 compares with `fallReference`.
std::array<Candidates, kSlotCount> PassSets(const Conditions &c, const QString &fallReference);
// Slots in force: a non-empty pass list (slot 0: a non-empty base-set field).
SlotSet InForce(const Conditions &c, const std::array<Candidates, kSlotCount> &sets);
SlotSet InForce(const Conditions &c);

struct Result
{
    QString numbers;
    int count = 0;
    SlotSet inForce;
    SlotRules::Tolerance tolerance;  // never ticks toggle 0
};
Result Generate(const Conditions &c);

// DuoJiang: for every slot in force, whether the newest draw is in its pass
// list; slot 11 judged against the draw before it. All None for a draw that is
// not a two-digit number.
std::array<Mark, kSlotCount> DuoJiang(const Conditions &c, const QString &newJiangHao, const QString &firstJiangHao);

Conditions FromScheme(SchemeReader &scheme);
QJsonObject ToScheme(const Conditions &c);

}  // namespace TwoStar
