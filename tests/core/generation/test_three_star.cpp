// The three-star engine: its slots, tolerance, marks, lists and shape tables.
// Cases are written as condition schemes, the format the window saves.

#include "core/generation/engines/three_star_rules.h"
#include "core/generation/kit/scheme.h"
#include "support/random_schemes.h"
#include "support/scheme_cases.h"
#include "core/model/digit_attributes.h"

#include <QJsonDocument>

#include <QRandomGenerator>
#include <QtTest>

using namespace ThreeStar;

namespace {

// Reads a case as a three-star scheme, then sets which tolerances are on show from the number of
// slots in force, since that number is known only after the scheme is read. Two slots in force
// show 0, 1 and 2.
Conditions fromJson(const QByteArray &json)
{
    Conditions c = TestSupport::SchemeCase(json, "3", &FromScheme);
    c.toleranceShown = SlotRules::ShownTolerance(static_cast<int>(InForce(c).count()));
    return c;
}

// Pads with zeros to three places, so 7 becomes 007 and positions in the text match positions in
// the draw.
QString three(int n)
{
    return QStringLiteral("%1").arg(n, 3, 10, QChar(u'0'));
}

// The slot rules read literally, one number at a time, as a reference.
bool slowPasses(const Conditions &c, int slot, const QString &h, const QString &fallReference)
{
    const int d[3] = {h[0].digitValue(), h[1].digitValue(), h[2].digitValue()};
    const auto has = [&](QChar ch) { return h.contains(ch); };
    switch (slot) {
    // Pieces are compared by value, so "7" stands for 007. Pieces longer than three characters, or
    // with anything but digits, match nothing, as with "1234" and "abc".
    case JiBenDaDi: {
        for (const QString &piece : c.baseSet.split(u' '))
            if (piece.size() <= 3 && !piece.isEmpty() && piece.toInt() == h.toInt() && piece.toUInt() < 1000
                && std::all_of(piece.begin(), piece.end(), [](QChar x) { return x.isDigit(); }))
                return true;
        return false;
    }
    case ShaDingWei:
        return !c.killPosition[0][d[0]] && !c.killPosition[1][d[1]] && !c.killPosition[2][d[2]];
    // Weighted counts places and plain counts distinct digits. With banker digit 1, the number 112
    // scores 2 weighted and 1 plain; the score then has to be among the ticked hits.
    case DanMa: {
        int k = 0;
        for (int digit = 0; digit < 10; ++digit)
            if (c.bankerDigits[digit])
                k += c.bankerWeighted ? static_cast<int>(h.count(QChar(u'0' + digit))) : has(QChar(u'0' + digit));
        return c.bankerHits[k];
    }
    // All separators become single spaces, and a group counts once if any of its digits is in the
    // number. For 123, 456 and 789 the number 147 touches three groups and 100 touches one. A
    // score of nine or more never passes.
    case DanZu: {
        QString g = c.bankerGroups;
        for (QChar x : {u',', u'　', u'|', u'，', u'$', u'*'})
            g.replace(x, u' ');
        while (g.contains("  "))
            g.replace("  ", " ");
        int k = 0;
        for (const QString &group : g.split(u' '))
            k += std::any_of(group.begin(), group.end(), [&](QChar x) { return x.isDigit() && has(x); });
        return k < 9 && c.bankerGroupHits[k];
    }
    case ShaKuaDu: return !c.spans[modXingTai::GetKuaDu(h)];
    // Brackets around each value make the match whole: with "0,27" a sum of 7 looks for [7], which
    // is not found inside [27].
    case ShaHeZhi:
        return !QString("[" + QString(c.sums).replace(",", "][") + "]").contains("[" + QString::number(modXingTai::GetHeZhi(h)) + "]");
    case Sha012Lu:
        return !QString("[" + QString(c.road012).replace(",", "][") + "]").contains("[" + modXingTai::Get012Lu(h) + "]");
    case ShaDaXiao: return !c.bigSmall.contains(modXingTai::GetDaXiao(h));
    case ShaJiOu: return !c.oddEven.contains(modXingTai::GetJiOu(h));
    case ShaBianZhong: return !c.edgeMiddle.contains(modXingTai::GetBianZhong(h));
    // A number fails as soon as one named shape's table lists it, so several shapes add up to the
    // union of what they kill.
    case ShaXingTai: {
        const QStringList names = ShapeNames();
        for (int s = 0; s < 12; ++s)
            if (c.shapes.contains(names[s]) && XingTaiBiao()[s].contains(h))
                return false;
        return true;
    }
    case ShaRiMaHe: return !c.sumSignatures.contains(modXingTai::GetRiMaHe(h));
    case ShaRiMaCha: return !c.diffSignatures.contains(modXingTai::GetRiMaCha(h));
    case ShaKaiChuHao: return !c.recentNumbers.contains(h);
    // Counts the places that agree with the reference draw. No agreement always passes, whatever
    // is ticked. With only 1 ticked and reference 345, the number 399 agrees at one place and
    // fails, while 395 agrees at two and passes. An empty reference gives a count of 0.
    case ShaZhiLuoMa: {
        int k = 0;
        for (int i = 0; i < 3 && i < fallReference.size(); ++i)
            k += fallReference[i] == h[i];
        return k == 0 || !c.directFall[k];
    }
    // Both digits must occur somewhere in the number, in any order. For "11" they are the same
    // digit, so a single 1 is enough.
    case ShaErMaZuHe:
        for (const QString &p : c.pairs.split(u','))
            if (p.size() >= 2 && has(p[0]) && has(p[1]))
                return false;
        return true;
    }
    return true;
}

// Tells whether a slot has been filled in at all, apart from what it would then kill. Banker slots
// need both their digits or groups and a ticked hit count; the two signature slots look only at
// the period count, so an empty list still counts as filled in.
bool slowInputsSet(const Conditions &c, int slot)
{
    switch (slot) {
    case JiBenDaDi: return !c.baseSet.isEmpty();
    case ShaDingWei: return c.killPosition[0].any() || c.killPosition[1].any() || c.killPosition[2].any();
    case DanMa: return c.bankerDigits.any() && c.bankerHits.any();
    case DanZu: return !c.bankerGroups.isEmpty() && c.bankerGroupHits.any();
    case ShaKuaDu: return c.spans.any();
    case ShaHeZhi: return !c.sums.isEmpty();
    case Sha012Lu: return !c.road012.isEmpty();
    case ShaDaXiao: return !c.bigSmall.isEmpty();
    case ShaJiOu: return !c.oddEven.isEmpty();
    case ShaBianZhong: return !c.edgeMiddle.isEmpty();
    case ShaXingTai: return !c.shapes.isEmpty();
    case ShaRiMaHe: return c.sumPeriods.toInt() > 0;
    case ShaRiMaCha: return c.diffPeriods.toInt() > 0;
    case ShaKaiChuHao: return !c.recentNumbers.isEmpty();
    // The mask leaves out bit 0, because agreement at no place is never killed and ticking it does
    // not fill the slot.
    case ShaZhiLuoMa: return (c.directFall.to_ulong() & 0b1110) != 0;
    case ShaErMaZuHe: return !c.pairs.isEmpty();
    }
    return false;
}

}  // namespace

