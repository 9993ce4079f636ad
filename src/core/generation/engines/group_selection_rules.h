#pragma once
// Group-selection generation (组选做号), the engine's own: the group numbers run
// through eleven condition slots. A slot is in force by its inputs alone, so one
// that rejects every number still counts; the tolerance values are the ticked
// toggles, shown or not. Also the marks and the scheme keys. Only the engines
// include this; everything else asks Generation::Engine. Pure: QtCore only.

#include "core/generation/engines/group_selection.h"

#include <QJsonObject>

class SchemeReader;

namespace GroupSelection {

// "清空所有条件": every condition empty or unticked, with the record's pairs and
// both lists; positions, period, tolerance and output are not conditions.
void ClearAll(Conditions &c, TiaoJianZhuXuan &record);

SlotSet InForce(const Conditions &c);
// The pass list of every slot in force (slot 0: the listed group numbers).
std::array<Candidates, kSlotCount> PassSets(const Conditions &c);
QString PassList(const Candidates &set);

struct Result {
    QString numbers;
    int count = 0;
    SlotSet inForce;
    SlotRules::Tolerance tolerance;
};
Result Generate(const Conditions &c);

// MarkTiaoJian: for every slot in force, whether the newest draw (group form)
// is in its pass list; slot 10 misses when the draw is in the numbers field.
std::array<Mark, kSlotCount> MarkTiaoJian(const Conditions &c, const QString &newJiangHao);

Conditions FromScheme(SchemeReader &scheme);
QJsonObject ToScheme(const Conditions &c, int sumPeriods = 0, int diffPeriods = 0);

}  // namespace GroupSelection
