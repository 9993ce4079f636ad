#include "core/generation/engines/five_star_rules.h"
#include "core/generation/engines/replay_rules.h"

#include "core/generation/kit/scheme.h"
#include "core/generation/kit/winning_check.h"
#include "core/model/base_set_text.h"
#include "core/model/digit_attributes.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <optional>

namespace FiveStar {

namespace {

// A candidate's index is its value, so 00377 sits at 377 in the tables held by value.
constexpr int kCandidates = 100000;
constexpr int kSums = 46;         // 和值 0..45
constexpr int kLuPatterns = 243;  // 3^5
constexpr int kTwoLetter = 32;    // 2^5
constexpr int kMasks = 1024;      // sets of digit values

// The remainder of the digit divided by 3.
constexpr int kLu[10] = {0, 1, 2, 0, 1, 2, 0, 1, 2, 0};
constexpr bool kBig[10] = {false, false, false, false, false, true, true, true, true, true};
constexpr bool kOdd[10] = {false, true, false, true, false, true, false, true, false, true};
// Edge digits are 0, 1, 7, 8 and 9; 2 to 6 are middle.
constexpr bool kEdge[10] = {true, true, false, false, false, false, false, true, true, true};

using SlotRules::Bracketed;
using SlotRules::HoldsWhole;

// A number taken apart: the digits from the left, the value, and a mask with bit d set when digit
// d occurs. For 00377 the value is 377 and the mask is 1 + 8 + 128 = 137; how often a digit occurs
// is lost in the mask.
struct Digits {
    int d[5];
    int value = 0;
    std::uint16_t mask = 0;
};

// Gives nothing unless the text is exactly five characters from '0' to '9'. Callers rely on this
// before they use a digit as an index.
std::optional<Digits> digitsOf(const QString &haoMa)
{
    if (haoMa.size() != 5)
        return std::nullopt;
    Digits x{};
    for (int i = 0; i < 5; ++i) {
        const char16_t c = haoMa.at(i).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        x.d[i] = c - u'0';
        x.value = x.value * 10 + x.d[i];
        x.mask |= static_cast<std::uint16_t>(1u << x.d[i]);
    }
    return x;
}

// Pattern texts by index: position 1 (万) is the highest bit / base-3 digit.
QString twoLetterPattern(int index, QChar one, QChar zero)
{
    // Index 20 is 10100 in binary and gives one, zero, one, zero, zero.
    QString s(5, zero);
    for (int i = 0; i < 5; ++i)
        if ((index >> (4 - i)) & 1)
            s[i] = one;
    return s;
}

// Filled from the last place back by repeated division: 100 is 10201 in base 3 and gives "10201".
// Small indexes keep their leading zeros, so the text has five characters.
QString luPattern(int index)
{
    QString s(5, u'0');
    for (int i = 4; i >= 0; --i) {
        s[i] = QChar(u'0' + index % 3);
        index /= 3;
    }
    return s;
}

const QChar kDa(u'大'), kXiao(u'小'), kJi(u'奇'), kOu(u'偶'), kBian(u'边'), kZhong(u'中');

// The reverse of twoLetterPattern: 50739 is big, small, big, small, big, which is 10101 or 21. The
// odd and edge indexes are built the same way, and candidateLoop repeats the step digit by digit,
// so the place order must agree in all of them.
int bigIndex(const Digits &x)
{
    int k = 0;
    for (int d : x.d)
        k = k * 2 + kBig[d];
    return k;
}
int oddIndex(const Digits &x)
{
    int k = 0;
    for (int d : x.d)
        k = k * 2 + kOdd[d];
    return k;
}
int edgeIndex(const Digits &x)
{
    int k = 0;
    for (int d : x.d)
        k = k * 2 + kEdge[d];
    return k;
}
// The reverse of luPattern: 50739 has the remainders 2, 0, 1, 0, 0, so the index is 2 * 81 + 1 * 9
// = 171.
int luIndex(const Digits &x)
{
    int k = 0;
    for (int d : x.d)
        k = k * 3 + kLu[d];
    return k;
}

// The rules of the slots that depend only on a number's digits (1, 2, 3, 4, 14,
// 15), read once from the conditions. Generation turns them into tables; the
// marks call them directly.
struct DigitRules {
    // A set toggle kills that digit at that place.
    std::array<DigitToggles, 5> killPosition;
    std::uint16_t bankerDigits = 0;
    // Indexed by the number of hits, 0 to 5; a set bit lets that count pass.
    std::bitset<6> bankerHits;
    // Decides whether a repeated banker digit counts once or at each place it fills.
    bool bankerWeighted = false;
    std::vector<std::uint16_t> groups;  // digit masks; an empty group never matches
    std::bitset<9> groupHits;
    // A set toggle kills the span, the opposite sense to the hit flags above.
    DigitToggles spans;
    std::vector<std::uint16_t> pairs;  // the two characters' digit masks
    std::bitset<5> directFall;