class TestThreeStar : public QObject
{
    Q_OBJECT

private slots:
    void generation_data()
    {
        QTest::addColumn<QByteArray>("scheme");
        // Slots are given by number, in the order of the slot enumeration: 0 is the base set and
        // 15 the pairs.
        QTest::addColumn<QList<int>>("inForce");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<QStringList>("killed");
        QTest::newRow("nothing in force") << QByteArray() << QList<int>{} << 1000 << QStringList{"000", "999"} << QStringList{};
        // A slot that no number passes would empty the whole result, so it is dropped and all 1000
        // numbers stay.
        QTest::newRow("all ten spans: no number passes, so not in force")
            << QByteArray(R"j("spans": "0123456789")j") << QList<int>{} << 1000 << QStringList{"123"} << QStringList{};
        // The numbers without a 1 are 9 * 9 * 9 = 729.
        QTest::newRow("pair 11 kills every number with a 1")
            << QByteArray(R"j("pairs": "11")j") << QList<int>{15} << 729 << QStringList{"000", "222"}
            << QStringList{"001", "100", "111"};
        QTest::newRow("直落 with an empty NewJiangHao: in force, kills nothing")
            << QByteArray(R"j("direct_fall": "123")j") << QList<int>{14} << 1000 << QStringList{"345"} << QStringList{};
        // Agreeing at exactly one place means 3 choices of place and 9 * 9 other digits, so 243
        // numbers go and 757 stay.
        QTest::newRow("直落1码 against 345") << QByteArray(R"j("direct_fall": "1", "new_draw": "345")j") << QList<int>{14}
                                             << 1000 - 3 * 81 << QStringList{"345", "395", "000"}
                                             << QStringList{"399", "311"};
        // Span 0 is killed, so the ten numbers of three equal digits fail the one slot. Tolerance
        // 1 without 0 keeps exactly those that fail.
        QTest::newRow("tolerance {1} alone keeps the numbers failing one slot")
            << QByteArray(R"j("spans": "0", "tolerance": "1")j") << QList<int>{4} << 10
            << QStringList{"000", "555", "999"} << QStringList{"012"};
        QTest::newRow("a number listed twice counts once; 7 is 007")
            << QByteArray(R"j("base_set": "123 123 7")j") << QList<int>{0} << 2 << QStringList{"007", "123"}
            << QStringList{"000"};
        // The base set is the exception to the rule on slots that nothing passes: its text alone
        // puts it in force, and the result is empty.
        QTest::newRow("base set of no number: in force, nothing passes")
            << QByteArray(R"j("base_set": "abc 1234")j") << QList<int>{0} << 0 << QStringList{} << QStringList{"123"};
        QTest::newRow("sums 0,27 whole values") << QByteArray(R"j("sums": "0,27")j") << QList<int>{5} << 998
                                                << QStringList{"001"} << QStringList{"000", "999"};
        // One digit twice and another once gives 10 * 9 * 3 = 270 numbers, leaving 730.
        QTest::newRow("杀组三") << QByteArray(R"j("shapes": "杀组三")j") << QList<int>{10} << 730 << QStringList{"000", "123"}
                                << QStringList{"112", "121"};
        // To touch exactly one group a number uses that group's three digits and 0, which is in no
        // group: 4 * 4 * 4 = 64, less 000. Three groups give 189.
        QTest::newRow("groups split at separators")
            << QByteArray(R"j("banker_groups": {"text": "123,456|789", "hits": "1"})j") << QList<int>{3} << 3 * (64 - 1)
            << QStringList{"111", "123", "100"} << QStringList{"000", "147", "014"};
        QTest::newRow("recent numbers match as substrings") << QByteArray(R"j("recent_numbers": "1234")j") << QList<int>{13}
                                                            << 998 << QStringList{"124"} << QStringList{"123", "234"};
        QTest::newRow("period 0: list not in force")
            << QByteArray(R"j("recent_sums": {"periods": 0, "list": "(1,2,3)"})j") << QList<int>{} << 1000
            << QStringList{"012"} << QStringList{};
        QTest::newRow("period above 0, empty list: in force, kills nothing")
            << QByteArray(R"j("recent_diffs": {"periods": 3, "list": ""})j") << QList<int>{12} << 1000
            << QStringList{"012"} << QStringList{};
        // The digits 0, 1 and 2 have the pair sums 1, 2 and 3, so the six orders of 012 are
        // killed.
        QTest::newRow("sum signature (1,2,3)")
            << QByteArray(R"j("recent_sums": {"periods": 1, "list": "(1,2,3)|(9)"})j") << QList<int>{11} << 1000 - 6
            << QStringList{"013"} << QStringList{"012", "210"};
        // Two places hold the 1 and the third any of nine other digits: 3 * 9 = 27.
        QTest::newRow("banker weighted counts places")
            << QByteArray(R"j("banker": {"digits": "1", "hits": "2", "weighted": true})j") << QList<int>{2} << 27
            << QStringList{"112", "011"} << QStringList{"111", "123"};
        // Numbers holding both 1 and 2: all 1000, less 729 without a 1, less 729 without a 2, plus
        // the 512 without either that were taken off twice, which makes 54.
        QTest::newRow("banker plain counts digits")
            << QByteArray(R"j("banker": {"digits": "12", "hits": "2"})j") << QList<int>{2} << 1000 - 729 - 729 + 512
            << QStringList{"112", "210"} << QStringList{"111", "333"};
    }

