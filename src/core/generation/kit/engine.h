#pragma once
// One interface over the five generation engines: a window or cuisun-cli holds
// an Engine made by MakeEngine(window key), loads a scheme or sets conditions,
// prepares, generates and marks through it without knowing which window it is.
// Pure: QtCore only; 五星号 comes through FiveDigitLookup.

#include "core/generation/engines/five_digit_lookup.h"
#include "core/generation/kit/scheme.h"
#include "core/generation/kit/slot_rules.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Generation {

// Slots of any window (at most sixteen), bit i for slot i.
inline constexpr int kMaxSlots = 16;
using SlotSet = std::bitset<kMaxSlots>;
using Marks = std::vector<SlotRules::Mark>;  // one per slot of the window

// What has to happen before generating, as the window does it.
struct Prepared {
    enum class Refusal {
        None,
        Message,          // the window's own check refuses: `message` is its text
        LookupUnreadable  // a slot in force needs 五星号 and it cannot be read
    };
    Refusal refusal = Refusal::None;
    QString message;
    SlotSet inForce;  // as the tolerance row counts them
    SlotRules::DigitToggles toleranceShown;

    bool Ok() const { return refusal == Refusal::None; }
};

// What a backtest needs of a generation: the count and which numbers were kept.
struct Tally {
    int count = 0;
    std::vector<std::uint8_t> kept;  // by value of the window's numbers (group form for group selection)
};

// A prepared generation split for replaying it over many periods: the slots that
// do not read the history judge every number the same way in every period, so
// their failures are counted once per number; the history slots (杀最近开出号,
// 直落) are described here and applied per period (see Replay).
struct ReplayBasis {
    static constexpr std::uint8_t kNever = 0xff;  // a value that is not one of the window's numbers

    int width = 5;
    // By value 0 .. 10^width - 1: the failures of the slots in `inForce`.
    std::vector<std::uint8_t> failed;
    // By value, for the group form: the straight numbers each stands for; empty: one each.
    std::vector<std::uint8_t> straightForms;
    SlotSet inForce;  // in force, not reading the history

    int recentSlot = -1;          // 杀最近开出号, -1 when the window has none
    bool recentOccurring = false; // a number fails when its text occurs in the field (else: when listed)
    bool recentNeedsPasser = false;  // in force only while some number passes it
    int fallSlot = -1;               // 直落, -1 when the window has none
    bool fallInForce = false;
    std::bitset<6> fallKills;  // by places agreeing with NewJiangHao: the number fails

    // The tolerance values used, by the count of slots in force.
    std::array<SlotRules::DigitToggles, kMaxSlots + 1> used{};

    // Each slot's failures (history slots left 0) at the given values.
    std::function<std::vector<std::array<std::uint8_t, kMaxSlots>>(const std::vector<int> &values)> failuresAt;
};

struct Generated {
    QString numbers;  // the output field's text
    int count = 0;
    SlotSet inForce;      // the slots that took part
    SlotSet unavailable;  // five-star: in force by their inputs but 五星号 could not be read
    SlotRules::Tolerance tolerance;
};

// Where the window reads its draws: the positions of its numbers and, for group
// selection, the draw in group form.
struct DrawForm {
    int width = 5;
    SlotRules::Positions positions;
    bool groupForm = false;

    // The draw cut to the positions (sorted for group form); empty when it is
    // not a five-digit number.
    QString Cut(const QString &draw) const;
};

class Engine
{
public:
    virtual ~Engine() = default;

    virtual QString Key() const = 0;    // the scheme's "window": "5", "4", "3", "2", "group"
    virtual QString Title() const = 0;  // "五星做号" …
    virtual int SlotCount() const = 0;
    // The scheme key that fills a slot ("sums", "kill_position" …).
    virtual QString SlotKey(int slot) const = 0;
    // The window's numbers and its default 位数 toggles.
    virtual DrawForm Form() const = 0;

