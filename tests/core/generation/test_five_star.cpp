/*
 * Checks the five-star engine from its conditions to its output, against counts worked out by
 * hand. A case fills a Conditions value, engineWith copies it into a new engine, and the engine is
 * then prepared, generated, marked, renewed or cleared. Slots are known by index, 0 for the base
 * set up to 15 for the pairs, and a number is kept when the count of slots it fails is a used
 * tolerance toggle. Prepare comes before Generate because it turns the recent signatures into ids
 * and reports refusals; a few cases skip it or ignore its refusal on purpose. Cases that need the
 * lookup table share one static copy, which must stay unchanged, and the last two read it through
 * the store instead.
 */
#include "core/generation/kit/condition_records.h"
#include "core/generation/engines/five_star.h"
#include "core/generation/kit/engine.h"
#include "io/store/store_five_digit_lookup.h"
#include "core/generation/kit/winning_check.h"
#include "core/model/digit_attributes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using FiveStar::Conditions;
using FiveStar::Mark;
using FiveStar::SlotSet;

// Lets Conditions be a column type in the data tables. The macro has to stand outside any
// namespace and before the first addColumn or QFETCH that names the type.
Q_DECLARE_METATYPE(FiveStar::Conditions)

namespace {

// Starts from a default Conditions, so a data row states only the fields that matter to it and can
// be built inside the row expression.
template <typename F>
Conditions with(F set)
{
    Conditions c;
    set(c);
    return c;
}

// Turns a string of digits into toggles: "15" sets 1 and 5, and an empty string sets none. The
// characters must be '0' to '9', since each one minus '0' is used directly as the index.
FiveStar::DigitToggles digits(const char *s)
{
    FiveStar::DigitToggles t;
    for (const char *p = s; *p; ++p)
        t.set(static_cast<std::size_t>(*p - '0'));
    return t;
}

// Builds the expected slot set from plain indexes, so slotsOf({5, 11, 12}) stands for the sums and
// the two recent-list slots.
SlotSet slotsOf(std::initializer_list<int> list)
{
    SlotSet s;
    for (int i : list)
        s.set(static_cast<std::size_t>(i));
    return s;
}

// 五星号 as the data file ships it, made from the same rows without a store.
const FiveDigitTable &shippedTable()
{
    // Built on the first call and kept until the program ends, so the lookups can hold its
    // address. A case that needs different rows must change a copy, as changedCondition does.
    static const FiveDigitTable table = BuildShippedFiveDigitTable();
    return table;
}

int sumIdOf(const char *number)
{
    // The lists write a signature as (1,2,3,4) but the table's keys are written [1][2][3][4], so
    // the text has to be converted before it is looked up.
    return shippedTable().sumIdOf.value(modXingTai::ToBracketForm(modXingTai::GetRiMaHe(QString::fromLatin1(number))));
}

// Counts the table entries sharing the number's sum id, so the expected result of the recent-sums
// row is taken from the table instead of being written as a fixed figure.
int numbersWithSumIdOf(const char *number)
{
    const int id = sumIdOf(number);
    return static_cast<int>(std::count(shippedTable().sumId.begin(), shippedTable().sumId.end(), id));
}

bool listed(const QString &output, const char *number)
{
    return output.split(u' ').contains(QString::fromLatin1(number));
}

// Every step-th number, as a base set.
QString everyNth(int step)
{
    // Pads to five digits, because a number is compared in its full form. Step 7 gives 14286
    // numbers, 00000 to 99995, and step 11 gives 9091.
    QStringList numbers;
    for (int v = 0; v < 100000; v += step)
        numbers << QString::number(v).rightJustified(5, u'0');
    return numbers.join(u' ');
}

// The slots whose tables are the costly ones in force (the base set and the three
// that read 五星号), beside a span; tolerance {0, 1} keeps a good share.
Conditions fiveTableSlots()
{
    Conditions c;
    c.baseSet = everyNth(7);
    c.shapes = "组120";
    c.sumPeriods = c.diffPeriods = "1";
    // Only signatures are set here. The ids stay empty until Prepare makes them, so an engine with
    // these conditions must be prepared before it generates.
    c.sumSignatures = modXingTai::GetRiMaHe("12345");
    c.diffSignatures = modXingTai::GetRiMaCha("12345");
    c.spans = digits("0");
    c.toleranceTicked = digits("01");
    return c;
}

// The five-star engine holding the conditions, as the window's engine holds them.
std::unique_ptr<Generation::Engine> engineWith(const Conditions &c)
{
    // The values are assigned straight into the engine's own conditions without passing through
    // Load, so malformed text can reach Prepare and Generate, which malformedPairs depends on.
    auto e = Generation::MakeEngine("5");
    Generation::ConditionsOf<Conditions>(*e)->Values() = c;
    return e;
}

// Returns a reference into the engine, not a copy: what is written through it is what the next
// Prepare, Generate or RenewLists works on. It must not outlive the engine.
Conditions &conditionsOf(Generation::Engine &e)
{
    return Generation::ConditionsOf<Conditions>(e)->Values();
}

// "开始做号" through the engine: prepared, then generated. A refusal comes back as
// a count of -1, which no case expects.
Generation::Generated generate(const Conditions &c, FiveDigitLookup *lookup,
                               const std::function<void(int)> &progress = {})
{
    // A new engine for each call means no tables are carried over from earlier work.
    // changedCondition relies on this when it uses the result as the yardstick for a used engine.
    auto e = engineWith(c);
    if (!e->Prepare(lookup).Ok()) {
        Generation::Generated refused;
        refused.count = -1;
        return refused;
    }
    return e->Generate(lookup, progress);
}

}  // namespace

class TestFiveStar : public QObject
{
    Q_OBJECT

private slots:
    // Runs before the other cases and builds the shared table. If the row count is wrong here,
    // QtTest runs none of them, so later failures cannot be caused by a short table.
    void initTestCase() { QCOMPARE(shippedTable().rows, 100000); }