    void generation()
    {
        QFETCH(QByteArray, scheme);
        QFETCH(QList<int>, inForce);
        QFETCH(int, count);
        QFETCH(QStringList, kept);
        QFETCH(QStringList, killed);
        const Conditions c = fromJson(scheme);
        const Result r = Generate(c);
        QCOMPARE(TestSupport::SetBits(r.inForce), inForce);
        QCOMPARE(r.count, count);
        // The text has one space between numbers, so there is one number more than there are
        // spaces; an empty text has to be treated apart, or it would count as one.
        QCOMPARE(static_cast<int>(r.numbers.isEmpty() ? 0 : r.numbers.count(u' ') + 1), count);
        for (const QString &n : kept)
            QVERIFY2(r.numbers.contains(n), qPrintable(n));
        for (const QString &n : killed)
            QVERIFY2(!r.numbers.contains(n), qPrintable(n));
    }

    // The fast slot evaluation against the rules read literally, on random schemes.
    void agreesWithLiteralRules()
    {
        // The fixed seed makes the 60 schemes the same on each run, so the round, slot and number
        // in a failure text are enough to find it again.
        QRandomGenerator rng(20261214);
        for (int round = 0; round < 60; ++round) {
            Conditions c = TestSupport::RandomStarConditions<3, Conditions>(rng, {40, ShapeNames()});

            const auto sets = PassSets(c, c.newJiangHao);
            SlotSet in;
            for (int s = 0; s < kSlotCount; ++s) {
                bool any = false;
                for (int n = 0; n < kCandidates; ++n) {
                    // A slot that is not filled in is expected to have an empty pass set, not a
                    // full one. Whoever reads the sets must therefore ask first whether the slot
                    // is in force.
                    const bool pass = slowInputsSet(c, s) && slowPasses(c, s, three(n), c.newJiangHao);
                    QVERIFY2(pass == sets[s][n], qPrintable(QStringLiteral("round %1 slot %2 number %3").arg(round).arg(s).arg(three(n))));
                    any = any || pass;
                }
                // In force means that at least one number passes; for the base set it means only
                // that its text is not empty.
                in[s] = s == JiBenDaDi ? !c.baseSet.isEmpty() : any;
            }
            const Result r = Generate(c);
            QCOMPARE(r.inForce, in);
            QStringList kept;
            // Rebuilds the result from the sets: count the slots in force that a number fails,
            // then ask whether that count is a used tolerance. There are ten toggles but more
            // slots, so the bound comes before the index. Going upwards through the numbers also
            // fixes the order of the text.
            for (int n = 0; n < kCandidates; ++n) {
                int failed = 0;
                for (int s = 0; s < kSlotCount; ++s)
                    failed += in[s] && !sets[s][n];
                if (failed < 10 && r.tolerance.used[failed])
                    kept << three(n);
            }
            QCOMPARE(r.numbers, kept.join(' '));
        }
    }

