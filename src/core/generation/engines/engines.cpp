// The five windows' engines behind Generation::Engine. What differs between the
// windows is a small traits struct; the flow (read, prepare, generate, mark,
// clear) is written once in WindowEngine.

#include "core/generation/engines/five_star.h"
#include "core/generation/engines/four_star.h"
#include "core/generation/engines/group_selection.h"
#include "core/generation/engines/three_star.h"
#include "core/generation/engines/two_star.h"
#include "core/generation/kit/engine.h"
#include "core/generation/kit/scheme.h"
#include "core/generation/kit/winning_check.h"

namespace Generation {

QString DrawForm::Cut(const QString &draw) const
{
    QString n = SlotRules::TongJiHao(draw, positions);
    if (groupForm && !n.isEmpty())
        n = GroupSelection::GroupForm(n);
    return n;
}

namespace {

template <std::size_t N> SlotSet widened(const std::bitset<N> &bits)
{
    static_assert(N <= kMaxSlots);
    return SlotSet(bits.to_ulong());
}

template <typename M> Marks asMarks(const M &marks)
{
    return Marks(marks.begin(), marks.end());
}

// The pair field's check of the star windows (the group window's pairs come
// from its picker only).
template <typename T, typename C> bool pairFieldRefuses(const C &c, Prepared &p)
{
    if constexpr (T::kChecksPairs) {
        if (!SlotRules::IsPairFieldValid(c.pairs)) {
            p.refusal = Prepared::Refusal::Message;
            p.message = SlotRules::PairFieldMessage();
            return true;
        }
    }
    return false;
}

// The three- and four-star windows' renewal: both lists take the draw, whatever
// their period fields say.
template <int Width, typename C> Engine::Renewal renewBothLists(C &c, const QString &draw)
{
    TiaoJian3Xing r;
    r.RiMaHe = c.sumSignatures;
    r.RiMaCha = c.diffSignatures;
    WinningCheck::RenewRecentLists(r, draw, Width);
    c.sumSignatures = r.RiMaHe;
    c.diffSignatures = r.RiMaCha;
    return {true, true};
}

struct FiveTraits {
    using C = FiveStar::Conditions;
    static constexpr const char16_t *kKey = u"5";
    static constexpr bool kChecksPairs = true;
    static constexpr const char16_t *kTitle = u"五星做号";
    static constexpr int kSlots = FiveStar::kSlotCount;
    static DrawForm Form() { return {5, SlotRules::Positions(0b11111), false}; }
    static C Read(SchemeReader &s) { return FiveStar::FromScheme(s); }
    static QJsonObject Write(const C &c) { return FiveStar::ToScheme(c); }
    static SlotSet InForce(const C &c) { return widened(FiveStar::InForce(c)); }
    // The per-value tables, kept while the conditions they were made from stay.
    using Cache = std::shared_ptr<const FiveStar::Tables>;
    static const FiveStar::Tables &Tables(const C &c, Cache &cache, FiveDigitLookup *lookup)
    {
        if (!cache || !FiveStar::TablesFit(*cache, c))
            cache = FiveStar::MakeTables(c, lookup);
        return *cache;
    }
    static Generated Generate(const C &c, Cache &cache, FiveDigitLookup *lookup,
                              const std::function<void(int)> &progress)
    {
        const FiveStar::Result r = FiveStar::Generate(c, Tables(c, cache, lookup), progress);
        return {r.numbers, r.count, widened(r.inForce), widened(r.unavailable), r.tolerance};
    }
    static Tally Count(const C &c, Cache &cache, FiveDigitLookup *lookup)
    {
        FiveStar::Result r = FiveStar::Generate(c, Tables(c, cache, lookup), {}, FiveStar::Output::KeptFlags);
        return {r.count, std::move(r.kept)};
    }
    static void PrepareMore(C &c, const SlotSet &in, FiveDigitLookup *lookup, Prepared &p)
    {
        // 五星号 is read only when a slot in force needs it.
        const bool needTable = in[FiveStar::ShaXingTai] || (in[FiveStar::ShaRiMaHe] && !c.sumSignatures.isEmpty()) ||
                               (in[FiveStar::ShaRiMaCha] && !c.diffSignatures.isEmpty());
        if (needTable && !(lookup && lookup->Table())) {
            p.refusal = Prepared::Refusal::LookupUnreadable;
            return;
        }
        if (in[FiveStar::ShaRiMaHe])
            c.sumIds = FiveStar::SignatureIds(c.sumSignatures, false, lookup);
        if (in[FiveStar::ShaRiMaCha])
            c.diffIds = FiveStar::SignatureIds(c.diffSignatures, true, lookup);
    }
    static Marks Mark(const C &c, const QString &n, const QString &f, FiveDigitLookup *lookup)
    {
        return asMarks(FiveStar::MarkTiaoJian(c, n, f, lookup));
    }
    static void ClearAll(C &c)
    {
        TiaoJian5Xing record;
        FiveStar::ClearAll(c, record);
    }
    static std::optional<QString> Recent(const QStringList &draws, const SlotRules::Positions &)
    {
        return FiveStar::RecentNumbersText(draws);
    }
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

struct ThreeTraits {
    using C = ThreeStar::Conditions;
    static constexpr const char16_t *kKey = u"3";
    static constexpr bool kChecksPairs = true;
    static constexpr const char16_t *kTitle = u"三星做号";
    static constexpr int kSlots = ThreeStar::kSlotCount;
    static DrawForm Form() { return {3, SlotRules::Positions(0b11100), false}; }
    static C Read(SchemeReader &s) { return ThreeStar::FromScheme(s); }
    static QJsonObject Write(const C &c) { return ThreeStar::ToScheme(c); }
    static SlotSet InForce(const C &c) { return widened(ThreeStar::InForce(c)); }
    static void PrepareMore(C &, const SlotSet &, FiveDigitLookup *, Prepared &) {}
    static Generated Generate(const C &c, FiveDigitLookup *, const std::function<void(int)> &)
    {
        const ThreeStar::Result r = ThreeStar::Generate(c);
        return {r.numbers, r.count, widened(r.inForce), {}, r.tolerance};
    }
    static Marks Mark(const C &c, const QString &n, const QString &f, FiveDigitLookup *)
    {
        return asMarks(ThreeStar::MarkTiaoJian(c, n, f));
    }
    static void ClearAll(C &c)
    {
        TiaoJian3Xing record;
        ThreeStar::ClearAll(c, record);
    }
    static std::optional<QString> Recent(const QStringList &draws, const SlotRules::Positions &p)
    {
        return ThreeStar::RecentNumbersText(draws, p);
    }
    static Engine::Renewal Renew(C &c, const QString &draw, FiveDigitLookup *) { return renewBothLists<3>(c, draw); }
};

struct FourTraits {
    using C = FourStar::Conditions;
    static constexpr const char16_t *kKey = u"4";
    static constexpr bool kChecksPairs = true;
    static constexpr const char16_t *kTitle = u"四星做号";
    static constexpr int kSlots = FourStar::kSlotCount;
    static DrawForm Form() { return {4, SlotRules::Positions(0b11110), false}; }
    static C Read(SchemeReader &s) { return FourStar::FromScheme(s); }
    static QJsonObject Write(const C &c) { return FourStar::ToScheme(c); }
    static SlotSet InForce(const C &c) { return widened(FourStar::InForce(c)); }
    static void PrepareMore(C &, const SlotSet &, FiveDigitLookup *, Prepared &) {}
    static Generated Generate(const C &c, FiveDigitLookup *, const std::function<void(int)> &)
    {
        const FourStar::Result r = FourStar::Generate(c);
        return {r.numbers, r.count, widened(r.inForce), {}, r.tolerance};
    }
    static Marks Mark(const C &c, const QString &n, const QString &f, FiveDigitLookup *)
    {
        return asMarks(FourStar::MarkTiaoJian(c, n, f));
    }
    static void ClearAll(C &c)
    {
        TiaoJian4Xing record;
        FourStar::ClearAll(c, record);
    }
    static std::optional<QString> Recent(const QStringList &draws, const SlotRules::Positions &p)
    {
        // Any count of positions loads; the window's 位数 row keeps four.
        return FourStar::RecentNumbersText(draws, p);
    }
    static Engine::Renewal Renew(C &c, const QString &draw, FiveDigitLookup *) { return renewBothLists<4>(c, draw); }
};

struct TwoTraits {
    using C = TwoStar::Conditions;
    static constexpr const char16_t *kKey = u"2";
    static constexpr bool kChecksPairs = false;
    static constexpr const char16_t *kTitle = u"二星做号";
    static constexpr int kSlots = TwoStar::kSlotCount;
    static DrawForm Form() { return {2, SlotRules::Positions(0b11000), false}; }
    static C Read(SchemeReader &s) { return TwoStar::FromScheme(s); }
    static QJsonObject Write(const C &c) { return TwoStar::ToScheme(c); }
    static SlotSet InForce(const C &c) { return widened(TwoStar::InForce(c)); }
    static void PrepareMore(C &, const SlotSet &, FiveDigitLookup *, Prepared &) {}
    static Generated Generate(const C &c, FiveDigitLookup *, const std::function<void(int)> &)
    {
        const TwoStar::Result r = TwoStar::Generate(c);
        return {r.numbers, r.count, widened(r.inForce), {}, r.tolerance};
    }
    static Marks Mark(const C &c, const QString &n, const QString &f, FiveDigitLookup *)
    {
        return asMarks(TwoStar::DuoJiang(c, n, f));
    }
    static void ClearAll(C &c) { TwoStar::ClearAll(c); }
    static std::optional<QString> Recent(const QStringList &draws, const SlotRules::Positions &p)
    {
        return TwoStar::RecentNumbersText(draws, p);
    }
};

struct GroupTraits {
    using C = GroupSelection::Conditions;
    static constexpr const char16_t *kKey = u"group";
    static constexpr bool kChecksPairs = false;
    static constexpr const char16_t *kTitle = u"组选做号";
    static constexpr int kSlots = GroupSelection::kSlotCount;
    static DrawForm Form() { return {3, SlotRules::Positions(0b11100), true}; }
    static C Read(SchemeReader &s) { return GroupSelection::FromScheme(s); }
    static QJsonObject Write(const C &c) { return GroupSelection::ToScheme(c, c.sumPeriods, c.diffPeriods); }
    static SlotSet InForce(const C &c) { return widened(GroupSelection::InForce(c)); }
    static void PrepareMore(C &, const SlotSet &, FiveDigitLookup *, Prepared &) {}
    static Generated Generate(const C &c, FiveDigitLookup *, const std::function<void(int)> &)
    {
        const GroupSelection::Result r = GroupSelection::Generate(c);
        return {r.numbers, r.count, widened(r.inForce), {}, r.tolerance};
    }
    static Marks Mark(const C &c, const QString &n, const QString &, FiveDigitLookup *)
    {
        return asMarks(GroupSelection::MarkTiaoJian(c, n));
    }
    static void ClearAll(C &c)
    {
        TiaoJianZhuXuan record;
        GroupSelection::ClearAll(c, record);
    }
    static std::optional<QString> Recent(const QStringList &draws, const SlotRules::Positions &p)
    {
        return GroupSelection::RecentNumbersText(draws, p);
    }
};

template <typename T> class WindowEngine final : public EngineOf<typename T::C>
{
    using C = typename T::C;
    using EngineOf<C>::m_c;

public:
    QString Key() const override { return QString::fromUtf16(T::kKey); }
    QString Title() const override { return QString::fromUtf16(T::kTitle); }
    int SlotCount() const override { return T::kSlots; }
    DrawForm Form() const override { return T::Form(); }

    QString Load(const QJsonObject &scheme) override
    {
        SchemeReader reader(scheme);
        C c = T::Read(reader);
        if (!reader.Error().isEmpty())
            return reader.Error();
        HistoryFill fill;
        if (QString problem = ReadHistoryFill(scheme, fill); !problem.isEmpty())
            return problem;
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
    SlotSet InForce() const override { return T::InForce(m_c); }

    Prepared Prepare(FiveDigitLookup *lookup) override
    {
        Prepared p;
        if (pairFieldRefuses<T>(m_c, p))
            return p;
        p.inForce = T::InForce(m_c);
        // The tolerance row as its refresh after the last condition change leaves it.
        p.toleranceShown = SlotRules::ShownTolerance(static_cast<int>(p.inForce.count()));
        if constexpr (requires { m_c.toleranceShown; })
            m_c.toleranceShown = p.toleranceShown;
        T::PrepareMore(m_c, p.inForce, lookup, p);
        // What does not change between generations is made here, once.
        if constexpr (requires { typename T::Cache; })
            if (p.Ok())
                T::Tables(m_c, m_cache, lookup);
        return p;
    }
    Generated Generate(FiveDigitLookup *lookup, const std::function<void(int)> &progress) const override
    {
        if constexpr (requires { typename T::Cache; })
            return T::Generate(m_c, m_cache, lookup, progress);
        else
            return T::Generate(m_c, lookup, progress);
    }
    Tally Count(FiveDigitLookup *lookup) const override
    {
        if constexpr (requires { typename T::Cache; }) {
            return T::Count(m_c, m_cache, lookup);
        } else {
            const Generated g = T::Generate(m_c, lookup, {});
            return {g.count, SlotRules::ListedNumbers(g.numbers, T::Form().width)};
        }
    }
    Marks Mark(const QString &newJiangHao, const QString &firstJiangHao, FiveDigitLookup *lookup) const override
    {
        return T::Mark(m_c, newJiangHao, firstJiangHao, lookup);
    }
    void ClearAll() override { T::ClearAll(m_c); }

    QString NewJiangHao() const override { return m_c.newJiangHao; }
    void SetNewJiangHao(const QString &draw) override { m_c.newJiangHao = draw; }
    bool ReadsNewJiangHao() const override
    {
        if constexpr (requires { m_c.directFall; })
            return (m_c.directFall.to_ulong() & ~1ul) != 0;  // bit 0 is no toggle
        return false;
    }
    QString RecentNumbers() const override { return m_c.recentNumbers; }
    void SetRecentNumbers(const QString &numbers) override { m_c.recentNumbers = numbers; }
    std::optional<QString> RecentNumbersText(const QStringList &draws,
                                             const SlotRules::Positions &positions) const override
    {
        return T::Recent(draws, positions);
    }

    Engine::Renewal RenewLists(const QString &newJiangHao, FiveDigitLookup *lookup) override
    {
        if constexpr (requires { T::Renew(m_c, newJiangHao, lookup); })
            return T::Renew(m_c, newJiangHao, lookup);
        return {};
    }

    std::unique_ptr<Engine> Clone() const override { return std::make_unique<WindowEngine>(*this); }

private:
    struct NoCache {
    };
    static auto cacheType()
    {
        if constexpr (requires { typename T::Cache; })
            return typename T::Cache{};
        else
            return NoCache{};
    }
    // A clone shares the tables; they are never changed, only replaced.
    mutable decltype(cacheType()) m_cache;
};

}  // namespace

const QStringList &EngineKeys()
{
    static const QStringList keys{QStringLiteral("5"), QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("2"),
                                  QStringLiteral("group")};
    return keys;
}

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