    // Reads a scheme object's keys into the conditions and the history fill
    // ("window" is not checked here: see SchemeFile). The problem, or none
    // (nothing changes on a problem).
    virtual SchemeProblem ReadScheme(const QJsonObject &scheme) = 0;
    // The same, the problem as the command line words it (empty: none).
    QString Load(const QJsonObject &scheme) { return ReadScheme(scheme).English(); }
    // The conditions and the history fill as a scheme object, without "window".
    virtual QJsonObject Save() const = 0;
    // How the window filled conditions from the newest draws (see HistoryFill).
    HistoryFill History() const { return m_history; }
    void SetHistory(const HistoryFill &fill) { m_history = fill; }

    // Slots in force by the conditions alone (the tolerance row's count).
    virtual SlotSet InForce() const = 0;
    // The window's checks before generating (the pair field), the tolerance row
    // as its refresh leaves it, and five-star's signature ids from 五星号.
    // Changes the conditions as the window would; generate only when Ok().
    virtual Prepared Prepare(FiveDigitLookup *lookup) = 0;
    // "开始做号" on the prepared conditions. progress, when given, gets 1..100.
    virtual Generated Generate(FiveDigitLookup *lookup, const std::function<void(int)> &progress = {}) const = 0;
    // Generate without writing the output text.
    virtual Tally Count(FiveDigitLookup *lookup) const = 0;
    // MarkTiaoJian: per slot, whether the newest draw (already cut to the
    // window's form) passes; 直落 compares with the draw before it.
    virtual Marks Mark(const QString &newJiangHao, const QString &firstJiangHao, FiveDigitLookup *lookup) const = 0;
    // "清除所有条件" / "清空所有条件": the pair field of the star windows, the
    // tolerance toggles and NewJiangHao stay.
    virtual void ClearAll() = 0;

    // The conditions a window fills from the newest draws.
    virtual QString NewJiangHao() const = 0;
    virtual void SetNewJiangHao(const QString &draw) = 0;
    // Whether generation reads NewJiangHao (a 直落 slot is in force).
    virtual bool ReadsNewJiangHao() const = 0;
    virtual QString RecentNumbers() const = 0;
    virtual void SetRecentNumbers(const QString &numbers) = 0;
    // "加载" of 杀最近开出号: the text the window writes for these draws (newest
    // first) at the given positions; nullopt when the window refuses the positions.
    virtual std::optional<QString> RecentNumbersText(const QStringList &draws,
                                                     const SlotRules::Positions &positions) const = 0;

    // "开奖后自动更新二码和（差）": the recent lists renewed with the newest draw
    // (as the window reads it); says which lists' captions show the renewal.
    struct Renewal {
        bool sum = false, difference = false;
    };
    virtual Renewal RenewLists(const QString &newJiangHao, FiveDigitLookup *lookup)
    {
        (void)newJiangHao;
        (void)lookup;
        return {};
    }

    // The prepared conditions split for replays; call after an Ok() Prepare with
    // the same lookup. The history slots' own values (NewJiangHao, the recent
    // numbers) are not read: a replay supplies them per period.
    virtual std::shared_ptr<const ReplayBasis> Basis(FiveDigitLookup *lookup) const = 0;

    virtual std::unique_ptr<Engine> Clone() const = 0;

protected:
    HistoryFill m_history;
};

// An engine over one window's Conditions struct, for code that knows the window.
template <typename C> class EngineOf : public Engine
{
public:
    using Conditions = C;
    C &Values() { return m_c; }
    const C &Values() const { return m_c; }

protected:
    C m_c;
};

// The engine of a window key, or nullptr for an unknown key.
std::unique_ptr<Engine> MakeEngine(const QString &key);
// Every window key, in menu order: "5", "4", "3", "2", "group".
const QStringList &EngineKeys();

// The typed engine behind an Engine, or nullptr when it is another window's.
template <typename C> EngineOf<C> *ConditionsOf(Engine &engine)
{
    return dynamic_cast<EngineOf<C> *>(&engine);
}

}  // namespace Generation