    explicit DigitRules(const Conditions &c)
        : killPosition(c.killPosition)
        , bankerDigits(static_cast<std::uint16_t>(c.bankerDigits.to_ulong()))
        , bankerHits(c.bankerHits)
        , bankerWeighted(c.bankerWeighted)
        , groupHits(c.bankerGroupHits)
        , spans(c.spans)
        , directFall(c.directFall)
    {
        // Groups are split at single spaces as typed: an empty piece is a group too.
        groups = SlotRules::GroupMasks(c.bankerGroups, SlotRules::GroupSplit::SingleSpaces);
        pairs = SlotRules::PairMasks(c.pairs);
    }

    // One killed digit at its place is enough to fail the number.
    bool position(const Digits &x) const
    {
        for (int i = 0; i < 5; ++i)
            if (killPosition[static_cast<std::size_t>(i)][static_cast<std::size_t>(x.d[i])])
                return false;
        return true;
    }
    // Counts distinct banker digits. With bankers 1 and 2, the number 11234 has 2 hits here but 3
    // by places.
    bool bankerByMask(std::uint16_t mask) const
    {
        return bankerHits[static_cast<std::size_t>(std::popcount(static_cast<unsigned>(mask & bankerDigits)))];
    }
    bool bankerByPlaces(int places) const { return bankerHits[static_cast<std::size_t>(places)]; }
    int bankerPlaces(const Digits &x) const
    {
        int k = 0;
        for (int d : x.d)
            k += (bankerDigits >> d) & 1;
        return k;
    }
    bool banker(const Digits &x) const
    {
        return bankerWeighted ? bankerByPlaces(bankerPlaces(x)) : bankerByMask(x.mask);
    }
    // The flags cover 0 to 8 groups hit. A larger count fails, and the size test keeps it from
    // reading past the bitset.
    bool groupsHit(std::uint16_t mask) const
    {
        const auto hit = static_cast<std::size_t>(SlotRules::GroupsHit(mask, groups));
        return hit < groupHits.size() && groupHits[hit];
    }
    bool span(std::uint16_t mask) const { return !spans[static_cast<std::size_t>(SlotRules::SpanOfMask(mask))]; }
    bool pairFree(std::uint16_t mask) const { return SlotRules::PairFree(mask, pairs); }
    // Takes the number of agreeing places. Only 1 to 4 can kill; 0 and 5 pass whatever is ticked,
    // and 5 would lie outside the bitset.
    bool fall(int agreeing) const
    {
        return agreeing < 1 || agreeing > 4 || !directFall[static_cast<std::size_t>(agreeing)];
    }
};

// Places at which the two texts hold the same character.
int agreeingPlaces(const Digits &x, const QString &other)
{
    // A place missing from a shorter text agrees with nothing, so an empty text gives 0.
    int k = 0;
    for (int i = 0; i < 5 && i < other.size(); ++i)
        k += other.at(i) == QChar(u'0' + x.d[i]);
    return k;
}

// The shape query of slot 10, read from the field's comma pieces: the flag
// columns that must be 0 and the group forms excluded. Only the table's own
// names are taken; any other piece adds nothing.
struct ShapeQuery {
    // Bit s stands for caption s, the same order as the bits of FiveDigitTable::shapes, so the two
    // can be compared with one AND.
    std::uint8_t absentShapes = 0;
    std::array<bool, kZuXuan5Stored.size()> excluded{};

