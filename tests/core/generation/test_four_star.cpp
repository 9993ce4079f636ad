// The four-star engine: slots counted per number, tolerance, marks, lists,
// shapes and field helpers. Cases are written as condition schemes.

#include "core/generation/engines/four_star_rules.h"
#include "core/generation/kit/scheme.h"
#include "support/random_schemes.h"
#include "support/scheme_cases.h"
#include "core/model/digit_attributes.h"

#include <QJsonDocument>

#include <QRandomGenerator>
#include <QtTest>

using namespace FourStar;

namespace {

// Builds the Conditions for a case from the bare members of a JSON object; the callers leave out
// the outer braces. An empty scheme leaves no slot in force.
Conditions fromJson(const QByteArray &json)
{
    Conditions c = TestSupport::SchemeCase(json, "4", &FromScheme);
    // Has to follow the parse, because the shown tolerance is derived from how many conditions the
    // parsed scheme puts in force.
    c.toleranceShown = SlotRules::ShownTolerance(static_cast<int>(InForce(c).count()));
    return c;
}

// Pads with leading zeros, so 12 becomes "0012". The rules below index h[0] to h[3], so a shorter
// string would be read past its end.
QString four(int n)
{
    return QStringLiteral("%1").arg(n, 4, 10, QChar(u'0'));
}

// Wraps each entry in brackets so that only a whole entry matches: "0,36" becomes "[0][36]", where
// "[3]" is not found although "3" is a substring of "36". The list is copied first because
// replace() edits its string in place.
bool listedWhole(const QString &list, const QString &value)
{
    return QString("[" + QString(list).replace(",", "][") + "]").contains("[" + value + "]");
}

// The slot rules read literally, one number at a time: its failures in a slot.
int slowFailures(const Conditions &c, int slot, const QString &h, const QString &ref)
{
    const auto has = [&](QChar ch) { return h.contains(ch); };
    switch (slot) {
    // The base set names what to keep, so absence is the failure. An empty set would fail every
    // number, which is why callers must skip slots that are not in force.
    case JiBenDaDi: return !c.baseSet.contains(h);
    case ShaDingWei:
        // Several matching positions still make one failure, as the first match returns.
        for (int i = 0; i < 4; ++i)
            if (c.killPosition[i][h[i].digitValue()])
                return 1;
        return 0;
    case DanMa: {
        int k = 0;
        // Weighted counting adds each occurrence, plain counting adds each ticked digit once. With
        // digit 1 ticked, 1112 gives k = 3 weighted and k = 1 plain. Either way k stays within 0
        // to 4, and the number fails unless that hit count is ticked.
        for (int digit = 0; digit < 10; ++digit)
            if (c.bankerDigits[digit])
                k += c.bankerWeighted ? static_cast<int>(h.count(QChar(u'0' + digit))) : has(QChar(u'0' + digit));
        return !c.bankerHits[k];
    }
    case DanZu: {
        int k = 0;
        // A group is hit when the number holds at least one of its digits. Two spaces in a row
        // yield an empty group, which is never hit, and a group written twice counts twice.
        for (const QString &group : c.bankerGroups.split(u' '))
            k += std::any_of(group.begin(), group.end(), [&](QChar x) { return x.isDigit() && has(x); });
        // The k < 9 test guards the index; nine or more hit groups count as a failure. With no hit
        // value ticked, every k fails.
        return !(k < 9 && c.bankerGroupHits[k]);
    }
    // From here on a ticked or listed value kills, the reverse of the base set and the banker
    // slots above.
    case ShaKuaDu: return c.spans[modXingTai::GetKuaDu(h)];
    case ShaHeZhi: return listedWhole(c.sums, QString::number(modXingTai::GetHeZhi(h)));
    case Sha012Lu: return listedWhole(c.road012, modXingTai::Get012Lu(h));
    case ShaDaXiao: return c.bigSmall.contains(modXingTai::GetDaXiao(h));
    case ShaJiOu: return c.oddEven.contains(modXingTai::GetJiOu(h));
    case ShaBianZhong: return c.edgeMiddle.contains(modXingTai::GetBianZhong(h));
    case ShaXingTai: {
        // GetZuXuan4 pads the one-digit classes with a space ("组 4", "组 6"), while the scheme
        // writes "组4" and "组6". The comparisons below must keep both spellings or those branches
        // never match.
        const QString zu = modXingTai::GetZuXuan4(h);
        for (const QString &piece : c.shapes.split(u',')) {
            const bool hit = (piece == "上山" && Mod4Xing::IsShangShan(h)) || (piece == "下山" && Mod4Xing::IsXiaShan(h))
                             || (piece == "凸型" && Mod4Xing::IsTuXing(h)) || (piece == "凹型" && Mod4Xing::IsAoXing(h))
                             || (piece == "N型" && Mod4Xing::IsNXing(h)) || (piece == "反N型" && Mod4Xing::IsFanNXing(h))
                             || (piece == "不连" && Mod4Xing::IsBuLian(h)) || (piece == "2连" && Mod4Xing::Is2Lian(h))
                             || (piece == "3连" && Mod4Xing::Is3Lian(h)) || (piece == "4连" && Mod4Xing::Is4Lian(h))
                             || (piece == "豹子" && zu == "豹子") || (piece == "组4" && zu == "组 4")
                             || (piece == "组6" && zu == "组 6") || (piece == "组12" && zu == "组12")
                             || (piece == "组24" && zu == "组24");
            // One failure for the whole slot however many shapes fit: 1234 under "上山,组24" matches
            // both and still returns 1.
            if (hit)
                return 1;
        }
        return 0;
    }
    case ShaRiMaHe: return c.sumSignatures.contains(modXingTai::GetRiMaHe(h));
    case ShaRiMaCha: return c.diffSignatures.contains(modXingTai::GetRiMaCha(h));
    case ShaKaiChuHao: return c.recentNumbers.contains(h);
    case ShaZhiLuoMa: {
        // Counts places where the number and the reference draw agree. An empty reference leaves k
        // at 0, which never fails even if 0 is ticked. The match is exact: with only 2 ticked,
        // three shared places do not fail.
        int k = 0;
        for (int i = 0; i < 4 && i < ref.size(); ++i)
            k += ref[i] == h[i];
        return c.directFall[k] && k > 0;
    }
    case ShaErMaZuHe: {
        int k = 0;
        // The one slot that can return more than 1, since each listed pair adds its own failure.
        // Order and position of the two digits do not matter, and a pair such as "11" is met by a
        // single 1. The size test skips the empty piece that splitting an empty list gives.
        for (const QString &p : c.pairs.split(u','))
            k += p.size() >= 2 && has(p[0]) && has(p[1]);
        return k;
    }
    }
    return 0;
}

}  // namespace