    // In-force rules and the tolerance toggles the row then shows.
    void inForce_data()
    {
        QTest::addColumn<Conditions>("c");
        QTest::addColumn<SlotSet>("expected");
        QTest::newRow("nothing") << Conditions() << SlotSet();
        QTest::newRow("base set") << with([](Conditions &c) { c.baseSet = "12345"; }) << slotsOf({0});
        QTest::newRow("one position toggle") << with([](Conditions &c) { c.killPosition[3] = digits("7"); })
                                             << slotsOf({1});
        // The banker slot needs both its digits and a hit count; this row and the next give one
        // without the other, and neither puts the slot in force. The group slot follows the same
        // rule.
        QTest::newRow("banker digits without hits") << with([](Conditions &c) { c.bankerDigits = digits("13"); })
                                                    << SlotSet();
        QTest::newRow("banker hits without digits") << with([](Conditions &c) { c.bankerHits.set(2); }) << SlotSet();
        QTest::newRow("banker") << with([](Conditions &c) {
            c.bankerDigits = digits("13");
            c.bankerHits.set(2);
        }) << slotsOf({2});
        QTest::newRow("groups without hits") << with([](Conditions &c) { c.bankerGroups = "56789"; }) << SlotSet();
        QTest::newRow("groups") << with([](Conditions &c) {
            c.bankerGroups = "56789";
            c.bankerGroupHits.set(0);
        }) << slotsOf({3});
        // For the text fields being non-empty is enough: "x" names no pattern or shape, yet its
        // slot counts as in force and so widens the tolerance row.
        QTest::newRow("fields 4 to 10") << with([](Conditions &c) {
            c.spans = digits("0");
            c.sums = "1";
            c.road012 = "00000";
            c.bigSmall = "x";
            c.oddEven = "x";
            c.edgeMiddle = "x";
            c.shapes = "x";
        }) << slotsOf({4, 5, 6, 7, 8, 9, 10});
        // A period decides whether a recent-list slot is in force. "0", and "abc" which has no
        // leading number, both leave it out, and ids alone do not bring it in.
        QTest::newRow("periods 0, empty, text") << with([](Conditions &c) {
            c.sumPeriods = "0";
            c.diffPeriods = "abc";
            c.sumIds = "5";
        }) << SlotSet();
        // " 12x" reads as 12, which is above 0, so the slot is in force although its list is
        // empty.
        QTest::newRow("periods above 0 without lists") << with([](Conditions &c) {
            c.sumPeriods = "3";
            c.diffPeriods = " 12x";
        }) << slotsOf({11, 12});
        QTest::newRow("recent numbers, direct fall, pairs") << with([](Conditions &c) {
            c.recentNumbers = "12345";
            c.directFall.set(4);
            c.pairs = "12";
        }) << slotsOf({13, 14, 15});
    }

    void inForce()
    {
        QFETCH(Conditions, c);
        QFETCH(SlotSet, expected);
        QCOMPARE(engineWith(c)->InForce(), expected);
    }

    void shownTolerance_data()
    {
        QTest::addColumn<int>("inForce");
        QTest::addColumn<QString>("shown");  // toggles 9..0
        // The text is a bitset's to_string, highest toggle first. With three slots a number can
        // fail 0 to 3 of them, so toggles 3 to 0 are shown: "0000001111". From nine slots on, the
        // ten toggles are all shown.
        QTest::newRow("none shows all ten") << 0 << "1111111111";
        QTest::newRow("three") << 3 << "0000001111";
        QTest::newRow("nine") << 9 << "1111111111";
        QTest::newRow("twelve") << 12 << "1111111111";
    }

    void shownTolerance()
    {
        QFETCH(int, inForce);
        QFETCH(QString, shown);
        QCOMPARE(QString::fromStdString(FiveStar::ShownTolerance(inForce).to_string()), shown);
    }

    void chooseTolerance()
    {
        // Ticked and shown count; hidden ticks keep their tick but do not count.
        auto t = FiveStar::ChooseTolerance(digits("15"), FiveStar::ShownTolerance(3));
        // Three slots show toggles 0 to 3, so of the ticks 1 and 5 only 1 is used, while 5 stays
        // ticked for when more slots are in force.
        QCOMPARE(t.used, digits("1"));
        QCOMPARE(t.ticked, digits("15"));
        QVERIFY(!t.tickedZero);
        // Nothing that counts: toggle 0 is ticked and used.
        t = FiveStar::ChooseTolerance(digits("5"), FiveStar::ShownTolerance(3));
        // The only tick, 5, is hidden and nothing would be used. Toggle 0 is therefore added to
        // both sets: used becomes {0} and ticked {0, 5}.
        QCOMPARE(t.used, digits("0"));
        QCOMPARE(t.ticked, digits("05"));
        QVERIFY(t.tickedZero);
    }

