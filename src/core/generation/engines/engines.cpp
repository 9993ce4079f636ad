// The five windows' engines behind Generation::Engine. What differs between the
// windows is a small traits struct; the flow (read, prepare, generate, mark,
// clear) is written once in WindowEngine.

#include "core/generation/engines/five_star_rules.h"
#include "core/generation/engines/four_star_rules.h"
#include "core/generation/engines/group_selection_rules.h"
#include "core/generation/engines/replay_rules.h"
#include "core/generation/engines/three_star_rules.h"
#include "core/generation/engines/two_star_rules.h"
#include "core/generation/kit/engine.h"
#include "core/generation/kit/scheme.h"
#include "core/generation/kit/winning_check.h"

namespace Generation {

// Picks the form's positions out of the stored draw and, for the group window, brings them to
// group form. An empty cut is returned as it is and is not passed to GroupForm. The backtest
// passes both the reference and the target through here, so the two are in the same form.
QString DrawForm::Cut(const QString &draw) const
{
    QString n = SlotRules::TongJiHao(draw, positions);
    if (groupForm && !n.isEmpty())
        n = GroupSelection::GroupForm(n);
    return n;
}

namespace {

// Each window's bitset has its own size; this copies the bits into the shared SlotSet with slot
// numbers unchanged. The assert stops a window with more slots than kMaxSlots from compiling.
template <std::size_t N> SlotSet widened(const std::bitset<N> &bits)
{
    static_assert(N <= kMaxSlots);
    return SlotSet(bits.to_ulong());
}

template <typename M> Marks asMarks(const M &marks)
{
    return Marks(marks.begin(), marks.end());
}

// What a window's traits give: C, kKey, kTitle, kSlots, kPairField (the star
// windows' typed pair field: checked before generating, kept by clearing), Form,
// Read, Write, InForce, Run (its generation's result), Mark and Recent; five-star
// adds its tables (Cache) and what Prepare does besides.

// The three- and four-star windows' renewal: both lists take the draw, whatever
// their period fields say.
template <int Width, typename C> Engine::Renewal renewBothLists(C &c, const QString &draw)
{
    // Carries just the two signature lists in and out of the three-star record, so the other
    // conditions in c stay untouched. The four-star window uses the same record and is told apart
    // by Width.
    TiaoJian3Xing r;
    r.RiMaHe = c.sumSignatures;
    r.RiMaCha = c.diffSignatures;
    WinningCheck::RenewRecentLists(r, draw, Width);
    c.sumSignatures = r.RiMaHe;
    c.diffSignatures = r.RiMaCha;
    return {true, true};
}

// The scheme keys of the sixteen star slots, in slot order.
constexpr std::array<const char *, 16> kStarSlotKeys{
    "base_set",     "kill_position",  "banker",      "banker_groups", "spans",       "sums",
    "road012",      "big_small",      "odd_even",    "edge_middle",   "shapes",      "recent_sums",
    "recent_diffs", "recent_numbers", "direct_fall", "pairs"};

// The only traits with a Cache, which is what makes WindowEngine take its table path in Prepare,
// Generate, Count and Basis. Lists and Renew are optional in a similar way: WindowEngine looks for
// them at compile time, so removing or renaming one drops the step silently instead of failing to
// build.
struct FiveTraits {
    static constexpr auto kSlotKeys = kStarSlotKeys;
    using C = FiveStar::Conditions;
    static constexpr const char16_t *kKey = u"5";
    static constexpr const char16_t *kTitle = u"五星做号";
    static constexpr int kSlots = FiveStar::kSlotCount;
    static constexpr bool kPairField = true;
    static DrawForm Form() { return {5, SlotRules::Positions(0b11111), false}; }
    static C Read(SchemeReader &s) { return FiveStar::FromScheme(s); }
    static SchemeProblem Lists(const C &c) { return StarListProblem(c, 5, FiveStar::ShapeNames()); }
    static QJsonObject Write(const C &c) { return FiveStar::ToScheme(c); }
    static auto InForce(const C &c) { return FiveStar::InForce(c); }
    // The per-value tables, kept while the conditions they were made from stay;
    // remade from the last ones when a condition changed.
    using Cache = std::shared_ptr<const FiveStar::Tables>;
    static const FiveStar::Tables &Tables(const C &c, Cache &cache, FiveDigitLookup *lookup)
    {
        // The old tables are handed to MakeTables and stay alive until it returns, because the
        // pointer is replaced after the call. The reference returned below stays good until the
        // cache is next replaced.
        if (!cache || !FiveStar::TablesFit(*cache, c))
            cache = FiveStar::MakeTables(c, lookup, cache.get());
        return *cache;
    }
    static FiveStar::Result Run(const C &c, Cache &cache, FiveDigitLookup *lookup,
                                const std::function<void(int)> &progress,
                                FiveStar::Output output = FiveStar::Output::Text)
    {
        return FiveStar::Generate(c, Tables(c, cache, lookup), progress, output);
    }
    static void PrepareMore(C &c, const SlotSet &in, FiveDigitLookup *lookup, Prepared &p)
    {
        // 五星号 is read only when a slot in force needs it.
        const bool needTable = in[FiveStar::ShaXingTai] || (in[FiveStar::ShaRiMaHe] && !c.sumSignatures.isEmpty()) ||
                               (in[FiveStar::ShaRiMaCha] && !c.diffSignatures.isEmpty());
        // The refusal comes before any id is resolved, and PrepareReplay relies on it: it first
        // calls with no lookup to learn whether the table is needed at all. The shape slot needs
        // it whenever in force, the signature slots only when their lists have entries.
        if (needTable && !(lookup && lookup->Table())) {
            p.refusal = Prepared::Refusal::LookupUnreadable;
            return;
        }
        if (in[FiveStar::ShaRiMaHe])
            c.sumIds = FiveStar::SignatureIds(c.sumSignatures, false, lookup);
        if (in[FiveStar::ShaRiMaCha])
            c.diffIds = FiveStar::SignatureIds(c.diffSignatures, true, lookup);
    }
    static auto Mark(const C &c, const QString &n, const QString &f, FiveDigitLookup *lookup)
    {
        return FiveStar::MarkTiaoJian(c, n, f, lookup);
    }
    static std::optional<QString> Recent(const QStringList &draws, const SlotRules::Positions &)
    {
        return FiveStar::RecentNumbersText(draws);
    }
    // Signatures and their ids go through the record together and are written back together, so
    // the two stay in step. Unlike renewBothLists it passes the period fields, and it reports for
    // each list what RenewRecentLists says rather than true for both.
    static Engine::Renewal Renew(C &c, const QString &draw, FiveDigitLookup *lookup)
    {
        TiaoJian5Xing r;
        r.RiMaHe = c.sumSignatures;
        r.RiMaHeID = c.sumIds;
        r.RiMaCha = c.diffSignatures;
        r.RiMaChaID = c.diffIds;
        const FiveStar::Renewal done = FiveStar::RenewRecentLists(r, draw, c.sumPeriods, c.diffPeriods, lookup);
        c.sumSignatures = r.RiMaHe;
        c.sumIds = r.RiMaHeID;
        c.diffSignatures = r.RiMaCha;
        c.diffIds = r.RiMaChaID;
        return {done.sumUpdating, done.diffUpdating};
    }
};

// Without a Cache this window takes WindowEngine's plain path: Run gets the conditions alone, with
// no lookup, progress or tables. Mark and Renew still accept a lookup, unused, so that
// WindowEngine can call them in the same way as the five-star ones.
struct FourTraits {
    static constexpr auto kSlotKeys = kStarSlotKeys;
    using C = FourStar::Conditions;
    static constexpr const char16_t *kKey = u"4";
    static constexpr const char16_t *kTitle = u"四星做号";
    static constexpr int kSlots = FourStar::kSlotCount;
    static constexpr bool kPairField = true;
    static DrawForm Form() { return {4, SlotRules::Positions(0b11110), false}; }
    static C Read(SchemeReader &s) { return FourStar::FromScheme(s); }
    static SchemeProblem Lists(const C &c) { return StarListProblem(c, 4, FourStar::ShapeNames()); }
    static QJsonObject Write(const C &c) { return FourStar::ToScheme(c); }
    static auto InForce(const C &c) { return FourStar::InForce(c); }
    static auto Run(const C &c) { return FourStar::Generate(c); }
    static auto Mark(const C &c, const QString &n, const QString &f, FiveDigitLookup *)
    {
        return FourStar::MarkTiaoJian(c, n, f);
    }
    static std::optional<QString> Recent(const QStringList &draws, const SlotRules::Positions &p)
    {
        // Any count of positions loads; the window's 位数 row keeps four.
        return FourStar::RecentNumbersText(draws, p);
    }
    static Engine::Renewal Renew(C &c, const QString &draw, FiveDigitLookup *) { return renewBothLists<4>(c, draw); }
};

struct ThreeTraits {
    static constexpr auto kSlotKeys = kStarSlotKeys;
    using C = ThreeStar::Conditions;
    static constexpr const char16_t *kKey = u"3";
    static constexpr const char16_t *kTitle = u"三星做号";
    static constexpr int kSlots = ThreeStar::kSlotCount;
    static constexpr bool kPairField = true;
    static DrawForm Form() { return {3, SlotRules::Positions(0b11100), false}; }
    static C Read(SchemeReader &s) { return ThreeStar::FromScheme(s); }
    static SchemeProblem Lists(const C &c) { return StarListProblem(c, 3, ThreeStar::ShapeNames()); }
    static QJsonObject Write(const C &c) { return ThreeStar::ToScheme(c); }
    static auto InForce(const C &c) { return ThreeStar::InForce(c); }
    static auto Run(const C &c) { return ThreeStar::Generate(c); }
    static auto Mark(const C &c, const QString &n, const QString &f, FiveDigitLookup *)
    {
        return ThreeStar::MarkTiaoJian(c, n, f);
    }
    static std::optional<QString> Recent(const QStringList &draws, const SlotRules::Positions &p)
    {
        return ThreeStar::RecentNumbersText(draws, p);
    }
    static Engine::Renewal Renew(C &c, const QString &draw, FiveDigitLookup *) { return renewBothLists<3>(c, draw); }
};

// Has neither Lists nor Renew, so Prepare skips the list check and RenewLists reports a default
// Renewal.
struct TwoTraits {
    // A slot's number is its place in this array, so the order matters: spans is slot 6 here but
    // slot 4 in the star windows' list, and sums is slot 4 here but slot 5 there.
    static constexpr std::array<const char *, 12> kSlotKeys{
        "base_set", "kill_position", "banker",      "banker_groups", "sums",           "road012",
        "spans",    "big_small",     "odd_even",    "edge_middle",   "recent_numbers", "direct_fall"};
    using C = TwoStar::Conditions;
    static constexpr const char16_t *kKey = u"2";
    static constexpr const char16_t *kTitle = u"二星做号";
    static constexpr int kSlots = TwoStar::kSlotCount;
    static constexpr bool kPairField = false;
    static DrawForm Form() { return {2, SlotRules::Positions(0b11000), false}; }
    static C Read(SchemeReader &s) { return TwoStar::FromScheme(s); }
    static QJsonObject Write(const C &c) { return TwoStar::ToScheme(c); }
    static auto InForce(const C &c) { return TwoStar::InForce(c); }
    static auto Run(const C &c) { return TwoStar::Generate(c); }
    static auto Mark(const C &c, const QString &n, const QString &f, FiveDigitLookup *)
    {
        return TwoStar::DuoJiang(c, n, f);
    }
    static std::optional<QString> Recent(const QStringList &draws, const SlotRules::Positions &p)
    {
        return TwoStar::RecentNumbersText(draws, p);
    }
};

struct GroupTraits {
    static constexpr std::array<const char *, 11> kSlotKeys{
        "base_set", "banker", "banker_groups", "spans",       "sums",          "kill_digits",
        "shapes",   "pairs",  "recent_sums",   "recent_diffs", "recent_numbers"};
    using C = GroupSelection::Conditions;
    static constexpr const char16_t *kKey = u"group";
    static constexpr const char16_t *kTitle = u"组选做号";
    static constexpr int kSlots = GroupSelection::kSlotCount;
    static constexpr bool kPairField = false;  // its pairs come from its picker only
    // Same positions as the three-star window, but the true flag makes Cut go on to group form.
    static DrawForm Form() { return {3, SlotRules::Positions(0b11100), true}; }
    static C Read(SchemeReader &s) { return GroupSelection::FromScheme(s); }
    static QJsonObject Write(const C &c) { return GroupSelection::ToScheme(c, c.sumPeriods, c.diffPeriods); }
    static auto InForce(const C &c) { return GroupSelection::InForce(c); }
    static auto Run(const C &c) { return GroupSelection::Generate(c); }
    static auto Mark(const C &c, const QString &n, const QString &, FiveDigitLookup *)
    {
        return GroupSelection::MarkTiaoJian(c, n);
    }
    static std::optional<QString> Recent(const QStringList &draws, const SlotRules::Positions &p)
    {
        return GroupSelection::RecentNumbersText(draws, p);
    }
};

// Holds the flow shared by the five windows; the conditions are in m_c and the history fill in
// m_history. Prepare is meant to come before Generate: it writes the shown tolerance and, for
// five-star, the signature ids into m_c, and Generate works from m_c as it finds it. Optional
// parts of T are tested with if constexpr, so a window without them compiles without those
// branches.
template <typename T> class WindowEngine final : public EngineOf<typename T::C>
{
    using C = typename T::C;
    using EngineOf<C>::m_c;

public:
    QString Key() const override { return QString::fromUtf16(T::kKey); }
    QString Title() const override { return QString::fromUtf16(T::kTitle); }
    int SlotCount() const override { return T::kSlots; }
    // A key list whose length differs from the slot count does not compile; a slot number out of
    // range gives an empty string.
    QString SlotKey(int slot) const override
    {
        static_assert(T::kSlotKeys.size() == T::kSlots);
        return slot >= 0 && slot < T::kSlots ? QString::fromLatin1(T::kSlotKeys[static_cast<std::size_t>(slot)])
                                             : QString();
    }
    DrawForm Form() const override { return T::Form(); }

    // Reads into a local first; conditions and history are replaced together once the reader has
    // no problem to report, so a refused scheme leaves the engine as it was. The cached tables
    // need no clearing, because TablesFit checks them against the conditions at the next use.
    SchemeProblem ReadScheme(const QJsonObject &scheme) override
    {
        SchemeReader reader(scheme);
        // The history keys first: the window's reader ends by refusing keys it did not read.
        const HistoryFill fill = ReadHistoryFill(reader, T::Form().width < 5);
        C c = T::Read(reader);
        if (!reader.Problem().Ok()) {
            SchemeProblem problem = reader.Problem();
            problem.window = Key();
            return problem;
        }
        m_c = std::move(c);
        this->m_history = fill;
        return {};
    }
    QJsonObject Save() const override
    {
        QJsonObject o = T::Write(m_c);
        WriteHistoryFill(o, this->m_history);
        return o;
    }
    SlotSet InForce() const override { return widened(T::InForce(m_c)); }

    // The order counts: unreadable lists and pairs are refused with a message before inForce is
    // filled, while a missing table is refused after inForce and the shown tolerance are set. A
    // refusal returns without making the tables.
    Prepared Prepare(FiveDigitLookup *lookup) override
    {
        Prepared p;
        // A list field the window cannot read is refused, never taken as a slot that kills nothing.
        if constexpr (requires { T::Lists(m_c); }) {
            if (SchemeProblem problem = T::Lists(m_c); !problem.Ok()) {
                problem.window = Key();
                p.refusal = Prepared::Refusal::Message;
                p.message = problem.Chinese(false) + QStringLiteral("做号未进行。");
                return p;
            }
        }
        if constexpr (T::kPairField) {
            if (!SlotRules::IsPairFieldValid(m_c.pairs)) {
                p.refusal = Prepared::Refusal::Message;
                p.message = SlotRules::PairFieldMessage();
                return p;
            }
        }
        p.inForce = InForce();
        // The tolerance row as its refresh after the last condition change leaves it.
        p.toleranceShown = SlotRules::ShownTolerance(static_cast<int>(p.inForce.count()));
        // Copied into the conditions as well, since T::Run is given m_c and not p; a window
        // without the field skips this.
        if constexpr (requires { m_c.toleranceShown; })
            m_c.toleranceShown = p.toleranceShown;
        if constexpr (kCached) {
            T::PrepareMore(m_c, p.inForce, lookup, p);
            // What does not change between generations is made here, once.
            if (p.Ok())
                T::Tables(m_c, m_cache, lookup);
        }
        return p;
    }
    // Const, yet the five-star window may fill or replace m_cache here, so threads working at the
    // same time each need their own clone. The other windows have no unavailable slots to report
    // and do not call progress.
    Generated Generate(FiveDigitLookup *lookup, const std::function<void(int)> &progress) const override
    {
        if constexpr (kCached) {
            const auto r = T::Run(m_c, m_cache, lookup, progress);
            return {r.numbers, r.count, widened(r.inForce), widened(r.unavailable), r.tolerance};
        } else {
            const auto r = T::Run(m_c);
            return {r.numbers, r.count, widened(r.inForce), {}, r.tolerance};
        }
    }
    // For five-star, asks for kept flags instead of text and moves them out of the result. The
    // other windows generate their text as usual and ListedNumbers reads it back at the window's
    // width, so both ways end in a count and the kept numbers.
    Tally Count(FiveDigitLookup *lookup) const override
    {
        if constexpr (kCached) {
            auto r = T::Run(m_c, m_cache, lookup, {}, FiveStar::Output::KeptFlags);
            return {r.count, std::move(r.kept)};
        } else {
            const auto r = T::Run(m_c);
            return {r.count, SlotRules::ListedNumbers(r.numbers, T::Form().width)};
        }
    }
    Marks Mark(const QString &newJiangHao, const QString &firstJiangHao, FiveDigitLookup *lookup) const override
    {
        return asMarks(T::Mark(m_c, newJiangHao, firstJiangHao, lookup));
    }
    // The record's lists are the window's; the engine clears its conditions.
    void ClearAll() override { SlotRules::ClearConditions(m_c, T::kPairField); }

    QString NewJiangHao() const override { return m_c.newJiangHao; }
    void SetNewJiangHao(const QString &draw) override { m_c.newJiangHao = draw; }
    // Any direct-fall bit above bit 0 counts: 0b0001 gives false, while 0b0101 leaves 0b0100 after
    // the mask and gives true. A window whose conditions have no directFall falls through to
    // false.
    bool ReadsNewJiangHao() const override
    {
        if constexpr (requires { m_c.directFall; })
            return (m_c.directFall.to_ulong() & ~1ul) != 0;  // bit 0 is no toggle
        return false;
    }
    QString RecentNumbers() const override { return m_c.recentNumbers; }
    void SetRecentNumbers(const QString &numbers) override { m_c.recentNumbers = numbers; }
    // An empty optional means there is no text to load; ReplayPeriods then keeps the scheme's own
    // recent numbers.
    std::optional<QString> RecentNumbersText(const QStringList &draws,
                                             const SlotRules::Positions &positions) const override
    {
        return T::Recent(draws, positions);
    }

    Engine::Renewal RenewLists(const QString &newJiangHao, FiveDigitLookup *lookup) override
    {
        // The requires test is settled at compile time: the five-, four- and three-star windows
        // renew, while the two-star and group windows return a default Renewal and leave m_c
        // alone.
        if constexpr (requires { T::Renew(m_c, newJiangHao, lookup); })
            return T::Renew(m_c, newJiangHao, lookup);
        return {};
    }

    std::shared_ptr<const ReplayBasis> Basis(FiveDigitLookup *lookup) const override
    {
        // Found by the conditions' namespace: each engine makes its own.
        if constexpr (kCached) {
            T::Tables(m_c, m_cache, lookup);  // made now unless Prepare made them
            return std::make_shared<const ReplayBasis>(ReplayBasisOf(m_c, m_cache, lookup));
        }
        else
            return std::make_shared<const ReplayBasis>(ReplayBasisOf(m_c));
    }

    // Copies the conditions and history, so changes to the clone, Prepare's included, do not reach
    // the original.
    std::unique_ptr<Engine> Clone() const override { return std::make_unique<WindowEngine>(*this); }

private:
    static constexpr bool kCached = requires { typename T::Cache; };
    struct NoCache {
    };
    // Used in a decltype and not called: it gives m_cache the traits' Cache type or, for a window
    // without one, an empty struct.
    static auto cacheType()
    {
        if constexpr (kCached)
            return typename T::Cache{};
        else
            return NoCache{};
    }
    // A clone shares the tables; they are never changed, only replaced.
    mutable decltype(cacheType()) m_cache;
};

}  // namespace

// These strings, the kKey of each traits struct and the tests in MakeEngine have to match; nothing
// here checks them against each other at compile time.
const QStringList &EngineKeys()
{
    static const QStringList keys{QStringLiteral("5"), QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("2"),
                                  QStringLiteral("group")};
    return keys;
}

// Keys match exactly, case included. An unknown or empty key gives a null pointer, which the
// caller has to test for.
std::unique_ptr<Engine> MakeEngine(const QString &key)
{
    if (key == u"5")
        return std::make_unique<WindowEngine<FiveTraits>>();
    if (key == u"4")
        return std::make_unique<WindowEngine<FourTraits>>();
    if (key == u"3")
        return std::make_unique<WindowEngine<ThreeTraits>>();
    if (key == u"2")
        return std::make_unique<WindowEngine<TwoTraits>>();
    if (key == u"group")
        return std::make_unique<WindowEngine<GroupTraits>>();
    return nullptr;
}

}  // namespace Generation
