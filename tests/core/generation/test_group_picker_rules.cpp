/*
 * Checks the plain functions behind a group picker: they turn draws, typed text and ticked boxes
 * into columns, lists and counts. The order of Pairs() links several of them, since it fixes the
 * place of each pair in the omission rows and among the ticked boxes. Draws and signatures are
 * passed newest first. Most tests are tables of rows, with -1 standing for input that has no valid
 * answer. Tests of typed fields also convert the result back, to show that text and boxes agree.
 */
#include "core/generation/kit/group_picker_rules.h"

#include <QtTest>

using namespace GroupPickerRules;

class TestGroupPickerRules : public QObject
{
    Q_OBJECT

private slots:
    void pairs()
    {
        const QStringList &p = Pairs();
        QCOMPARE(p.size(), kPairCount);
        // Each pair has two different digits in ascending order, so 09 is followed by 12: 10 would
        // repeat 01, and 11 has one digit only.
        QCOMPARE(p.mid(0, 10), (QStringList{"01", "02", "03", "04", "05", "06", "07", "08", "09", "12"}));
        QCOMPARE(p.last(), QStringLiteral("89"));
    }

    void pairOmissions_data()
    {
        QTest::addColumn<QStringList>("numbers");  // newest first
        QTest::addColumn<QString>("pair");
        QTest::addColumn<QList<int>>("omissions");
        const QStringList draws{"019", "234", "019", "555"};
        QTest::newRow("hit, restart at 1") << draws << "01" << QList<int>{0, 1, 0, 1};
        // Counting starts at the oldest draw, the last in the list: 555 gives 1, 019 gives 2, 234
        // has both digits and resets to 0, and the newest 019 gives 1. Read newest first, that is
        // 1, 0, 2, 1.
        QTest::newRow("counts on from the oldest") << draws << "23" << QList<int>{1, 0, 2, 1};
        // A draw without the pair counts itself, so the oldest one already shows 1.
        QTest::newRow("never drawn") << draws << "89" << QList<int>{4, 3, 2, 1};
        QTest::newRow("both digits needed") << draws << "19" << QList<int>{0, 1, 0, 1};
        QTest::newRow("a pair needs two values") << QStringList{"555"} << "05" << QList<int>{1};
        // An empty number still takes up a row and counts as a draw without the pair.
        QTest::newRow("no statistic number lacks all") << QStringList{"", "019"} << "01" << QList<int>{1, 0};
        QTest::newRow("no draws") << QStringList{} << "01" << QList<int>{};
    }
    void pairOmissions()
    {
        QFETCH(QStringList, numbers);
        QFETCH(QString, pair);
        QFETCH(QList<int>, omissions);
        // The pair's index in Pairs() is its column in each row. The rows must name listed pairs,
        // because indexOf returns -1 for others and that would index outside the row.
        const int p = static_cast<int>(Pairs().indexOf(pair));
        QList<int> got;
        for (const PairRow &row : PairOmissions(numbers))
            got << row[static_cast<std::size_t>(p)];
        QCOMPARE(got, omissions);
    }

    void pairTexts_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("rebuilt");  // from the boxes it ticks
        QTest::newRow("two pairs") << "12,56" << "12,56";
        QTest::newRow("column order") << "56,01,12" << "01,12,56";
        // Items are compared whole: 012 does not tick 01 or 12, and 90 does not stand for 09.
        QTest::newRow("whole items only") << "012,9,90,1 2" << "";
        QTest::newRow("empty") << "" << "";
    }
    void pairTexts()
    {
        QFETCH(QString, field);
        QFETCH(QString, rebuilt);
        const QList<bool> ticked = TickedPairs(field);
        // There is one flag per pair even when the field is empty, so the boxes can be filled by
        // index.
        QCOMPARE(ticked.size(), kPairCount);
        QCOMPARE(PairsText(ticked), rebuilt);
    }

    void recentSignatures_data()
    {
        QTest::addColumn<int>("periods");
        QTest::addColumn<QString>("list");
        QTest::newRow("three sharing one") << 3 << "(1,9,10)";
        // The periods count draws before repeats are dropped: the first five signatures below hold
        // (1,9,10) three times, then (3,4,5) and (0), which leaves three entries.
        QTest::newRow("newest first, each once") << 5 << "(1,9,10)|(3,4,5)|(0)";
        QTest::newRow("more than listed") << 50 << "(1,9,10)|(3,4,5)|(0)";
        QTest::newRow("none") << 0 << "";
        QTest::newRow("negative") << -2 << "";
    }
    void recentSignatures()
    {
        QFETCH(int, periods);
        QFETCH(QString, list);
        const QStringList sigs{"(1,9,10)", "(1,9,10)", "(1,9,10)", "(3,4,5)", "(0)", "(3,4,5)"};
        QCOMPARE(RecentSignatures(sigs, periods), list);
    }

    void periodCount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");  // -1: not a count
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("100") << "100" << 100;
        QTest::newRow("spaces") << " 7 " << 7;
        QTest::newRow("above the arrows") << "101" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("text") << "abc" << -1;
        QTest::newRow("negative") << "-1" << -1;
        QTest::newRow("fraction") << "3.5" << -1;
        // Too large for a 32-bit int; it must be refused and not wrap round to some smaller count.
        QTest::newRow("huge") << "99999999999" << -1;
    }
    void periodCount()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QCOMPARE(PeriodCount(text).value_or(-1), count);
    }

    void shapeColumns_data()
    {
        QTest::addColumn<QString>("number");
        // Column 0 is 豹子, 1 is 组三 and 2 is 组六; for lianHao 0 is 不连, 1 is 2连 and 2 is 3连.
        QTest::addColumn<int>("zuXuan");
        QTest::addColumn<int>("lianHao");
        QTest::newRow("019 组六 3连") << "019" << 2 << 2;
        QTest::newRow("555 豹子 不连") << "555" << 0 << 0;
        QTest::newRow("121 组三 2连") << "121" << 1 << 1;
        QTest::newRow("135 组六 不连") << "135" << 2 << 0;
        // The digits form a ring in which 0 follows 9, so 8, 9, 0 is a run of three, as is 9, 0, 1
        // in 019.
        QTest::newRow("890 ring") << "890" << 2 << 2;
        QTest::newRow("not three digits") << "12" << -1 << -1;
        QTest::newRow("empty") << "" << -1 << -1;
    }
    void shapeColumns()
    {
        QFETCH(QString, number);
        QFETCH(int, zuXuan);
        QFETCH(int, lianHao);
        QCOMPARE(ZuXuanColumn(number), zuXuan);
        QCOMPARE(LianHaoColumn(number), lianHao);
    }

    void positions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bits");  // -1: nothing remembered
        // Position n sets bit n - 1: 3, 4 and 5 set bits 2, 3 and 4, which is 0b11100.
        QTest::newRow("百十个") << "345" << 0b11100;
        QTest::newRow("four") << "1245" << 0b11011;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("not ascending") << "354" << -1;
        QTest::newRow("repeated") << "335" << -1;
        QTest::newRow("beyond 个") << "346" << -1;
        QTest::newRow("zero") << "034" << -1;
        QTest::newRow("letters") << "3a5" << -1;
    }
    void positions()
    {
        QFETCH(QString, text);
        QFETCH(int, bits);
        const auto on = PositionsFromText(text);
        QCOMPARE(on ? static_cast<int>(on->to_ulong()) : -1, bits);
        if (on)
            QCOMPARE(PositionsText(*on), text);
    }
};

QTEST_MAIN(TestGroupPickerRules)
#include "test_group_picker_rules.moc"