    // Each slot alone with tolerance {0}: the count kept and numbers on both sides.
    void generateOneSlot_data()
    {
        QTest::addColumn<Conditions>("c");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<QStringList>("killed");

        QTest::newRow("no condition") << Conditions() << 100000 << QStringList{"00000", "99999"} << QStringList();
        QTest::newRow("base set, repeats pass once")
            << with([](Conditions &c) { c.baseSet = "12345 67890 12345"; }) << 2 << QStringList{"12345", "67890"}
            << QStringList{"00000"};
        QTest::newRow("base set piece 123 is 00123")
            << with([](Conditions &c) { c.baseSet = "123"; }) << 1 << QStringList{"00123"} << QStringList{"12300"};
        // A letter, a sixth digit and a decimal point each make a piece name nothing, rather than
        // being trimmed into a number. The comma before 54321 does not spoil it, so one number is
        // left.
        QTest::newRow("base set malformed pieces name nothing")
            << with([](Conditions &c) { c.baseSet = "12a45 123456 1.5 ,54321"; }) << 1 << QStringList{"54321"}
            << QStringList{"12045", "12345", "00015"};
        // Index 0 is the first digit and index 4 the last. Nine choices remain at each end and ten
        // at the three places between: 9·10·10·10·9 = 81000.
        QTest::newRow("kill position")
            << with([](Conditions &c) {
                   c.killPosition[0] = digits("1");
                   c.killPosition[4] = digits("9");
               })
            << 81000 << QStringList{"01238", "99998"} << QStringList{"10000", "00009"};
        // Unweighted hits count different banker digits, so two hits means holding both 1 and 3:
        // 100000 − 2·9⁵ + 8⁵ = 14670. 11333 counts as two, 11111 as one.
        QTest::newRow("banker 1,3 hit 2")
            << with([](Conditions &c) {
                   c.bankerDigits = digits("13");
                   c.bankerHits.set(2);
               })
            << 14670 << QStringList{"11333", "31000", "12345"} << QStringList{"11111", "00000"};
        // Weighted hits count places instead: exactly two of the five hold a 1 or a 3, which gives
        // 10·2²·8³ = 20480. 11000 now has two hits and 11333 has five.
        QTest::newRow("banker 1,3 hit 2 weighted")
            << with([](Conditions &c) {
                   c.bankerDigits = digits("13");
                   c.bankerHits.set(2);
                   c.bankerWeighted = true;
               })
            << 20480 << QStringList{"13000", "11000"} << QStringList{"11333", "31300"};
        // Two hits needs a digit from both groups. The numbers wholly big or wholly small fail,
        // 2·5⁵ = 6250, leaving 93750.
        QTest::newRow("groups big and small, hit 2")
            << with([](Conditions &c) {
                   c.bankerGroups = "56789 01234";
                   c.bankerGroupHits.set(2);
               })
            << 93750 << QStringList{"05555"} << QStringList{"55555", "01234"};
        // The double space leaves an empty piece between the groups. If it counted as a match,
        // 05555 would have three hits and be killed, and 55555 would have two and be kept.
        QTest::newRow("groups: an empty piece never matches")
            << with([](Conditions &c) {
                   c.bankerGroups = "56789  01234";
                   c.bankerGroupHits.set(2);
               })
            << 93750 << QStringList{"05555"} << QStringList{"55555"};
        QTest::newRow("span 0") << with([](Conditions &c) { c.spans = digits("0"); }) << 99990
                                << QStringList{"00001"} << QStringList{"00000", "77777"};
        QTest::newRow("sums 0,45") << with([](Conditions &c) { c.sums = "0,45"; }) << 99998 << QStringList{"00001"}
                                   << QStringList{"00000", "99999"};
        // The sums 22 and 23 mirror each other (22 + 23 = 45), and each is reached by 6000
        // numbers, so 12000 are killed.
        QTest::newRow("sums 22,23") << with([](Conditions &c) { c.sums = "22,23"; }) << 88000 << QStringList{"99993"}
                                    << QStringList{"99400", "99500"};
        // The digits 0, 3, 6 and 9 leave remainder 0 on division by 3, so the pattern kills 4⁵ =
        // 1024 numbers. 00001 survives because its last digit leaves 1.
        QTest::newRow("012 00000") << with([](Conditions &c) { c.road012 = "00000"; }) << 98976
                                   << QStringList{"00001"} << QStringList{"03699", "00000"};
        // Patterns are separated by a comma and either one kills. Each covers 5⁵ = 3125 numbers,
        // together 6250.
        QTest::newRow("big-small two patterns")
            << with([](Conditions &c) { c.bigSmall = "大大大大大,小小小小小"; }) << 93750
            << QStringList{"01289"} << QStringList{"56789", "00000"};
        QTest::newRow("odd-even") << with([](Conditions &c) { c.oddEven = "奇奇奇奇奇"; }) << 96875
                                  << QStringList{"13570"} << QStringList{"13579"};
        // The 3125 numbers killed are 5⁵, so five digits count as 中; 23456 being killed shows that
        // they are 2 to 6. 12345 is kept because of its 1.
        QTest::newRow("edge-middle") << with([](Conditions &c) { c.edgeMiddle = "中中中中中"; }) << 96875
                                     << QStringList{"12345"} << QStringList{"23456"};
        // 组120 covers five different digits: 10·9·8·7·6 = 30240 numbers are killed.
        QTest::newRow("shape 组120") << with([](Conditions &c) { c.shapes = "组120"; }) << 69760
                                     << QStringList{"00123"} << QStringList{"01234", "98765"};
        // 上山 takes digits that never fall from left to right, equal neighbours included, as 00123
        // shows. There are C(14,5) = 2002 such numbers; ten of them have five equal digits and
        // belong to 豹子, leaving 1992.
        QTest::newRow("shape 上山,豹子") << with([](Conditions &c) { c.shapes = "上山,豹子"; }) << 100000 - 1992 - 10
                                         << QStringList{"10234"} << QStringList{"00123", "01234", "77777"};
        // The first signature removes each number sharing the sum id of 12345, its reordering
        // 54321 among them; the second removes 00000 alone, which is the extra 1.
        QTest::newRow("recent sums")
            << with([](Conditions &c) {
                   c.sumPeriods = "2";
                   c.sumSignatures = modXingTai::GetRiMaHe("12345") + "|" + modXingTai::GetRiMaHe("00000");
               })
            << 100000 - numbersWithSumIdOf("12345") - 1 << QStringList{"12346"} << QStringList{"12345", "54321", "00000"};
        QTest::newRow("recent diffs, signatures 五星号 does not know are skipped")
            << with([](Conditions &c) {
                   c.diffPeriods = "1";
                   c.diffSignatures = "(99)|" + modXingTai::GetRiMaCha("00000");  // all five equal
               })
            << 99990 << QStringList{"00001"} << QStringList{"00000", "33333"};
        QTest::newRow("recent sums with an empty list kill nothing")
            << with([](Conditions &c) { c.sumPeriods = "3"; }) << 100000 << QStringList{"12345"} << QStringList();
        QTest::newRow("recent numbers") << with([](Conditions &c) { c.recentNumbers = "12345 54321"; }) << 99998
                                        << QStringList{"12346"} << QStringList{"12345", "54321"};
        QTest::newRow("recent numbers across lines") << with([](Conditions &c) { c.recentNumbers = "12345\n54321"; })
                                                     << 99998 << QStringList() << QStringList{"12345", "54321"};
        // Toggle 1 kills numbers that agree with the draw in exactly one place: 5·9⁴ = 32805.
        // 19999 shares only the first digit with 12345; 12999 shares two and 00000 none, so both
        // are kept.
        QTest::newRow("direct fall 1码")
            << with([](Conditions &c) {
                   c.directFall.set(1);
                   c.newJiangHao = "12345";
               })
            << 100000 - 32805 << QStringList{"12999", "12345", "00000"} << QStringList{"19999"};
        QTest::newRow("direct fall without a draw") << with([](Conditions &c) { c.directFall.set(1); }) << 100000
                                                    << QStringList{"19999"} << QStringList();
        // A pair of equal digits is met by a single occurrence: 10000 is killed. Only numbers
        // without any 1 are left, 9⁵ = 59049.
        QTest::newRow("pair 11") << with([](Conditions &c) { c.pairs = "11"; }) << 59049 << QStringList{"02345"}
                                 << QStringList{"10000", "00001"};
        // The two digits may stand anywhere and in either order. The numbers holding both are the
        // 14670 of the banker row, so 85330 are left.
        QTest::newRow("pair 12") << with([](Conditions &c) { c.pairs = "12"; }) << 85330 << QStringList{"11111"}
                                 << QStringList{"21000", "00012"};
    }

