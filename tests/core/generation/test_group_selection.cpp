// The group-selection engine: slots in force by their inputs, ticked tolerance,
// the base set as typed, the complement menus, the conversion to straight
// numbers and the marks. Cases are condition schemes.

#include "core/generation/engines/group_selection_rules.h"
#include "core/generation/kit/scheme.h"
#include "support/scheme_cases.h"

#include <QJsonDocument>
#include <QtTest>

using namespace GroupSelection;

namespace {

// The json argument is the list of members without outer braces. Tests that expect a refusal pass
// error to receive its text.
Conditions fromJson(const QByteArray &json, QString *error = nullptr)
{
    return TestSupport::SchemeCase(json, "group", &FromScheme, error);
}

// Splitting an empty text would give a list with one empty string, so it is handled apart to make
// the number of entries 0.
QStringList entries(const QString &text)
{
    return text.isEmpty() ? QStringList{} : text.split(u' ');
}

}  // namespace

class TestGroupSelection : public QObject
{
    Q_OBJECT

private slots:
    void candidates()
    {
        // There are 220 ways to choose three digits when order does not matter; without the ten
        // triples such as 000, 210 remain: 90 组三 and 120 组六.
        QCOMPARE(GroupNumbers().size(), std::size_t(210));
        // With no slot in force no number can fail, so the output is the full candidate list.
        const QStringList all = entries(Generate({}).numbers);
        QCOMPARE(all.size(), 210);
        QCOMPARE(all.first(), QString("001"));
        QCOMPARE(all.last(), QString("899"));
        // Candidates are written with their digits ascending, which is why 321 is missing although
        // 123 is there.
        QVERIFY(!all.contains("000") && !all.contains("321") && all.contains("112"));
    }

    void generation_data()
    {
        QTest::addColumn<QByteArray>("scheme");
        // Indexes of the slots expected to be in force.
        QTest::addColumn<QList<int>>("inForce");
        // A count of -1 leaves the total unchecked, and only the kept and killed numbers are
        // compared.
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<QStringList>("killed");
        // Every number fails the single slot in force. Since the tolerance permits exactly one
        // failure, all stay; the next row has the same condition without a ticked tolerance and
        // loses them all.
        QTest::newRow("杀号 every digit, tolerance {1}: in force, all 210 out")
            << QByteArray(R"j("kill_digits": "0123456789", "tolerance": "1")j") << QList<int>{5} << 210
            << QStringList{"001", "899"} << QStringList{};
        QTest::newRow("杀号 every digit, tolerance {0}: nothing") << QByteArray(R"j("kill_digits": "0123456789")j")
                                                                  << QList<int>{5} << 0 << QStringList{} << QStringList{"001"};
        // The sums run from 1 (001) to 26 (899), so ticking all of them kills every candidate; the
        // slot is still in force and is not treated as if nothing were ticked.
        QTest::newRow("all 和值 1..26 ticked still count") << QByteArray(R"j("sums": "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26")j")
                                                       << QList<int>{4} << 0 << QStringList{} << QStringList{"001"};
        // The base set is matched as text in group form. 321 and 210 are not sorted, so they match
        // neither 123 nor 012.
        QTest::newRow("straight numbers 321 210 as base set help none")
            << QByteArray(R"j("base_set": "321 210")j") << QList<int>{0} << 0 << QStringList{} << QStringList{"123", "012"};
        QTest::newRow("group-form base set; 12 is 012") << QByteArray(R"j("base_set": "123 12")j") << QList<int>{0} << 2
                                                      << QStringList{"123", "012"} << QStringList{"124"};
        QTest::newRow("double space: an empty piece names nothing")
            << QByteArray(R"j("base_set": "123  124")j") << QList<int>{0} << 2 << QStringList{"123", "124"} << QStringList{};
        QTest::newRow("comma is no separator here") << QByteArray(R"j("base_set": "123,124")j") << QList<int>{0} << 0
                                                    << QStringList{} << QStringList{"123", "124"};
        QTest::newRow("杀组三 leaves the 120 组六") << QByteArray(R"j("shapes": "杀组三")j") << QList<int>{6} << 120
                                                << QStringList{"123"} << QStringList{"112", "899"};
        // 019 is killed too, because 9, 0, 1 counts as a run. 112 has a run of only two digits and
        // stays.
        QTest::newRow("杀3连号 by run degree") << QByteArray(R"j("shapes": "杀3连号")j") << QList<int>{6} << -1
                                             << QStringList{"135", "112"} << QStringList{"123", "019"};
        // Ten numbers contain both 1 and 2, one for each choice of the third digit, so 210 - 10 =
        // 200.
        QTest::newRow("pair 12") << QByteArray(R"j("pairs": "12")j") << QList<int>{7} << 200 << QStringList{"113", "013"}
                                 << QStringList{"112", "122", "012", "129"};
        // A single character is both the first and the last of its piece, so it kills every
        // candidate containing a 1. There are 54 of them, and 210 - 54 = 156.
        QTest::newRow("piece 1: first and last character both 1") << QByteArray(R"j("pairs": "1")j") << QList<int>{7} << 156
                                                                 << QStringList{"023"} << QStringList{"001", "189"};
        QTest::newRow("piece 1x3: first and last") << QByteArray(R"j("pairs": "1x3")j") << QList<int>{7} << -1
                                                  << QStringList{"012"} << QStringList{"013", "133"};
        // The comma does not split, so this is one group holding all ten digits. Each number hits
        // exactly one group and none is killed.
        QTest::newRow("groups at single spaces only") << QByteArray(R"j("banker_groups": {"text": "01234,56789", "hits": "1"})j")
                                                     << QList<int>{2} << 210 << QStringList{"059"} << QStringList{};
        // One hit means that all digits come from the same group. Each group of five digits gives
        // 30 such numbers, hence 60; 059 touches both groups and goes.
        QTest::newRow("two groups, one hit") << QByteArray(R"j("banker_groups": {"text": "01234 56789", "hits": "1"})j")
                                            << QList<int>{2} << 60 << QStringList{"034", "559"} << QStringList{"059"};
        // The signature lists the sums of the digit pairs: for 019 they are 0+1, 0+9 and 1+9. No
        // other candidate has the same three.
        QTest::newRow("sum signature (1,9,10)") << QByteArray(R"j("recent_sums": {"list": "(1,9,10)"})j") << QList<int>{8}
                                               << 209 << QStringList{"018"} << QStringList{"019"};
        // The text holds 337 and 371 as three-character pieces. Only 337 is in group form, so one
        // number is lost; 137 stays because its digits do not stand together in that order.
        QTest::newRow("recent numbers as substrings") << QByteArray(R"j("recent_numbers": "3371")j") << QList<int>{10} << 209
                                                     << QStringList{"137"} << QStringList{"337"};
        // With one slot in force a number fails 0 or 1 times, never 3, so no number meets the
        // tolerance.
        QTest::newRow("a ticked hidden tolerance counts") << QByteArray(R"j("kill_digits": "0", "tolerance": "3")j")
                                                         << QList<int>{5} << 0 << QStringList{} << QStringList{};
        QTest::newRow("跨度 9 and 和值 1") << QByteArray(R"j("spans": "9", "sums": "1")j") << QList<int>{3, 4} << -1
                                         << QStringList{"002"} << QStringList{"009", "001"};
        // Weighted hits count repeated digits: 011 has two, 012 only one. The nine numbers kept
        // are 11 with each other digit, as 111 is no candidate.
        QTest::newRow("胆码 weighted") << QByteArray(R"j("banker": {"digits": "1", "hits": "2", "weighted": true})j")
                                     << QList<int>{1} << 9 << QStringList{"011", "118"} << QStringList{"012", "111"};
    }