class TestFourStar : public QObject
{
    Q_OBJECT

private slots:
    void generation_data()
    {
        QTest::addColumn<QByteArray>("scheme");
        // Slot numbers, not names: 15 is the pair slot and 10 the shape slot, so renumbering the
        // slots breaks these rows.
        QTest::addColumn<QList<int>>("inForce");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<QStringList>("killed");
        QTest::newRow("nothing in force: all 10000") << QByteArray() << QList<int>{} << 10000
                                                     << QStringList{"0000", "9999"} << QStringList{};
        // Only the 24 arrangements of 1, 2, 3, 4 hold both pairs. 1256 fails once, which the
        // tolerance {0,1} allows.
        QTest::newRow("pairs 12,34 with tolerance {0,1}: 1234 fails twice and stays out")
            << QByteArray(R"j("pairs": "12,34", "tolerance": "01")j") << QList<int>{15} << 10000 - 24
            << QStringList{"1256", "0000"} << QStringList{"1234", "4321"};
        QTest::newRow("group field without a hit value: every number fails")
            << QByteArray(R"j("banker_groups": {"text": "123"})j") << QList<int>{3} << 0 << QStringList{}
            << QStringList{"0000"};
        // 10 * 9 * 8 * 7 = 5040 numbers have four distinct digits.
        QTest::newRow("组24 kills every number of four distinct digits")
            << QByteArray(R"j("shapes": "组24")j") << QList<int>{10} << 10000 - 5040 << QStringList{"1123", "0000"}
            << QStringList{"0123", "9876"};
        QTest::newRow("base set matched as substrings") << QByteArray(R"j("base_set": "12345")j") << QList<int>{0}
                                                        << 2 << QStringList{"1234", "2345"} << QStringList{"1235"};
        QTest::newRow("recent numbers matched as substrings")
            << QByteArray(R"j("recent_numbers": "12345 0000")j") << QList<int>{13} << 9997 << QStringList{"3456"}
            << QStringList{"1234", "2345", "0000"};
        QTest::newRow("直落4码 against 1234 kills 1234 alone")
            << QByteArray(R"j("direct_fall": "4", "new_draw": "1234")j") << QList<int>{14} << 9999
            << QStringList{"1235"} << QStringList{"1234"};
        QTest::newRow("banker hits 0..4: hit 4 with weighting") << QByteArray(R"j("banker": {"digits": "1", "hits": "4", "weighted": true})j")
                                                                << QList<int>{2} << 1 << QStringList{"1111"} << QStringList{"1112"};
        QTest::newRow("sums whole values") << QByteArray(R"j("sums": "0,36")j") << QList<int>{5} << 9998
                                           << QStringList{"0001"} << QStringList{"0000", "9999"};
        QTest::newRow("period 0: signature list not in force")
            << QByteArray(R"j("recent_sums": {"periods": 0, "list": "(1,2,3)"})j") << QList<int>{} << 10000
            << QStringList{"0123"} << QStringList{};
        // The list is built with GetRiMaHe itself, so the row does not depend on how a signature
        // is spelled. The count also proves that no other set of digits shares it.
        QTest::newRow("sum signature of 1234 kills its permutations")
            << QByteArray(R"j("recent_sums": {"periods": 1, "list": ")j" + modXingTai::GetRiMaHe("1234").toUtf8() + R"j("})j")
            << QList<int>{11} << 10000 - 24
            << QStringList{"1235"} << QStringList{"1234", "4321"};
        // Both groups must be hit. 8^4 numbers miss 12, 8^4 miss 34 and 6^4 miss both, so 10000 -
        // 8192 + 1296 = 3104 remain. The empty piece between the two spaces must not count as a
        // hit.
        QTest::newRow("banker groups split at single spaces")
            << QByteArray(R"j("banker_groups": {"text": "12  34", "hits": "2"})j") << QList<int>{3} << 10000 - 2 * 8 * 8 * 8 * 8 + 6 * 6 * 6 * 6
            << QStringList{"1300"} << QStringList{"0000", "1200"};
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
        // Counts separators plus one, so an empty result needs its own case or it would count as
        // one number.
        QCOMPARE(static_cast<int>(r.numbers.isEmpty() ? 0 : r.numbers.count(u' ') + 1), r.count);
        for (const QString &n : kept)
            QVERIFY2(r.numbers.contains(n), qPrintable(n));
        for (const QString &n : killed)
            QVERIFY2(!r.numbers.contains(n), qPrintable(n));
    }

