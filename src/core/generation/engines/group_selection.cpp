/*
 * Judges the 210 group numbers against eleven condition slots. A table of digit attributes, built
 * once, feeds PassSets, which gives each slot in force a bitset of the numbers it lets through.
 * Generate and MarkTiaoJian combine those bitsets with InForce, and ReplayBasisOf packs them so
 * that a replay can put other recent numbers in place of slot 10. Whether a slot is in force is
 * read from its inputs and not from its bitset, so the two must be passed on together. The rest
 * converts number texts and moves the conditions to and from a scheme.
 */
#include "core/generation/engines/group_selection_rules.h"
#include "core/generation/engines/replay_rules.h"

#include "core/generation/kit/scheme.h"
#include "core/model/base_set_text.h"
#include "core/model/digit_attributes.h"

#include <QSet>
#include <algorithm>

namespace GroupSelection {

namespace {

using SlotRules::Bit;

// What the slots read of one group number. The digits in d ascend, and mask has one bit per
// distinct digit, so 112 has three digits but only two bits.
struct Candidate {
    int value;
    int d[3];
    std::uint16_t mask;
    int sum, span, run;
    bool zuSan;
    QString sumSignature, diffSignature;
};

std::vector<Candidate> makeTable()
{
    std::vector<Candidate> t;
    for (int n : GroupNumbers()) {
        // Padding to three places keeps leading zeros: 12 becomes 012, so h.at(0) to h.at(2) exist
        // and the attributes are taken from the full number.
        const QString h = QStringLiteral("%1").arg(n, 3, 10, QChar(u'0'));
        Candidate c{};
        c.value = n;
        c.mask = 0;
        for (int i = 0; i < 3; ++i) {
            c.d[i] = h.at(i).unicode() - u'0';
            c.mask |= Bit(c.d[i]);
        }
        c.sum = modXingTai::GetHeZhi(h);
        c.span = modXingTai::GetKuaDu(h);
        c.run = ModZX::GetLianHaoShu(h).toInt();
        // Equal digits are neighbours because the digits ascend, so two comparisons find any pair:
        // 112 by the first, 122 by the second. Triples are not in GroupNumbers().
        c.zuSan = c.d[0] == c.d[1] || c.d[1] == c.d[2];
        c.sumSignature = modXingTai::GetRiMaHe(h);
        c.diffSignature = modXingTai::GetRiMaCha(h);
        t.push_back(c);
    }
    return t;
}

// Built at the first call and shared afterwards; callers get a const reference that stays valid
// for the run.
const std::vector<Candidate> &table()
{
    static const auto t = makeTable();
    return t;
}

// The pairs of slot 7: each piece's first and last character, when both are digits.
std::vector<std::uint16_t> pairMasks(const QString &text)
{
    std::vector<std::uint16_t> out;
    for (QStringView piece : QStringView(text).split(u',')) {
        if (piece.isEmpty())
            continue;
        // What stands between the two outer characters is ignored, so 1-5 and 15 name the same
        // pair. A piece of one digit, such as 5, yields a mask with a single bit.
        const char16_t a = piece.front().unicode(), b = piece.back().unicode();
        if (a >= u'0' && a <= u'9' && b >= u'0' && b <= u'9')
            out.push_back(Bit(a - u'0') | Bit(b - u'0'));
    }
    return out;
}

// Value of a piece of one to three digits, else -1.
int entryValue(QStringView piece)
{
    // Short pieces count as numbers without their leading zeros: 12 gives 12, the same value as
    // 012. The -1 must be tested before the result is used as an index.
    return piece.size() >= 1 && piece.size() <= 3 ? ModFunction::DigitsValue(piece) : -1;
}

}  // namespace

// The order is also the bit order of Conditions::shapes and of the scheme captions. PassSets reads
// bits 0 and 1 for 组三 and 组六 and the rest by run, so a reordering here has to be matched there.
const QStringList &ShapeCaptions()
{
    static const QStringList c{QStringLiteral("杀组三"), QStringLiteral("杀组六"), QStringLiteral("杀不连号"),
                               QStringLiteral("杀2连号"), QStringLiteral("杀3连号")};
    return c;
}

// Starting each inner loop at the digit before it gives each digit combination once and in
// ascending order. That makes 220 combinations, less the ten triples 000 to 999, leaving 210.
const std::vector<int> &GroupNumbers()
{
    static const std::vector<int> all = [] {
        std::vector<int> v;
        for (int a = 0; a <= 9; ++a)
            for (int b = a; b <= 9; ++b)
                for (int c = b; c <= 9; ++c)
                    if (!(a == b && b == c))
                        v.push_back(a * 100 + b * 10 + c);
        return v;
    }();
    return all;
}

// Anything but three digits comes back unchanged, so a caller still has to check the result before
// using it as a number.
QString GroupForm(const QString &haoMa)
{
    if (haoMa.size() != 3 || ModFunction::DigitsValue(haoMa) < 0)
        return haoMa;
    return modXingTai::SortHaoMa3(haoMa);
}

// Takes only what slots 8 and 9 match against. sumField and diffField stay as they are, and since
// those decide whether the slots are in force, this call cannot switch a slot on or off.
void Conditions::TakeRecord(const TiaoJianZhuXuan &record)
{
    sumSignatures = record.RiMaHe;
    diffSignatures = record.RiMaCha;
    sumPeriods = record.RiMaHeQiShu;
    diffPeriods = record.RiMaChaQiShu;
}

void ClearAll(Conditions &c, TiaoJianZhuXuan &record)
{
    SlotRules::ClearConditions(c, false);
    record.RiMa.clear();
    record.RiMaHe.clear();
    record.RiMaHeQiShu = 0;
    record.RiMaCha.clear();
    record.RiMaChaQiShu = 0;
}

// Slots 1 and 2 need both halves: banker digits without a ticked hit count put nothing in force.
// Slots 8 and 9 go by the field texts, though PassSets matches against the signature texts.
SlotSet InForce(const Conditions &c)
{
    SlotSet in;
    in[JiBenDaDi] = !c.baseSet.isEmpty();
    in[DanMa] = c.bankerDigits.any() && c.bankerHits.any();
    in[DanZu] = !c.bankerGroups.isEmpty() && c.bankerGroupHits.any();
    in[ShaKuaDu] = c.spans.any();
    in[ShaHeZhi] = c.sums.any();
    in[ShaHao] = c.killDigits.any();
    in[ShaXingTaiHao] = c.shapes.any();
    in[ShaErMaZuHe] = !c.pairs.isEmpty();
    in[ShaRiMaHe] = !c.sumField.isEmpty();
    in[ShaRiMaCha] = !c.diffField.isEmpty();
    in[ShaKaiChuHao] = !c.recentNumbers.isEmpty();
    return in;
}

// A slot that is not in force keeps an empty set, which looks the same as a slot that rejects
// every number. Callers need InForce to tell them apart.
std::array<Candidates, kSlotCount> PassSets(const Conditions &c)
{
    std::array<Candidates, kSlotCount> sets{};
    const SlotSet in = InForce(c);
    Candidates listed;
    // As typed: the pieces between single spaces; a piece that is not a number names none.
    for (QStringView piece : QStringView(c.baseSet).split(u' ')) {
        // A listed value outside the group numbers, such as 321, sets its bit here but has no
        // effect, because the loop below looks up group values only.
        const int v = entryValue(piece);
        if (v >= 0)
            listed.set(static_cast<std::size_t>(v));
    }
    const auto bankerMask = static_cast<std::uint16_t>(c.bankerDigits.to_ulong());
    const auto groupMasks = SlotRules::GroupMasks(c.bankerGroups, SlotRules::GroupSplit::SingleSpaces);
    const auto killMask = static_cast<std::uint16_t>(c.killDigits.to_ulong());
    const auto pairs = pairMasks(c.pairs);
    const QSet<QString> sumTokens = SlotRules::SignatureTokens(c.sumSignatures);
    const QSet<QString> diffTokens = SlotRules::SignatureTokens(c.diffSignatures);
    const auto recent = SlotRules::OccurringNumbers(c.recentNumbers, 3);

    for (const Candidate &x : table()) {
        const auto v = static_cast<std::size_t>(x.value);
        // The one place where being in force is checked. The conditions below are worked out for
        // each slot regardless, so they must also be valid for empty inputs.
        auto set = [&](int slot, bool passes) {
            if (in[static_cast<std::size_t>(slot)] && passes)
                sets[static_cast<std::size_t>(slot)].set(v);
        };
        set(JiBenDaDi, listed[v]);
        // The result indexes the four toggles 0 to 3 directly, so it has to stay within that
        // range, weighted or not.
        const int hits = SlotRules::BankerHits(x.d, 3, bankerMask, c.bankerWeighted);
        set(DanMa, c.bankerHits[static_cast<std::size_t>(hits)]);
        // The toggles end at 8 groups. A number hitting more than that fails the slot, since no
        // toggle can admit it.
        const auto groups = static_cast<std::size_t>(SlotRules::GroupsHit(x.mask, groupMasks));
        set(DanZu, groups < c.bankerGroupHits.size() && c.bankerGroupHits[groups]);
        set(ShaKuaDu, !c.spans[static_cast<std::size_t>(x.span)]);
        set(ShaHeZhi, !c.sums[static_cast<std::size_t>(x.sum)]);
        set(ShaHao, (x.mask & killMask) == 0);
        // run picks one of the last three toggles: 0 reads 杀不连号, 1 reads 杀2连号 and 2 reads 杀3连号.
        // One ticked toggle that applies is enough to kill the number.
        const bool shapeKilled =
            (c.shapes[0] && x.zuSan) || (c.shapes[1] && !x.zuSan) || c.shapes[static_cast<std::size_t>(2 + x.run)];
        set(ShaXingTaiHao, !shapeKilled);
        set(ShaErMaZuHe, SlotRules::PairFree(x.mask, pairs));
        set(ShaRiMaHe, !sumTokens.contains(x.sumSignature));
        set(ShaRiMaCha, !diffTokens.contains(x.diffSignature));
        set(ShaKaiChuHao, !recent[v]);
    }
    return sets;
}

QString PassList(const Candidates &set)
{
    // The flags cover all values 0 to 999 because JoinFlagged takes the index as the number;
    // values that are no group number stay 0.
    std::vector<std::uint8_t> flags(1000, 0);
    for (int n : GroupNumbers())
        flags[static_cast<std::size_t>(n)] = set[static_cast<std::size_t>(n)];
    return ModFunction::JoinFlagged(flags, 3);
}

Result Generate(const Conditions &c)
{
    Result r;
    r.inForce = InForce(c);
    // Passing all ten toggles as shown, with TickedShownOrNot, lets a ticked value count whatever
    // the window displays.
    r.tolerance = SlotRules::ChooseTolerance(c.toleranceTicked, SlotRules::DigitToggles().set(),
                                             SlotRules::ToleranceRule::TickedShownOrNot);
    const Candidates kept = SlotRules::KeptByTolerance(PassSets(c), r.inForce, GroupNumbers(), r.tolerance.used);
    r.count = static_cast<int>(kept.count());
    r.numbers = PassList(kept);
    return r;
}

// Starts from the marks of the pass sets, then replaces those of slots 0 and 10 with a text search
// in their fields. The draw is expected in group form, as 321 would not be found where the field
// holds 123.
std::array<Mark, kSlotCount> MarkTiaoJian(const Conditions &c, const QString &newJiangHao)
{
    const int draw = SlotRules::NumberValue(newJiangHao, 3);
    std::array<Mark, kSlotCount> marks = SlotRules::MarksFromPassSets(PassSets(c), InForce(c), draw);
    // These two pass lists are the fields' texts.
    const auto byText = [&](int slot, bool hit) {
        // The draw test matters because contains() is true for an empty text, which would
        // otherwise turn an absent draw into a Hit or a Miss. Slots not in force keep None.
        if (draw >= 0 && marks[static_cast<std::size_t>(slot)] != Mark::None)
            marks[static_cast<std::size_t>(slot)] = hit ? Mark::Hit : Mark::Miss;
    };
    byText(JiBenDaDi, c.baseSet.contains(newJiangHao));
    byText(ShaKaiChuHao, !c.recentNumbers.contains(newJiangHao));
    return marks;
}

QString Complement(const QString &text, Kind kind)
{
    const auto present = SlotRules::OccurringNumbers(text, 3);
    std::vector<std::uint8_t> flags(1000, 0);
    for (const Candidate &x : table()) {
        // Comparing the two truth values covers both remaining kinds: for ZuSan the number must be
        // 组三, for ZuLiu both sides must be false.
        const bool ofKind = kind == Kind::Mixed || (kind == Kind::ZuSan) == x.zuSan;
        if (ofKind && !present[static_cast<std::size_t>(x.value)])
            flags[static_cast<std::size_t>(x.value)] = 1;
    }
    return ModFunction::JoinFlagged(flags, 3);
}

// Writes six arrangements per entry and drops repeats across the whole text. 112 gives 112, 121
// and 211, and a later 211 adds nothing. Entries that are not three digits are skipped.
QString ToStraight(const QString &text)
{
    QStringList out;
    QSet<QString> seen;
    for (QStringView entry : QStringView(text).split(u' ', Qt::SkipEmptyParts)) {
        if (entry.size() != 3 || ModFunction::DigitsValue(entry) < 0)
            continue;
        const QString e = entry.toString();
        const bool zuLiu = e[0] != e[1] && e[1] != e[2] && e[0] != e[2];
        // Place orders of the arrangements; a 组六 entry ends 312, 321, any other 321, 312.
        static constexpr int kOrders[2][6][3] = {{{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 1, 0}, {2, 0, 1}},
                                                 {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}}};
        QString forms[6];
        for (int k = 0; k < 6; ++k)
            for (int i : kOrders[zuLiu ? 1 : 0][k])
                forms[k] += e[i];
        for (const QString &f : forms)
            if (!seen.contains(f)) {
                seen.insert(f);
                out << f;
            }
    }
    return out.join(u' ');
}