    void tolerance()
    {
        Conditions c = fromJson(R"j("spans": "0", "pairs": "12")j");
        // The rightmost character is bit 0, so this reads as tolerances 0, 1 and 2 for the two
        // slots in force.
        QCOMPARE(c.toleranceShown, DigitToggles("0000000111"));
        c.toleranceTicked = DigitToggles("0000001000");  // 3: ticked but hidden
        const Result r = Generate(c);
        // The only tick is on a hidden tolerance, so nothing usable is ticked and 0 is ticked in
        // its place. Generation uses just {0}, while the hidden tick on 3 is kept beside it.
        QVERIFY(r.tolerance.tickedZero);
        QCOMPARE(r.tolerance.used, DigitToggles(1));
        QCOMPARE(r.tolerance.ticked, DigitToggles("0000001001"));
    }

    void shapeTables()
    {
        // In the order of the shape names. The first three shapes divide all numbers between them:
        // 270 + 720 + 10 = 1000. The others overlap, so one number can carry several bits.
        const QList<int> sizes{270, 720, 10, 210, 210, 285, 285, 90, 90, 90, 420, 60};
        QCOMPARE(ShapeNames().first(), QStringLiteral("杀组三"));
        QCOMPARE(ShapeNames().last(), QStringLiteral("杀3连号"));
        for (int s = 0; s < 12; ++s)
            QCOMPARE(XingTaiBiao()[s].count(u' ') + 1, sizes[s]);
        // 123 is 组六, 上阶梯 and 3连号.
        QCOMPARE(ShapesOf(123), std::uint16_t((1 << 1) | (1 << 3) | (1 << 11)));
    }