    void pairFailuresAdd()
    {
        const Conditions c = fromJson(R"j("pairs": "12,34,12", "tolerance": "01")j");
        QCOMPARE(SlotFailures(c, 1234, {})[ShaErMaZuHe], 3);  // a pair listed twice counts twice
        // 3 and 4 are present but neither 1 nor 2, so only the middle entry adds a failure.
        QCOMPARE(SlotFailures(c, 3456, {})[ShaErMaZuHe], 1);
        QCOMPARE(SlotFailures(c, 5678, {})[ShaErMaZuHe], 0);
    }

    // The engine against the rules read literally, on random schemes.
    void agreesWithLiteralRules()
    {
        // The fixed seed gives the same twelve schemes on every run, so a failing round can be
        // repeated.
        QRandomGenerator rng(20261214);
        for (int round = 0; round < 12; ++round) {
            Conditions c = TestSupport::RandomStarConditions<4, Conditions>(rng, {300, ShapeNames()});
            c.toleranceShown = SlotRules::ShownTolerance(static_cast<int>(InForce(c).count()));

            const Result r = Generate(c);
            QStringList kept;
            for (int n = 0; n < kCandidates; ++n) {
                int failed = 0;
                // Slots not in force must be skipped here, because slowFailures does not check
                // that itself and would, for instance, fail every number on an empty base set.
                for (int s = 0; s < kSlotCount; ++s)
                    if (r.inForce[s])
                        failed += slowFailures(c, s, four(n), c.newJiangHao);
                // Repeated pairs can push the sum past 9, beyond the ten tolerance digits; such a
                // number is dropped.
                if (failed < 10 && r.tolerance.used[failed])
                    kept << four(n);
            }
            // Comparing the joined text checks ascending order and separators as well as
            // membership.
            QVERIFY2(r.numbers == kept.join(' '), qPrintable(QStringLiteral("round %1").arg(round)));
        }
    }

