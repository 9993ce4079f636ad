// cuisun-cli verify and analyse over a data file in a temporary folder.

#include "core/analysis/draw_analysis.h"
#include "core/tools/verification.h"
#include "io/store/data_store.h"
#include "support/cli_process.h"
#include "support/store_fixtures.h"
#include "support/stored_draws.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Newest first: 12345, 00345, 99999, 11111, 22222, 55345, 00999, 00345.
QList<KaiJiangRecord> history()
{
    // The digits at places 3 to 5, newest first, are 345, 345, 999, 111, 222, 345, 999, 345. That
    // gives a hit run of two and then a miss run of three for the base number 345, and the
    // expected values below follow from this order.
    return StoredDraws({"12345", "00345", "99999", "11111", "22222", "55345", "00999", "00345"});
}

}  // namespace

// All cases but dataFileProblems and help share the data file in m_dir. They count on exactly
// eight stored draws, so a case that writes to it has to roll back before it ends.
class TestHistoryCli : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Puts the shared folder in front of the command's own arguments; input becomes the command's
    // standard input. Cases that need another folder, or none, call cli directly.
    Run run(const QStringList &args, const QByteArray &input = {})
    {
        return cli(QStringList{"--data-dir", m_dir.path()} + args, input);
    }

private slots:
    void initTestCase()
    {
        // The store is local, so it is gone before the first command runs. If a check fails here,
        // Qt Test runs none of the cases, which would have no draws to read.
        DataStore store;
        QVERIFY(store.Open(m_dir.path()));
        QVERIFY(StoreFixtures::ReplaceAllDraws(store.file(), history()));
    }

    void verify()
    {
        // The base set holds 345 and 123. The six newest draws give 345, 345, 999, 111, 222, 345
        // at these places, so rows 1, 2 and 6 hit. Rows 3 to 5 form the longest miss, and
        // miss_start_row counts from 1.
        const Run r = run({"verify", "--positions", "345", "--periods", "6"}, "345 123\n");
        QCOMPARE(r.status, 0);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.out, QStringLiteral("{\"rows\":6,\"hits\":[true,true,false,false,false,true],\"longest_hit\":2,"
                                       "\"longest_miss\":3,\"miss_start_row\":3}\n"));
        // More periods than stored: the notice on standard error, the rows there are.
        const Run more = run({"verify", "--positions", "345", "--periods", "20000"}, "345");
        // Asking for too many periods is no failure: the status stays 0 and the notice goes to
        // standard error, which leaves standard output as plain JSON.
        QCOMPARE(more.status, 0);
        QCOMPARE(more.err.trimmed(), ModCheckHaoMa::ShortageMessage(8));
        const QJsonObject o = QJsonDocument::fromJson(more.out.toUtf8()).object();
        QCOMPARE(o.value("rows").toInt(), 8);
        QCOMPARE(o.value("hits").toArray().size(), 8);
        // All hits: no miss run, row 0.
        const Run all = run({"verify", "--positions", "3", "--periods", "8"}, "0 1 2 3 4 5 6 7 8 9");
        // The base set holds all ten digits for one place, so each row hits. Since real rows count
        // from 1, 0 can stand for no miss run.
        QCOMPARE(QJsonDocument::fromJson(all.out.toUtf8()).object().value("miss_start_row").toInt(), 0);
    }

    // Status 1 goes with a base set or selection that cannot be verified, and its message is
    // compared whole. Status 2 goes with a malformed command line; there err is left empty and the
    // test checks just the program's prefix.
    void verifyRefusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("err");
        const QStringList ok{"verify", "--positions", "345", "--periods", "5"};
        QTest::newRow("empty base set") << ok << QByteArray(" \n") << 1 << "请粘贴大底再进行验证。\n";
        // An empty selection gets status 1 and a message of its own, unlike the selection 53
        // below, which is refused as bad usage with status 2.
        QTest::newRow("no position") << QStringList{"verify", "--positions", "", "--periods", "10"} << QByteArray("345")
                                     << 1 << "请选择要验证的位数。\n";
        // Five digits against three selected places; the 3 given to the message is the number of
        // places.
        QTest::newRow("another width") << ok << QByteArray("12345") << 1
                                       << ModCheckHaoMa::WidthMismatchMessage(3) + u'\n';
        // The base number has two digits, matching the two places, so the descending order is all
        // that can be refused.
        QTest::newRow("positions out of order")
            << QStringList{"verify", "--positions", "53", "--periods", "10"} << QByteArray("35") << 2 << "";
        QTest::newRow("periods not a number")
            << QStringList{"verify", "--positions", "3", "--periods", "x"} << QByteArray("3") << 2 << "";
        QTest::newRow("missing periods") << QStringList{"verify", "--positions", "3"} << QByteArray("3") << 2 << "";
        QTest::newRow("unknown option") << (ok + QStringList{"--fast", "1"}) << QByteArray("345") << 2 << "";
    }
    void verifyRefusals()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(QString, err);
        const Run r = run(args, input);
        // QTEST compares with the data column of that name, so status needs no QFETCH.
        QTEST(r.status, "status");
        QVERIFY(r.out.isEmpty());
        if (!err.isEmpty())
            QCOMPARE(r.err, err);
        else
            QVERIFY(r.err.startsWith(u"cuisun-cli: "));
    }

    void analyse()
    {
        // This view prints one JSON array for each draw, newest first, so eight draws make eight
        // lines of 28 cells.
        const Run basic = run({"analyse", "--view", "基本号统计", "--positions", "345"});
        QCOMPARE(basic.status, 0);
        const QStringList lines = basic.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 8);
        const QJsonArray first = QJsonDocument::fromJson(lines[0].toUtf8()).array();
        QCOMPARE(first.size(), 28);
        QStringList cells;
        for (const auto &v : first)
            cells << v.toString();
        QCOMPARE(cells.mid(0, 5), QStringList({"1", "261213059", "12345", "345", "组六"}));
        // Cell 6 is the digit sum of 345: 3 + 4 + 5 = 12.
        QCOMPARE(cells[6], QStringLiteral("12"));
        // The omission cells for digits 0 to 9 start at 18, so this is digit 3. The newest draw
        // has it, hence 0.
        QCOMPARE(cells[18 + 3], QStringLiteral("0"));

        // The last digits are 5, 5, 9, 1, 2, 5, 9, 5. Six are 5 or more, the newest among them, so
        // 大 has count 6 and omission 0. 小 came twice, last in row 4, with three draws since.
        const Run pattern = run({"analyse", "--view", "大小遗漏", "--positions", "5"});
        QCOMPARE(pattern.out, QStringLiteral("[\"1\",\"大\",\"6\",\"0\"]\n[\"2\",\"小\",\"2\",\"3\"]\n"));
        // With no place selected there are no patterns to list. Here that is an empty result with
        // status 0, while verify refuses it.
        const Run none = run({"analyse", "--view", "奇偶遗漏", "--positions", ""});
        QCOMPARE(none.status, 0);
        QCOMPARE(none.out, QString());
    }

    void analyseBadInput_data()
    {
        QTest::addColumn<QStringList>("args");
        // A view has to be named by its full caption; the first part of one is not enough.
        QTest::newRow("unknown view") << QStringList{"analyse", "--view", "大小", "--positions", "5"};
        QTest::newRow("bad positions") << QStringList{"analyse", "--view", "大小遗漏", "--positions", "6"};
        QTest::newRow("no view") << QStringList{"analyse", "--positions", "5"};
    }
    void analyseBadInput()
    {
        QFETCH(QStringList, args);
        const Run r = run(args);
        QCOMPARE(r.status, 2);
        QVERIFY(r.err.startsWith(u"cuisun-cli: "));
    }

    // Another program in the middle of a write: the readers read the draws as last
    // committed, without trying to write themselves.
    void readsBesideAnotherProgramsWrite()
    {
        {
            // The inner block ends the lives of db and q before removeDatabase below, as Qt
            // requires: a connection must not be removed while objects still use it.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writer"));
            db.setDatabaseName(QDir(m_dir.path()).filePath("Data/Data.mdb"));
            QVERIFY(db.open());
            QSqlQuery q(db);
            // BEGIN IMMEDIATE takes SQLite's write lock at once, so the commands below run while
            // another connection holds it.
            QVERIFY(q.exec(QStringLiteral("BEGIN IMMEDIATE")));
            QVERIFY(q.exec(QStringLiteral(
                "INSERT INTO 开奖表 (日期, 期号, 期数, 开奖号) VALUES ('2026-12-14', '261214001', 1, '34567')")));
            const Run verify = run({"verify", "--positions", "345", "--periods", "20000"}, "345");
            QCOMPARE(verify.status, 0);
            // The message still names eight draws, so the ninth, inserted but not committed, is
            // not seen.
            QCOMPARE(verify.err.trimmed(), ModCheckHaoMa::ShortageMessage(8));
            const Run analyse = run({"analyse", "--view", "基本号统计", "--positions", "345"});
            QCOMPARE(analyse.status, 0);
            QCOMPARE(analyse.out.count(u'\n'), 8);
            QVERIFY(q.exec(QStringLiteral("ROLLBACK")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("writer"));

        // The program's own long write (an import's size, far more than the page
        // cache) does not shut readers out before it commits.
        DataStore store;
        QVERIFY(store.Open(m_dir.path()));
        // The callback returns false even when each insert worked. That rolls the transaction
        // back, and InTransaction then returns false as well.
        QVERIFY(!store.file().InTransaction([&] {
            QSqlQuery insert = store.file().Query();
            insert.prepare(QStringLiteral("INSERT INTO 开奖表 (日期, 期号, 期数, 开奖号) VALUES (?, ?, ?, ?)"));
            // Each day gets 59 draws: i = 58 is 010101059 and i = 59 is 010102001. The dates end
            // in 2014, so no id repeats and none meets the stored draws of 2026.
            for (int i = 0; i < 300000; ++i)
                if (!DrawTable::InsertDraw(store.file(), insert,
                                           {QDate(2001, 1, 1).addDays(i / 59),
                                            QDate(2001, 1, 1).addDays(i / 59).toString("yyMMdd") +
                                                QStringLiteral("%1").arg(i % 59 + 1, 3, 10, QLatin1Char('0')),
                                            i % 59 + 1, QStringLiteral("12345")}))
                    return false;
            // Runs inside the callback, while the inserts are still uncommitted.
            const Run reader = run({"verify", "--positions", "345", "--periods", "20000"}, "345");
            // QCOMPARE leaves its function with a plain return on failure, which a callback
            // returning bool cannot compile. The inner void lambda gives it a function to leave.
            [&] {
                QCOMPARE(reader.status, 0);
                QCOMPARE(reader.err.trimmed(), ModCheckHaoMa::ShortageMessage(8));
            }();
            return false;  // rolled back: the draws stay as they were
        }));
        QCOMPARE(store.draws().DrawCount(), 8);
    }

    void dataFileProblems()
    {
        QTemporaryDir nothing;
        const Run missing = cli({"--data-dir", nothing.path(), "analyse", "--view", "基本号统计", "--positions", "3"});
        QCOMPARE(missing.status, 2);
        QVERIFY(missing.err.contains(u"no data file"));
        QVERIFY(!QFile::exists(nothing.filePath("Data/Data.mdb")));  // a reading command makes none

        // Same folder, but now a file exists there. The message has to change from a missing data
        // file to one that cannot be used.
        QVERIFY(WriteJunkDataFile(nothing.path()));
        const Run broken = cli({"--data-dir", nothing.path(), "verify", "--positions", "3", "--periods", "5"}, "3");
        QCOMPARE(broken.status, 2);
        QVERIFY2(broken.err.contains(u"cannot be used: 不是有效的数据文件"), qPrintable(broken.err));

        // An empty draw table: nothing to walk, every view empty or zero.
        QTemporaryDir fresh;
        DataStore store;
        // Opening a store in a new folder is enough to make a data file with an empty draw table.
        QVERIFY(store.Open(fresh.path()));
        const Run empty = cli({"--data-dir", fresh.path(), "verify", "--positions", "3", "--periods", "1000"}, "3");
        QCOMPARE(empty.status, 0);
        QCOMPARE(empty.out, QStringLiteral("{\"rows\":0,\"hits\":[],\"longest_hit\":0,\"longest_miss\":0,"
                                           "\"miss_start_row\":0}\n"));
        // The pattern view lists its patterns even without draws, each with count 0 and omission
        // 0.
        const Run emptyView = cli({"--data-dir", fresh.path(), "analyse", "--view", "边中遗漏", "--positions", "5"});
        QCOMPARE(emptyView.out, QStringLiteral("[\"1\",\"边\",\"0\",\"0\"]\n[\"2\",\"中\",\"0\",\"0\"]\n"));
    }

    void help()
    {
        const Run r = cli({"--help"});
        QVERIFY(r.out.contains(u"verify --positions P --periods N"));
        QVERIFY(r.out.contains(u"analyse --view NAME --positions P"));
    }
};

QTEST_MAIN(TestHistoryCli)
#include "test_history_cli.moc"