    void generateOneSlot()
    {
        QFETCH(Conditions, c);
        QFETCH(int, count);
        QFETCH(QStringList, kept);
        QFETCH(QStringList, killed);
        FixedFiveDigitLookup lookup(&shippedTable());
        const auto r = generate(c, &lookup);
        QCOMPARE(r.count, count);
        QCOMPARE(r.inForce, engineWith(c)->InForce());
        QVERIFY(r.unavailable.none());
        // Empty parts are skipped so that an empty output counts as no numbers. The texts have
        // equal width, so their string order is also their numeric order.
        const QStringList out = r.numbers.split(u' ', Qt::SkipEmptyParts);
        QCOMPARE(out.size(), count);
        QVERIFY(std::is_sorted(out.begin(), out.end()));
        for (const QString &n : kept)
            QVERIFY2(out.contains(n), qPrintable(n));
        for (const QString &n : killed)
            QVERIFY2(!out.contains(n), qPrintable(n));
    }

    // A pair field the window refuses: Prepare says so with the field's message;
    // generation itself takes pieces too short to be pairs as naming nothing.
    void malformedPairs()
    {
        auto e = engineWith(with([](Conditions &c) { c.pairs = "1,,"; }));
        const auto p = e->Prepare(nullptr);
        QCOMPARE(p.refusal, Generation::Prepared::Refusal::Message);
        QCOMPARE(p.message, FiveStar::PairFieldMessage());
        const auto r = e->Generate(nullptr);
        // The text is not empty, so the slot is in force, but it yields no pair and kills nothing.
        // Generate is called here although Prepare refused.
        QCOMPARE(r.inForce, slotsOf({15}));
        QCOMPARE(r.count, 100000);
        QVERIFY(listed(r.numbers, "11111"));
    }

    // Tolerance is membership: span 0 kills 10 numbers, pair 11 kills the 40951 holding a 1;
    // only 11111 fails both.
    void toleranceMembership_data()
    {
        QTest::addColumn<QString>("ticked");
        QTest::addColumn<int>("count");
        // The slots fail 10 + 40951 − 1 = 40960 numbers between them, which leaves 59040 failing
        // none. For {1} the one that fails both is taken off as well: 40959.
        QTest::newRow("{0}") << "0" << 59040;
        QTest::newRow("{1}") << "1" << 40959;
        QTest::newRow("{0,1}") << "01" << 99999;
        QTest::newRow("{2}") << "2" << 1;
        QTest::newRow("{1,2}") << "12" << 40960;
        QTest::newRow("hidden 5 only: 0 is ticked") << "5" << 59040;
        QTest::newRow("none: 0 is ticked") << "" << 59040;
    }

    void toleranceMembership()
    {
        QFETCH(QString, ticked);
        QFETCH(int, count);
        Conditions c;
        c.spans = digits("0");
        c.pairs = "11";
        c.toleranceTicked = digits(ticked.toLatin1().constData());
        const auto r = generate(c, nullptr);
        QCOMPARE(r.count, count);
        // Two slots show toggles 0 to 2, so toggle 0 is ticked by the engine exactly when none of
        // these three was ticked.
        QCOMPARE(r.tolerance.tickedZero, !ticked.contains(u'0') && !ticked.contains(u'1') && !ticked.contains(u'2'));
        if (ticked == u"2")
            QCOMPARE(r.numbers, QStringLiteral("11111"));
    }