    // Pieces are compared whole and untrimmed, so a name with a space beside its comma is not
    // recognised.
    explicit ShapeQuery(const QString &field)
    {
        for (QStringView piece : QStringView(field).split(u',')) {
            for (std::size_t s = 0; s < modXingTai::kShape5Captions.size(); ++s)
                if (piece == QString::fromUtf8(modXingTai::kShape5Captions[s]))
                    absentShapes |= static_cast<std::uint8_t>(1u << s);
            for (std::size_t z = 0; z < kZuXuan5Stored.size(); ++z)
                if (piece == QStringView(kZuXuan5Stored[z]))
                    excluded[z] = true;
        }
    }
    // True when the query returns the row of this value.
    bool returns(const FiveDigitTable &t, std::size_t v) const
    {
        // One shared bit is enough to drop the row, and a value without a row is not returned at
        // all.
        if (!t.present[v] || (t.shapes[v] & absentShapes) != 0)
            return false;
        // A form outside the seven is -1: it cannot be excluded, and it must not be used as an
        // index.
        const int z = t.zuXuan[v];
        return z < 0 || !excluded[static_cast<std::size_t>(z)];
    }
};

// Pieces that are not whole numbers are dropped and the order is kept: "12, x,7" gives 12 and 7.
// An empty result matters to the callers, since an id slot with no ids kills nothing.
std::vector<std::int32_t> parseIds(const QString &list)
{
    std::vector<std::int32_t> ids;
    for (QStringView piece : QStringView(list).split(u',')) {
        bool ok = false;
        const int id = piece.trimmed().toInt(&ok);
        if (ok)
            ids.push_back(id);
    }
    return ids;
}

// The ids as flags indexed by id, for a test per candidate without a search.
// Table ids are small; an id beyond the flags is looked up in a short list.
class IdFlags
{
public:
    explicit IdFlags(const std::vector<std::int32_t> &ids)
        : m_flags(kFlagged, 0)
    {
        for (std::int32_t id : ids) {
            // The cast turns a negative id into a very large number, so this one comparison sends
            // both negative ids and those from 65536 up to the list. The test in holds must use
            // the same cast.
            if (static_cast<std::uint32_t>(id) < kFlagged)
                m_flags[static_cast<std::size_t>(id)] = 1;
            else
                m_outside.push_back(id);
        }
    }
    bool holds(std::int32_t id) const
    {
        if (static_cast<std::uint32_t>(id) < kFlagged) [[likely]]
            return m_flags[static_cast<std::size_t>(id)];
        return std::find(m_outside.begin(), m_outside.end(), id) != m_outside.end();
    }

private:
    static constexpr std::uint32_t kFlagged = 1u << 16;
    std::vector<std::uint8_t> m_flags;
    std::vector<std::int32_t> m_outside;
};

}  // namespace

void Conditions::TakeLists(const TiaoJian5Xing &record)
{
    SlotRules::TakeRecordLists(*this, record);
}

void ClearAll(Conditions &c, TiaoJian5Xing &record)
{
    SlotRules::ClearStarAll(c, record);
}

SlotSet InForce(const Conditions &c)
{
    return SlotRules::StarInForceByInputs(c, true);
}

namespace {

// The conditions a Tables was made from: those that vary between generations of
// one scheme are left out.
Conditions basisOf(const Conditions &c)
{
    // The cleared fields are not read from the tables: Generate takes them from its own conditions
    // on each run. That is why one set of tables can serve many draws.
    Conditions b = c;
    b.recentNumbers.clear();
    b.newJiangHao.clear();
    b.toleranceTicked = {};
    b.toleranceShown = {};
    return b;
}

// Must compare each condition that MakeTables reads. One left out would let TablesFit accept
// tables built from other settings, and the numbers generated would be wrong without any error.
bool sameBasis(const Conditions &a, const Conditions &b)
{
    return a.baseSet == b.baseSet && a.killPosition == b.killPosition && a.bankerDigits == b.bankerDigits &&
           a.bankerHits == b.bankerHits && a.bankerWeighted == b.bankerWeighted && a.bankerGroups == b.bankerGroups &&
           a.bankerGroupHits == b.bankerGroupHits && a.spans == b.spans && a.sums == b.sums && a.road012 == b.road012 &&
           a.bigSmall == b.bigSmall && a.oddEven == b.oddEven && a.edgeMiddle == b.edgeMiddle && a.shapes == b.shapes &&
           a.sumPeriods == b.sumPeriods && a.sumIds == b.sumIds && a.diffPeriods == b.diffPeriods &&
           a.diffIds == b.diffIds && a.directFall == b.directFall && a.pairs == b.pairs;
}

}  // namespace

struct Tables {
    Conditions basis;
    SlotSet unavailable;  // slots that need 五星号 when it could not be read
    std::uint8_t idSlotsWithoutIds = 0;
    std::vector<std::uint8_t> pass;  // slot 0 and the 五星号 slots, by value
    SlotSet passSlots;               // the slots counted in pass
    const FiveDigitTable *passTable = nullptr;  // the 五星号 they were read from
    // Not tied to the slot being in force; candidateLoop masks it with positionInForce.
    std::uint8_t position[5][10];
    // Up to four slots share an entry, since all of them depend on the digit set alone.
    std::uint8_t byMask[kMasks] = {};
    std::uint8_t byPlaces[6] = {}, byFall[6] = {};
    std::uint8_t bySum[kSums] = {};
    std::uint8_t byLu[kLuPatterns] = {};
    std::uint8_t byBig[kTwoLetter] = {}, byOdd[kTwoLetter] = {}, byEdge[kTwoLetter] = {};
    // 1 for a banker digit; summed over the places, it gives the index into byPlaces.
    std::uint8_t banker[10];
};

bool TablesFit(const Tables &tables, const Conditions &c)
{
    return sameBasis(tables.basis, c);
}

namespace {

// Whether the pass counts of `previous` were made from what these would be: the
// same slots, the same 五星号 and the same inputs of those slots.
bool passFits(const Tables *previous, const Conditions &c, const SlotSet &counted, const FiveDigitTable *table)
{
    if (!previous || previous->passSlots != counted || previous->passTable != table)
        return false;
    const Conditions &b = previous->basis;
    return (!counted[JiBenDaDi] || b.baseSet == c.baseSet) && (!counted[ShaXingTai] || b.shapes == c.shapes) &&
           (!counted[ShaRiMaHe] || b.sumIds == c.sumIds) && (!counted[ShaRiMaCha] || b.diffIds == c.diffIds);
}

}  // namespace

std::shared_ptr<const Tables> MakeTables(const Conditions &c, FiveDigitLookup *lookup, const Tables *previous)
{
    auto t = std::make_shared<Tables>();
    t->basis = basisOf(c);
    SlotSet in = InForce(c);

    // Slots 10 to 12 read 五星号; an id slot with no ids kills nothing and needs no table.
    const std::vector<std::int32_t> sumIds = parseIds(c.sumIds), diffIds = parseIds(c.diffIds);
    SlotSet needTable;
    needTable[ShaXingTai] = in[ShaXingTai];
    needTable[ShaRiMaHe] = in[ShaRiMaHe] && !sumIds.empty();
    needTable[ShaRiMaCha] = in[ShaRiMaCha] && !diffIds.empty();
    const FiveDigitTable *table = needTable.any() && lookup ? lookup->Table() : nullptr;
    if (needTable.any() && !table) {
        t->unavailable = needTable;
        in &= ~needTable;
    }

    // Slots 11 and 12 with no ids kill nothing: every candidate passes.
    t->idSlotsWithoutIds =
        static_cast<std::uint8_t>((in[ShaRiMaHe] && sumIds.empty()) + (in[ShaRiMaCha] && diffIds.empty()));

    // Conditions that name sets of numbers become per-candidate counts. They are
    // most of the cost (a base set of up to 100 000 numbers, a pass over 五星号),
    // so when only other conditions changed they are taken from the last tables.
    t->passSlots[JiBenDaDi] = in[JiBenDaDi];
    if (table)
        t->passSlots |= needTable;
    t->passTable = table;
    if (passFits(previous, c, t->passSlots, table)) {
        t->pass = previous->pass;
    } else {
        t->pass = in[JiBenDaDi] ? SlotRules::ListedNumbers(c.baseSet, 5) : std::vector<std::uint8_t>(kCandidates, 0);
        std::vector<std::uint8_t> &pass = t->pass;
        if (table) {
            const ShapeQuery query(c.shapes);
            const IdFlags sumFlags(sumIds), diffFlags(diffIds);
            const bool shape = in[ShaXingTai], sum = needTable[ShaRiMaHe], diff = needTable[ShaRiMaCha];
            for (std::size_t v = 0; v < kCandidates; ++v) {
                const bool present = table->present[v];
                pass[v] += static_cast<std::uint8_t>((shape && query.returns(*table, v)) +
                                                     (sum && !(present && sumFlags.holds(table->sumId[v]))) +
                                                     (diff && !(present && diffFlags.holds(table->diffId[v]))));
            }
        }
    }

    // Conditions on digits and attributes become small tables over their values.
    const DigitRules rules(c);
    // 1 where the digit is not killed at its place; the slot passes when all five are.
    for (int i = 0; i < 5; ++i)
        for (int d = 0; d < 10; ++d)
            t->position[i][d] = !c.killPosition[static_cast<std::size_t>(i)][static_cast<std::size_t>(d)];
    for (std::uint16_t m = 1; m < kMasks; ++m)
        t->byMask[m] = static_cast<std::uint8_t>((in[DanMa] && !c.bankerWeighted && rules.bankerByMask(m)) +
                                                 (in[DanZu] && rules.groupsHit(m)) + (in[ShaKuaDu] && rules.span(m)) +
                                                 (in[ShaErMaZuHe] && rules.pairFree(m)));
    for (int k = 0; k <= 5; ++k) {
        t->byPlaces[k] = in[DanMa] && c.bankerWeighted && rules.bankerByPlaces(k);
        t->byFall[k] = in[ShaZhiLuoMa] && rules.fall(k);
    }
    if (in[ShaHeZhi]) {
        const QString list = Bracketed(c.sums);
        for (int s = 0; s < kSums; ++s)
            t->bySum[s] = !HoldsWhole(list, QString::number(s));
    }
    if (in[Sha012Lu]) {
        const QString list = Bracketed(c.road012);
        for (int k = 0; k < kLuPatterns; ++k)
            t->byLu[k] = !HoldsWhole(list, luPattern(k));
    }
    for (int k = 0; k < kTwoLetter; ++k) {
        t->byBig[k] = in[ShaDaXiao] && !c.bigSmall.contains(twoLetterPattern(k, kDa, kXiao));
        t->byOdd[k] = in[ShaJiOu] && !c.oddEven.contains(twoLetterPattern(k, kJi, kOu));
        t->byEdge[k] = in[ShaBianZhong] && !c.edgeMiddle.contains(twoLetterPattern(k, kBian, kZhong));
    }
    for (int d = 0; d < 10; ++d)
        t->banker[d] = c.bankerDigits[static_cast<std::size_t>(d)];
    return t;
}

std::shared_ptr<const Tables> MakeTables(const Conditions &c, FiveDigitLookup *lookup)
{
    return MakeTables(c, lookup, nullptr);
}

Result Generate(const Conditions &c, FiveDigitLookup *lookup, const std::function<void(int)> &progress)
{
    // Builds the tables for this run alone; with tables kept from an earlier run the other form
    // skips that work.
    return Generate(c, *MakeTables(c, lookup), progress);
}

namespace {

// What the candidate loop writes: the kept numbers, their flags, or each
// number's count of failed slots (for a replay basis).
enum class Loop { Text, KeptFlags, Failures };

// The candidate loop: integers and table lookups only. Each level carries what
// the digits so far contribute.
template <Loop Out>
int candidateLoop(const Tables &t, const std::uint8_t *pass, const int *fallDigit, unsigned positionInForce,
                  int inForceCount, std::uint32_t used, const std::function<void(int)> &progress, StringBulider &out,
                  std::vector<std::uint8_t> &keptFlags)
{
    // What is known after the digits placed so far. The fields end up as indexes into the tables,
    // except positionFree, which is itself a verdict.
    struct Acc {
        unsigned positionFree;
        int sum, lu, big, odd, edge, places, agree;
        unsigned mask;
    };
    // Adds one digit without looking at the earlier ones, so numbers with the same beginning share
    // the work. After 5, 0, 7 big is 101 or 5; adding the small digit 3 gives 1010 or 10.
    auto extend = [&](const Acc &a, int i, int d) {
        return Acc{a.positionFree & t.position[i][d],
                   a.sum + d,
                   a.lu * 3 + kLu[d],
                   a.big * 2 + kBig[d],
                   a.odd * 2 + kOdd[d],
                   a.edge * 2 + kEdge[d],
                   a.places + t.banker[d],
                   a.agree + (d == fallDigit[i]),
                   a.mask | (1u << d)};
    };
    int kept = 0;
    // Runs along with the innermost digit and equals the candidate's value, which is what pass and
    // keptFlags are indexed by. Changing the order of the loops would break that.
    int n = 0;
    // positionFree starts at 1 because it is joined by AND: one killed digit turns it to 0 for
    // good.
    const Acc start{1u, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int d0 = 0; d0 < 10; ++d0) {
        const Acc a0 = extend(start, 0, d0);
        for (int d1 = 0; d1 < 10; ++d1) {
            const Acc a1 = extend(a0, 1, d1);
            for (int d2 = 0; d2 < 10; ++d2) {
                const Acc a2 = extend(a1, 2, d2);
                for (int d3 = 0; d3 < 10; ++d3) {
                    const Acc a3 = extend(a2, 3, d3);
                    // The ten numbers sharing these four digits are written into a small
                    // buffer without branching (a number not kept is overwritten by the
                    // next) and handed to the builder in one piece.
                    char16_t block[60];
                    // Ten numbers of a space and five digits fill the 60 characters exactly. Even
                    // when all are kept, the last one starts at 54.
                    int length = 0;
                    const char16_t prefix[5] = {u' ', static_cast<char16_t>(u'0' + d0),
                                                static_cast<char16_t>(u'0' + d1), static_cast<char16_t>(u'0' + d2),
                                                static_cast<char16_t>(u'0' + d3)};
                    for (int d4 = 0; d4 < 10; ++d4, ++n) {
                        const Acc a = extend(a3, 4, d4);
                        // Each slot in force adds 1 in one of these terms when it passes and 0
                        // when it fails. The sum therefore cannot exceed inForceCount, as long as
                        // the tables and the count come from the same slots.
                        const int passed = static_cast<int>(a.positionFree & positionInForce) + t.idSlotsWithoutIds +
                                           pass[n] + t.byMask[a.mask] + t.bySum[a.sum] + t.byLu[a.lu] + t.byBig[a.big] +
                                           t.byOdd[a.odd] + t.byEdge[a.edge] + t.byPlaces[a.places] + t.byFall[a.agree];
                        // The shift is the number of failed slots, and the bit found there says
                        // whether that number is allowed. With 6 in force, 5 passed and used 011,
                        // the shift is 1 and the number is kept; with 4 passed it is 2 and the
                        // number is dropped.
                        const int k = static_cast<int>((used >> (inForceCount - passed)) & 1u);
                        if constexpr (Out == Loop::Text) {
                            char16_t *w = block + length;
                            std::copy(prefix, prefix + 5, w);
                            w[5] = static_cast<char16_t>(u'0' + d4);
                            length += 6 * k;
                        } else if constexpr (Out == Loop::KeptFlags) {
                            keptFlags[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(k);
                        } else {
                            // Stores the failures themselves, so that a tolerance can be applied
                            // later without another run.
                            keptFlags[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(inForceCount - passed);
                        }
                        kept += k;
                    }
                    if (length)
                        out.Append(QStringView(block, length));
                }
            }
            // Reached after every 1000 candidates, so the reported value climbs from 1 to 100.
            if (progress)
                progress(n / 1000);
        }
    }
    return kept;
}

}  // namespace

// Runs the loop with tables made earlier. The conditions must have the same basis as the tables;
// the recent numbers, the draw and the tolerance are read from c and may differ.
Result Generate(const Conditions &c, const Tables &t, const std::function<void(int)> &progress, Output output)
{
    Result r;
    r.unavailable = t.unavailable;
    // Slots that could not be judged are left out of the count as well, so they neither pass nor
    // fail a number.
    const SlotSet in = InForce(c) & ~t.unavailable;
    r.inForce = in;
    const int inForceCount = static_cast<int>(in.count());

    // The recent numbers change from one generation to the next: counted here.
    std::vector<std::uint8_t> withRecent;
    const std::uint8_t *pass = t.pass.data();
    // The shared tables are const, so the recent numbers are added to a copy. Without this slot
    // the loop reads the table's own bytes and no copy is made.
    if (in[ShaKaiChuHao]) {
        withRecent = t.pass;
        const auto listed = SlotRules::ListedNumbers(c.recentNumbers, 5);
        // Being listed kills the number, so the unlisted ones get the pass.
        for (std::size_t v = 0; v < kCandidates; ++v)
            withRecent[v] += !listed[v];
        pass = withRecent.data();
    }
    int fallDigit[5];
    for (int i = 0; i < 5; ++i) {
        const QChar ch = i < c.newJiangHao.size() ? c.newJiangHao.at(i) : QChar();
        // -1 equals no digit. With an empty draw no place agrees, and the slot passes every number
        // through byFall[0].
        fallDigit[i] = ch >= u'0' && ch <= u'9' ? ch.unicode() - u'0' : -1;
    }
    const unsigned positionInForce = in[ShaDingWei] ? 1u : 0u;
    // Bit n of used is set when numbers with n failed slots are kept.
    r.tolerance = ChooseTolerance(c.toleranceTicked, c.toleranceShown);
    const std::uint32_t used = static_cast<std::uint32_t>(r.tolerance.used.to_ulong());

    StringBulider out;
    // In this form only the flags and the count are filled; the text stays empty.
    if (output == Output::KeptFlags) {
        r.kept.assign(kCandidates, 0);
        r.count = candidateLoop<Loop::KeptFlags>(t, pass, fallDigit, positionInForce, inForceCount, used, progress,
                                                   out, r.kept);
        return r;
    }
    // Kept numbers go straight into the output; room for all of them is made once.
    out.Capacity(kCandidates * 6);
    r.count =
        candidateLoop<Loop::Text>(t, pass, fallDigit, positionInForce, inForceCount, used, progress, out, r.kept);
    r.numbers = out.ToString();
    // Replaces the builder before the text is edited, so that its contents are not held any longer
    // than needed.
    out = StringBulider();
    // The loop writes a space before each number. With none kept the text is empty and this does
    // nothing.
    r.numbers.remove(0, 1);  // the leading space
    // Squeezing reallocates the text, which pays only when much of the reserved room is unused.
    if (r.count < kCandidates / 2)
        r.numbers.squeeze();  // the window keeps this text; give back the unused room
    return r;
}

// Judges the draw newJiangHao against each slot on its own, without a tolerance. If it is not five
// digits, all marks stay None. firstJiangHao is used only by the 直落 slot, which compares the two
// place by place.
std::array<Mark, kSlotCount> MarkTiaoJian(const Conditions &c, const QString &newJiangHao, const QString &firstJiangHao,
                                          FiveDigitLookup *lookup)
{
    std::array<Mark, kSlotCount> marks;
    marks.fill(Mark::None);
    const auto draw = digitsOf(newJiangHao);
    if (!draw)
        return marks;
    const Digits &x = *draw;
    const SlotSet in = InForce(c);
    const DigitRules rules(c);
    // A slot not in force keeps None, which is different from a Miss.
    auto set = [&](int slot, bool passes) {
        if (in[static_cast<std::size_t>(slot)])
            marks[static_cast<std::size_t>(slot)] = passes ? Mark::Hit : Mark::Miss;
    };
    set(JiBenDaDi, c.baseSet.contains(newJiangHao));
    set(ShaDingWei, rules.position(x));
    set(DanMa, rules.banker(x));
    set(DanZu, rules.groupsHit(x.mask));
    set(ShaKuaDu, rules.span(x.mask));
    set(ShaHeZhi, !HoldsWhole(Bracketed(c.sums), QString::number(modXingTai::GetHeZhi(newJiangHao))));
    set(Sha012Lu, !HoldsWhole(Bracketed(c.road012), luPattern(luIndex(x))));
    set(ShaDaXiao, !HoldsWhole(Bracketed(c.bigSmall), twoLetterPattern(bigIndex(x), kDa, kXiao)));
    set(ShaJiOu, !HoldsWhole(Bracketed(c.oddEven), twoLetterPattern(oddIndex(x), kJi, kOu)));
    set(ShaBianZhong, !HoldsWhole(Bracketed(c.edgeMiddle), twoLetterPattern(edgeIndex(x), kBian, kZhong)));
    // The one mark that needs 五星号; if it cannot be read, the mark stays None. Slots 11 and 12 are
    // judged below by their signature text, where generation compares ids.
    if (in[ShaXingTai]) {
        if (const FiveDigitTable *table = lookup ? lookup->Table() : nullptr)
            set(ShaXingTai, ShapeQuery(c.shapes).returns(*table, static_cast<std::size_t>(x.value)));
    }
    set(ShaRiMaHe, !c.sumSignatures.contains(modXingTai::GetRiMaHe(newJiangHao)));
    set(ShaRiMaCha, !c.diffSignatures.contains(modXingTai::GetRiMaCha(newJiangHao)));
    set(ShaKaiChuHao, !c.recentNumbers.contains(newJiangHao));
    set(ShaZhiLuoMa, rules.fall(agreeingPlaces(x, firstJiangHao)));
    set(ShaErMaZuHe, rules.pairFree(x.mask));
    return marks;
}

// Brings the two signature lists of the record up to date with a draw. The updating flags tell
// which lists have a period above 0, and the renewed flags which of them were really changed. An
// invalid draw returns early with the updating flags already set.
Renewal RenewRecentLists(TiaoJian5Xing &record, const QString &newJiangHao, const QString &sumPeriods,
                         const QString &diffPeriods, FiveDigitLookup *lookup)
{
    Renewal r;
    r.sumUpdating = PeriodValue(sumPeriods) > 0;
    r.diffUpdating = PeriodValue(diffPeriods) > 0;
    if (!digitsOf(newJiangHao) || !(r.sumUpdating || r.diffUpdating))
        return r;
    const FiveDigitTable *table = lookup ? lookup->Table() : nullptr;
    // Changes the signature list and the id list together or not at all. If only one were renewed,
    // the marks, which read signatures, and generation, which reads ids, would judge by different
    // lists.
    auto renew = [&](QString &signatures, QString &ids, const QString &signature,
                     const QHash<QString, std::int32_t> FiveDigitTable::*idOf) {
        // -1 stands both for a table that cannot be read and for a combination it does not hold;
        // ids from 0 up are accepted.
        const std::int32_t id = table ? (table->*idOf).value(modXingTai::ToBracketForm(signature), -1) : -1;
        if (id < 0)
            return false;
        signatures = WinningCheck::RenewSignatureList(signatures, signature);
        ids = WinningCheck::RenewIdList(ids, id);
        return true;
    };
    if (r.sumUpdating)
        r.sumRenewed =
            renew(record.RiMaHe, record.RiMaHeID, modXingTai::GetRiMaHe(newJiangHao), &FiveDigitTable::sumIdOf);
    if (r.diffUpdating)
        r.diffRenewed =
            renew(record.RiMaCha, record.RiMaChaID, modXingTai::GetRiMaCha(newJiangHao), &FiveDigitTable::diffIdOf);
    return r;
}

// Turns signatures separated by '|' into ids separated by commas. Unknown signatures are skipped,
// so there may be fewer ids than signatures, and without the table the result is empty.
QString SignatureIds(const QString &signatures, bool difference, FiveDigitLookup *lookup)
{
    const FiveDigitTable *table = lookup ? lookup->Table() : nullptr;
    if (!table)
        return {};
    const auto &idOf = difference ? table->diffIdOf : table->sumIdOf;
    QStringList ids;
    for (QStringView s : QStringView(signatures).split(u'|', Qt::SkipEmptyParts)) {
        const std::int32_t id = idOf.value(modXingTai::ToBracketForm(s.toString()), -1);
        if (id >= 0)
            ids << QString::number(id);
    }
    return ids.join(u',');
}

// Gives the draws in ascending order without repeats, skipping those that are not five digits:
// 00377, 12, 00012, 00377 becomes "00012 00377".
QString RecentNumbersText(const QStringList &drawNumbers)
{
    // A few dozen draws: sorting them beats a table of every number.
    std::vector<int> values;
    for (const QString &h : drawNumbers)
        if (const auto x = digitsOf(h))
            values.push_back(x->value);
    std::sort(values.begin(), values.end());
    // unique drops only neighbours that are equal, so the sort has to come first.
    values.erase(std::unique(values.begin(), values.end()), values.end());
    if (values.empty())
        return {};
    StringBulider sb;
    sb.Capacity(static_cast<int>(values.size()) * 6);
    for (int v : values)
        ModFunction::AppendNumber(sb, v, 5);
    QString s = sb.ToString();
    s.remove(0, 1);  // the leading space
    return s;
}

QStringList ShapeNames()
{
    QStringList out;
    for (const char *caption : modXingTai::kShape5Captions)
        out << QString::fromUtf8(caption);
    for (const char16_t *form : kZuXuan5Stored)
        out << QString::fromUtf16(form);
    return out;
}

Conditions FromScheme(SchemeReader &s)
{
    Conditions c;
    ReadStarScheme(s, c, QStringLiteral("5"), 5, ShapeNames());
    return c;
}

QJsonObject ToScheme(const Conditions &c)
{
    return WriteStarScheme(c);
}

// Prepares a replay over many draws: the failures that do not depend on a draw are counted once,
// and the recent and 直落 slots are described separately for the replay to add.
Generation::ReplayBasis ReplayBasisOf(const Conditions &c, std::shared_ptr<const Tables> tables, FiveDigitLookup *lookup)
{
    const Tables &t = *tables;
    Generation::ReplayBasis b;
    b.width = 5;
    const SlotSet in = InForce(c) & ~t.unavailable;
    // The slots whose verdict stays the same from draw to draw.
    SlotSet still = in;
    still[ShaKaiChuHao] = still[ShaZhiLuoMa] = false;
    b.inForce = Generation::SlotSet(still.to_ulong());
    b.recentSlot = ShaKaiChuHao;
    b.fallSlot = ShaZhiLuoMa;
    b.fallInForce = in[ShaZhiLuoMa];
    // Counts 0 and 5 are not copied, because they kill nothing, as in DigitRules::fall.
    for (int k = 1; k <= 4; ++k)
        b.fallKills[static_cast<std::size_t>(k)] = c.directFall[static_cast<std::size_t>(k)];
    // The tolerance depends on the count n, so the allowed failures are worked out for each count
    // asked for.
    b.used = Generation::UsedByCount([&](int n) {
        return ChooseTolerance(c.toleranceTicked, SlotRules::ShownTolerance(n)).used;
    });

    // The loop without the recent numbers and with no NewJiangHao: 直落 then passes
    // every number, and it is counted as in force, so it adds nothing either way.
    const int fallDigit[5] = {-1, -1, -1, -1, -1};
    // t.pass holds no verdict on the recent numbers. Counting that slot would add one failure to
    // every number.
    const int counted = static_cast<int>(in.count()) - (in[ShaKaiChuHao] ? 1 : 0);
    b.failed.assign(kCandidates, 0);
    StringBulider unused;
    // With used 0 nothing is kept; the failure counts written to b.failed are the only result
    // wanted.
    candidateLoop<Loop::Failures>(t, t.pass.data(), fallDigit, in[ShaDingWei] ? 1u : 0u, counted, 0, {}, unused,
                                  b.failed);

    // Slot by slot at a few values, as the tables judge them.
    const FiveDigitTable *table = lookup ? lookup->Table() : nullptr;
    // The tables are captured as a shared pointer because this function is called after
    // ReplayBasisOf has returned. The 五星号 pointer is not owned, so that table must outlive the
    // basis.
    b.failuresAt = [tables, table, still](const std::vector<int> &values) {
        // The tables' own conditions: those of the slots judged here are the scheme's.
        const Tables &t = *tables;
        // Reads the copy inside the tables, since the caller's conditions may be gone by the time
        // this runs.
        const Conditions &c = t.basis;
        const DigitRules rules(c);
        const ShapeQuery query(c.shapes);
        const std::vector<std::int32_t> sumIds = parseIds(c.sumIds), diffIds = parseIds(c.diffIds);
        const IdFlags sumFlags(sumIds), diffFlags(diffIds);
        std::vector<std::array<std::uint8_t, Generation::kMaxSlots>> out;
        out.reserve(values.size());
        for (int v : values) {
            std::array<std::uint8_t, Generation::kMaxSlots> f{};
            // A value out of range still gets a row of zeros, so that the results line up with the
            // values asked for.
            if (v < 0 || v >= kCandidates) {
                out.push_back(f);
                continue;
            }
            Digits x{};
            int rest = v;
            for (int i = 4; i >= 0; --i, rest /= 10)
                x.d[i] = rest % 10;
            int sum = 0, places = 0;
            for (int d : x.d) {
                x.mask |= static_cast<std::uint16_t>(1u << d);
                sum += d;
                places += t.banker[d];
            }
            // Slots outside still keep 0. This matters for the table lookups below, where a slot
            // not in force has 0 entries that would otherwise read as failures.
            auto fail = [&](int slot, bool fails) {
                if (still[static_cast<std::size_t>(slot)])
                    f[static_cast<std::size_t>(slot)] = fails ? 1 : 0;
            };
            const auto uv = static_cast<std::size_t>(v);
            fail(ShaDingWei, !rules.position(x));
            fail(DanMa, c.bankerWeighted ? !rules.bankerByPlaces(places) : !rules.bankerByMask(x.mask));
            fail(DanZu, !rules.groupsHit(x.mask));
            fail(ShaKuaDu, !rules.span(x.mask));
            fail(ShaHeZhi, !t.bySum[sum]);
            fail(Sha012Lu, !t.byLu[luIndex(x)]);
            fail(ShaDaXiao, !t.byBig[bigIndex(x)]);
            fail(ShaJiOu, !t.byOdd[oddIndex(x)]);
            fail(ShaBianZhong, !t.byEdge[edgeIndex(x)]);
            // Without 五星号 these slots are not in force; an id slot with no ids kills nothing.
            const bool present = table && table->present[uv];
            const bool shapeFails = still[ShaXingTai] && table && !query.returns(*table, uv);
            // A number whose signature is listed is killed.
            const bool sumFails =
                still[ShaRiMaHe] && table && !sumIds.empty() && present && sumFlags.holds(table->sumId[uv]);
            const bool diffFails =
                still[ShaRiMaCha] && table && !diffIds.empty() && present && diffFlags.holds(table->diffId[uv]);
            fail(ShaXingTai, shapeFails);
            fail(ShaRiMaHe, sumFails);
            fail(ShaRiMaCha, diffFails);
            // The tables hold the base set's verdict together with those three (and
            // the pass of an id slot without ids): what is left is the base set's.
            const int others = (still[ShaXingTai] && table ? 1 : 0) - shapeFails +
                               (still[ShaRiMaHe] && table && !sumIds.empty() ? 1 : 0) - sumFails +
                               (still[ShaRiMaCha] && table && !diffIds.empty() ? 1 : 0) - diffFails;
            // With the shape and sum slots judged, the shape failing and the sum passing, the
            // others make 1. A pass byte of 1 then means the base set failed, and 2 that it
            // passed.
            fail(JiBenDaDi, t.pass[uv] - others == 0);
            fail(ShaErMaZuHe, !rules.pairFree(x.mask));
            out.push_back(f);
        }
        return out;
    };
    return b;
}

}  // namespace FiveStar
