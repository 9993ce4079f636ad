#pragma once
// Five-star generation (五星做号), the engine's own: every number 00000..99999
// runs through up to sixteen condition slots; a number is kept when its count of
// failed slots in force is one of the tolerance values used. Also the marks of
// the winning check, the renewal of the recent two-digit lists and the scheme
// keys. Only the engines include this; everything else asks Generation::Engine.
// Pure: QtCore only; the lookup table 五星号 comes through FiveDigitLookup.

#include "core/generation/engines/five_digit_lookup.h"
#include "core/generation/engines/five_star.h"

#include <QJsonObject>
#include <functional>
#include <memory>
#include <vector>

class SchemeReader;

namespace FiveStar {

// "清除所有条件": every condition of slots 0 to 14 back to empty or unticked,
// with the record's picked texts and both recent lists. The pair field, the
// tolerance toggles and NewJiangHao stay as they are.
void ClearAll(Conditions &c, TiaoJian5Xing &record);

// Slots in force by the in-force rules alone (no lookup is read).
SlotSet InForce(const Conditions &c);

// ---- generation ("开始做号") -------------------------------------------------

struct Result
{
    QString numbers;        // the output field's text, ascending
    int count = 0;
    SlotSet inForce;        // the slots that took part
    SlotSet unavailable;    // in force by their rules but left out: 五星号 could not be read
    Tolerance tolerance;
    std::vector<std::uint8_t> kept;  // by value, when asked for instead of the text
};

// progress, when given, is called with 1..100 as the share of candidates done.
Result Generate(const Conditions &c, FiveDigitLookup *lookup, const std::function<void(int)> &progress = {});

// The per-value tables of every slot, made from the conditions that do not change
// from one generation to the next (all but NewJiangHao, the recent numbers and
// the tolerance), so that generations of the same scheme share them.
struct Tables;
std::shared_ptr<const Tables> MakeTables(const Conditions &c, FiveDigitLookup *lookup);
// The same, taking from `previous` (tables made before, or null) the costly part
// whose conditions stayed, so a change of another condition remakes little.
std::shared_ptr<const Tables> MakeTables(const Conditions &c, FiveDigitLookup *lookup, const Tables *previous);
// Whether the tables were made from these conditions.
bool TablesFit(const Tables &tables, const Conditions &c);
enum class Output { Text, KeptFlags };
Result Generate(const Conditions &c, const Tables &tables, const std::function<void(int)> &progress = {},
                Output output = Output::Text);

// ---- winning check -----------------------------------------------------------

// MarkTiaoJian: for every slot in force, whether the newest draw passes it. A slot
// not in force, every slot when the draw is not a five-digit number, and slot 10
// when 五星号 cannot be read get None (their marks stay as they are).
std::array<Mark, kSlotCount> MarkTiaoJian(const Conditions &c, const QString &newJiangHao,
                                          const QString &firstJiangHao, FiveDigitLookup *lookup);

struct Renewal
{
    bool sumUpdating = false;   // "杀最近二码和" shows "正在更新..." (its period field is above 0)
    bool sumRenewed = false;    // RiMaHe and RiMaHeID took the new draw
    bool diffUpdating = false;
    bool diffRenewed = false;
};
// Renews the record's recent lists with the new draw: each list whose period
// field is above 0, together with its id list. A list whose new id cannot be
// found (五星号 unreadable) is left as it was, so the two lists stay in step.
Renewal RenewRecentLists(TiaoJian5Xing &record, const QString &newJiangHao, const QString &sumPeriods,
                         const QString &diffPeriods, FiveDigitLookup *lookup);

// The ids of the listed signatures ("(..)|(..)", parenthesis form) in list
// order, joined by ","; a signature that 五星号 does not know is skipped.
// Empty when the table cannot be read.
QString SignatureIds(const QString &signatures, bool difference, FiveDigitLookup *lookup);

// ---- condition schemes ----------------------------------------------------------

// The names the 杀形态 field takes: the shape flags and the group forms.
QStringList ShapeNames();

// Reads the keys of window "5" (the base set tidied as its field tidies it);
// a problem is left in the reader's Error(). The recent lists' ids are not in a
// scheme: SignatureIds makes them from the lists.
Conditions FromScheme(SchemeReader &scheme);
// The conditions as a scheme object (without "window"); the period fields as
// their numeric values.
QJsonObject ToScheme(const Conditions &c);

}  // namespace FiveStar
