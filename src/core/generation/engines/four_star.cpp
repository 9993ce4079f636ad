/*
 * Turns four-star conditions into answers for the numbers 0000 to 9999. The conditions become a
 * Prepared object, which counts how often a number fails each slot in force, reading the number's
 * attributes from one shared table. Generation sums those counts and keeps a number by tolerance,
 * the winning check marks the newest draw slot by slot, and the replay basis stores the part that
 * stays the same from draw to draw. The text helpers work from flags indexed by value, and the
 * shape helpers share one bit order.
 */
#include "core/generation/engines/four_star_rules.h"
#include "core/generation/engines/replay_rules.h"

#include "core/generation/kit/candidate_table.h"
#include "core/generation/kit/pickers_rules.h"
#include "core/generation/kit/scheme.h"
#include "core/generation/kit/winning_check.h"
#include "core/model/base_set_text.h"
#include "core/model/digit_attributes.h"

#include <QHash>
#include <algorithm>

namespace FourStar {

namespace {

// The fifteen shape pieces: the ten four-digit tests, then the group forms.
constexpr int kShapeTests = 10;
// The order fixes the shape bits: form g takes bit 10 + g, so 组12 at index 3 is bit 13.
// ShapeNames() walks the same array, and reordering it in one place only would make a field kill
// the wrong shapes.
const std::array<const char16_t *, 5> kGroupForms{u"豹子", u"组 4", u"组 6", u"组12", u"组24"};

// The four-digit tests, then the group forms.
std::uint16_t shapesOf(const QString &h)
{
    std::uint16_t shapes = Mod4Xing::Shapes4(h);
    const QString zu = modXingTai::GetZuXuan4(h);
    for (int g = 0; g < static_cast<int>(kGroupForms.size()); ++g)
        if (zu == QString::fromUtf16(kGroupForms[static_cast<std::size_t>(g)]))
            shapes |= static_cast<std::uint16_t>(1u << (kShapeTests + g));
    return shapes;
}

// The numbers' attributes never change: one table for the whole run.
const CandidateTable::Table<4> &table()
{
    // Built on the first call and kept until the program ends. Being a function-local static, it
    // is initialised once even when several threads ask at the same time.
    static const CandidateTable::Table<4> t(shapesOf);
    return t;
}

// The conditions turned into per-value answers, once per generation.
struct Prepared {
    SlotSet in;
    std::array<DigitToggles, 4> killPosition;
    std::uint16_t bankerMask = 0;
    std::bitset<5> bankerHits;
    bool bankerWeighted = false;
    std::vector<std::uint16_t> groups;
    std::bitset<9> groupHits;
    DigitToggles spans;
    std::vector<std::uint8_t> listed, recent;  // slots 0 and 13: the number's text occurs
    CandidateTable::Answers<4> by;
    std::uint16_t killedShapes = 0;
    std::bitset<5> directFall;
    // The draw that slot 14 compares places with, chosen by the caller: generation passes the new
    // draw, the winning check the draw before it.
    QString fallReference;
    std::vector<std::uint16_t> pairs;

    Prepared(const Conditions &c, const QString &reference)
        : in(InForce(c))
        , killPosition(c.killPosition)
        , bankerMask(static_cast<std::uint16_t>(c.bankerDigits.to_ulong()))
        , bankerHits(c.bankerHits)
        , bankerWeighted(c.bankerWeighted)
        , groupHits(c.bankerGroupHits)
        , spans(c.spans)
        , by(table(), c)
        , directFall(c.directFall)
        , fallReference(reference)
    {
        groups = SlotRules::GroupMasks(c.bankerGroups, SlotRules::GroupSplit::SingleSpaces);
        pairs = SlotRules::PairMasks(c.pairs);
        // The two occurrence tables are filled only for slots in force and are otherwise empty
        // vectors, so failures() must not be asked about slot 0 or 13 without checking `in` first.
        if (in[JiBenDaDi])
            listed = SlotRules::OccurringNumbers(c.baseSet, 4);
        if (in[ShaKaiChuHao])
            recent = SlotRules::OccurringNumbers(c.recentNumbers, 4);
        killedShapes = ShapeMask(c.shapes);
    }

