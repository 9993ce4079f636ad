// The two-star engine: toggle slots with exact matching, tolerance without a
// tick, the 直落 slot, the marks and the field rules. Cases are condition schemes.

#include "core/generation/engines/two_star_rules.h"
#include "core/generation/kit/scheme.h"
#include "support/scheme_cases.h"

#include <QJsonDocument>
#include <QtTest>

using namespace TwoStar;

namespace {

// Parses a scheme fragment that holds just the fields a case needs; a parse error is reported
// through error when the caller passes one. toleranceShown is set after the parse because it
// depends on how many slots the parsed conditions put in force. With one slot in force a ticked 1
// takes part, while a ticked 5 is ignored, as two rows of generation_data show.
Conditions fromJson(const QByteArray &json, QString *error = nullptr)
{
    Conditions c = TestSupport::SchemeCase(json, "2", &FromScheme, error);
    c.toleranceShown = SlotRules::ShownTolerance(static_cast<int>(InForce(c).count()));
    return c;
}

}  // namespace

// Qt Test calls a slot once per row of the function with the same name plus _data, so generation
// and fieldRules run from tables. The other slots stand alone and share no state.
class TestTwoStar : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the slot indexes expected in force, how many of the 100 numbers survive, and
    // a few that must be kept or killed. The counts catch what the samples miss.
    void generation_data()
    {
        QTest::addColumn<QByteArray>("scheme");
        QTest::addColumn<QList<int>>("inForce");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<QStringList>("killed");
        QTest::newRow("nothing in force") << QByteArray() << QList<int>{} << 100 << QStringList{"00", "99"} << QStringList{};
        // With all sums from 0 to 18 ticked each number would fail, so the slot drops out and the
        // full 100 remain instead of none.
        QTest::newRow("all nineteen 和值 toggles: no number passes, so not in force")
            << QByteArray(R"j("sums": "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18")j") << QList<int>{} << 100
            << QStringList{"00", "99"} << QStringList{};
        // Sums are compared as whole values: 01 (sum 1) and 89 (sum 17) stay although 1 is a
        // character of the ticked 18.
        QTest::newRow("和值 18 and 0 exactly") << QByteArray(R"j("sums": "0,18")j") << QList<int>{4} << 98
                                              << QStringList{"01", "89"} << QStringList{"00", "99"};
        // 37 agrees with itself in two places and so fails the one slot. Tolerance 1 keeps the
        // numbers with exactly one failure, which leaves 37 alone.
        QTest::newRow("直落2码 with 37: only 37 fails") << QByteArray(R"j("direct_fall": "2", "new_draw": "37", "tolerance": "1")j")
                                                       << QList<int>{11} << 1 << QStringList{"37"} << QStringList{"33", "77"};
        // Numbers agreeing with 37 in exactly one place fail: nine share the tens digit and nine
        // the units digit, so 100 - 18 = 82. 37 agrees in two places and 73 in none, so both stay.
        QTest::newRow("直落1码 with 37") << QByteArray(R"j("direct_fall": "1", "new_draw": "37")j") << QList<int>{11} << 82
                                        << QStringList{"37", "73", "00"} << QStringList{"30", "17"};
        QTest::newRow("直落 with no NewJiangHao: in force, kills nothing")
            << QByteArray(R"j("direct_fall": "12")j") << QList<int>{11} << 100 << QStringList{} << QStringList{};
        // Digits 0, 3, 6 and 9 leave remainder 0 by three, so 4 x 4 = 16 numbers fail and 84 stay.
        QTest::newRow("012路 00 exactly") << QByteArray(R"j("road012": "00")j") << QList<int>{5} << 84
                                         << QStringList{"01", "10"} << QStringList{"00", "39", "96"};
        QTest::newRow("大大 exactly, not 大小") << QByteArray(R"j("big_small": "大大")j") << QList<int>{7} << 75
                                              << QStringList{"54", "45"} << QStringList{"55", "99"};
        // The order of the places matters: odd then even fails (12, 90), even then odd passes
        // (21). That is 5 x 5 = 25 killed.
        QTest::newRow("奇偶") << QByteArray(R"j("odd_even": "奇偶")j") << QList<int>{8} << 75 << QStringList{"11", "22", "21"}
                             << QStringList{"12", "90"};
        QTest::newRow("边中 and 中边") << QByteArray(R"j("edge_middle": "边中,中边")j") << QList<int>{9} << 50
                                     << QStringList{"00", "55"} << QStringList{"05", "50"};
        QTest::newRow("跨度 0") << QByteArray(R"j("spans": "0")j") << QList<int>{6} << 90 << QStringList{"01"}
                               << QStringList{"00", "77"};
        // Ten numbers have 0 in the tens place and ten have 9 in the units place. 09 is in both
        // groups, so 19 fail and 81 stay.
        QTest::newRow("杀定位 十位 0, 个位 9") << QByteArray(R"j("kill_position": ["0", "9"])j") << QList<int>{1} << 81
                                           << QStringList{"18"} << QStringList{"05", "19"};
        // Weighted counting takes each occurrence, so 11 scores 2 and is the one number that
        // reaches two hits.
        QTest::newRow("胆码 weighted: 1 twice in 11") << QByteArray(R"j("banker": {"digits": "1", "hits": "2", "weighted": true})j")
                                                  << QList<int>{2} << 1 << QStringList{"11"} << QStringList{"12"};
        // Without weighting, 11 scores 1 like 31. The numbers containing a 1 are 10 + 10 - 1 = 19.
        QTest::newRow("胆码 plain: 1 counts once in 11") << QByteArray(R"j("banker": {"digits": "1", "hits": "1"})j")
                                                     << QList<int>{2} << 19 << QStringList{"11", "31"} << QStringList{"22"};
        // The full-width comma splits the text into two groups. Pairs drawn from a single group
        // pass, 25 from each, and mixed pairs such as 05 fail.
        QTest::newRow("胆组 split at separators") << QByteArray(R"j("banker_groups": {"text": "01234，56789", "hits": "1"})j")
                                                << QList<int>{3} << 50 << QStringList{"04", "59"} << QStringList{"05"};
        // 123 yields its adjacent pairs 12 and 23; 13 is not adjacent in it and stays.
        QTest::newRow("recent numbers as substrings") << QByteArray(R"j("recent_numbers": "123")j") << QList<int>{10} << 98
                                                     << QStringList{"13"} << QStringList{"12", "23"};
        QTest::newRow("base set: 5 is 05, longer entries name none")
            << QByteArray(R"j("base_set": "5 123 ab")j") << QList<int>{0} << 1 << QStringList{"05"} << QStringList{"12", "23"};
        // The ten doubles fail the span slot and the ten numbers from 10 to 19 fail the tens slot.
        // 11 fails both and 23 fails none, so exactly one failure leaves 9 + 9 = 18.
        QTest::newRow("tolerance {1} keeps the numbers failing one slot")
            << QByteArray(R"j("spans": "0", "kill_position": ["1", ""], "tolerance": "1")j") << QList<int>{1, 6} << 18
            << QStringList{"00", "12"} << QStringList{"11", "23"};
        QTest::newRow("a hidden ticked tolerance does not count: {0} used")
            << QByteArray(R"j("spans": "0", "tolerance": "5")j") << QList<int>{6} << 90 << QStringList{"01"} << QStringList{"00"};
    }

    // Checks the slots in force first, then the count, then the text, so a failure shows which
    // stage went wrong.
    void generation()
    {
        QFETCH(QByteArray, scheme);
        QFETCH(QList<int>, inForce);
        QFETCH(int, count);
        QFETCH(QStringList, kept);
        QFETCH(QStringList, killed);
        const Result r = Generate(fromJson(scheme));
        QCOMPARE(TestSupport::SetBits(r.inForce), inForce);
        QCOMPARE(r.count, count);
        // Splitting an empty string gives one empty entry, which would make the size 1 instead of
        // 0, so the empty result is handled apart.
        const QStringList out = r.numbers.isEmpty() ? QStringList{} : r.numbers.split(u' ');
        QCOMPARE(out.size(), count);
        for (const QString &n : kept)
            QVERIFY2(out.contains(n), qPrintable(n));
        for (const QString &n : killed)
            QVERIFY2(!out.contains(n), qPrintable(n));
    }

    // The result tells the counts used from the counts ticked: with nothing ticked, 0 is used but
    // neither ticked nor tickedZero reports it.
    void emptyToleranceIsZeroWithoutTick()
    {
        const Result r = Generate(fromJson(R"j("tolerance": "")j"));
        QCOMPARE(r.count, 100);
        QVERIFY(r.tolerance.used.test(0));
        QVERIFY(r.tolerance.ticked.none());
        QVERIFY(!r.tolerance.tickedZero);
    }

    void marks()
    {
        // 45 has 和值 9 (killed): a miss; it agrees with 47 in one place, a ticked count: a miss.
        Conditions c = fromJson(R"j("sums": "9", "direct_fall": "1", "base_set": "45 46")j");
        auto m = DuoJiang(c, "45", "47");
        QCOMPARE(m[ShaHeZhi], Mark::Miss);
        QCOMPARE(m[ShaZhiLuoMa], Mark::Miss);
        QCOMPARE(m[JiBenDaDi], Mark::Hit);
        QCOMPARE(m[ShaKuaDu], Mark::None);
        // 45 and 12 agree in no place, and 0 is not a ticked count, so the same slot now gives a
        // hit.
        m = DuoJiang(c, "45", "12");
        QCOMPARE(m[ShaZhiLuoMa], Mark::Hit);
        // With no number to judge, even a slot that has ticks gives no mark.
        m = DuoJiang(c, "", "12");
        QCOMPARE(m[ShaHeZhi], Mark::None);
    }

    void fieldRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refreshes");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("two-digit entries") << "05 12 99" << true;
        QTest::newRow("one digit") << "05 5" << false;
        QTest::newRow("three digits") << "123" << false;
        QTest::newRow("letters") << "ab" << false;
    }
    // One entry that is not two digits makes the whole text fail. This is stricter than
    // generation, which reads a lone 5 as 05.
    void fieldRules()
    {
        QFETCH(QString, text);
        QFETCH(bool, refreshes);
        QCOMPARE(BaseSetRefreshes(text), refreshes);
    }

    void loading()
    {
        // Bits 3 and 4 select the fourth and fifth digits, so 12345 gives 45. The second mask has
        // three bits and is refused by both functions below.
        const SlotRules::Positions two(0b11000), three(0b11100);
        QVERIFY(CanLoad(two, "20"));
        QVERIFY(!CanLoad(two, "0"));
        QVERIFY(!CanLoad(two, "abc"));
        QVERIFY(!CanLoad(three, "20"));
        // 99945 gives 45 again and is dropped, "bad" is skipped, and the order of first appearance
        // is kept.
        QCOMPARE(*RecentNumbersText({"12345", "99945", "12337", "bad"}, two), QString("45 37"));
        QVERIFY(!RecentNumbersText({"12345"}, three));
        // 4537 contributes its adjacent pairs 45, 53 and 37; repeats merge and the result is
        // ascending.
        QCOMPARE(SortedNumbers("45 37 4537"), QString("37 45 53"));
    }

    void schemeRoundTripAndErrors()
    {
        const QByteArray json = R"j("sums": "0,18", "road012": "00,22", "big_small": "小小", "odd_even": "奇奇",
            "edge_middle": "中中", "spans": "09", "direct_fall": "12", "new_draw": "37", "tolerance": "01",
            "kill_position": ["1", ""], "banker": {"digits": "13", "hits": "2", "weighted": true},
            "banker_groups": {"text": "012 345", "hits": "1"}, "recent_numbers": "12 34", "base_set": "12 34")j";
        const Conditions c = fromJson(json);
        QJsonObject back = ToScheme(c);
        // The window entry is added by hand here, before the object is read back.
        back.insert("window", "2");
        SchemeReader again(back);
        const Conditions d = FromScheme(again);
        QVERIFY(again.Error().isEmpty());
        // Equal numbers alone could hide a lost field that has no effect on them, so the two
        // written schemes are compared as well.
        QCOMPARE(Generate(d).numbers, Generate(c).numbers);
        QCOMPARE(QJsonDocument(ToScheme(d)).toJson(), QJsonDocument(ToScheme(c)).toJson());

        // Each scheme breaks one rule: a sum above 18, a remainder above 2, one size where two
        // places are needed, an unknown key, three agreeing places out of two, a draw of three
        // digits, and one position entry instead of two.
        for (const QByteArray &bad : {QByteArray(R"j("sums": "19")j"), QByteArray(R"j("road012": "33")j"),
                                     QByteArray(R"j("big_small": "大")j"), QByteArray(R"j("kill_digits": "1")j"),
                                     QByteArray(R"j("direct_fall": "3")j"), QByteArray(R"j("new_draw": "123")j"),
                                     QByteArray(R"j("kill_position": ["1"])j")}) {
            QString error;
            fromJson(bad, &error);
            QVERIFY2(!error.isEmpty(), bad.constData());
        }
    }
};

QTEST_APPLESS_MAIN(TestTwoStar)
#include "test_two_star.moc"