    void allSlotsInForce()
    {
        Conditions c;
        c.baseSet = "12345 13579 24680 11111 98765";
        c.killPosition[4] = digits("0");
        c.bankerDigits = digits("1");
        c.bankerHits.set(1);
        c.bankerGroups = "13579";
        c.bankerGroupHits.set(1);
        c.spans = digits("0");
        c.sums = "1";
        c.road012 = "00000";
        c.bigSmall = "大大大大大";
        c.oddEven = "偶偶偶偶偶";
        c.edgeMiddle = "边边边边边";
        c.shapes = "豹子";
        c.sumPeriods = "1";
        c.sumSignatures = modXingTai::GetRiMaHe("99999");
        c.diffPeriods = "1";
        // The digits of 99999 are equal, so its difference signature also fits 11111 and kills it.
        // The sum signature set above belongs to 99999 and does not.
        c.diffSignatures = modXingTai::GetRiMaCha("99999");
        c.recentNumbers = "13579";
        c.directFall.set(3);
        // Toggle 3 kills numbers agreeing with 12000 in exactly three places. 12345 agrees in two,
        // so it passes this slot and fails none in total.
        c.newJiangHao = "12000";
        c.pairs = "29";
        FixedFiveDigitLookup lookup(&shippedTable());
        auto r = generate(c, &lookup);
        QCOMPARE(r.inForce.count(), 16u);
        // Failed slots: 12345 none; 13579 杀最近开出号; 98765 胆码 and 杀大小; 24680 杀定位, 胆码,
        // 胆组 and 杀奇偶; 11111 杀跨度, 杀边中, 杀形态 and 杀最近二码差. Every other number fails 基本大底.
        QCOMPARE(r.numbers, QStringLiteral("12345"));
        // From here on numbers outside the base set may enter too, when their count of failed
        // slots is ticked, so single numbers are looked for instead of comparing the whole output.
        c.toleranceTicked = digits("1");
        r = generate(c, &lookup);
        QVERIFY(listed(r.numbers, "13579"));
        QVERIFY(!listed(r.numbers, "98765"));
        QVERIFY(!listed(r.numbers, "12345"));
        // 98765 fails two slots, 24680 and 11111 four each. 12345 with none and 13579 with one
        // fall outside {2, 4}, since tolerance is not an upper limit.
        c.toleranceTicked = digits("24");
        r = generate(c, &lookup);
        for (const char *n : {"11111", "24680", "98765"})
            QVERIFY2(listed(r.numbers, n), n);
        QVERIFY(!listed(r.numbers, "12345") && !listed(r.numbers, "13579"));
    }

    // A slot in force that needs 五星号 when it cannot be read: "开始做号" is refused,
    // whichever slot it is; a list with no signatures needs no table.
    void lookupUnavailable_data()
    {
        QTest::addColumn<Conditions>("c");
        QTest::addColumn<bool>("refused");
        // Shared by the rows: a sum slot that kills only 00000, and both recent periods in force
        // without lists. Each refused row then adds the one thing that needs the table.
        const auto base = [](Conditions &c) {
            c.sums = "0";
            c.sumPeriods = c.diffPeriods = "2";
        };
        QTest::newRow("shape") << with([&](Conditions &c) {
            base(c);
            c.shapes = "组120";
        }) << true;
        QTest::newRow("sum list") << with([&](Conditions &c) {
            base(c);
            c.sumSignatures = "(1)|(2)";
        }) << true;
        QTest::newRow("difference list") << with([&](Conditions &c) {
            base(c);
            c.diffSignatures = "(0)";
        }) << true;
        QTest::newRow("periods without lists") << with(base) << false;
    }

    void lookupUnavailable()
    {
        QFETCH(Conditions, c);
        QFETCH(bool, refused);
        auto e = engineWith(c);
        const auto p = e->Prepare(nullptr);
        QCOMPARE(p.refusal, refused ? Generation::Prepared::Refusal::LookupUnreadable
                                    : Generation::Prepared::Refusal::None);
        if (!refused) {
            const auto r = e->Generate(nullptr);
            // The recent slots 11 and 12 count as in force although they have nothing to compare;
            // the one number missing from the output is 00000, killed by sum 0.
            QCOMPARE(r.inForce, slotsOf({5, 11, 12}));
            QVERIFY(r.unavailable.none());
            QCOMPARE(r.count, 99999);
        }
    }

    // Generating without Prepare still never reads a missing table: the slots that
    // need it are left out and named.
    void lookupUnavailableUnprepared()
    {
        auto e = engineWith(with([](Conditions &c) {
            c.shapes = "组120";
            c.sumPeriods = "3";
            // The ids are given directly because nothing here runs Prepare, which would make them
            // from the signatures. Having ids is what makes slot 11 need the table.
            c.sumIds = "1,2";
            c.diffPeriods = "2";  // no ids: needs no table and kills nothing
            c.sums = "0";
        }));
        const auto r = e->Generate(nullptr);
        QCOMPARE(r.unavailable, slotsOf({10, 11}));
        // A slot left out for want of the table appears in unavailable and not in inForce. Only
        // the sum slot still kills, removing 00000.
        QCOMPARE(r.inForce, slotsOf({5, 12}));
        QCOMPARE(r.count, 99999);
    }

    void progress()
    {
        QList<int> seen;
        // With no condition set no slot needs the table, so a null lookup will do. Progress
        // arrives as 100 reports, from 1 to 100, without falling back.
        generate(Conditions(), nullptr, [&](int p) { seen << p; });
        QCOMPARE(seen.size(), 100);
        QCOMPARE(seen.first(), 1);
        QCOMPARE(seen.last(), 100);
        QVERIFY(std::is_sorted(seen.begin(), seen.end()));
    }