    void marks()
    {
        Conditions c = fromJson(R"j("spans": "0", "sums": "6", "direct_fall": "1", "base_set": "123 456")j");
        // 直落 judges the new draw against the draw before it: 123 vs 193 agree at two places.
        auto m = MarkTiaoJian(c, "123", "193");
        // 123 has a span of 2, which a kill of span 0 lets pass, but its sum is 6, which is
        // killed. A slot with nothing filled in gets no mark at all, neither hit nor miss.
        QCOMPARE(m[ShaKuaDu], Mark::Hit);
        QCOMPARE(m[ShaHeZhi], Mark::Miss);
        QCOMPARE(m[JiBenDaDi], Mark::Hit);
        QCOMPARE(m[ShaZhiLuoMa], Mark::Hit);
        QCOMPARE(m[ShaDingWei], Mark::None);
        // 123 against 199 agrees only at the first place, and one place is what is killed here.
        m = MarkTiaoJian(c, "123", "199");  // one place
        QCOMPARE(m[ShaZhiLuoMa], Mark::Miss);
        // No three-digit draw: no marks.
        m = MarkTiaoJian(c, "1234", "199");
        QVERIFY(std::all_of(m.begin(), m.end(), [](Mark x) { return x == Mark::None; }));
    }

    void listRenewal()
    {
        TiaoJian3Xing r;
        r.RiMaHe = "(1)|(2)|(3)";
        r.RiMaHeQiShu = 3;
        QVERIFY(RenewRecentLists(r, "123"));
        // The new signature goes in front and the oldest drops off the end, so a list of three
        // stays at three and its period count is left as it was.
        QCOMPARE(r.RiMaHe, modXingTai::GetRiMaHe("123") + "|(1)|(2)");
        QCOMPARE(r.RiMaCha, modXingTai::GetRiMaCha("123"));  // an empty list takes the one signature
        QCOMPARE(r.RiMaHeQiShu, std::int16_t(3));
        r.RiMaCha = "(5)";
        QVERIFY(RenewRecentLists(r, "000"));
        QCOMPARE(r.RiMaCha, modXingTai::GetRiMaCha("000"));  // one element is replaced
        // A draw that cannot be used returns false and must leave both lists as they were.
        QVERIFY(!RenewRecentLists(r, ""));
        QCOMPARE(r.RiMaCha, modXingTai::GetRiMaCha("000"));
    }

