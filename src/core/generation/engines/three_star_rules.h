#pragma once
// Three-star generation (三星做号), the engine's own: every number 000..999 runs
// through sixteen condition slots. Each slot turns its inputs into its pass list
// (the numbers that pass it); a slot whose list is empty is not in force. A
// number is kept when its count of failed slots in force is one of the
// tolerance values used. Also the marks of the winning check, the renewal of the
// recent two-digit lists and the scheme keys. Only the engines include this;
// everything else asks Generation::Engine. Pure: QtCore only.

#include "core/generation/engines/three_star.h"

#include <QJsonObject>

class SchemeReader;

namespace ThreeStar {

// "清除所有条件": every condition of slots 0 to 14 back to empty or unticked,
// with the record's picked texts and both recent lists. The pair field, the
// tolerance toggles and NewJiangHao stay as they are.
void ClearAll(Conditions &c, TiaoJian3Xing &record);

// The pass list of every slot; slot 14 compares with `fallReference`. A slot's
// inputs that put it out of force give an empty list.
std::array<Candidates, kSlotCount> PassSets(const Conditions &c, const QString &fallReference);
// A pass list as text: ascending three-digit numbers separated by single spaces.
QString PassList(const Candidates &set);
// Slots in force: a non-empty pass list (slot 0: a non-empty base-set field).
SlotSet InForce(const Conditions &c, const std::array<Candidates, kSlotCount> &sets);
SlotSet InForce(const Conditions &c);

// ---- generation ("开始做号") -------------------------------------------------

struct Result
{
    QString numbers;   // the output field's text, ascending
    int count = 0;
    SlotSet inForce;
    SlotRules::Tolerance tolerance;
};
Result Generate(const Conditions &c);

// ---- winning check -----------------------------------------------------------

// MarkTiaoJian: the pass lists with slot 14 against the draw before the newest;
// for every slot in force, whether the newest draw (three digits) is in its list.
// Every slot gets None when the draw is not a three-digit number.
std::array<Mark, kSlotCount> MarkTiaoJian(const Conditions &c, const QString &newJiangHao,
                                          const QString &firstJiangHao);
// Both recent lists move on by the new draw (its signatures in front, the oldest
// dropped). False, and nothing changed, when the draw is not a three-digit number.
bool RenewRecentLists(TiaoJian3Xing &record, const QString &newJiangHao);

// ---- condition schemes ------------------------------------------------------------

// Reads the keys of window "3" (the base set tidied as its field tidies it);
// a problem is left in the reader's Error().
Conditions FromScheme(SchemeReader &scheme);
// The conditions as a scheme object (without "window").
QJsonObject ToScheme(const Conditions &c);

}  // namespace ThreeStar
