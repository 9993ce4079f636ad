/*
 * Checks the random base-set tools: the bounded random number, the sets built from random numbers,
 * the parsing of a request and the omission counts over past draws. The generators have fixed
 * seeds, so a failure repeats on the next run. Omission lists run in the order of
 * CombinationCaptions(), and an omission of 0 means that the newest draw matched.
 */
#include "core/tools/random_sets.h"

#include <QtTest>

using namespace ModRnd;

class TestRandomSets : public QObject
{
    Q_OBJECT

private slots:
    void getRndCoversItsBounds()
    {
        QRandomGenerator rng(7);
        int lowest = 100, highest = -1;
        // Both bounds are inclusive. With seven possible values, 5000 tries from a fixed seed
        // reach both ends, and the starting values 100 and -1 lie outside the range, so neither
        // can pass for a result.
        for (int i = 0; i < 5000; ++i) {
            const int v = GetRnd(3, 9, rng);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
        QCOMPARE(lowest, 3);
        QCOMPARE(highest, 9);
    }

    void makesDistinctAscendingNumbers_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("m");
        QTest::newRow("二星 5") << 2 << 5;
        QTest::newRow("二星 every number") << 2 << 100;
        QTest::newRow("三星 1") << 3 << 1;
        QTest::newRow("三星 999") << 3 << 999;
        QTest::newRow("三星 every number") << 3 << 1000;
    }
    void makesDistinctAscendingNumbers()
    {
        QFETCH(int, width);
        QFETCH(int, m);
        QRandomGenerator rng(static_cast<quint32>(width * 1000 + m));
        const QStringList items = GetRandomDaDi(width, m, rng).split(u' ');
        QCOMPARE(items.size(), m);
        for (int i = 0; i < items.size(); ++i) {
            QCOMPARE(items[i].size(), width);
            // Strictly less rules out repeats as well as disorder. Comparing the text equals
            // comparing the values because the widths are the same: "09" sorts before "10".
            if (i > 0)
                QVERIFY2(items[i - 1] < items[i], qPrintable(items[i]));
        }
    }

    void request_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("m");
        QTest::addColumn<QString>("k");
        QTest::addColumn<QString>("message");
        const QString m100 = QStringLiteral("注数必须是1到100之间的整数。");
        const QString m1000 = QStringLiteral("注数必须是1到1000之间的整数。");
        const QString k999 = QStringLiteral("大底数量必须是1到999之间的整数。");
        QTest::newRow("below the spinner") << 0 << "5" << "3" << QString();
        QTest::newRow("every two-digit number") << 0 << "100" << "1" << QString();
        // The upper limit is the number of values the width can hold, 100 for kind 0 and 1000 for
        // kind 1; a larger m could not be filled with distinct numbers.
        QTest::newRow("more than two digits hold") << 0 << "101" << "3" << m100;
        QTest::newRow("zero") << 0 << "0" << "3" << m100;
        QTest::newRow("negative") << 1 << "-5" << "3" << m1000;
        QTest::newRow("not a number") << 1 << "abc" << "3" << m1000;
        QTest::newRow("empty") << 1 << "" << "3" << m1000;
        QTest::newRow("1000 three-digit") << 1 << "1000" << "999" << QString();
        QTest::newRow("no sets") << 1 << "50" << "0" << k999;
        QTest::newRow("too many sets") << 1 << "50" << "1000" << k999;
    }
    void request()
    {
        QFETCH(int, kind);
        QFETCH(QString, m);
        QFETCH(QString, k);
        QFETCH(QString, message);
        const Request r = ParseRequest(static_cast<Kind>(kind), m, k);
        QCOMPARE(r.ok, message.isEmpty());
        QCOMPARE(r.message, message);
        if (r.ok) {
            QCOMPARE(r.m, m.toInt());
            QCOMPARE(r.k, k.toInt());
        }
    }

    void combinations()
    {
        QCOMPARE(CombinationCaptions(2), QStringList({"万千", "万百", "万十", "万个", "千百", "千十", "千个", "百十",
                                                      "百个", "十个"}));
        QCOMPARE(CombinationCaptions(3), QStringList({"万千百", "万千十", "万千个", "万百十", "万百个", "万十个",
                                                      "千百十", "千百个", "千十个", "百十个"}));
    }

    void omissions_data()
    {
        QTest::addColumn<QString>("set");
        QTest::addColumn<QList<int>>("expected");  // in caption order
        // draws newest first: 12345, 67890, 11111
        QTest::newRow("newest 十个 pair") << "45" << QList<int>{3, 3, 3, 3, 3, 3, 3, 3, 3, 0};
        QTest::newRow("万个 reads 15") << "15" << QList<int>{3, 3, 3, 0, 3, 3, 3, 3, 3, 3};
        QTest::newRow("second draw") << "60" << QList<int>{3, 3, 3, 1, 3, 3, 3, 3, 3, 3};
        QTest::newRow("oldest draw everywhere") << "11" << QList<int>{2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
        QTest::newRow("no match") << "99" << QList<int>{3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
        QTest::newRow("empty set") << "" << QList<int>{3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
    }
    void omissions()
    {
        QFETCH(QString, set);
        const DrawColumns columns(QStringList{"12345", "67890", "11111"}, 2);
        QTEST(Omissions(set, columns), "expected");
    }

    void omissionsThreeStar()
    {
        const DrawColumns columns(QStringList{"12345", "bad", "67890"}, 3);
        // The malformed draw still takes up a row: 678 matches 万千百 of 67890 at index 2, not 1.
        QCOMPARE(Omissions(u"345 678", columns), QList<int>({2, 3, 3, 3, 3, 3, 3, 3, 3, 0}));
        QCOMPARE(DrawColumns(QStringList(), 3).draws(), 0);
        // The value for no match is the number of draws here too, so without draws all ten entries
        // are 0.
        QCOMPARE(Omissions(u"345", DrawColumns(QStringList(), 3)), QList<int>(10, 0));
    }
};

QTEST_APPLESS_MAIN(TestRandomSets)
#include "test_random_sets.moc"