    // Failures of one slot in force.
    int failures(int slot, int n) const
    {
        const auto &x = table().at[static_cast<std::size_t>(n)];
        const auto un = static_cast<std::size_t>(n);
        // The cases differ in sense. The base set, the banker slots and the answers in `by` hold
        // what passes, so they are negated; killed positions, spans, shapes and recent numbers
        // hold what fails. Every slot gives 0 or 1 except the pair slot, which gives a count.
        switch (slot) {
        case JiBenDaDi:
            return !listed[un];
        case ShaDingWei:
            // Stops at the first killed place, so the slot counts once: 1234 with 1 killed in the
            // first row and 2 in the second is one failure, not two.
            for (int i = 0; i < 4; ++i)
                if (killPosition[static_cast<std::size_t>(i)][static_cast<std::size_t>(x.d[i])])
                    return 1;
            return 0;
        case DanMa:
            return !bankerHits[static_cast<std::size_t>(SlotRules::BankerHits(x.d, 4, bankerMask, bankerWeighted))];
        case DanZu: {
            // With no hit value ticked every number fails.
            const auto hit = static_cast<std::size_t>(SlotRules::GroupsHit(x.mask, groups));
            // The size test comes first because bitset indexing is unchecked; a number hitting
            // nine or more groups has no toggle and fails.
            return !(hit < groupHits.size() && groupHits[hit]);
        }
        case ShaKuaDu:
            return spans[static_cast<std::size_t>(x.span)];
        case ShaHeZhi:
            return !by.bySum[static_cast<std::size_t>(x.sum)];
        case Sha012Lu:
            return !by.byLu[static_cast<std::size_t>(x.lu)];
        case ShaDaXiao:
            return !by.byBig[static_cast<std::size_t>(x.big)];
        case ShaJiOu:
            return !by.byOdd[static_cast<std::size_t>(x.odd)];
        case ShaBianZhong:
            return !by.byEdge[static_cast<std::size_t>(x.edge)];
        case ShaXingTai:
            return (x.shapes & killedShapes) != 0;
        case ShaRiMaHe:
            return !by.bySumSignature[static_cast<std::size_t>(x.sumSignature)];
        case ShaRiMaCha:
            return !by.byDiffSignature[static_cast<std::size_t>(x.diffSignature)];
        case ShaKaiChuHao:
            return recent[un];
        case ShaZhiLuoMa: {
            const int k = CandidateTable::Agreeing(x, fallReference);
            // Sharing no place with the reference never fails, whatever bit 0 of directFall holds.
            return k >= 1 && directFall[static_cast<std::size_t>(k)];
        }
        case ShaErMaZuHe: {
            // Each contained pair is a failure of its own. With the pairs 1-2, 2-3 and 5-6, the
            // number 1234 holds the first two and returns 2, which uses up two steps of tolerance.
            int k = 0;
            for (std::uint16_t p : pairs)
                k += (x.mask & p) == p;
            return k;
        }
        default:
            return 0;
        }
    }

