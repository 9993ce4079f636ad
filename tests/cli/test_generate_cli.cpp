// cuisun-cli generate against the engine the window calls, on the same data file.

#include "core/generation/engines/five_star.h"
#include "core/generation/engines/three_star.h"
#include "core/generation/engines/four_star.h"
#include "core/generation/engines/two_star.h"
#include "core/generation/engines/group_selection.h"
#include "core/generation/kit/engine.h"
#include "io/store/store_five_digit_lookup.h"

#include "support/cli_process.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// What the window's engine answers for conditions set by hand: prepared as "开始做号"
// prepares them, then generated; `conditions` are as Prepare left them.
template <typename C> struct EngineRun {
    Generation::Prepared prepared;
    // Keeps its default value when preparing fails, so check prepared first.
    Generation::Generated generated;
    C conditions;
};

// The type C has to be the conditions type of the engine that key names. Without a lookup argument
// the engine gets a null pointer, which is enough for the tests of windows 2, 3, 4 and group.
template <typename C> EngineRun<C> runEngine(const char *key, const C &c, FiveDigitLookup *lookup = nullptr)
{
    auto e = Generation::MakeEngine(QString::fromLatin1(key));
    auto *typed = Generation::ConditionsOf<C>(*e);
    // The conditions go in before Prepare, which works on them and may fill in further fields,
    // such as the ids checked in agreesWithEngine().
    typed->Values() = c;
    EngineRun<C> r;
    r.prepared = e->Prepare(lookup);
    if (r.prepared.Ok())
        r.generated = e->Generate(lookup);
    // Copied out after preparing, because the engine itself ends with this function.
    r.conditions = typed->Values();
    return r;
}

}  // namespace

// The tests named after an engine state the same conditions twice, once as a JSON scheme for the
// program and once as fields for the engine, and compare the two answers. A change to one side has
// to be made on the other as well. The remaining tests check defaults, scheme files and refusals.
class TestGenerateCli : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;  // one data file for the run: making it takes a second or two