    // Hit means the number passes a condition, Miss that it fails, None that the slot is not in
    // force. For 1234 the span is 3, not the killed 0, so a Hit; its sum is the killed 10, so a
    // Miss.
    void marks()
    {
        const Conditions c = fromJson(
            R"j("spans": "0", "sums": "10", "direct_fall": "2", "base_set": "1234 5678", "pairs": "15,37", "shapes": "上山")j");
        auto m = MarkTiaoJian(c, "1234", "1299");  // 直落: two places shared with the draw before
        QCOMPARE(m[JiBenDaDi], Mark::Hit);
        QCOMPARE(m[ShaKuaDu], Mark::Hit);
        QCOMPARE(m[ShaHeZhi], Mark::Miss);
        QCOMPARE(m[ShaXingTai], Mark::Miss);
        QCOMPARE(m[ShaZhiLuoMa], Mark::Miss);
        QCOMPARE(m[ShaErMaZuHe], Mark::Hit);
        QCOMPARE(m[ShaDingWei], Mark::None);
        m = MarkTiaoJian(c, "1537", "0000");
        QCOMPARE(m[ShaErMaZuHe], Mark::Miss);
        QCOMPARE(m[ShaZhiLuoMa], Mark::Hit);
        m = MarkTiaoJian(c, "12345", "0000");  // not four digits: no marks
        QVERIFY(std::all_of(m.begin(), m.end(), [](Mark x) { return x == Mark::None; }));
    }

    // The new signature goes in front and the oldest drops off, so three entries stay three; an
    // empty list gains just one. A draw of the wrong width returns false and leaves the lists as
    // they were.
    void listRenewal()
    {
        TiaoJian4Xing r;
        r.RiMaHe = "(1)|(2)|(3)";
        QVERIFY(RenewRecentLists(r, "1234"));
        QCOMPARE(r.RiMaHe, modXingTai::GetRiMaHe("1234") + "|(1)|(2)");
        QCOMPARE(r.RiMaCha, modXingTai::GetRiMaCha("1234"));
        QVERIFY(!RenewRecentLists(r, "123"));
        QCOMPARE(r.RiMaCha, modXingTai::GetRiMaCha("1234"));
    }

    // A shape's bit is its index in ShapeNames, so reordering the names changes the masks. "反N型"
    // must set bit 5 without bit 4, although it contains "N型", and the unknown "x" is ignored.
    void shapes()
    {
        QCOMPARE(ShapeNames().size(), 15);
        QCOMPARE(ShapeNames().at(11), QStringLiteral("组4"));
        QCOMPARE(ShapeMask("N型"), std::uint16_t(1 << 4));
        QCOMPARE(ShapeMask("反N型,x,组24"), std::uint16_t((1 << 5) | (1 << 14)));
        QVERIFY(ShapesOf(7777) & (1 << 10));
        QVERIFY(ShapesOf(1234) & (1 << 0));  // 上山
    }

