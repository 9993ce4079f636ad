/*
 * Checks how a base set is verified against past draws. The text is normalised, the digits at the
 * selected positions are cut from the draws, and Check() turns them into hit and miss verdicts,
 * newest first; WalkRuns() finds the longest streaks in such verdicts and ResultText() words them.
 * The position helpers, the item count after a change and the period texts are covered as well.
 */
#include "core/model/positions.h"
#include "core/tools/verification.h"

#include <QtTest>

using namespace ModCheckHaoMa;

Q_DECLARE_METATYPE(ModCheckHaoMa::Status)

namespace {

// "HHM" -> {true, true, false}
std::vector<bool> verdicts(const QString &marks)
{
    std::vector<bool> out;
    for (QChar c : marks)
        out.push_back(c == u'H');
    return out;
}

}  // namespace

class TestVerification : public QObject
{
    Q_OBJECT

private slots:
    void runs_data()
    {
        QTest::addColumn<QString>("marks");  // newest first
        QTest::addColumn<int>("longestHit");
        QTest::addColumn<int>("hitStart");
        QTest::addColumn<int>("longestMiss");
        QTest::addColumn<int>("missStart");
        QTest::newRow("2 hits, 3 misses: row 3") << "HHMMMH" << 2 << 0 << 3 << 2;
        // The miss runs at rows 0 and 3 are both two long. The newer one at row 0 stays, so an
        // older run has to be strictly longer to replace it.
        QTest::newRow("equal miss runs keep the newer") << "MMHMM" << 1 << 2 << 2 << 0;
        QTest::newRow("equal hit runs keep the newer") << "MHHMHH" << 2 << 1 << 1 << 0;
        QTest::newRow("a longer older run wins") << "MHHHMMMMH" << 3 << 1 << 4 << 4;
        // A kind that does not occur has length 0 and start row -1, since 0 is a valid row.
        QTest::newRow("only hits") << "HHH" << 3 << 0 << 0 << -1;
        QTest::newRow("only misses") << "MMMM" << 0 << -1 << 4 << 0;
        QTest::newRow("nothing") << "" << 0 << -1 << 0 << -1;
    }
    void runs()
    {
        QFETCH(QString, marks);
        const Runs r = WalkRuns(verdicts(marks));
        QTEST(r.longestHit, "longestHit");
        QTEST(r.hitStartRow, "hitStart");
        QTEST(r.longestMiss, "longestMiss");
        QTEST(r.missStartRow, "missStart");
    }

    void check_data()
    {
        QTest::addColumn<QString>("daDi");
        QTest::addColumn<QStringList>("draws");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<Status>("status");
        QTest::addColumn<QString>("hits");
        QTest::addColumn<QString>("message");
        const QStringList two{"12345", "54321"};
        // Positions 345 read 345 from the first draw and 321 from the second; the set holds just
        // the first.
        QTest::newRow("345 hit, 321 miss") << "345 123" << two << "345" << Status::Ok << "HM" << QString();
        // Positions 45 read 05, 90 and 50. The first two are in the set; 50 is not, although it
        // has the digits of 05.
        QTest::newRow("leading zeros") << "05 90" << QStringList{"00005", "12390", "00050"} << "45" << Status::Ok
                                       << "HHM" << QString();
        QTest::newRow("万个") << "15" << two << "15" << Status::Ok << "HM" << QString();
        QTest::newRow("empty base set") << "" << two << "345" << Status::EmptyDaDi << "" << EmptyDaDiMessage();
        QTest::newRow("no rows") << "345" << QStringList() << "345" << Status::NoRows << "" << QString();
        QTest::newRow("no position") << "345" << two << "" << Status::NoPosition << "" << NoPositionMessage();
        // A five-digit set holds "345" as a run of characters; it is refused, not counted.
        QTest::newRow("items of another width")
            << "12345 67890" << two << "345" << Status::WidthMismatch << "" << WidthMismatchMessage(3);
        // NormaliseDaDi() keeps commas, so this stays one item of seven characters and fails the
        // width of three.
        QTest::newRow("comma inside an item")
            << "345,123" << two << "345" << Status::WidthMismatch << "" << WidthMismatchMessage(3);
    }
    void check()
    {
        QFETCH(QString, daDi);
        QFETCH(QStringList, draws);
        QFETCH(QString, selection);
        QFETCH(QString, hits);
        const CheckResult r =
            Check(NormaliseDaDi(daDi), ModWeiShu::TongJiHaos(draws, selection), static_cast<int>(selection.size()));
        QTEST(r.status, "status");
        QTEST(r.message, "message");
        QCOMPARE(r.hits, verdicts(hits));
    }