private slots:
    void agreesWithEngine()
    {
        // Sets all sixteen conditions of this window at once, so that a key wired to the wrong
        // field shows up as a different result. The values are chosen so that some numbers still
        // come out.
        const QByteArray scheme = R"j({
            "window": "5", "tolerance": "01", "new_draw": "12345",
            "base_set": "12345$23456|00001 \r\n99999",
            "kill_position": ["", "9", "", "", ""],
            "banker": {"digits": "13", "hits": "12", "weighted": true},
            "banker_groups": {"text": "56789 01234", "hits": "2"},
            "spans": "0", "sums": "0,45", "road012": "00000", "big_small": "大大大大大",
            "odd_even": "奇奇奇奇奇", "edge_middle": "中中中中中", "shapes": "上山,组120",
            "recent_sums": {"periods": 2, "list": "(3,4,5,6,7,8,9)|(0)"},
            "recent_diffs": {"periods": 1, "list": "(1,2,3,4)"},
            "recent_numbers": "23456", "direct_fall": "4", "pairs": "78"})j";
        const Run r = cli({"--data-dir", m_dir.path(), "generate", "--json", "-"}, scheme);
        QVERIFY2(r.status == 0, qPrintable(r.err));
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();

        FiveStar::Conditions c;
        // The rightmost character is toggle 0, so this ticks 0 and 1, the same as "tolerance":
        // "01" in the scheme.
        c.toleranceTicked = FiveStar::DigitToggles("0000000011");
        c.newJiangHao = "12345";
        // The program tidies the scheme's base set before use: the dollar sign, the bar and the
        // space with CR LF each become one space. The engine is handed the finished text.
        c.baseSet = "12345 23456 00001 99999";
        // Rows count from 0, so the "9" in second place of the scheme's array belongs to row 1.
        c.killPosition[1].set(9);
        c.bankerDigits.set(1).set(3);
        // The hits string is read digit by digit: "12" ticks the values 1 and 2, not a value
        // twelve.
        c.bankerHits.set(1).set(2);
        c.bankerWeighted = true;
        c.bankerGroups = "56789 01234";
        c.bankerGroupHits.set(2);
        c.spans.set(0);
        c.sums = "0,45";
        c.road012 = "00000";
        c.bigSmall = "大大大大大";
        c.oddEven = "奇奇奇奇奇";
        c.edgeMiddle = "中中中中中";
        c.shapes = "上山,组120";
        c.sumPeriods = "2";
        c.sumSignatures = "(3,4,5,6,7,8,9)|(0)";
        c.diffPeriods = "1";
        c.diffSignatures = "(1,2,3,4)";
        c.recentNumbers = "23456";
        c.directFall.set(4);
        c.pairs = "78";
        // Reads the same data folder that the program was pointed to, so both sides look up the
        // same rows.
        StoreFiveDigitLookup lookup(m_dir.path());
        const auto run = runEngine("5", c, &lookup);
        QVERIFY(run.prepared.Ok());
        // The list has two bracketed groups, and preparing it gave two ids with one comma between
        // them.
        QCOMPARE(run.conditions.sumIds.count(u','), 1);
        QVERIFY(!run.conditions.diffIds.isEmpty());
        // Every condition of the scheme must take part. Window, tolerance and draw are not
        // conditions, which leaves sixteen keys. A condition silently ignored on both sides would
        // otherwise go unnoticed.
        QCOMPARE(run.generated.inForce.count(), std::size_t(16));
        const Generation::Generated &expected = run.generated;

        QCOMPARE(o.value("count").toInt(), expected.count);
        QCOMPARE(o.value("numbers").toString(), expected.numbers);
        QCOMPARE(o.value("in_force").toVariant().toList().size(), 16);
        QCOMPARE(o.value("tolerance").toVariant().toList(), (QVariantList{0, 1}));
        // Two empty results would agree as well and prove nothing, so at least one number has to
        // come out.
        QVERIFY(expected.count > 0);

        // Without --json: the output field's text alone.
        const Run plain = cli({"--data-dir", m_dir.path(), "generate", "-"}, scheme);
        QCOMPARE(plain.out, expected.numbers + "\n");
    }

    void defaults()
    {
        // 杀和值 alone; an empty tolerance ticks toggle 0.
        const Run r = cli({"generate", "--json", "-"}, R"j({"window": "5", "tolerance": "", "sums": "0,45"})j");
        QCOMPARE(r.status, 0);
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
        // The reported numbers identify conditions by their place in the window; sums have number
        // 5 here.
        QCOMPARE(o.value("in_force").toVariant().toList(), QVariantList{5});
        QCOMPARE(o.value("tolerance").toVariant().toList(), QVariantList{0});
        // Of the 100000 numbers only 00000 has the sum 0 and only 99999 the sum 45, so two are
        // removed and the list starts at 00001.
        QCOMPARE(o.value("count").toInt(), 99998);
        QVERIFY(o.value("numbers").toString().startsWith("00001 00002"));
    }

    // Reads the scheme from a named file instead of standard input.
    void schemeFile()
    {
        QTemporaryDir dir;
        QFile f(dir.filePath("s.json"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(R"j({"window": "5", "base_set": "123 99999"})j");
        // Closing writes out the buffered text; the program would otherwise find an empty or
        // partial file.
        f.close();
        const Run r = cli({"generate", f.fileName()});
        QCOMPARE(r.status, 0);
        // A piece shorter than five digits is filled with zeros on the left, so 123 becomes 00123.
        QCOMPARE(r.out, QStringLiteral("00123 99999\n"));
    }

    void threeStarAgreesWithEngine()
    {
        // The base set is tidied as the window's field tidies it; 12 stands for 012.
        const QByteArray scheme = R"j({
            "window": "3", "tolerance": "1", "new_draw": "345",
            "base_set": "012$345|678 \r\n999 12",
            "kill_position": ["", "9", ""], "banker": {"digits": "3", "hits": "1"},
            "banker_groups": {"text": "56789,01234", "hits": "12"}, "spans": "0",
            "sums": "3,27", "shapes": "杀豹子", "recent_sums": {"periods": 1, "list": "(7,8,9)"},
            "recent_numbers": "678", "direct_fall": "3", "pairs": "11"})j";
        // No data folder is named here and the engine below gets no lookup.
        const Run r = cli({"generate", "--json", "-"}, scheme);
        QVERIFY2(r.status == 0, qPrintable(r.err));
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();

        ThreeStar::Conditions c;
        // Toggle 1 is the second character from the right. Toggle 0 stays off, so the tolerance
        // list reported below is 1 alone.
        c.toleranceTicked = ThreeStar::DigitToggles("0000000010");
        c.newJiangHao = "345";
        // The short piece 12 stays as it is in the text; filling it up is left to the engine.
        c.baseSet = "012 345 678 999 12";
        c.killPosition[1].set(9);
        c.bankerDigits.set(3);
        c.bankerHits.set(1);
        c.bankerGroups = "56789,01234";
        // Hits "12" ticks 1 and 2 here too.
        c.bankerGroupHits.set(1).set(2);
        c.spans.set(0);
        c.sums = "3,27";
        c.shapes = "杀豹子";
        c.sumPeriods = "1";
        c.sumSignatures = "(7,8,9)";
        c.recentNumbers = "678";
        c.directFall.set(3);
        c.pairs = "11";
        const auto run = runEngine("3", c);
        QVERIFY(run.prepared.Ok());
        const Generation::Generated &e = run.generated;
        QCOMPARE(o.value("numbers").toString(), e.numbers);
        QCOMPARE(o.value("count").toInt(), e.count);
        QVERIFY(e.count > 0);
        QCOMPARE(o.value("tolerance").toVariant().toList(), QVariantList{1});
        // Only the number of conditions is compared here, not which ones they are.
        QCOMPARE(o.value("in_force").toVariant().toList().size(), static_cast<int>(e.inForce.count()));
    }

    // In this window most conditions are toggles, not text, so this test mainly checks that each
    // caption in the scheme ticks the right toggle.
    void twoStarAgreesWithEngine()
    {
        const QByteArray scheme = R"j({
            "window": "2", "tolerance": "12", "new_draw": "37", "base_set": "05$37|44 \r\n7",
            "kill_position": ["1", ""], "banker": {"digits": "3", "hits": "0"}, "spans": "0", "sums": "5,18",
            "road012": "00", "big_small": "大大", "odd_even": "奇偶", "edge_middle": "中中",
            "recent_numbers": "12 34", "direct_fall": "2"})j";
        const Run r = cli({"generate", "--json", "-"}, scheme);
        QVERIFY2(r.status == 0, qPrintable(r.err));
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();

        TwoStar::Conditions c;
        // Ticks toggles 1 and 2, as the scheme's "12" does.
        c.toleranceTicked = TwoStar::DigitToggles("0000000110");
        c.newJiangHao = "37";
        c.baseSet = "05 37 44 7";
        c.killPosition[0].set(1);
        c.bankerDigits.set(3);
        // Zero hits is a real choice and has its own toggle; it differs from ticking none.
        c.bankerHits.set(0);
        c.spans.set(0);
        // For sums the toggle index is the sum itself, so "5,18" ticks 5 and 18.
        c.sums.set(5).set(18);
        // The next four fields take a caption and tick its place in the list of captions: "00" and
        // "大大" are 0, "奇偶" is 1 and "中中" is 3.
        c.road012.set(0);
        c.bigSmall.set(0);
        c.oddEven.set(1);
        c.edgeMiddle.set(3);
        c.recentNumbers = "12 34";
        c.directFall.set(2);
        const auto run = runEngine("2", c);
        QVERIFY(run.prepared.Ok());
        const Generation::Generated &e = run.generated;
        QCOMPARE(o.value("numbers").toString(), e.numbers);
        QCOMPARE(o.value("count").toInt(), e.count);
        QVERIFY(e.count > 0);
        QCOMPARE(o.value("tolerance").toVariant().toList(), (QVariantList{1, 2}));
        // The scheme sets eleven conditions and eleven are reported. The numbering skips 3, so a
        // number in this list cannot be taken as a count or as the position of a key.
        QCOMPARE(o.value("in_force").toVariant().toList(), (QVariantList{0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11}));
    }

    void groupAgreesWithEngine()
    {
        // The base set is taken as typed: "123,124" is one piece that names no group number.
        const QByteArray scheme = R"j({
            "window": "group", "tolerance": "01", "new_draw": "337", "base_set": "012 123,124 335",
            "banker": {"digits": "1", "hits": "1"}, "banker_groups": {"text": "012 789", "hits": "1"},
            "spans": "9", "sums": "1,26", "kill_digits": "4", "shapes": "杀组三,杀3连号", "pairs": "56",
            "recent_sums": {"periods": 2, "list": "(1,9,10)"}, "recent_diffs": {"list": "(1,2)"},
            "recent_numbers": "337"})j";
        const Run r = cli({"generate", "--json", "-"}, scheme);
        QVERIFY2(r.status == 0, qPrintable(r.err));
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();

        GroupSelection::Conditions c;
        c.toleranceTicked = GroupSelection::DigitToggles("0000000011");
        c.newJiangHao = "337";
        // The comma stays, unlike the separators in the other windows' base sets. Tidying it here
        // would turn one useless piece into two valid numbers and change the result.
        c.baseSet = "012 123,124 335";
        c.bankerDigits.set(1);
        c.bankerHits.set(1);
        c.bankerGroups = "012 789";
        c.bankerGroupHits.set(1);
        c.spans.set(9);
        // As in window 2, the toggle index is the sum.
        c.sums.set(1).set(26);
        c.killDigits.set(4);
        // The two captions of the scheme tick the shape toggles 0 and 4.
        c.shapes.set(0).set(4);
        c.pairs = "56";
        // This window's conditions keep the field's text and the signatures apart; the scheme has
        // one list, so both get the same value. The same goes for the differences in the next
        // line.
        c.sumField = c.sumSignatures = "(1,9,10)";
        c.diffField = c.diffSignatures = "(1,2)";
        c.recentNumbers = "337";
        const auto run = runEngine("group", c);
        QVERIFY(run.prepared.Ok());
        const Generation::Generated &e = run.generated;
        QCOMPARE(o.value("numbers").toString(), e.numbers);
        QCOMPARE(o.value("count").toInt(), e.count);
        QVERIFY(e.count > 0);
        QCOMPARE(o.value("tolerance").toVariant().toList(), (QVariantList{0, 1}));
        // The scheme sets eleven conditions, not counting window, tolerance and draw. The recent
        // differences give no periods and still have to count as in force.
        QCOMPARE(o.value("in_force").toVariant().toList().size(), 11);
    }

    // Status 2 stands for a scheme or command line that is refused. Status 1 is used where the
    // window's own check of a field fails, and the message is then the window's text. Each row
    // needs only a telling part of the message.
    void badInput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("scheme");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // The usual arguments, with the scheme taken from standard input. Rows about the command
        // line itself give their own list.
        const QStringList std{"generate", "-"};
        QTest::newRow("not JSON") << std << QByteArray("{window") << 2 << "not valid JSON";
        QTest::newRow("not an object") << std << QByteArray("[]") << 2 << "JSON object";
        QTest::newRow("no window") << std << QByteArray("{}") << 2 << "\"window\"";
        QTest::newRow("unknown window") << std << QByteArray(R"j({"window": "6"})j") << 2 << "unknown window";
        QTest::newRow("wrong type") << std << QByteArray(R"j({"window": "5", "sums": 5})j") << 2 << "\"sums\" must be a string";
        QTest::newRow("unknown key") << std << QByteArray(R"j({"window": "5", "sum": "5"})j") << 2 << "unknown key \"sum\"";
        // The key exists, as the group window uses it, so the message has to differ from the one
        // for an unknown key.
        QTest::newRow("other window's key") << std << QByteArray(R"j({"window": "5", "kill_digits": "09"})j") << 2
                                            << "not used by window \"5\"";
        QTest::newRow("four rows") << std << QByteArray(R"j({"window": "5", "kill_position": ["", "", "", ""]})j") << 2
                                   << "array of 5 strings";
        QTest::newRow("tolerance letter") << std << QByteArray(R"j({"window": "5", "tolerance": "0a"})j") << 2
                                          << "\"tolerance\" takes digits";
        // A number of this window has five digits, so hits run from 0 to 5 and 6 is the first
        // value too large.
        QTest::newRow("hit value 6") << std << QByteArray(R"j({"window": "5", "banker": {"digits": "1", "hits": "6"}})j")
                                     << 2 << "\"banker.hits\"";
        // Zero is a digit but lies below the range, which for this key starts at 1.
        QTest::newRow("direct fall 0") << std << QByteArray(R"j({"window": "5", "direct_fall": "0"})j") << 2
                                       << "\"direct_fall\" takes digits from 1 to 4";
        // A misspelt key inside a nested object is reported just like one at the top level.
        QTest::newRow("unknown nested key")
            << std << QByteArray(R"j({"window": "5", "recent_sums": {"period": 2}})j") << 2 << "unknown key \"period\"";
        // The value is a JSON number, so the type is right and only the fraction is refused.
        QTest::newRow("periods fraction") << std << QByteArray(R"j({"window": "5", "recent_sums": {"periods": 1.5}})j")
                                          << 2 << "whole number";
        QTest::newRow("weighted not bool") << std << QByteArray(R"j({"window": "5", "banker": {"weighted": "yes"}})j")
                                           << 2 << "true or false";
        QTest::newRow("draw of four digits") << std << QByteArray(R"j({"window": "5", "new_draw": "1234"})j") << 2
                                             << "\"new_draw\"";
        QTest::newRow("unknown option") << QStringList{"generate", "--csv", "-"} << QByteArray("{}") << 2
                                        << "unknown option";
        // Without a file name or "-" the program does not fall back to standard input but prints
        // its usage.
        QTest::newRow("no scheme") << QStringList{"generate"} << QByteArray() << 2 << "usage";
        QTest::newRow("missing file") << QStringList{"generate", "/nonexistent/s.json"} << QByteArray() << 2
                                      << "cannot read";
        // The second piece has one digit where a pair is needed. The expected text spans several
        // lines, which is why badInput() does not count lines for status 1.
        QTest::newRow("pair field check") << std << QByteArray(R"j({"window": "5", "pairs": "12,5"})j") << 1
                                          << "输入二码组合，格式为：12,56,89\n\n每二码之间请用逗号分隔。\n";
        // Window 3: its own row count, hit values, 直落 values and draw width.
        QTest::newRow("3: five rows") << std << QByteArray(R"j({"window": "3", "kill_position": ["", "", "", "", ""]})j")
                                      << 2 << "array of 3 strings";
        // The upper limit follows the window: with three digits 3 is the largest value, and the
        // message states the range.
        QTest::newRow("3: hit value 4") << std << QByteArray(R"j({"window": "3", "banker": {"digits": "1", "hits": "4"}})j")
                                        << 2 << "\"banker.hits\" takes digits from 0 to 3";
        QTest::newRow("3: direct fall 4") << std << QByteArray(R"j({"window": "3", "direct_fall": "4"})j") << 2
                                          << "\"direct_fall\" takes digits from 1 to 3";
        QTest::newRow("3: draw of five digits") << std << QByteArray(R"j({"window": "3", "new_draw": "12345"})j") << 2
                                                << "\"new_draw\"";
        QTest::newRow("3: other window's key") << std << QByteArray(R"j({"window": "3", "kill_digits": "0"})j") << 2
                                               << "not used by window \"3\"";
        // Windows 2 and group: toggles named by their captions, their own keys.
        QTest::newRow("2: 和值 19") << std << QByteArray(R"j({"window": "2", "sums": "18,19"})j") << 2 << "\"sums\" takes";
        // The captions of this window have one character for each digit, as in "00", so a single 0
        // names no toggle.
        QTest::newRow("2: 012路 caption") << std << QByteArray(R"j({"window": "2", "road012": "0"})j") << 2 << "\"road012\"";
        QTest::newRow("2: pairs not used") << std << QByteArray(R"j({"window": "2", "pairs": "12"})j") << 2
                                          << "not used by window \"2\"";
        QTest::newRow("2: draw of three digits") << std << QByteArray(R"j({"window": "2", "new_draw": "123"})j") << 2
                                                << "\"new_draw\"";
        // Sums of 1 and 26 are accepted in groupAgreesWithEngine(), so 0 is just below the range.
        QTest::newRow("group: 和值 0") << std << QByteArray(R"j({"window": "group", "sums": "0"})j") << 2 << "\"sums\" takes";
        // The group window's caption is "杀组三"; the name of the shape without its first character
        // is not accepted.
        QTest::newRow("group: shape caption") << std << QByteArray(R"j({"window": "group", "shapes": "组三"})j") << 2
                                             << "\"shapes\"";
        QTest::newRow("group: direct fall not used") << std << QByteArray(R"j({"window": "group", "direct_fall": "1"})j")
                                                    << 2 << "not used by window \"group\"";
        QTest::newRow("3: pair field check") << std << QByteArray(R"j({"window": "3", "pairs": "1,23"})j") << 1
                                             << "输入二码组合，格式为：12,56,89";
    }

    // The rows share one command line, so there is no column for arguments; badInputFourStar()
    // supplies it.
    void badInputFourStar_data()
    {
        QTest::addColumn<QByteArray>("scheme");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("five rows") << QByteArray(R"j({"window": "4", "kill_position": ["", "", "", "", ""]})j") << 2
                                   << "array of 4 strings";
        // With four digits the largest hit value is 4. Window 5 would accept this scheme's value,
        // so the limit must come from the window named.
        QTest::newRow("hit value 5") << QByteArray(R"j({"window": "4", "banker": {"digits": "1", "hits": "5"}})j") << 2
                                     << "banker.hits";
        QTest::newRow("direct fall 5") << QByteArray(R"j({"window": "4", "direct_fall": "5"})j") << 2 << "direct_fall";
        QTest::newRow("draw of three digits") << QByteArray(R"j({"window": "4", "new_draw": "123"})j") << 2
                                              << "number of 4 digits";
        QTest::newRow("periods not a number") << QByteArray(R"j({"window": "4", "recent_sums": {"periods": "x"}})j") << 2
                                              << "recent_sums.periods";
        // Here the second piece is a digit too long, where the rows of the other windows have one
        // too short.
        QTest::newRow("pair field check") << QByteArray(R"j({"window": "4", "pairs": "12,345"})j") << 1
                                          << "输入二码组合，格式为：12,56,89";
    }

    // Like badInput() but without the count of lines for status 2.
    void badInputFourStar()
    {
        QFETCH(QByteArray, scheme);
        QFETCH(int, status);
        QFETCH(QString, message);
        const Run r = cli({"generate", "-"}, scheme);
        QCOMPARE(r.status, status);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }

    void badInput()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, scheme);
        QFETCH(int, status);
        QFETCH(QString, message);
        const Run r = cli(args, scheme);
        QCOMPARE(r.status, status);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // A refusal by the program is one line. With status 1 the text comes from the window's own
        // check and may be longer.
        if (status == 2)
            QCOMPARE(r.err.count(u'\n'), 1);
    }

    // Leaves several conditions unset, unlike the five-digit test, so it also shows that absent
    // keys stay out of force.
    void fourStarAgreesWithEngine()
    {
        const QByteArray scheme = R"j({
            "window": "4", "tolerance": "01", "new_draw": "2345",
            "base_set": "0123$3456|1234 12345",
            "kill_position": ["", "9", "", ""], "banker_groups": {"text": "56789 01234", "hits": "12"},
            "shapes": "组24,豹子", "recent_numbers": "1111", "direct_fall": "4", "pairs": "12,34"})j";
        const Run r = cli({"generate", "--json", "-"}, scheme);
        QVERIFY2(r.status == 0, qPrintable(r.err));
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();

        FourStar::Conditions c;
        c.toleranceTicked = FourStar::DigitToggles("0000000011");
        c.newJiangHao = "2345";
        c.baseSet = "0123 3456 1234 12345";  // tidied as the field tidies it
        c.killPosition[1].set(9);
        c.bankerGroups = "56789 01234";
        // Both hit values are ticked, so a number may hit either one or two.
        c.bankerGroupHits.set(1).set(2);
        c.shapes = "组24,豹子";
        c.recentNumbers = "1111";
        c.directFall.set(4);
        c.pairs = "12,34";
        const auto run = runEngine("4", c);
        QVERIFY(run.prepared.Ok());
        const Generation::Generated &e = run.generated;
        QCOMPARE(o.value("numbers").toString(), e.numbers);
        QCOMPARE(o.value("count").toInt(), e.count);
        QVERIFY(e.count > 0);
        QCOMPARE(o.value("tolerance").toVariant().toList(), (QVariantList{0, 1}));
        // The seven conditions of the scheme in window order. Base set and kill positions are 0
        // and 1, banker groups 3, shapes 10, and the recent numbers, direct fall and pairs 13 to
        // 15. Number 2 is missing because no banker digits are given.
        QCOMPARE(o.value("in_force").toVariant().toList(), (QVariantList{0, 1, 3, 10, 13, 14, 15}));
    }

    // Shows that the data file is needed only when a condition asks for it. The same folder is
    // used for both runs, so the scheme alone decides the outcome.
    void unreadableDataFile()
    {
        QTemporaryDir dir;
        QFile blocker(dir.filePath("Data"));  // a file where the folder should be
        // Opening for writing creates the file, and its name keeps the program from making a
        // folder called Data.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Slots that need no lookup run without the data file ...
        Run r = cli({"--data-dir", dir.path(), "generate", "-"}, R"j({"window": "5", "base_set": "12345"})j");
        // The single five-digit number passes through although the data folder is unusable.
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, QStringLiteral("12345\n"));
        // ... a shape condition needs 五星号.
        r = cli({"--data-dir", dir.path(), "generate", "-"}, R"j({"window": "5", "shapes": "组120"})j");
        QCOMPARE(r.status, 2);
        // The message has to name the table that could not be read, and no partial list may come
        // out before it.
        QVERIFY2(r.err.contains("五星号"), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
    }
};

// The tests need an event loop and processes but no window, so the main function is made without
// the GUI application.
QTEST_GUILESS_MAIN(TestGenerateCli)
#include "test_generate_cli.moc"
