// The engine interface over the five windows and the rules they share, one row
// per window or width.

#include "core/generation/engines/five_star.h"
#include "core/generation/engines/four_star.h"
#include "core/generation/engines/group_selection.h"
#include "core/generation/engines/three_star.h"
#include "core/generation/engines/two_star.h"
#include "core/generation/kit/engine.h"
#include "core/generation/kit/scheme_file.h"
#include "core/generation/kit/winning_check.h"
#include "core/model/digit_attributes.h"
#include "io/store/store_five_digit_lookup.h"

#include <QJsonDocument>
#include <QtTest>
#include <cmath>

using Generation::Engine;
using Generation::MakeEngine;
using SlotRules::Mark;

namespace {

// Adds the outer braces, so a data row holds only the members of a scheme. Text that does not
// parse gives an empty object here, not an error, so a typing slip in a row shows up as a scheme
// without conditions.
QJsonObject object(const QByteArray &json)
{
    return QJsonDocument::fromJson("{" + json + "}").object();
}

// Built on the first call and kept until the program ends. The lookups take its address, so it has
// to outlive them, and the rows that need it share the one build.
const FiveDigitTable &shippedTable()
{
    static const FiveDigitTable table = BuildShippedFiveDigitTable();
    return table;
}

}  // namespace

// Qt Test runs each private slot as a test, once per row of the slot with the same name plus
// _data. A slot without such a partner runs once.
class TestGenerationKit : public QObject
{
    Q_OBJECT

private slots:
    // Each window's engine: a scheme in force, generated through the interface,
    // gives what the window's own engine gives, and marks the same.
    void engines_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("slotCount");
        QTest::addColumn<int>("width");
        QTest::addColumn<QByteArray>("scheme");
        QTest::addColumn<QString>("draw");  // a five-digit draw
        // The scheme members are the file keys that Load reads. The draw has five digits in every
        // row, whatever the width, because the test cuts it to the window's form itself.
        QTest::newRow("five")
            << "5"
            << "五星做号" << 16 << 5
            << QByteArray(
                   R"j("spans": "01", "sums": "10,11", "new_draw": "12345", "direct_fall": "2", "shapes": "豹子", "tolerance": "01")j")
            << "13579";
        QTest::newRow("four")
            << "4"
            << "四星做号" << 16 << 4
            << QByteArray(
                   R"j("kill_position": ["1", "", "", "9"], "pairs": "12", "new_draw": "1234", "direct_fall": "1")j")
            << "51234";
        QTest::newRow("three") << "3"
                               << "三星做号" << 16 << 3
                               << QByteArray(
                                      R"j("banker": {"digits": "123", "hits": "1"}, "recent_numbers": "345 678")j")
                               << "12345";
        QTest::newRow("two") << "2"
                             << "二星做号" << 12 << 2
                             << QByteArray(R"j("sums": "9,10", "spans": "0", "new_draw": "45", "direct_fall": "1")j")
                             << "12345";
        QTest::newRow("group")
            << "group"
            << "组选做号" << 11 << 3
            << QByteArray(R"j("kill_digits": "0", "recent_sums": {"periods": 3, "list": "(1,2)"}, "tolerance": "01")j")
            << "98321";
    }
    void engines()
    {
        QFETCH(QString, key);
        QFETCH(QString, title);
        QFETCH(int, slotCount);
        QFETCH(int, width);
        QFETCH(QByteArray, scheme);
        QFETCH(QString, draw);
        // The lookup wraps the table already in memory, so the five-star row's shape condition can
        // be resolved without opening a file.
        FixedFiveDigitLookup lookup(&shippedTable());
        auto e = MakeEngine(key);
        QVERIFY(e);
        QCOMPARE(e->Key(), key);
        QCOMPARE(e->Title(), title);
        QCOMPARE(e->SlotCount(), slotCount);
        QCOMPARE(e->Form().width, width);
        // Load answers with the problem as text, so an empty string means the scheme was taken.
        QCOMPARE(e->Load(object(scheme)), QString());
        // Prepare comes before Generate, and its result says whether generation may go on and
        // which slots are in force.
        const Generation::Prepared p = e->Prepare(&lookup);
        QVERIFY(p.Ok());
        // Keeps the row from passing for nothing: with no slot in force, the comparison of marks
        // and output below would have no condition to test.
        QVERIFY(p.inForce.any());
        QCOMPARE(p.inForce, e->InForce());
        const Generation::Generated g = e->Generate(&lookup);
        // Has to hold before the next check. The numbers are joined by single spaces, so three
        // numbers have two spaces and 2 + 1 = 3, but an empty output would also count as 0 + 1 =
        // 1.
        QVERIFY(g.count > 0);
        QCOMPARE(static_cast<int>(g.numbers.count(u' ') + 1), g.count);
        QCOMPARE(g.inForce, p.inForce);
        // Through a saved copy: the same result.
        auto again = MakeEngine(key);
        QCOMPARE(again->Load(e->Save()), QString());
        // The copy is a new engine and needs its own Prepare. The first engine's preparation is
        // not part of what Save writes.
        again->Prepare(&lookup);
        QCOMPARE(again->Generate(&lookup).numbers, g.numbers);
        // A clone is independent.
        auto clone = e->Clone();
        // Clearing the clone would change the next Generate of the first engine if the two shared
        // their conditions.
        clone->ClearAll();
        QCOMPARE(e->Generate(&lookup).numbers, g.numbers);

        // The draw, cut to the window's form, is marked: the marks agree with the output.
        const QString cut = e->Form().Cut(draw);
        QCOMPARE(cut.size(), width);
        // Marks the cut draw against the scheme, with the engine's own newest draw as the one
        // before it. The result has one mark per slot, in force or not.
        const Generation::Marks marks = e->Mark(cut, e->NewJiangHao(), &lookup);
        QCOMPARE(static_cast<int>(marks.size()), slotCount);
        int failed = 0;
        for (int s = 0; s < slotCount; ++s) {
            // A slot has a mark other than None exactly when it is in force, so the Miss marks
            // counted on the next line are the conditions the draw fails.
            QCOMPARE(marks[static_cast<std::size_t>(s)] != Mark::None,
                     static_cast<bool>(g.inForce[static_cast<std::size_t>(s)]));
            failed += marks[static_cast<std::size_t>(s)] == Mark::Miss;
        }
        // The tolerance is indexed by the number of failed slots. If the draw fails one condition,
        // used[1] decides whether it must be among the generated numbers, and with no failure
        // used[0] does. This ties two separate paths together: marking one number and generating
        // them all.
        const bool kept = g.tolerance.used[static_cast<std::size_t>(failed)];
        QCOMPARE(WinningCheck::CheckOutput(g.numbers, cut, width).hit, kept);
    }

    // Clear-all keeps the pair field of the star windows, the tolerance and the newest draw.
    void clearAll_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("scheme");
        QTest::addColumn<QString>("kept");  // a key that stays, or empty
        QTest::newRow("five") << "5"
                              << QByteArray(R"j("spans": "1", "pairs": "12", "tolerance": "012", "new_draw": "12345")j")
                              << "pairs";
        QTest::newRow("four") << "4"
                              << QByteArray(R"j("spans": "1", "pairs": "12", "tolerance": "012", "new_draw": "1234")j")
                              << "pairs";
        QTest::newRow("three") << "3"
                               << QByteArray(R"j("spans": "1", "pairs": "12", "tolerance": "012", "new_draw": "123")j")
                               << "pairs";
        QTest::newRow("two") << "2" << QByteArray(R"j("spans": "1", "tolerance": "012", "new_draw": "12")j") << "";
        // The group scheme loads pairs and expects them gone after clearing, unlike the three star
        // rows above that name pairs as kept. The two-star scheme has no pairs to begin with.
        QTest::newRow("group") << "group"
                               << QByteArray(R"j("spans": "1", "pairs": "12", "tolerance": "012", "new_draw": "123")j")
                               << "";
    }
    void clearAll()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, scheme);
        QFETCH(QString, kept);
        auto e = MakeEngine(key);
        QCOMPARE(e->Load(object(scheme)), QString());
        e->ClearAll();
        const QJsonObject saved = e->Save();
        QCOMPARE(saved.value("tolerance").toString(), QString("012"));
        QCOMPARE(saved.value("new_draw").toString(), object(scheme).value("new_draw").toString());
        // Save leaves a cleared condition out altogether instead of writing an empty value, so the
        // check is for the key and not for its content.
        QVERIFY(!saved.contains("spans"));
        if (!kept.isEmpty())
            QCOMPARE(saved.value(kept), object(scheme).value(kept));
        else
            QVERIFY(!saved.contains("pairs"));
    }

    // What stops generation: the pair field's message, an unreadable 五星号.
    void refusals()
    {
        // Load accepts the malformed pair text without complaint, and the refusal comes only from
        // Prepare. A caller that checks Load alone would miss it.
        for (const char *key : {"5", "4", "3"}) {
            auto e = MakeEngine(key);
            QCOMPARE(e->Load(object(R"j("pairs": "1,23")j")), QString());
            const auto p = e->Prepare(nullptr);
            QCOMPARE(p.refusal, Generation::Prepared::Refusal::Message);
            QCOMPARE(p.message, SlotRules::PairFieldMessage());
        }
        auto five = MakeEngine("5");
        QCOMPARE(five->Load(object(R"j("shapes": "豹子")j")), QString());
        // The shape condition needs the five-digit table, and a null lookup counts as one that
        // cannot be read, so the refusal has its own kind and not a message.
        QCOMPARE(five->Prepare(nullptr).refusal, Generation::Prepared::Refusal::LookupUnreadable);
        // A slot that needs no table does not ask for it.
        QCOMPARE(five->Load(object(R"j("spans": "0")j")), QString());
        // The same engine is loaded again. This passes only because Load replaces the earlier
        // scheme: a shape left over would still ask for the table.
        QVERIFY(five->Prepare(nullptr).Ok());
        // Five-star signature ids come from the table.
        QCOMPARE(five->Load(object(R"j("recent_sums": {"periods": 1, "list": "(1,2,3,4,5,6,7,8,9)"})j")), QString());
        FixedFiveDigitLookup lookup(&shippedTable());
        QVERIFY(five->Prepare(&lookup).Ok());
        // Gives access to the typed conditions inside the engine. It is null when the type belongs
        // to another window, as the three-star request below shows.
        auto *typed = Generation::ConditionsOf<FiveStar::Conditions>(*five);
        QVERIFY(typed);
        // The expected id is worked out apart from the engine, by putting the list into bracket
        // form and looking it up in the table.
        QCOMPARE(typed->Values().sumIds,
                 QString::number(shippedTable().sumIdOf.value(modXingTai::ToBracketForm("(1,2,3,4,5,6,7,8,9)"))));
        QVERIFY(!typed->Values().sumIds.isEmpty());
        QVERIFY(!Generation::ConditionsOf<ThreeStar::Conditions>(*five));
        // An unknown key gives a null engine, so a caller has to test the result before using it.
        QVERIFY(!MakeEngine("6"));
        QCOMPARE(Generation::EngineKeys().size(), 5);
    }

    // 杀最近开出号 may list every number of the window's width; only longer is refused.
    void recentNumbersMayListEveryNumber_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("width");
        QTest::newRow("five") << "5" << 5;
        QTest::newRow("four") << "4" << 4;
        QTest::newRow("three") << "3" << 3;
    }
    void recentNumbersMayListEveryNumber()
    {
        QFETCH(QString, key);
        QFETCH(int, width);
        QStringList every;
        // Lists every number of the width with leading zeros, so 7 becomes 007 at width 3. That is
        // 1000 numbers of 3 digits and 999 spaces, 3999 characters in all.
        for (int n = 0; n < static_cast<int>(std::pow(10, width)); ++n)
            every << QStringLiteral("%1").arg(n, width, 10, QChar(u'0'));
        const QString text = every.join(u' ');
        QCOMPARE(MakeEngine(key)->Load({{"recent_numbers", text}}), QString());
        // Doubling the list at width 3 gives 7999 characters, well past the 3999 of the full list,
        // and the refusal must name the width.
        const QString twice = text + u' ' + text;
        QCOMPARE(MakeEngine(key)->Load({{"recent_numbers", twice}}),
                 QStringLiteral("\"recent_numbers\" is longer than every number of %1 digits").arg(width));
    }

    // Scheme files: each problem with the window's message and the command line's
    // line; the engine is there only when nothing is wrong.
    void schemeFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("line");
        // The line stops at the colon because the rest is the JSON parser's own wording. The test
        // therefore compares only the start of the command line's message.
        QTest::newRow("not json") << QByteArray("{\"window\": ") << "该文件不是条件方案。"
                                  << "the scheme is not valid JSON: ";
        QTest::newRow("not object") << QByteArray("[1]") << "该文件不是条件方案。"
                                    << "the scheme must be a JSON object";
        QTest::newRow("no window") << QByteArray("{}") << "该文件不是条件方案。"
                                   << R"(the scheme needs "window": "5", "4", "3", "2" or "group")";
        // An empty line means the command line accepts the bytes: a four-star scheme is wrong for
        // the three-star window but fine where no window is asked for.
        QTest::newRow("other window") << QByteArray(R"({"window": "4"})") << "该条件方案不属于三星做号，未载入。"
                                      << "";
        QTest::newRow("bad key") << QByteArray(R"({"window": "3", "spans": 1})")
                                 << "条件方案有误，未载入：杀跨度（spans）须为文字。"
                                 << "\"spans\" must be a string";
        const QString takes = "window, positions, recent_numbers_from, tolerance, new_draw, base_set, kill_position, "
                              "banker, banker_groups, spans, sums, road012, big_small, odd_even, edge_middle, shapes, "
                              "recent_sums, recent_diffs, recent_numbers, direct_fall, pairs";
        QTest::newRow("other window's key")
            << QByteArray(R"({"window": "3", "kill_digits": "1"})")
            << "条件方案有误，未载入：三星做号不用杀号（kill_digits）（三星做号可用：位数、杀最近开出号的加载、容错、"
               "最新开奖号、基本大底、杀定位、胆码、胆组、杀跨度、杀和值、杀012路、杀大小、杀奇偶、杀边中、杀形态、"
               "杀最近二码和、杀最近二码差、杀最近开出号、杀直落码、杀二码组合）。"
            << "key \"kill_digits\" is not used by window \"3\" (window \"3\" takes: " + takes + ")";
        // The bytes come from Write itself, so the later byte-for-byte comparison does not depend
        // on how a hand-typed scheme would be laid out.
        QTest::newRow("good") << SchemeFile::Write(object(R"j("spans": "12", "positions": "45", "tolerance": "0")j"),
                                                   "3")
                              << ""
                              << "";
    }
    void schemeFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QFETCH(QString, line);
        const SchemeFile::Loaded l = SchemeFile::Read(bytes, SchemeFile::Use::Generate, "3");
        QCOMPARE(SchemeFile::WindowMessage(l, "三星做号"), message);
        QCOMPARE(l.Ok(), message.isEmpty());
        QCOMPARE(l.engine != nullptr, l.Ok());
        // The command line takes any window's scheme.
        const SchemeFile::Loaded any = SchemeFile::Read(bytes, SchemeFile::Use::Generate);
        QCOMPARE(any.Ok(), line.isEmpty());
        if (!any.Ok())
            QVERIFY2(SchemeFile::CommandLineMessage(any).startsWith(line),
                     qPrintable(SchemeFile::CommandLineMessage(any)));
        // A refused scheme has no engine, and the lines below dereference it.
        if (!l.Ok())
            return;
        // What it loaded is what it writes; a backtest refuses the positions.
        QCOMPARE(SchemeFile::Write(*l.engine), bytes);
        // Two positions are accepted for generating, but a backtest has to cut three digits from
        // each draw, so the same bytes become Unfit and yield no engine.
        const SchemeFile::Loaded backtest = SchemeFile::Read(bytes, SchemeFile::Use::Backtest);
        QCOMPARE(backtest.problem, SchemeFile::Loaded::Problem::Unfit);
        QVERIFY(!backtest.engine);
        QCOMPARE(SchemeFile::WindowMessage(backtest, {}),
                 "条件方案有误，未载入：位数（positions）须为3个位数才合三星做号（如“345”），不能是“45”。");
    }

    // The shared rules, one row per width.
    void sharedRules_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("value");
        QTest::newRow("two") << 2 << "07" << 7;
        QTest::newRow("three") << 3 << "045" << 45;
        QTest::newRow("four") << 4 << "9001" << 9001;
        QTest::newRow("five") << 5 << "00012" << 12;
    }
    void sharedRules()
    {
        QFETCH(int, width);
        QFETCH(QString, number);
        QFETCH(int, value);
        QCOMPARE(SlotRules::NumberValue(number, width), value);
        // A number must have exactly the window's digits. At width 2, "07" is 7, while "071" and
        // "x7" both give -1.
        QCOMPARE(SlotRules::NumberValue(number + "1", width), -1);
        QCOMPARE(SlotRules::NumberValue(QString(number).replace(0, 1, "x"), width), -1);

        // Marks from pass lists: slot 0 lists the number, slot 1 does not, slot 2 is not in force.
        std::array<std::bitset<100000>, 3> sets{};
        sets[0].set(static_cast<std::size_t>(value));
        sets[1].set(static_cast<std::size_t>(value + 1));
        // A bitset string is read from the right, so "011" puts slots 0 and 1 in force and leaves
        // slot 2 out.
        const auto marks = SlotRules::MarksFromPassSets(sets, std::bitset<3>("011"), value);
        QCOMPARE(marks[0], Mark::Hit);
        QCOMPARE(marks[1], Mark::Miss);
        QCOMPARE(marks[2], Mark::None);
        // With -1, the value of an unreadable number, even a slot in force gets no mark.
        QCOMPARE(SlotRules::MarksFromPassSets(sets, std::bitset<3>("011"), -1)[0], Mark::None);

        // The draw cut to a window's positions.
        SlotRules::Positions last;
        // Position 0 is the leading digit, so width 3 sets 2, 3 and 4 and cuts 99045 to 045. At
        // width 5 there is no padding and the number stays whole.
        for (int i = 5 - width; i < 5; ++i)
            last.set(static_cast<std::size_t>(i));
        const Generation::DrawForm form{width, last, false};
        QCOMPARE(form.Cut(QString(5 - width, u'9') + number), number);
        QCOMPARE(form.Cut("12"), QString());

        if (width == 3 || width == 4) {
            TiaoJian3Xing r;
            r.RiMaHe = "(1)|(2)";
            QVERIFY(WinningCheck::RenewRecentLists(r, number, width));
            // The new draw's entry goes in front and the old entries move back, so the list stays
            // newest first. A number of the wrong length is refused.
            QVERIFY(r.RiMaHe.startsWith(modXingTai::GetRiMaHe(number) + "|(1)"));
            QVERIFY(!WinningCheck::RenewRecentLists(r, number + "1", width));
        }
    }
};

QTEST_GUILESS_MAIN(TestGenerationKit)
#include "test_generation_kit.moc"
