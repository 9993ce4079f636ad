#pragma once
// Four-star generation (四星做号), the engine's own: every number 0000..9999 runs
// through up to sixteen condition slots; each number's failures are counted
// afresh (the pair slot adds one failure per pair it holds) and the number is
// kept when the count is one of the tolerance values used. Also the marks of the
// winning check, the list renewal and the scheme keys. Only the engines include
// this; everything else asks Generation::Engine. Pure: QtCore only.

#include "core/generation/engines/four_star.h"

#include <QJsonObject>

class SchemeReader;

namespace FourStar {

// "清空所有条件": slots 0 to 14 back to empty or unticked, with the record's
// picked texts and both recent lists; the pair field, the tolerance toggles and
// NewJiangHao stay.
void ClearAll(Conditions &c, TiaoJian4Xing &record);

// Slots in force by their inputs.
SlotSet InForce(const Conditions &c);

// Failures of one number (0..9999) per slot in force; slot 14 compares with
// `fallReference`. Slot 15 may hold more than one.
std::array<int, kSlotCount> SlotFailures(const Conditions &c, int number, const QString &fallReference);

struct Result
{
    QString numbers;
    int count = 0;
    SlotSet inForce;
    SlotRules::Tolerance tolerance;
};
Result Generate(const Conditions &c);

// MarkTiaoJian: every slot in force Hit or Miss for the newest draw (four
// digits); slot 14 compares NewJiangHao with FirstJiangHao. All None when the
// draw is not a four-digit number.
std::array<Mark, kSlotCount> MarkTiaoJian(const Conditions &c, const QString &newJiangHao,
                                          const QString &firstJiangHao);
// Both recent lists move on by the new draw; false (nothing changed) when the
// draw is not a four-digit number.
bool RenewRecentLists(TiaoJian4Xing &record, const QString &newJiangHao);

// ---- condition schemes ------------------------------------------------------------

Conditions FromScheme(SchemeReader &scheme);
QJsonObject ToScheme(const Conditions &c);

}  // namespace FourStar