    void marks()
    {
        Conditions c;
        c.baseSet = "12345 67890";
        c.killPosition[0] = digits("1");
        c.bankerDigits = digits("19");
        c.bankerHits.set(1);
        c.spans = digits("4");
        c.sums = "15";
        c.road012 = "00000,12012";
        c.bigSmall = "小小小小大小";  // generation finds 小小小小大 in it; the mark compares whole patterns
        c.oddEven = "奇偶奇偶奇";
        c.shapes = "下山";
        c.sumPeriods = "2";
        c.sumSignatures = "(1)|(3,4,5,6,7,8,9)";
        c.diffPeriods = "1";
        c.diffSignatures = "(0)";
        c.recentNumbers = "54321";
        c.directFall.set(1);
        c.pairs = "15";
        FixedFiveDigitLookup lookup(&shippedTable());
        const auto e = engineWith(c);
        // The first argument is the draw to judge, the second the draw before it, which only the
        // direct-fall slot uses. Here 19999 agrees with 12345 in one place, matching toggle 1.
        auto m = e->Mark("12345", "19999", &lookup);
        QCOMPARE(m.size(), std::size_t(16));
        // Hit means the slot would have kept the draw, Miss that it would have killed it, and None
        // that it is not in force. For example, span 4 is 5 − 1 of 12345, so slot 4 misses; 下山
        // does not fit rising digits, so slot 10 hits.
        const std::array<Mark, 16> expected{Mark::Hit,  Mark::Miss, Mark::Hit,  Mark::None, Mark::Miss, Mark::Miss,
                                            Mark::Miss, Mark::Hit,  Mark::Miss, Mark::None, Mark::Hit,  Mark::Miss,
                                            Mark::Hit,  Mark::Hit,  Mark::Miss, Mark::Miss};
        for (int i = 0; i < 16; ++i)
            QVERIFY2(m[static_cast<std::size_t>(i)] == expected[static_cast<std::size_t>(i)], qPrintable(QString::number(i)));
        // The direct-fall slot compares with the draw before; without one nothing agrees.
        QVERIFY(e->Mark("12345", "", &lookup)[FiveStar::ShaZhiLuoMa] == Mark::Hit);
        // No table: the shape slot keeps its mark as it was.
        QVERIFY(e->Mark("12345", "19999", nullptr)[FiveStar::ShaXingTai] == Mark::None);
        // No draw read yet: no marks at all.
        m = e->Mark("", "", &lookup);
        QVERIFY(std::all_of(m.begin(), m.end(), [](Mark k) { return k == Mark::None; }));
    }