    // Bit 0 of the mask is the leftmost place of the draw: 0b11110 drops the first digit of 12345
    // and leaves 2345. Results keep the order of the draws, repeats appear once, and "bad" adds
    // nothing.
    void fieldHelpers_data()
    {
        QTest::addColumn<QStringList>("draws");
        QTest::addColumn<int>("positions");
        QTest::addColumn<QString>("text");
        QTest::newRow("12345, 22345, 12345 at 千百十个: 2345 once")
            << QStringList{"12345", "22345", "12345"} << 0b11110 << "2345";
        QTest::newRow("万千百十, newest first") << QStringList{"12345", "67890", "bad"} << 0b01111 << "1234 6789";
        QTest::newRow("three positions give three digits") << QStringList{"12345"} << 0b11100 << "345";
        QTest::newRow("no position: nothing") << QStringList{"12345"} << 0 << "";
    }

    void fieldHelpers()
    {
        QFETCH(QStringList, draws);
        QFETCH(int, positions);
        QFETCH(QString, text);
        QCOMPARE(RecentNumbersText(draws, SlotRules::Positions(static_cast<unsigned long>(positions))), text);
    }

    void sortAndComplement()
    {
        // 12345 supplies 1234 and 2345, 12 is too short to supply any, and the second 1234 is
        // merged.
        QCOMPARE(SortedNumbers("9999 12345 12 1234"), QStringLiteral("1234 2345 9999"));
        const QString all = Complement("12345");
        QCOMPARE(all.count(u' ') + 1, 9998);
        QVERIFY(!all.contains("1234") && !all.contains("2345"));
        QCOMPARE(Complement(Complement("0001 0002")), QStringLiteral("0001 0002"));
    }

    void clearAll()
    {
        Conditions c = fromJson(R"j("spans": "0", "pairs": "12", "new_draw": "1234", "tolerance": "12", "sums": "3")j");
        TiaoJian4Xing r;
        r.HeZhi = "3";
        r.RiMaCha = "(1)";
        r.RiMaChaQiShu = 1;
        ClearAll(c, r);
        QVERIFY(c.spans.none() && c.sums.isEmpty());
        QCOMPARE(c.pairs, QStringLiteral("12"));
        QCOMPARE(c.newJiangHao, QStringLiteral("1234"));
        // The string reads right to left, so its last character is digit 0 and the ticked digits
        // are 1 and 2, as the scheme set them. Tolerance, pairs and the new draw survive clearing,
        // while spans, sums and the recent lists do not.
        QCOMPARE(c.toleranceTicked, DigitToggles("0000000110"));
        QVERIFY(r.HeZhi.isEmpty() && r.RiMaCha.isEmpty() && r.RiMaChaQiShu == 0);
    }

    // Each row is well-formed JSON, so the error has to come from reading the scheme. Four places
    // allow at most four kill rows and four hits.
    void badSchemes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("new draw of another width") << QByteArray(R"j("new_draw": "123")j");
        QTest::newRow("five kill rows") << QByteArray(R"j("kill_position": ["", "", "", "", ""])j");
        QTest::newRow("hit value 5") << QByteArray(R"j("banker": {"digits": "1", "hits": "5"})j");
        QTest::newRow("直落5码") << QByteArray(R"j("direct_fall": "5")j");
        QTest::newRow("group key") << QByteArray(R"j("kill_digits": "1")j");
    }

    void badSchemes()
    {
        QFETCH(QByteArray, json);
        // Broken JSON would silently become an empty object here, and the row would then test
        // nothing but the window key.
        QJsonObject o = QJsonDocument::fromJson("{" + json + "}").object();
        o.insert("window", "4");
        SchemeReader reader(o);
        // The returned conditions are dropped; the call is needed because the reader gathers its
        // error while the scheme is read.
        FromScheme(reader);
        QVERIFY(!reader.Error().isEmpty());
    }
};

// Runs without a GUI application, so no display is needed. The moc include below is required
// because the Q_OBJECT class is defined in a source file, not a header.
QTEST_GUILESS_MAIN(TestFourStar)
#include "test_four_star.moc"