std::optional<QString> RecentNumbersText(const QStringList &drawNumbers, const SlotRules::Positions &positions)
{
    return SlotRules::RecentNumbersText(drawNumbers, positions, 3, true);
}

QString SortedNumbers(const QString &text)
{
    return SlotRules::SortedNumbers(text, 3);
}

QString LoadMessage()
{
    return QStringLiteral("请选择3个位置再加载号码。");
}

Conditions FromScheme(SchemeReader &s)
{
    Conditions c;
    c.toleranceTicked = s.Digits<10>("tolerance", 0, QStringLiteral("0"));
    c.newJiangHao = s.Text("new_draw");
    c.baseSet = s.Text("base_set");  // the field takes it as typed
    ReadBankerKeys(s, c);
    c.spans = s.Digits<10>("spans", 0);
    // The empty caption at index 0 lines the captions up with the sums, so 5 sets bit 5. Bit 0 is
    // cleared after reading, as it stands for no sum.
    QStringList sumCaptions{QString()};
    for (int v = 1; v <= 26; ++v)
        sumCaptions << QString::number(v);
    c.sums = ReadCaptions<27>(s, "sums", sumCaptions);
    c.sums.reset(0);
    c.killDigits = s.Digits<10>("kill_digits", 0);
    c.shapes = ReadCaptions<5>(s, "shapes", ShapeCaptions());
    c.pairs = s.Text("pairs");
    const QStringList listKeys{QStringLiteral("periods"), QStringLiteral("list")};
    const QJsonObject sums = s.Object("recent_sums", listKeys);
    c.sumPeriods = s.CountIn(sums, "recent_sums", "periods", 1000);
    // One text fills both members: the field puts the slot in force and the signatures are what it
    // matches. Setting only one would leave the slot off or matching nothing. The differences
    // below work the same way.
    c.sumSignatures = c.sumField = s.TextIn(sums, "recent_sums", "list");
    const QJsonObject diffs = s.Object("recent_diffs", listKeys);
    c.diffPeriods = s.CountIn(diffs, "recent_diffs", "periods", 1000);
    c.diffSignatures = c.diffField = s.TextIn(diffs, "recent_diffs", "list");
    c.recentNumbers = s.Text("recent_numbers");
    // Has to follow the reads of the scheme's keys, as it checks which were used.
    s.CheckAllUsed(QStringLiteral("group"), AllSchemeKeys());
    if (!c.newJiangHao.isEmpty() && !(c.newJiangHao.size() == 3 && ModFunction::DigitsValue(c.newJiangHao) >= 0))
        s.Fail(BadDrawProblem(c.newJiangHao, 3));
    return c;
}