    void checkOutput_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("draw");
        QTest::addColumn<int>("start");
        // The start is a character offset into the output: "00001" and its space take six
        // characters, so 12345 begins at 6.
        QTest::newRow("hit") << "00001 12345 99999" << "12345" << 6;
        QTest::newRow("miss") << "00001 99999" << "12345" << -1;
        QTest::newRow("empty output") << "" << "12345" << -1;
        QTest::newRow("no draw yet") << "00001 99999" << "" << -1;
    }

    void checkOutput()
    {
        QFETCH(QString, output);
        QFETCH(QString, draw);
        QFETCH(int, start);
        const auto o = WinningCheck::CheckOutput(output, draw, 5);
        QCOMPARE(o.hit, start >= 0);
        QCOMPARE(o.start, qsizetype(start));
        QCOMPARE(o.text, start >= 0 ? QStringLiteral("恭喜您，已中奖") : QStringLiteral("未中奖"));
        QCOMPARE(o.rgb, start >= 0 ? 0xFF0000u : 0x6E3200u);
        if (o.hit)
            QCOMPARE(output.mid(o.start, o.length), draw);
        QCOMPARE(WinningCheck::TimeText(QTime(7, 5, 9)), QStringLiteral("兑奖时间：07:05:09"));
    }

    void renewal()
    {
        FixedFiveDigitLookup lookup(&shippedTable());
        auto e = engineWith(Conditions());
        // The reference stays tied to the engine, so the periods and lists changed below are the
        // ones RenewLists reads and the results can be read back through it.
        Conditions &c = conditionsOf(*e);
        c.sumSignatures = "(1)|(2)";
        c.sumIds = "7,8";
        c.diffSignatures = "(0)|(1)|(2)";
        c.diffIds = "1,2,3";
        // The digits of 12345 differ by 1, 2, 3 and 4; the key is the bracketed form of that
        // signature.
        const int newDiffId = shippedTable().diffIdOf.value("[1][2][3][4]");
        // Sum period 0, difference period 3: only the difference lists change.
        c.sumPeriods = "0";
        c.diffPeriods = "3";
        auto r = e->RenewLists("12345", &lookup);
        QVERIFY(!r.sum && r.difference);
        QCOMPARE(c.sumSignatures, QStringLiteral("(1)|(2)"));
        QCOMPARE(c.sumIds, QStringLiteral("7,8"));
        // The newest signature goes in front and the list is cut to the period: with period 3 the
        // oldest, (2), drops off. The ids move the same way, because entry n of one list belongs
        // to entry n of the other.
        QCOMPARE(c.diffSignatures, QStringLiteral("(1,2,3,4)|(0)|(1)"));
        QCOMPARE(c.diffIds, QString::number(newDiffId) + ",1,2");
        // An empty list becomes the one new signature.
        c.sumSignatures.clear();
        c.sumIds.clear();
        c.sumPeriods = "1";
        c.diffPeriods = "0";
        r = e->RenewLists("12345", &lookup);
        QVERIFY(r.sum && !r.difference);
        QCOMPARE(c.sumSignatures, QStringLiteral("(3,4,5,6,7,8,9)"));
        QCOMPARE(c.sumIds, QString::number(sumIdOf("12345")));
        // Without the table neither list of a kind moves, so they stay in step;
        // the caption still says it is updating.
        r = e->RenewLists("00000", nullptr);
        QVERIFY(r.sum);
        QCOMPARE(c.sumSignatures, QStringLiteral("(3,4,5,6,7,8,9)"));
        QCOMPARE(c.sumIds, QString::number(sumIdOf("12345")));
        // No draw read: nothing is renewed.
        c.diffPeriods = "1";
        e->RenewLists("", &lookup);
        QCOMPARE(c.sumSignatures, QStringLiteral("(3,4,5,6,7,8,9)"));
        QCOMPARE(c.diffSignatures, QStringLiteral("(1,2,3,4)|(0)|(1)"));
    }

    // Prepare makes the recent lists' ids from the signatures in list order,
    // skipping one that 五星号 does not know.
    void signatureIds()
    {
        FixedFiveDigitLookup lookup(&shippedTable());
        auto e = engineWith(with([](Conditions &c) {
            c.sumPeriods = "1";
            c.sumSignatures = "(3,4,5,6,7,8,9)|(99)|(0)";
            c.sumIds = "5";  // whatever was there before
        }));
        QVERIFY(e->Prepare(&lookup).Ok());
        // The unknown (99) gets no id and leaves no gap, and the old "5" is replaced, not added
        // to.
        QCOMPARE(conditionsOf(*e).sumIds, QString::number(sumIdOf("12345")) + "," + QString::number(sumIdOf("00000")));
        // A list whose slot is not in force is not looked up.
        conditionsOf(*e).sumPeriods = "0";
        // With period 0 the slot is out of force, so the signatures still in the list neither need
        // the table nor cause a refusal.
        QVERIFY(e->Prepare(nullptr).Ok());
    }

    void fieldRules_data()
    {
        QTest::addColumn<QString>("pairs");
        QTest::addColumn<bool>("valid");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("pairs") << "12,56,89" << true;
        // Spaces are ignored, even inside a pair, and the full-width comma separates like the
        // plain one, so the text reads as 12,56.
        QTest::newRow("spaces and full-width comma") << "12 ，5 6" << true;
        QTest::newRow("three digits") << "123" << false;
        // The comma leaves an empty piece behind it, which is refused, although a wholly empty
        // field is accepted.
        QTest::newRow("trailing comma") << "12," << false;
        QTest::newRow("letters") << "1a" << false;
    }

    void fieldRules()
    {
        QFETCH(QString, pairs);
        QFETCH(bool, valid);
        QCOMPARE(FiveStar::IsPairFieldValid(pairs), valid);
    }

    void fieldHelpers()
    {
        QCOMPARE(FiveStar::PairFieldMessage(), QStringLiteral("输入二码组合，格式为：12,56,89\n\n每二码之间请用逗号分隔。"));
        QCOMPARE(FiveStar::AddBankerGroup("", "56789"), QStringLiteral("56789"));
        QCOMPARE(FiveStar::AddBankerGroup("56789", "01234"), QStringLiteral("56789 01234"));
        // A group already in the list is not added a second time.
        QCOMPARE(FiveStar::AddBankerGroup("56789 01234", "01234"), QStringLiteral("56789 01234"));
        // The result is sorted, a repeat is written once, and pieces that are not five digits are
        // dropped.
        QCOMPARE(FiveStar::RecentNumbersText({"54321", "12345", "54321", "bad", "1234"}),
                 QStringLiteral("12345 54321"));
        QCOMPARE(FiveStar::PeriodValue(" 12x"), 12);
        QCOMPARE(FiveStar::PeriodValue(""), 0);
        QCOMPARE(FiveStar::PeriodValue("-3"), -3);
        // A number too large for an int stops at the largest int instead of wrapping round, while
        // a negative one is passed through as it is.
        QCOMPARE(FiveStar::PeriodValue("99999999999"), std::numeric_limits<int>::max());
    }

    void record()
    {
        TiaoJian5Xing a;
        a.HeZhi = "22,23";
        a.RiMaChaQiShu = 3;
        a.RiMaCha = "(0)";
        // Clears the period together with the list, so the record does not keep a period for a
        // list that is gone. The qint16 in the check matches the type QCOMPARE needs on both
        // sides.
        a.ClearRiMaCha();
        QCOMPARE(a.RiMaChaQiShu, qint16(0));
        QVERIFY(a.RiMaCha.isEmpty());
        Conditions c;
        a.RiMaHe = "(1)";
        a.RiMaHeID = "4";
        // Copies the recorded signatures and ids into the conditions as a pair, keeping the two
        // lists in step.
        c.TakeLists(a);
        QCOMPARE(c.sumSignatures, QStringLiteral("(1)"));
        QCOMPARE(c.sumIds, QStringLiteral("4"));
        a.Clear();
        QVERIFY(a.HeZhi.isEmpty());
    }

    void clearAll()
    {
        Conditions c;
        c.baseSet = "12345";
        c.killPosition[2] = digits("3");
        c.bankerDigits = digits("1");
        c.bankerHits.set(1);
        c.bankerWeighted = true;
        c.bankerGroups = "56789";
        c.bankerGroupHits.set(1);
        c.spans = digits("0");
        // Fills the fields with any non-empty text, which is enough to put their slots in force,
        // so a field that ClearAll passed over would show up in InForce.
        c.sums = c.road012 = c.bigSmall = c.oddEven = c.edgeMiddle = c.shapes = "x";
        c.sumPeriods = c.diffPeriods = "3";
        c.sumSignatures = c.diffSignatures = "(1)";
        c.sumIds = c.diffIds = "1";
        c.recentNumbers = "54321";
        c.directFall.set(2);
        c.pairs = "12";
        c.newJiangHao = "12345";
        c.toleranceTicked = digits("13");
        c.toleranceShown = FiveStar::ShownTolerance(16);
        auto e = engineWith(c);
        e->ClearAll();
        QCOMPARE(e->InForce(), slotsOf({15}));  // only 杀二码组合 stays
        const Conditions &cleared = conditionsOf(*e);
        QCOMPARE(cleared.pairs, QStringLiteral("12"));
        // The draw stays but the direct-fall toggles are cleared, so slot 14 is still out of
        // force.
        QCOMPARE(cleared.newJiangHao, QStringLiteral("12345"));
        QCOMPARE(cleared.toleranceTicked, digits("13"));
        // The shown toggles stay as set for sixteen slots, although only one is in force now:
        // ClearAll does not recompute them.
        QCOMPARE(cleared.toleranceShown, FiveStar::ShownTolerance(16));
        QCOMPARE(cleared.sumPeriods, QStringLiteral("0"));
        QVERIFY(cleared.sumIds.isEmpty() && cleared.diffSignatures.isEmpty() && !cleared.bankerWeighted);
        QVERIFY(cleared.sums.isEmpty() && cleared.shapes.isEmpty() && cleared.recentNumbers.isEmpty());
    }

    // A used engine remakes its tables from the last ones when a condition changes;
    // whatever changed, it must answer as a new engine does.
    void changedCondition_data()
    {
        QTest::addColumn<Conditions>("changed");
        QTest::addColumn<bool>("otherTable");  // 五星号 read from another table
        // Each row starts from the same five costly slots and changes one thing, so a difference
        // in the answer can be put down to that change.
        const auto from = [](auto change) {
            return with([&](Conditions &c) {
                c = fiveTableSlots();
                change(c);
            });
        };
        QTest::newRow("base set") << from([](Conditions &c) { c.baseSet = everyNth(11); }) << false;
        QTest::newRow("base set cleared") << from([](Conditions &c) { c.baseSet.clear(); }) << false;
        QTest::newRow("shapes") << from([](Conditions &c) { c.shapes = "组60"; }) << false;
        QTest::newRow("shapes cleared") << from([](Conditions &c) { c.shapes.clear(); }) << false;
        QTest::newRow("sum list") << from([](Conditions &c) { c.sumSignatures = modXingTai::GetRiMaHe("00000"); })
                                  << false;
        QTest::newRow("sum period 0") << from([](Conditions &c) { c.sumPeriods = "0"; }) << false;
        QTest::newRow("difference list")
            << from([](Conditions &c) { c.diffSignatures = modXingTai::GetRiMaCha("13579"); }) << false;
        QTest::newRow("span only") << from([](Conditions &c) { c.spans = digits("01"); }) << false;
        // Changes the table as well as the span. What was made from the shipped table must not be
        // reused here, even though the shape and recent-list texts are the same.
        QTest::newRow("span, another 五星号") << from([](Conditions &c) { c.spans = digits("01"); }) << true;
    }

    void changedCondition()
    {
        QFETCH(Conditions, changed);
        QFETCH(bool, otherTable);
        // Works on a copy, because other cases share the shipped table. The first 50000 rows are
        // marked as not present, so the two tables lead to different answers.
        FiveDigitTable other = shippedTable();
        std::fill(other.present.begin(), other.present.begin() + 50000, 0);
        FixedFiveDigitLookup shipped(&shippedTable()), another(&other);
        FiveDigitLookup *lookup = otherTable ? static_cast<FiveDigitLookup *>(&another) : &shipped;

        // The first Prepare and Generate fill the engine's tables from the shipped rows; only then
        // are the conditions swapped, so the second round starts with tables to reuse.
        auto used = engineWith(fiveTableSlots());
        QVERIFY(used->Prepare(&shipped).Ok());
        const auto first = used->Generate(&shipped);
        conditionsOf(*used) = changed;
        QVERIFY(used->Prepare(lookup).Ok());
        const auto again = used->Generate(lookup);
        const auto fresh = generate(changed, lookup);
        // The change has to alter the output; otherwise an engine that simply repeated its first
        // answer would pass the comparisons below.
        QVERIFY(again.numbers != first.numbers);
        QCOMPARE(again.count, fresh.count);
        QCOMPARE(again.inForce, fresh.inForce);
        QCOMPARE(again.numbers, fresh.numbers);
        // generate has already discarded its engine, so a further new one is prepared for Count.
        // It has not generated anything, which checks that the count does not depend on an earlier
        // Generate.
        auto anew = engineWith(changed);
        QVERIFY(anew->Prepare(lookup).Ok());
        QCOMPARE(used->Count(lookup).kept, anew->Count(lookup).kept);
    }

    // The store-backed lookup reads the data file once and agrees with the shipped rows.
    void storeLookup()
    {
        // Declared before the lookup, so it is destroyed after it and the directory is still there
        // while the lookup exists. The directory starts empty, and Table must succeed all the
        // same.
        QTemporaryDir dir;
        StoreFiveDigitLookup lookup(dir.path());
        const FiveDigitTable *t = lookup.Table();
        QVERIFY2(t, qPrintable(lookup.LastError()));
        QCOMPARE(t->rows, 100000);
        // The second call has to return the same pointer, which shows that the table is kept
        // rather than built again.
        QCOMPARE(lookup.Table(), t);
        QCOMPARE(t->sumIdOf, shippedTable().sumIdOf);
        QCOMPARE(t->zuXuan, shippedTable().zuXuan);
        QCOMPARE(t->shapes, shippedTable().shapes);
    }

    void storeLookupUnreadable()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath("Data");
        QFile f(dir.filePath("Data/Data.mdb"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Puts 4096 meaningless bytes where the data file belongs. The file is closed before the
        // lookup is made, so the content is on disk when the lookup tries to read it.
        f.write(QByteArray(4096, 'x'));
        f.close();
        StoreFiveDigitLookup lookup(dir.path());
        QVERIFY(!lookup.Table());
        QVERIFY(!lookup.LastError().isEmpty());
        Conditions c;
        c.shapes = "组120";
        // A lookup that exists but has no table leads to the same refusal as passing no lookup at
        // all.
        QCOMPARE(engineWith(c)->Prepare(&lookup).refusal, Generation::Prepared::Refusal::LookupUnreadable);
    }
};

QTEST_GUILESS_MAIN(TestFiveStar)  // the data file's SQL driver is a plugin, loaded through the application
#include "test_five_star.moc"