    void recentNumbers()
    {
        const QStringList draws{"12345", "99345", "00001", "bad", "12345"};
        // Bit 0 is the first place, so 0b11100 takes places 3 to 5. 12345 and 99345 both give 345,
        // which is listed once; "bad" is passed over, and the order of the draws is kept.
        QCOMPARE(RecentNumbersText(draws, SlotRules::Positions(0b11100)), std::optional<QString>("345 001"));
        QCOMPARE(RecentNumbersText(draws, SlotRules::Positions(0b00111)), std::optional<QString>("123 993 000"));
        // Three places are needed: two or four give no text at all, which differs from an empty
        // text.
        QVERIFY(!RecentNumbersText(draws, SlotRules::Positions(0b11000)));
        QVERIFY(!RecentNumbersText(draws, SlotRules::Positions(0b11110)));
        // A longer run of digits gives every three neighbouring digits, so 1234 becomes 123 and
        // 234; a run of two gives nothing.
        QCOMPARE(SortedNumbers("999 1234 12"), QStringLiteral("123 234 999"));
    }

    void clearAll()
    {
        Conditions c = fromJson(R"j("spans": "0", "pairs": "12", "new_draw": "123", "tolerance": "12", "sums": "3")j");
        TiaoJian3Xing r;
        r.HeZhi = "3";
        r.RiMaHe = "(1)";
        r.RiMaHeQiShu = 1;
        // Clears the conditions and the stored record together. The pairs, the new draw and the
        // tolerance ticks are kept, so they have to be reset separately where that is wanted.
        ClearAll(c, r);
        QVERIFY(c.spans.none() && c.sums.isEmpty());
        QCOMPARE(c.pairs, QStringLiteral("12"));
        QCOMPARE(c.newJiangHao, QStringLiteral("123"));
        QCOMPARE(c.toleranceTicked, DigitToggles("0000000110"));
        QVERIFY(r.HeZhi.isEmpty() && r.RiMaHe.isEmpty() && r.RiMaHeQiShu == 0);
    }

    void schemeRoundTrip()
    {
        // Fills every slot at once, with an empty middle row in kill_position, so that a field
        // lost on saving or reading shows up in the comparison.
        const Conditions c = fromJson(R"j("base_set": "123 456", "kill_position": ["1", "", "9"],
            "banker": {"digits": "13", "hits": "03", "weighted": true}, "banker_groups": {"text": "12 34", "hits": "8"},
            "spans": "09", "sums": "1,2", "road012": "000", "big_small": "大大大", "odd_even": "奇奇奇",
            "edge_middle": "中中中", "shapes": "杀豹子", "recent_sums": {"periods": 2, "list": "(1)|(2)"},
            "recent_diffs": {"periods": 1, "list": "(0)"}, "recent_numbers": "123", "direct_fall": "13",
            "pairs": "12", "new_draw": "345", "tolerance": "01")j");
        QJsonObject o = ToScheme(c);
        // The reader is given the window key along with the conditions, as in a full saved scheme.
        o.insert("window", "3");
        SchemeReader reader(o);
        const Conditions back = FromScheme(reader);
        // Problems collect in the reader and not in the returned conditions, so this has to be
        // checked before the result is used.
        QVERIFY2(reader.Error().isEmpty(), qPrintable(reader.Error()));
        QCOMPARE(ToScheme(back), ToScheme(c));
        QCOMPARE(Generate(back).numbers, Generate(c).numbers);
        // The empty middle row must be written as well, because the rows are told apart only by
        // their position.
        QCOMPARE(o.value("kill_position").toArray().size(), 3);
        QCOMPARE(o.value("direct_fall").toString(), QStringLiteral("13"));
    }
};

QTEST_GUILESS_MAIN(TestThreeStar)
#include "test_three_star.moc"