    void generation()
    {
        QFETCH(QByteArray, scheme);
        QFETCH(QList<int>, inForce);
        QFETCH(int, count);
        QFETCH(QStringList, kept);
        QFETCH(QStringList, killed);
        const Result r = Generate(fromJson(scheme));
        QCOMPARE(TestSupport::SetBits(r.inForce), inForce);
        const QStringList out = entries(r.numbers);
        QCOMPARE(out.size(), r.count);
        if (count >= 0)
            QCOMPARE(r.count, count);
        for (const QString &n : kept)
            QVERIFY2(out.contains(n), qPrintable(n));
        for (const QString &n : killed)
            QVERIFY2(!out.contains(n), qPrintable(n));
    }

    void toleranceTicksZeroWhenNone()
    {
        const Result r = Generate(fromJson(R"j("tolerance": "")j"));
        // With nothing ticked the tolerance falls back to 0, and tickedZero reports that this
        // happened.
        QVERIFY(r.tolerance.tickedZero);
        QCOMPARE(r.count, 210);
    }

    void listsNeedTheirField()
    {
        // The field decides whether the slot counts; the record's list what it kills.
        Conditions c;
        c.sumSignatures = "(1,9,10)";
        QCOMPARE(Generate(c).count, 210);
        // Any text will do here: the field only puts the slot in force, while the kill list is
        // still read from sumSignatures.
        c.sumField = "x";
        QCOMPARE(Generate(c).count, 209);
    }