    void resultText()
    {
        const Runs r = WalkRuns(verdicts(QStringLiteral("HHMMMH")));
        QCOMPARE(ResultText(r), QStringLiteral("当前验证结果：\n\n连中：2期\n连挂：3期"));
    }

    void normalise_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("normalised");
        QTest::newRow("trailing blank") << "345 "
                                        << "345";
        QTest::newRow("breaks, $ and ^") << " 345\r\n123$456^789  000"
                                         << "345 123 456 789 000";
        QTest::newRow("lone line feeds") << "345\n\n123"
                                         << "345 123";
        QTest::newRow("commas stay") << "345,123"
                                     << "345,123";
        // The two carriage returns and the line feed collapse into one blank, the last carriage
        // return falls away at the end, and the tab is not treated as a blank.
        QTest::newRow("CR before CR LF, a tab kept") << "345\t\r\r\n123\r"
                                                     << "345\t 123";
        QTest::newRow("empty") << "  "
                               << "";
    }
    void normalise()
    {
        QFETCH(QString, text);
        // Built from the raw characters so that it does not share the buffer of text; a plain copy
        // would change along with it if the function wrote into shared data.
        const QString before(text.constData(), text.size());
        QTEST(NormaliseDaDi(text), "normalised");
        QCOMPARE(text, before);  // a text still in use is left as it was
        // The temporary is the sole owner of its characters, unlike text in the call above, and
        // must give the same result.
        QTEST(NormaliseDaDi(QString(text.constData(), text.size())), "normalised");
    }

    void countLabel_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("count");  // -2: the label stays as it was
        QTest::newRow("empty") << "" << 3 << 0;
        QTest::newRow("two items") << "345 123" << 3 << 2;
        QTest::newRow("repeats count") << "345 345" << 3 << 2;
        QTest::newRow("shorter item") << "345 12" << 3 << -2;
        QTest::newRow("longer item") << "12345" << 3 << -2;
        QTest::newRow("comma inside") << "34,5" << 4 << -1;
    }
    void countLabel()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        const std::optional<int> n = CountAfterChange(text, width);
        // An empty optional means that the label is left alone. It is mapped to -2 because -1 is a
        // real return value, given for an item of the right width with a comma in it.
        QTEST(n.value_or(-2), "count");
    }

    void periods()
    {
        QCOMPARE(PeriodsOf(QStringLiteral("1000期")), 1000);
        QCOMPARE(PeriodsOf(QStringLiteral("20000期")), 20000);
        // Without digits, with zero or without the closing 期, the text yields -1 instead of a
        // period count.
        QCOMPARE(PeriodsOf(QStringLiteral("期")), -1);
        QCOMPARE(PeriodsOf(QStringLiteral("0期")), -1);
        QCOMPARE(PeriodsOf(QStringLiteral("1000")), -1);
        QCOMPARE(ShortageMessage(8000), QStringLiteral("当前数据库只有8000条开奖记录，不足以您所选择的统计期数。\n\n"
                                                       "请从【主窗口】->>【奖号】菜单中下载更多的历史数据，"
                                                       "或从【文件】->>【导入开奖数据…】导入以便验证。"));
        QCOMPARE(StoredCountText(8000), QStringLiteral("当前数据库包含8000条开奖记录"));
    }

    void selections()
    {
        QCOMPARE(ModWeiShu::Selection({false, false, true, true, true}), QStringLiteral("345"));
        QCOMPARE(ModWeiShu::TongJiHao(u"12345", u"15"), QStringLiteral("15"));
        QCOMPARE(ModWeiShu::PositionNames(u"245"), QStringLiteral("千十个"));
        QVERIFY(ModWeiShu::IsSelection(u""));
        QVERIFY(ModWeiShu::IsSelection(u"12345"));
        // Positions must ascend strictly within 1 to 5: 21 descends, 336 repeats and 06 leaves the
        // range. An empty selection is valid here, though Check() answers it with NoPosition.
        QVERIFY(!ModWeiShu::IsSelection(u"21"));
        QVERIFY(!ModWeiShu::IsSelection(u"336"));
        QVERIFY(!ModWeiShu::IsSelection(u"06"));
    }
};

QTEST_APPLESS_MAIN(TestVerification)
#include "test_verification.moc"