// The period counts come from the parameters, not from c.sumPeriods and c.diffPeriods, so a caller
// that wants to keep them must pass them in.
QJsonObject ToScheme(const Conditions &c, int sumPeriods, int diffPeriods)
{
    SchemeWriter w;
    w.Digits("tolerance", c.toleranceTicked, 0, true);
    w.Text("new_draw", c.newJiangHao);
    w.Text("base_set", c.baseSet);
    WriteBankerKeys(w, c);
    w.Digits("spans", c.spans);
    QStringList sums;
    for (int v = 1; v <= 26; ++v)
        if (c.sums[static_cast<std::size_t>(v)])
            sums << QString::number(v);
    w.Text("sums", sums.join(u','));
    w.Digits("kill_digits", c.killDigits);
    w.Text("shapes", CaptionsText(c.shapes, ShapeCaptions()));
    w.Text("pairs", c.pairs);
    w.Object("recent_sums", SchemeWriter::RecentList(QString::number(sumPeriods), c.sumField));
    w.Object("recent_diffs", SchemeWriter::RecentList(QString::number(diffPeriods), c.diffField));
    w.Text("recent_numbers", c.recentNumbers);
    return w.Done();
}

Generation::ReplayBasis ReplayBasisOf(const Conditions &c)
{
    Generation::ReplayBasis b;
    b.width = 3;
    const SlotSet in = InForce(c);
    SlotSet still = in;
    // The recent-number slot changes with each replayed draw, so it is left out of the fixed
    // failure counts and named separately in recentSlot.
    still[ShaKaiChuHao] = false;
    b.inForce = Generation::SlotSet(still.to_ulong());
    b.recentSlot = ShaKaiChuHao;
    b.recentOccurring = true;
    // The tolerance row shows every value here, whatever is in force.
    const SlotRules::DigitToggles used =
        SlotRules::ChooseTolerance(c.toleranceTicked, SlotRules::DigitToggles().set(),
                                   SlotRules::ToleranceRule::TickedShownOrNot)
            .used;
    b.used.fill(used);
    auto sets = std::make_shared<const std::array<Candidates, kSlotCount>>(PassSets(c));
    // Values that are no group number keep kNever and zero straight forms; the loop below fills in
    // the 210 others.
    b.failed.assign(1000, Generation::ReplayBasis::kNever);
    b.straightForms.assign(1000, 0);
    for (int n : GroupNumbers()) {
        const auto un = static_cast<std::size_t>(n);
        b.failed[un] = static_cast<std::uint8_t>(SlotRules::FailedSlots(*sets, still, n));
        const int a = n / 100, m = n / 10 % 10, z = n % 10;
        // Straight numbers behind one group number: 112 has 3 arrangements, 123 has 6.
        b.straightForms[un] = (a == m || m == z) ? 3 : 6;
    }
    // The lambda outlives this call, so it holds the pass sets by shared pointer and still by
    // copy. The rows follow the order of values, and one outside 0 to 999 gets a row of zeros.
    b.failuresAt = [sets, still](const std::vector<int> &values) {
        std::vector<std::array<std::uint8_t, Generation::kMaxSlots>> out(values.size());
        for (std::size_t i = 0; i < values.size(); ++i)
            if (values[i] >= 0 && values[i] < 1000)
                for (std::size_t s = 0; s < kSlotCount; ++s)
                    out[i][s] = still[s] && !(*sets)[s][static_cast<std::size_t>(values[i])];
        return out;
    };
    return b;
}

}  // namespace GroupSelection