    void complements_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("count");
        QTest::newRow("混选 of nothing") << "" << int(Kind::Mixed) << 210;
        QTest::newRow("组三 of nothing") << "" << int(Kind::ZuSan) << 90;
        QTest::newRow("组六 of nothing") << "" << int(Kind::ZuLiu) << 120;
        // Only 001 is 组三, so the 组六 number 123 takes nothing from the 90.
        QTest::newRow("组三 without 001") << "001 123" << int(Kind::ZuSan) << 89;
        QTest::newRow("混选 without two") << "001 123" << int(Kind::Mixed) << 208;
    }
    void complements()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(int, count);
        const QStringList out = entries(Complement(text, static_cast<Kind>(kind)));
        QCOMPARE(out.size(), count);
        for (const QString &n : entries(text))
            QVERIFY(!out.contains(n));
    }

    void toStraight()
    {
        // Each number becomes its distinct orderings in ascending order: three for 112, which has
        // a repeated digit, and six for 123.
        QCOMPARE(ToStraight("112 123"), QString("112 121 211 123 132 213 231 312 321"));
        QCOMPARE(ToStraight("122"), QString("122 212 221"));
        // Both entries have the same six orderings, and each is written once.
        QCOMPARE(ToStraight("123 321"), QString("123 132 213 231 312 321"));
        QCOMPARE(ToStraight(""), QString());
    }

    void marks()
    {
        QCOMPARE(GroupForm("373"), QString("337"));
        const Conditions c = fromJson(R"j("base_set": "337 123", "recent_numbers": "337", "kill_digits": "3")j");
        // The draw 373 is sorted to 337 first, because the conditions are compared in group form.
        // It is in the base set, but is also a recent number and contains the killed 3.
        auto m = MarkTiaoJian(c, GroupForm("373"));
        QCOMPARE(m[JiBenDaDi], Mark::Hit);
        QCOMPARE(m[ShaKaiChuHao], Mark::Miss);
        QCOMPARE(m[ShaHao], Mark::Miss);
        QCOMPARE(m[DanMa], Mark::None);
        // The opposite case: 124 is missing from the base set, is no recent number and has no 3,
        // so the three marks are reversed.
        m = MarkTiaoJian(c, "124");
        QCOMPARE(m[JiBenDaDi], Mark::Miss);
        QCOMPARE(m[ShaKaiChuHao], Mark::Hit);
        QCOMPARE(m[ShaHao], Mark::Hit);
        QCOMPARE(MarkTiaoJian(c, "")[JiBenDaDi], Mark::None);
    }

    void loading()
    {
        const SlotRules::Positions three(0b11100);
        // Mask 0b11100 takes the last three digits. 12373 gives 373 and so 337, 12531 gives 135,
        // 00373 repeats 337 and is dropped, and the unreadable x is skipped.
        QCOMPARE(*RecentNumbersText({"12373", "12531", "00373", "x"}, three), QString("337 135"));
        // Two positions cannot make a three-digit number, so there is no value at all rather than
        // an empty text.
        QVERIFY(!RecentNumbersText({"12373"}, SlotRules::Positions(0b11000)));
        QCOMPARE(SortedNumbers("337 135"), QString("135 337"));
    }

    void schemeRoundTripAndErrors()
    {
        const QByteArray json = R"j("sums": "1,26", "shapes": "杀组三,杀2连号", "kill_digits": "09", "spans": "1",
            "pairs": "12,56", "recent_sums": {"periods": 3, "list": "(1,9,10)"}, "recent_diffs": {"list": "(1,8)"},
            "banker": {"digits": "1", "hits": "1"}, "banker_groups": {"text": "012 345", "hits": "1"},
            "base_set": "001 123", "recent_numbers": "337", "new_draw": "337", "tolerance": "012")j";
        const Conditions c = fromJson(json);
        QJsonObject back = ToScheme(c, 3);
        back.insert("window", "group");
        SchemeReader again(back);
        const Conditions d = FromScheme(again);
        QVERIFY(again.Error().isEmpty());
        QCOMPARE(Generate(d).numbers, Generate(c).numbers);
        // Comparing the saved JSON also catches a lost field that would not change the generated
        // numbers.
        QCOMPARE(QJsonDocument(ToScheme(d, 3)).toJson(), QJsonDocument(ToScheme(c, 3)).toJson());

        // Sums 0 and 27 lie just outside the range 1 to 26, 组三 lacks the 杀 of the accepted shape
        // names, and direct_fall and kill_position are refused for this window. The last two have
        // a wrong length and a letter.
        for (const QByteArray &bad : {QByteArray(R"j("sums": "0")j"), QByteArray(R"j("sums": "27")j"),
                                     QByteArray(R"j("shapes": "组三")j"), QByteArray(R"j("direct_fall": "1")j"),
                                     QByteArray(R"j("kill_position": ["1", "", ""])j"), QByteArray(R"j("new_draw": "37")j"),
                                     QByteArray(R"j("kill_digits": "a")j")}) {
            QString error;
            fromJson(bad, &error);
            QVERIFY2(!error.isEmpty(), bad.constData());
        }
    }
};

QTEST_APPLESS_MAIN(TestGroupSelection)
#include "test_group_selection.moc"