    int total(int n) const
    {
        int k = 0;
        for (int s = 0; s < kSlotCount; ++s)
            if (in[static_cast<std::size_t>(s)])
                k += failures(s, n);
        return k;
    }
};

}  // namespace

void Conditions::TakeLists(const TiaoJian4Xing &record)
{
    SlotRules::TakeRecordLists(*this, record);
}

void ClearAll(Conditions &c, TiaoJian4Xing &record)
{
    SlotRules::ClearStarAll(c, record);
}

SlotSet InForce(const Conditions &c)
{
    // Unlike five-star, 胆组 is in force by its field alone.
    return SlotRules::StarInForceByInputs(c, false);
}

std::array<int, kSlotCount> SlotFailures(const Conditions &c, int number, const QString &fallReference)
{
    // Slots not in force stay 0, the same value as a slot that was passed; a number out of range
    // gives all zeros.
    std::array<int, kSlotCount> out{};
    if (number < 0 || number >= kCandidates)
        return out;
    const Prepared p(c, fallReference);
    for (int s = 0; s < kSlotCount; ++s)
        if (p.in[static_cast<std::size_t>(s)])
            out[static_cast<std::size_t>(s)] = p.failures(s, number);
    return out;
}

Result Generate(const Conditions &c)
{
    const Prepared p(c, c.newJiangHao);
    Result r;
    r.inForce = p.in;
    r.tolerance = SlotRules::ChooseTolerance(c.toleranceTicked, c.toleranceShown);
    std::vector<std::uint8_t> kept(kCandidates, 0);
    for (int n = 0; n < kCandidates; ++n) {
        const int failed = p.total(n);
        // Tolerance has toggles for 0 to 9 only. Pairs can push the total past that, so the range
        // test must precede the lookup; ten or more failures drop the number. The total must equal
        // a used value, not merely stay below it: with only 2 used, a number with no failures is
        // dropped too.
        if (failed < 10 && r.tolerance.used[static_cast<std::size_t>(failed)]) {
            kept[static_cast<std::size_t>(n)] = 1;
            ++r.count;
        }
    }
    r.numbers = ModFunction::JoinFlagged(kept, 4);
    return r;
}

std::array<Mark, kSlotCount> MarkTiaoJian(const Conditions &c, const QString &newJiangHao, const QString &firstJiangHao)
{
    std::array<Mark, kSlotCount> marks;
    marks.fill(Mark::None);
    const int draw = SlotRules::NumberValue(newJiangHao, 4);
    if (draw < 0)
        return marks;
    // 直落: how many places the newest draw shares with the one before it.
    const Prepared p(c, firstJiangHao);
    // Tolerance plays no part here: a single failure is a Miss, even where generation would have
    // kept the number.
    for (int s = 0; s < kSlotCount; ++s)
        if (p.in[static_cast<std::size_t>(s)])
            marks[static_cast<std::size_t>(s)] = p.failures(s, draw) == 0 ? Mark::Hit : Mark::Miss;
    return marks;
}

bool RenewRecentLists(TiaoJian4Xing &record, const QString &newJiangHao)
{
    return WinningCheck::RenewRecentLists(record, newJiangHao, 4);
}

QStringList ShapeNames()
{
    // A name's place in this list is its shape bit, so the captions must fill places 0 to 9 before
    // the forms. The forms go through StoredZuXuan because field text is compared with that
    // spelling, while shapesOf() compares the plain constants.
    QStringList out;
    for (const char *name : Mod4Xing::kShape4Captions)
        out << QString::fromUtf8(name);
    for (const char16_t *form : kGroupForms)
        out << modXingTai::StoredZuXuan(QString::fromUtf16(form));
    return out;
}

std::uint16_t ShapesOf(int number)
{
    return number >= 0 && number < kCandidates ? table().at[static_cast<std::size_t>(number)].shapes : 0;
}

std::uint16_t ShapeMask(const QString &field)
{
    const QStringList names = ShapeNames();
    std::uint16_t mask = 0;
    // Pieces must match a name exactly, as nothing is trimmed. A repeated name sets the same bit
    // again; the first and eleventh names together give 0x401.
    for (const QString &piece : field.split(u','))
        if (const auto i = names.indexOf(piece); i >= 0)
            mask |= static_cast<std::uint16_t>(1u << i);
    return mask;
}

QString RecentNumbersText(const QStringList &drawNumbers, const SlotRules::Positions &positions)
{
    QString list;
    for (const QString &draw : drawNumbers) {
        const QString n = SlotRules::TongJiHao(draw, positions);
        // The search runs over the joined text, and the space between entries keeps a match from
        // spanning two of them: "12 34" does not contain "23".
        if (n.isEmpty() || list.contains(n))
            continue;
        if (!list.isEmpty())
            list += u' ';
        list += n;
    }
    return SlotRules::TrimSpaces(list);
}

QString SortedNumbers(const QString &text)
{
    return ModFunction::JoinFlagged(SlotRules::OccurringNumbers(text, 4), 4);
}

QString Complement(const QString &text)
{
    return ModFunction::JoinFlagged(SlotRules::OccurringNumbers(text, 4), 4, true);
}

Conditions FromScheme(SchemeReader &s)
{
    Conditions c;
    ReadStarScheme(s, c, QStringLiteral("4"), 4, ShapeNames());
    return c;
}

QJsonObject ToScheme(const Conditions &c)
{
    return WriteStarScheme(c);
}

Generation::ReplayBasis ReplayBasisOf(const Conditions &c)
{
    Generation::ReplayBasis b;
    b.width = 4;
    const SlotSet in = InForce(c);
    // Slots 13 and 14 depend on the draw being replayed, so they are taken out of the fixed counts
    // and described by their own fields instead.
    SlotSet still = in;
    still[ShaKaiChuHao] = still[ShaZhiLuoMa] = false;
    b.inForce = Generation::SlotSet(still.to_ulong());
    b.recentSlot = ShaKaiChuHao;
    b.recentOccurring = true;
    b.fallSlot = ShaZhiLuoMa;
    b.fallInForce = in[ShaZhiLuoMa];
    for (int k = 1; k <= 4; ++k)
        b.fallKills[static_cast<std::size_t>(k)] = c.directFall[static_cast<std::size_t>(k)];
    // The shown toggles are worked out afresh for each in-force count, because that count can
    // change during a replay; c.toleranceShown is not used.
    b.used = Generation::UsedByCount([&](int n) {
        return SlotRules::ChooseTolerance(c.toleranceTicked, SlotRules::ShownTolerance(n)).used;
    });
    // An empty reference is enough because slot 14 is not in `still` and is never asked here.
    auto p = std::make_shared<const Prepared>(c, QString());
    b.failed.assign(kCandidates, 0);
    for (int n = 0; n < kCandidates; ++n) {
        int k = 0;
        for (int s = 0; s < kSlotCount; ++s)
            if (still[static_cast<std::size_t>(s)])
                k += p->failures(s, n);
        // Capped before narrowing to a byte: 256 failures would otherwise wrap to 0 and look like
        // a clean pass. Any value above 9 is beyond tolerance, so the cap changes no outcome.
        b.failed[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(std::min(k, 0xfe));
    }
    // Holds a share of the prepared conditions, so it stays usable after this function returns.
    // Rows follow the order of `values`; a value out of range keeps its place as a row of zeros.
    b.failuresAt = [p, still](const std::vector<int> &values) {
        std::vector<std::array<std::uint8_t, Generation::kMaxSlots>> out(values.size());
        for (std::size_t i = 0; i < values.size(); ++i)
            if (values[i] >= 0 && values[i] < kCandidates)
                for (int s = 0; s < kSlotCount; ++s)
                    if (still[static_cast<std::size_t>(s)])
                        out[i][static_cast<std::size_t>(s)] = static_cast<std::uint8_t>(p->failures(s, values[i]));
        return out;
    };
    return b;
}

}  // namespace FourStar
