/*
 * Decides which of the numbers 00..99 satisfy a set of conditions, and turns those conditions into
 * scheme keys and back. A table built once holds the digits and attributes of each number;
 * PassSets compares it with the conditions and yields one pass list per slot. Generation, the
 * slots in force, the winning marks and the replay basis all derive from these lists and differ in
 * which draw they supply as the 直落 reference. Caption order ties toggles to the table: a caption's
 * position is both the table's index and the toggle's bit.
 */
#include "core/generation/engines/two_star_rules.h"
#include "core/generation/engines/replay_rules.h"

#include "core/generation/kit/scheme.h"
#include "core/model/base_set_text.h"
#include "core/model/digit_attributes.h"

namespace TwoStar {

namespace {

using SlotRules::Bit;

// lu, big, odd and edge are positions in the caption lists, not attribute values. A pattern absent
// from its list would be stored as -1, which ticked() treats as unticked.
struct Candidate {
    int d[2];
    std::uint16_t mask;
    int sum, span, lu, big, odd, edge;
};

std::array<Candidate, kCandidates> makeTable()
{
    std::array<Candidate, kCandidates> t{};
    for (int n = 0; n < kCandidates; ++n) {
        // The attribute helpers read text, so the leading zero matters: 5 has to go in as "05" to
        // count as two digits.
        const QString h = QStringLiteral("%1").arg(n, 2, 10, QChar(u'0'));
        Candidate &c = t[static_cast<std::size_t>(n)];
        c.d[0] = n / 10;
        c.d[1] = n % 10;
        // A double such as 33 sets a single bit, so the mask tells which digits occur but not how
        // often; d keeps both places.
        c.mask = Bit(c.d[0]) | Bit(c.d[1]);
        c.sum = modXingTai::GetHeZhi(h);
        c.span = modXingTai::GetKuaDu(h);
        c.lu = static_cast<int>(Lu012Captions().indexOf(modXingTai::Get012Lu(h)));
        c.big = static_cast<int>(DaXiaoCaptions().indexOf(modXingTai::GetDaXiao(h)));
        c.odd = static_cast<int>(JiOuCaptions().indexOf(modXingTai::GetJiOu(h)));
        c.edge = static_cast<int>(BianZhongCaptions().indexOf(modXingTai::GetBianZhong(h)));
    }
    return t;
}

const std::array<Candidate, kCandidates> &table()
{
    // Built on the first call and shared afterwards; initialization of a local static is
    // thread-safe.
    static const auto t = makeTable();
    return t;
}

// An index outside the set counts as unticked. The kill slots negate this answer, so there such a
// number passes, while in the 胆码 and 胆组 slots it fails.
template <std::size_t N> bool ticked(const std::bitset<N> &bits, int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < N && bits[static_cast<std::size_t>(index)];
}

}  // namespace

const QStringList &HeZhiCaptions()
{
    static const QStringList c = [] {
        QStringList out;
        for (int v = 0; v <= 18; ++v)
            out << QString::number(v);
        return out;
    }();
    return c;
}

// The order is the bit numbering of road012: "12" is entry 5, so bit 5 kills that pattern.
// Reordering any caption list changes which toggle a bit stands for.
const QStringList &Lu012Captions()
{
    static const QStringList c{QStringLiteral("00"), QStringLiteral("01"), QStringLiteral("02"),
                               QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12"),
                               QStringLiteral("20"), QStringLiteral("21"), QStringLiteral("22")};
    return c;
}

const QStringList &DaXiaoCaptions()
{
    static const QStringList c{QStringLiteral("大大"), QStringLiteral("大小"), QStringLiteral("小大"),
                               QStringLiteral("小小")};
    return c;
}

const QStringList &JiOuCaptions()
{
    static const QStringList c{QStringLiteral("奇奇"), QStringLiteral("奇偶"), QStringLiteral("偶奇"),
                               QStringLiteral("偶偶")};
    return c;
}

const QStringList &BianZhongCaptions()
{
    static const QStringList c{QStringLiteral("边边"), QStringLiteral("边中"), QStringLiteral("中边"),
                               QStringLiteral("中中")};
    return c;
}

void ClearAll(Conditions &c)
{
    SlotRules::ClearConditions(c, false);
}

// Each slot is filled only if its inputs are set; otherwise its list stays empty, which means out
// of force. A kill slot whose toggles remove all 100 numbers also ends up empty, and so drops out
// instead of failing everything.
std::array<Candidates, kSlotCount> PassSets(const Conditions &c, const QString &fallReference)
{
    std::array<Candidates, kSlotCount> sets{};
    const bool position = c.killPosition[0].any() || c.killPosition[1].any();
    const bool banker = c.bankerDigits.any() && c.bankerHits.any();
    const bool groups = !c.bankerGroups.isEmpty() && c.bankerGroupHits.any();
    // Same layout as Candidate::mask, one bit per digit, so the two can be compared directly.
    const auto bankerMask = static_cast<std::uint16_t>(c.bankerDigits.to_ulong());
    const auto groupMasks = SlotRules::GroupMasks(c.bankerGroups, SlotRules::GroupSplit::Separators);
    // Entries are read as decimal numbers (5 is 05); longer or other entries name no number.
    std::vector<std::uint8_t> listed;
    if (!c.baseSet.isEmpty())
        listed = SlotRules::ListedNumbers(c.baseSet, 2);
    const auto recent = SlotRules::OccurringNumbers(c.recentNumbers, 2);
    // Bit 0 is masked out: 直落 is about one or two agreeing places, so a tick at k = 0 alone does
    // not start the slot.
    const bool fall = (c.directFall.to_ulong() & 0b110) != 0;

    for (int n = 0; n < kCandidates; ++n) {
        const Candidate &x = table()[static_cast<std::size_t>(n)];
        const auto un = static_cast<std::size_t>(n);
        auto set = [&](int slot, bool passes) {
            if (passes)
                sets[static_cast<std::size_t>(slot)].set(un);
        };
        if (!listed.empty())
            set(JiBenDaDi, listed[un]);
        // One killed digit in its own place is enough to fail: 3 ticked in the tens row removes
        // 30..39 but leaves 03.
        if (position)
            set(ShaDingWei, !c.killPosition[0][static_cast<std::size_t>(x.d[0])] &&
                                !c.killPosition[1][static_cast<std::size_t>(x.d[1])]);
        if (banker)
            set(DanMa, ticked(c.bankerHits, SlotRules::BankerHits(x.d, 2, bankerMask, c.bankerWeighted)));
        if (groups)
            set(DanZu, ticked(c.bankerGroupHits, SlotRules::GroupsHit(x.mask, groupMasks)));
        // From here on a tick removes numbers: ticking sum 3 takes 03, 12, 21 and 30 off the list.
        if (c.sums.any())
            set(ShaHeZhi, !ticked(c.sums, x.sum));
        if (c.road012.any())
            set(Sha012Lu, !ticked(c.road012, x.lu));
        if (c.spans.any())
            set(ShaKuaDu, !ticked(c.spans, x.span));
        if (c.bigSmall.any())
            set(ShaDaXiao, !ticked(c.bigSmall, x.big));
        if (c.oddEven.any())
            set(ShaJiOu, !ticked(c.oddEven, x.odd));
        if (c.edgeMiddle.any())
            set(ShaBianZhong, !ticked(c.edgeMiddle, x.edge));
        if (!c.recentNumbers.isEmpty())
            set(ShaKaiChuHao, !recent[un]);
        if (fall) {
            // k counts places equal to the reference. Against "47", 42 gives k = 1 and 47 gives k
            // = 2, and each fails only if that toggle is ticked. An empty reference leaves k at 0,
            // so all numbers pass and the list is full: the slot stays in force without failing
            // any.
            int k = 0;
            for (int i = 0; i < 2 && i < fallReference.size(); ++i)
                k += fallReference.at(i) == QChar(u'0' + x.d[i]);
            set(ShaZhiLuoMa, k == 0 || !c.directFall[static_cast<std::size_t>(k)]);
        }
    }
    return sets;
}

SlotSet InForce(const Conditions &c, const std::array<Candidates, kSlotCount> &sets)
{
    // The base set is judged by its field rather than its list, so text that names no number still
    // puts slot 0 in force, and every number fails it.
    static_assert(JiBenDaDi == 0);
    return SlotRules::InForceByPassLists(sets, !c.baseSet.isEmpty());
}

// Works out all pass lists again; a caller that already has them should use the other overload.
SlotSet InForce(const Conditions &c)
{
    return InForce(c, PassSets(c, c.newJiangHao));
}

// Tolerance values are exact failure counts, not limits: with only 1 in use, a number that passes
// every slot is dropped.
Result Generate(const Conditions &c)
{
    return SlotRules::GenerateByPassSets<Result>(
        PassSets(c, c.newJiangHao), !c.baseSet.isEmpty(),
        SlotRules::ChooseTolerance(c.toleranceTicked, c.toleranceShown, SlotRules::ToleranceRule::ShownAndTickedNoTick),
        2);
}

std::array<Mark, kSlotCount> DuoJiang(const Conditions &c, const QString &newJiangHao, const QString &firstJiangHao)
{
    // The 直落 toggles were set against the draw that was newest when generating.
    const auto sets = PassSets(c, firstJiangHao);
    // The new draw is only looked up in the lists. Used as the reference too, it would be compared
    // with itself and always agree in both places.
    return SlotRules::MarksFromPassSets(sets, InForce(c, sets), SlotRules::NumberValue(newJiangHao, 2));
}

bool BaseSetRefreshes(const QString &text)
{
    if (text.isEmpty())
        return true;
    // Splitting at single spaces keeps empty entries, so "12 34" is accepted, but "12 3", a
    // trailing space or a double space is not.
    for (QStringView entry : QStringView(text).split(u' '))
        if (entry.size() != 2 || ModFunction::DigitsValue(entry) < 0)
            return false;
    return true;
}

bool CanLoad(const SlotRules::Positions &positions, const QString &periods)
{
    return positions.count() == 2 && SlotRules::PeriodValue(periods) != 0;
}

std::optional<QString> RecentNumbersText(const QStringList &drawNumbers, const SlotRules::Positions &positions)
{
    return SlotRules::RecentNumbersText(drawNumbers, positions, 2);
}

QString SortedNumbers(const QString &text)
{
    return SlotRules::SortedNumbers(text, 2);
}

Conditions FromScheme(SchemeReader &s)
{
    Conditions c;
    // Without the key, toggle 0 is ticked, as in a fresh Conditions. toleranceShown is not part of
    // a scheme and keeps its default of all shown.
    c.toleranceTicked = s.Digits<10>("tolerance", 0, QStringLiteral("0"));
    c.newJiangHao = s.Text("new_draw");
    c.baseSet = ModFunction::FormatDaDi(s.Text("base_set"));  // the field tidies itself
    const QStringList rows = s.TextRows("kill_position", 2);
    for (int i = 0; i < 2; ++i)
        c.killPosition[static_cast<std::size_t>(i)] =
            s.DigitsOfText<10>(rows[i], QStringLiteral("kill_position[%1]").arg(i), 0);
    ReadBankerKeys(s, c);
    c.spans = s.Digits<10>("spans", 0);
    c.sums = ReadCaptions<19>(s, "sums", HeZhiCaptions());
    c.road012 = ReadCaptions<9>(s, "road012", Lu012Captions());
    c.bigSmall = ReadCaptions<4>(s, "big_small", DaXiaoCaptions());
    c.oddEven = ReadCaptions<4>(s, "odd_even", JiOuCaptions());
    c.edgeMiddle = ReadCaptions<4>(s, "edge_middle", BianZhongCaptions());
    c.recentNumbers = s.Text("recent_numbers");
    // Starts at 1 here and in ToScheme, since toggle k is bit k and bit 0 has no use in this slot.
    c.directFall = s.Digits<3>("direct_fall", 1);
    // Stays below the reads, so that a key read above is not taken for an unused one.
    s.CheckAllUsed(QStringLiteral("2"), AllSchemeKeys());
    // An empty draw is allowed; any other text must be a two-digit number.
    if (!c.newJiangHao.isEmpty() && SlotRules::NumberValue(c.newJiangHao, 2) < 0)
        s.Fail(BadDrawProblem(c.newJiangHao, 2));
    return c;
}

// Key names, caption lists and starting digits must match FromScheme, or a saved scheme will not
// load back as the same conditions.
QJsonObject ToScheme(const Conditions &c)
{
    SchemeWriter w;
    w.Digits("tolerance", c.toleranceTicked, 0, true);
    w.Text("new_draw", c.newJiangHao);
    w.Text("base_set", c.baseSet);
    w.Rows("kill_position", {SchemeWriter::DigitText(c.killPosition[0]), SchemeWriter::DigitText(c.killPosition[1])});
    WriteBankerKeys(w, c);
    w.Digits("spans", c.spans);
    w.Text("sums", CaptionsText(c.sums, HeZhiCaptions()));
    w.Text("road012", CaptionsText(c.road012, Lu012Captions()));
    w.Text("big_small", CaptionsText(c.bigSmall, DaXiaoCaptions()));
    w.Text("odd_even", CaptionsText(c.oddEven, JiOuCaptions()));
    w.Text("edge_middle", CaptionsText(c.edgeMiddle, BianZhongCaptions()));
    w.Text("recent_numbers", c.recentNumbers);
    w.Digits("direct_fall", c.directFall, 1);
    return w.Done();
}

Generation::ReplayBasis ReplayBasisOf(const Conditions &c)
{
    // The history slots' own values do not matter here; their lists are made per period.
    auto sets = std::make_shared<const std::array<Candidates, kSlotCount>>(PassSets(c, QString()));
    // Shared ownership lets the lists outlive this call if the basis still needs them. The mask
    // 0b110 is the 直落 test of PassSets, and the tolerance rule is Generate's; change them
    // together, or replays and generation will disagree.
    return Generation::PassListBasis(c, sets, InForce(c, *sets), 2, ShaKaiChuHao, ShaZhiLuoMa, 0b110, SlotRules::ToleranceRule::ShownAndTickedNoTick);
}

}  // namespace TwoStar
