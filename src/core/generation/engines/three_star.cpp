/*
 * Judges the numbers 000 to 999 against the three-star condition slots. A table built once holds
 * each number's attributes, and PassSets turns the conditions into one bitset of passing numbers
 * per slot. InForce then reads from those bitsets which slots count, so generating, marking and
 * replaying all start with PassSets. The draw used for the 直落 slot is a parameter, because
 * generating and marking compare with different draws. Scheme reading, list renewal and record
 * handling go to helpers shared with other engines.
 */
#include "core/generation/engines/three_star_rules.h"
#include "core/generation/engines/replay_rules.h"

#include "core/generation/kit/candidate_table.h"
#include "core/generation/kit/pickers_rules.h"
#include "core/generation/kit/scheme.h"
#include "core/generation/kit/winning_check.h"
#include "core/model/base_set_text.h"
#include "core/model/digit_attributes.h"

#include <QHash>
#include <algorithm>

namespace ThreeStar {

namespace {

// Every number with what the slots read of it, and the shapes' number lists.
struct Table : CandidateTable::Table<3> {
    // One joined number list per shape; index s belongs to bit s of a number's shapes mask.
    std::array<QString, 12> shapeLists;

    // The base constructor fills the attributes, including the shape masks, before this body runs
    // and turns the masks into lists. The members buffer is reused, which works because each pass
    // overwrites all of its entries.
    Table()
        : CandidateTable::Table<3>([](const QString &h) { return modXingTai::Families3(h); })
    {
        std::vector<std::uint8_t> members(kCandidates);
        for (std::size_t s = 0; s < shapeLists.size(); ++s) {
            for (std::size_t n = 0; n < members.size(); ++n)
                members[n] = (at[n].shapes >> s) & 1;
            shapeLists[s] = ModFunction::JoinFlagged(members, 3);
        }
    }
};

// The numbers' attributes never change: one table for the whole run.
const Table &table()
{
    static const Table t;
    return t;
}

}  // namespace

void Conditions::TakeLists(const TiaoJian3Xing &record)
{
    SlotRules::TakeRecordLists(*this, record);
}

void ClearAll(Conditions &c, TiaoJian3Xing &record)
{
    SlotRules::ClearStarAll(c, record);
}

// A slot without inputs must keep an empty list, since InForce judges by the lists. The tests in
// the loop see to that: without them, an unticked kill slot would pass all 1000 numbers. A slot
// that rejects every number also ends up with an empty list, so the base set's own input is handed
// to InForce separately.
std::array<Candidates, kSlotCount> PassSets(const Conditions &c, const QString &fallReference)
{
    const Table &t = table();
    std::array<Candidates, kSlotCount> sets{};

    // Slots whose inputs put them in force; the others keep an empty list.
    const bool position =
        std::any_of(c.killPosition.begin(), c.killPosition.end(), [](const DigitToggles &row) { return row.any(); });
    const bool banker = c.bankerDigits.any() && c.bankerHits.any();
    const bool groups = !c.bankerGroups.isEmpty() && c.bankerGroupHits.any();
    const std::uint16_t bankerMask = static_cast<std::uint16_t>(c.bankerDigits.to_ulong());
    const auto groupMasks = SlotRules::GroupMasks(c.bankerGroups, SlotRules::GroupSplit::Separators);
    const auto pairMasks = SlotRules::PairMasks(c.pairs);

    // Entries are read as decimal numbers (12 is 012); other entries name no number.
    std::vector<std::uint8_t> listed;
    // Stays empty when no base set is typed, and the loop uses that as its sign to leave slot 0
    // alone.
    if (!c.baseSet.isEmpty())
        listed = SlotRules::ListedNumbers(c.baseSet, 3);
    // Works out the verdict for each attribute value once, so that the loop only looks it up by
    // the number's sum, road, signature and so on.
    const CandidateTable::Answers<3> by(t, c);
    std::uint16_t killedShapes = 0;
    const QStringList names = ShapeNames();
    // The position of a name is its bit in the shapes mask, so ShapeNames() must keep the order in
    // which Families3 sets the bits.
    for (int s = 0; s < names.size(); ++s)
        if (c.shapes.contains(names[s]))
            killedShapes |= static_cast<std::uint16_t>(1u << s);
    // The period counts, not the list texts, decide whether slots 8 and 9 take part; a list with a
    // count of zero is ignored.
    const bool sumList = SlotRules::PeriodValue(c.sumPeriods) > 0;
    const bool diffList = SlotRules::PeriodValue(c.diffPeriods) > 0;
    const auto recent = SlotRules::OccurringNumbers(c.recentNumbers, 3);
    // The mask takes toggles 1 to 3. Toggle 0 alone does not put the slot in force, in line with
    // the test below that lets k == 0 pass.
    const bool fall = (c.directFall.to_ulong() & 0b1110) != 0;

    for (int n = 0; n < kCandidates; ++n) {
        const auto &x = t.at[static_cast<std::size_t>(n)];
        const auto un = static_cast<std::size_t>(n);
        auto set = [&](int slot, bool passes) {
            if (passes)
                sets[static_cast<std::size_t>(slot)].set(un);
        };
        if (!listed.empty())
            set(JiBenDaDi, listed[un]);
        // Each place has its own row of killed digits: 123 fails when row 0 holds 1, row 1 holds 2
        // or row 2 holds 3.
        if (position)
            set(ShaDingWei, !c.killPosition[0][static_cast<std::size_t>(x.d[0])] &&
                                !c.killPosition[1][static_cast<std::size_t>(x.d[1])] &&
                                !c.killPosition[2][static_cast<std::size_t>(x.d[2])]);
        if (banker)
            set(DanMa,
                c.bankerHits[static_cast<std::size_t>(SlotRules::BankerHits(x.d, 3, bankerMask, c.bankerWeighted))]);
        if (groups) {
            // A hit count beyond the last toggle fails the slot, and the size test keeps the index
            // in range.
            const auto hit = static_cast<std::size_t>(SlotRules::GroupsHit(x.mask, groupMasks));
            set(DanZu, hit < c.bankerGroupHits.size() && c.bankerGroupHits[hit]);
        }
        if (c.spans.any())
            set(ShaKuaDu, !c.spans[static_cast<std::size_t>(x.span)]);
        if (!c.sums.isEmpty())
            set(ShaHeZhi, by.bySum[static_cast<std::size_t>(x.sum)]);
        if (!c.road012.isEmpty())
            set(Sha012Lu, by.byLu[static_cast<std::size_t>(x.lu)]);
        if (!c.bigSmall.isEmpty())
            set(ShaDaXiao, by.byBig[static_cast<std::size_t>(x.big)]);
        if (!c.oddEven.isEmpty())
            set(ShaJiOu, by.byOdd[static_cast<std::size_t>(x.odd)]);
        if (!c.edgeMiddle.isEmpty())
            set(ShaBianZhong, by.byEdge[static_cast<std::size_t>(x.edge)]);
        if (!c.shapes.isEmpty())
            set(ShaXingTai, (x.shapes & killedShapes) == 0);
        if (sumList)
            set(ShaRiMaHe, by.bySumSignature[static_cast<std::size_t>(x.sumSignature)]);
        if (diffList)
            set(ShaRiMaCha, by.byDiffSignature[static_cast<std::size_t>(x.diffSignature)]);
        if (!c.recentNumbers.isEmpty())
            set(ShaKaiChuHao, !recent[un]);
        if (fall) {
            // k is the number of places that agree with the reference draw. With toggle 2 ticked,
            // 123 against 124 agrees in two places and is killed, while 567 agrees in none and
            // passes.
            const int k = CandidateTable::Agreeing(x, fallReference);
            set(ShaZhiLuoMa, k == 0 || !c.directFall[static_cast<std::size_t>(k)]);
        }
        if (!c.pairs.isEmpty())
            set(ShaErMaZuHe, SlotRules::PairFree(x.mask, pairMasks));
    }
    return sets;
}

QString PassList(const Candidates &set)
{
    std::vector<std::uint8_t> flags(kCandidates, 0);
    for (int n = 0; n < kCandidates; ++n)
        flags[static_cast<std::size_t>(n)] = set[static_cast<std::size_t>(n)];
    return ModFunction::JoinFlagged(flags, 3);
}

SlotSet InForce(const Conditions &c, const std::array<Candidates, kSlotCount> &sets)
{
    // InForceByPassLists treats the first slot apart through its second argument, so the base set
    // has to remain slot 0.
    static_assert(JiBenDaDi == 0);
    return SlotRules::InForceByPassLists(sets, !c.baseSet.isEmpty());
}

// Builds all the pass sets just for this answer. Code that already has them should call the
// overload above.
SlotSet InForce(const Conditions &c)
{
    return InForce(c, PassSets(c, c.newJiangHao));
}

// The reference for 直落 is the draw held in the conditions. The tolerance depends on both the
// ticked and the shown toggles, so toleranceShown has to be current before this is called.
Result Generate(const Conditions &c)
{
    return SlotRules::GenerateByPassSets<Result>(PassSets(c, c.newJiangHao), !c.baseSet.isEmpty(),
                                                 SlotRules::ChooseTolerance(c.toleranceTicked, c.toleranceShown), 3);
}

std::array<Mark, kSlotCount> MarkTiaoJian(const Conditions &c, const QString &newJiangHao, const QString &firstJiangHao)
{
    // The 直落 conditions were set against the draw that was newest when generating.
    const auto sets = PassSets(c, firstJiangHao);
    // The same sets go to both calls, so a slot's mark and its being in force rest on the same
    // reference draw.
    return SlotRules::MarksFromPassSets(sets, InForce(c, sets), SlotRules::NumberValue(newJiangHao, 3));
}

bool RenewRecentLists(TiaoJian3Xing &record, const QString &newJiangHao)
{
    return WinningCheck::RenewRecentLists(record, newJiangHao, 3);
}

// PassSets compares these captions with the ticked shapes and FromScheme reads schemes by them, so
// a changed prefix or name affects both.
QStringList ShapeNames()
{
    QStringList out;
    for (const char *name : modXingTai::kFamily3Names)
        out << QStringLiteral("杀") + QString::fromUtf8(name);
    return out;
}

const std::array<QString, 12> &XingTaiBiao()
{
    return table().shapeLists;
}

// A number outside 0 to 999 has no shapes and gives 0, so callers need no range check of their
// own.
std::uint16_t ShapesOf(int number)
{
    return number >= 0 && number < kCandidates ? table().at[static_cast<std::size_t>(number)].shapes : 0;
}

std::optional<QString> RecentNumbersText(const QStringList &drawNumbers, const SlotRules::Positions &positions)
{
    return SlotRules::RecentNumbersText(drawNumbers, positions, 3);
}

QString SortedNumbers(const QString &text)
{
    return SlotRules::SortedNumbers(text, 3);
}

Conditions FromScheme(SchemeReader &s)
{
    Conditions c;
    ReadStarScheme(s, c, QStringLiteral("3"), 3, ShapeNames());
    return c;
}

QJsonObject ToScheme(const Conditions &c)
{
    return WriteStarScheme(c);
}

Generation::ReplayBasis ReplayBasisOf(const Conditions &c)
{
    // The history slots' own values do not matter here; their lists are made per period.
    auto sets = std::make_shared<const std::array<Candidates, kSlotCount>>(PassSets(c, QString()));
    // The mask 0b1110 is the one PassSets uses for the 直落 toggles, and the two have to change
    // together. The sets are held by shared pointer so that the basis can keep them after this
    // call returns.
    return Generation::PassListBasis(c, sets, InForce(c, *sets), 3, ShaKaiChuHao, ShaZhiLuoMa, 0b1110, SlotRules::ToleranceRule::ShownAndTicked);
}

}  // namespace ThreeStar
