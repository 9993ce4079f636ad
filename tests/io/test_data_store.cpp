/*
 * Writes draws, a remembered login and random sets through a data store and compares what comes
 * back with expected rows and counts. initTestCase makes the one file shared through m_store; init
 * empties its draws before each run, while the login and the random sets stay, so tests on those
 * build on what earlier ones left. Tests that damage, lock or reopen a file use a temporary
 * directory of their own. Raw SQLite connections beside the store plant triggers and old values,
 * and show what the file really holds.
 */
#include "support/store_fixtures.h"
#include "support/data_file_cases.h"
#include "io/platform/data_paths.h"
#include "io/store/data_store.h"
#include "io/store/secret_box.h"
#include "core/model/digit_attributes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "support/stored_draws.h"

namespace {

// Derives the day and the index from the id alone: "261213059" gives 2026-12-13 and index 59,
// while a ten-character id such as "2612140288" has a four-digit index, here 288. The number is
// passed on unchecked, so malformed ones can be built too.
KaiJiangRecord draw(const char *qiHao, const char *number)
{
    const QString id = QString::fromLatin1(qiHao);
    const QDate day = QDate::fromString(u"20" + id.left(6), QStringLiteral("yyyyMMdd"));
    const int indexDigits = id.size() == 10 ? 4 : 3;
    return {day, id, id.right(indexDigits).toInt(), QString::fromLatin1(number)};
}

// Keeps the order of the draws, so a comparison with a list of ids checks the sorting as well as
// the content.
QStringList ids(const QList<KaiJiangRecord> &draws)
{
    QStringList out;
    for (const auto &d : draws)
        out << d.qiHao;
    return out;
}

}  // namespace

// One data file is made for the whole run (it takes about a second) and the
// draw table is emptied before each test that writes it.
class TestDataStore : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after m_dir and therefore destroyed before it, so the file is closed by the time
    // the directory is removed.
    DataStore m_store;

    QString keyFile() const { return m_dir.filePath(QStringLiteral("config/cuisun/secret.key")); }

    // Counts through a connection of its own instead of the store's, so it sees what is in the
    // file. Gives the first column of the first row as a number, or -1 when the file cannot be
    // opened or the statement fails.
    int rawCount(const QString &sql)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(m_store.file().FilePath());
        int n = -1;
        if (db.open()) {
            // The query lives only inside this block: it must be gone before the connection is
            // removed below.
            QSqlQuery q(db);
            if (q.exec(sql) && q.next())
                n = q.value(0).toInt();
        }
        // removeDatabase wants no live handle on the connection, so the local one is replaced by
        // an empty one first.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("raw"));
        return n;
    }

    // Reads the password column as stored, without the store's unsealing. Gives a null string when
    // there is no row or the file cannot be read.
    QString rawPassword()
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rawpw"));
        db.setDatabaseName(m_store.file().FilePath());
        QString s;
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT 密码 FROM 配置表")) && q.next())
                s = q.value(0).toString();
        }
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("rawpw"));
        return s;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Set before Open and the first login call, so that the key is kept below m_dir, where
        // rememberedLoginIsProtected checks its permissions.
        m_store.login().SetSecretBox(SecretBox(keyFile()));
        QVERIFY2(m_store.Open(m_dir.path()), qPrintable(m_store.file().LastError()));
        QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("Data/Data.mdb"))));
        // A finished Open leaves only the file under its final name; the .part name must be gone.
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("Data/Data.mdb.part"))));
    }

    // Qt Test calls this before each data row as well as before each plain test, so rows of
    // mergeDraws do not see each other's draws.
    void init() { QVERIFY(m_store.draws().ClearAllDraws()); }

    void dataFolderRule()
    {
        // Both sources are set at once to show the precedence: the argument wins over the
        // variable, and the variable is used when no argument is given. With neither, a folder
        // must still be found.
        qputenv("CUISUN_DATA_DIR", "/from/env");
        QCOMPARE(DataPaths::ResolveDataDir(QStringLiteral("/from/arg")), QStringLiteral("/from/arg"));
        QCOMPARE(DataPaths::ResolveDataDir(), QStringLiteral("/from/env"));
        qunsetenv("CUISUN_DATA_DIR");
        QVERIFY(!DataPaths::ResolveDataDir().isEmpty());
        QCOMPARE(DataPaths::DataFile(QStringLiteral("/d")), QStringLiteral("/d/Data/Data.mdb"));
    }

    void lookupTablesAsMade()
    {
        // One row for each number with leading zeros: ten to the fourth power, and ten to the
        // fifth for the next table.
        QCOMPARE(rawCount(QStringLiteral("SELECT COUNT(*) FROM 四星号")), 10000);
        QCOMPARE(rawCount(QStringLiteral("SELECT COUNT(*) FROM 五星号")), 100000);
        QCOMPARE(rawCount(QStringLiteral("SELECT COUNT(DISTINCT 二码和ID) FROM 五星号")), 1673);
        QCOMPARE(rawCount(QStringLiteral("SELECT COUNT(DISTINCT 二码差id) FROM 五星号")), 113);
        QCOMPARE(rawCount(QStringLiteral("SELECT COUNT(DISTINCT 二码和组合) FROM 五星号")), 1673);
        QCOMPARE(rawCount(QStringLiteral("SELECT SUM(凸型) FROM 四星号")), 2595);
        // Four equal digits and one other: 10 x 9 choices of digits times 5 places for the odd one
        // make 450. In the next line two pairs make 45 choices of digits times 6 arrangements,
        // 270.
        QCOMPARE(rawCount(QStringLiteral("SELECT COUNT(*) FROM 五星号 WHERE 组选='组5'")), 450);
        QCOMPARE(rawCount(QStringLiteral("SELECT COUNT(*) FROM 四星号 WHERE 组选='组6'")), 270);

        const auto four = m_store.lookups().AllFourDigitRows();
        QCOMPARE(four.size(), 10000);
        // The rows come in numeric order from 0000, so a number's value is its index in the list.
        QCOMPARE(four[1320].haoMa, QStringLiteral("1320"));
        QCOMPARE(four[1320].shapes, Mod4Xing::Shapes4(QStringLiteral("1320")));
        QCOMPARE(four[1122].zuXuan, QStringLiteral("组6"));
    }

    void lookupQueries()
    {
        // numbers with none of 上山..四连 except the 不连 class: 不连=0 and 二连=0 and ...
        const std::uint16_t runs = 0x3C0;  // 不连 二连 三连 四连: every number has one
        // The mask sets bits 6 to 9, and a number is kept only if it has none of the masked
        // shapes, so nothing is left.
        QVERIFY(StoreFixtures::FourDigitWithoutShapes(m_store.file(), runs).isEmpty());
        // 240 is 10 sets of four neighbouring digits times 24 arrangements. Ten sets, one for each
        // starting digit, means that runs passing from 9 to 0 count too.
        QCOMPARE(StoreFixtures::FourDigitWithoutShapes(m_store.file(), 1u << int(Mod4Xing::Shape4::SiLian)).size(), 10000 - 240);

        StoreFixtures::FiveDigitFilter f;
        f.excludedZuXuan = {QStringLiteral("组120"), QStringLiteral("组60")};
        // Five different digits can be placed in 10 x 9 x 8 x 7 x 6 = 30240 ways. One pair and
        // three single digits give 10 x 84 choices times 60 arrangements, 50400.
        QCOMPARE(StoreFixtures::FiveDigitSurvivors(m_store.file(), f).size(), 100000 - 30240 - 50400);
        f.haoMa = QStringLiteral("11222");
        // The conditions add up: 11222 belongs to neither excluded group and survives, while 12345
        // has five different digits and is excluded although it is asked for by name.
        QCOMPARE(StoreFixtures::FiveDigitSurvivors(m_store.file(), f), QStringList{QStringLiteral("11222")});
        f.haoMa = QStringLiteral("12345");
        QVERIFY(StoreFixtures::FiveDigitSurvivors(m_store.file(), f).isEmpty());
        // Resets the filter, so the excluded groups do not by themselves cause the empty result
        // expected below.
        f = {};
        f.shapesAbsent = 1u << int(modXingTai::Shape5::WuLian);
        f.haoMa = QStringLiteral("' OR 1=1 --");
        QVERIFY(StoreFixtures::FiveDigitSurvivors(m_store.file(), f).isEmpty());  // a bound value, never SQL

        // The combination lists the sums of two digits of 12345, from 1+2=3 to 4+5=9, each sum
        // once and in brackets.
        const int id = StoreFixtures::IdOfCombination(m_store.file(), DrawTable::Signature::Sum, QStringLiteral("[3][4][5][6][7][8][9]"));
        QVERIFY(id > 0);
        const QStringList withSum = StoreFixtures::FiveDigitNumbersOfIds(m_store.file(), DrawTable::Signature::Sum, {id});
        QVERIFY(withSum.contains(QStringLiteral("12345")));
        // GetRiMaHe writes the same set with commas in parentheses, so this compares the id's rows
        // with a fresh computation for each number.
        for (const QString &n : withSum)
            QCOMPARE(modXingTai::GetRiMaHe(n), QStringLiteral("(3,4,5,6,7,8,9)"));
        // Two digits cannot differ by 99, so no row has this combination; -1 stands for not found.
        QCOMPARE(StoreFixtures::IdOfCombination(m_store.file(), DrawTable::Signature::Difference, QStringLiteral("[99]")), -1);
    }

    void fedDrawsAreStoredOnce()
    {
        QVERIFY(StoreFixtures::StoreFedDraw(m_store.file(), draw("261213059", "12345")));
        // False here means that the id is already stored, and the count below shows that no second
        // row came of it.
        QVERIFY(!StoreFixtures::StoreFedDraw(m_store.file(), draw("261213059", "12345")));
        QCOMPARE(StoreFixtures::CountPeriod(m_store.file(), QStringLiteral("261213059")), 1);
        const QList<KaiJiangRecord> batch{draw("261214001", "00001"), draw("261214002", "00002"),
                                          draw("261214001", "00001"), draw("261213059", "12345")};
        // Of the four draws, the third repeats the first and the last is stored already, so two
        // are new and the table ends with three.
        QCOMPARE(StoreFixtures::StoreFedDraws(m_store.file(), batch), 2);
        QCOMPARE(m_store.draws().DrawCount(), 3);
    }

    void readingOrder()
    {
        // a Hanoi day and a Chongqing day side by side; the newest day's highest index first
        QCOMPARE(StoreFixtures::StoreFedDraws(m_store.file(), {draw("261213058", "11111"), draw("2612140009", "22222"),
                                        draw("2612140288", "33333"), draw("261213059", "44444"),
                                        draw("2612140010", "55555")}),
                 5);
        // The day decides before the index: 261213059 comes after 2612140009 although its index 59
        // is higher than 9.
        QCOMPARE(ids(m_store.draws().RecentDraws(-1, DrawTable::DrawOrder::ByQiShu)),
                 (QStringList{"2612140288", "2612140010", "2612140009", "261213059", "261213058"}));
        QCOMPARE(ids(m_store.draws().RecentDraws(2, DrawTable::DrawOrder::ByQiHao)),
                 (QStringList{"2612140288", "2612140010"}));
        // This overload takes the count as text. Text that is not a whole number gives no draws at
        // all, neither a rounded count nor the full list.
        QCOMPARE(m_store.draws().RecentDraws(QStringLiteral("3"), DrawTable::DrawOrder::ByQiHao).size(), 3);
        QVERIFY(m_store.draws().RecentDraws(QStringLiteral("3.5"), DrawTable::DrawOrder::ByQiHao).isEmpty());
        QVERIFY(m_store.draws().RecentDraws(QStringLiteral("abc"), DrawTable::DrawOrder::ByQiHao).isEmpty());
        const auto first = m_store.draws().RecentDraws(1, DrawTable::DrawOrder::ByQiShu).value(0);
        // Compares the whole record, so the day and the index must come back as well as the id and
        // the number.
        QCOMPARE(first, draw("2612140288", "33333"));
    }

    void replaceAndClearDay()
    {
        QCOMPARE(StoreFixtures::StoreFedDraws(m_store.file(), {draw("261213001", "11111"), draw("261214001", "22222")}), 2);
        QVERIFY(StoreFixtures::ReplaceDay(m_store.file(), QDate(2026, 12, 13), {draw("261213001", "99999"), draw("261213002", "88888")}));
        // The 13th now has its two new rows, and the row of the 14th is untouched: three in all.
        QCOMPARE(m_store.draws().DrawCount(), 3);
        // In this order the oldest draw is last; its number shows that the row of 261213001 was
        // replaced and not kept.
        QCOMPARE(m_store.draws().RecentDraws(-1, DrawTable::DrawOrder::ByQiShu).last().kaiJiangHao, QStringLiteral("99999"));
        QVERIFY(StoreFixtures::ClearDay(m_store.file(), QDate(2026, 12, 13)));
        QCOMPARE(ids(m_store.draws().RecentDraws(-1, DrawTable::DrawOrder::ByQiShu)), QStringList{"261214001"});
        // Unlike ReplaceDay, this drops the rows of other days too, so 261214001 must be gone.
        QVERIFY(StoreFixtures::ReplaceAllDraws(m_store.file(), {draw("261215001", "12345")}));
        QCOMPARE(ids(m_store.draws().RecentDraws(-1, DrawTable::DrawOrder::ByQiShu)), QStringList{"261215001"});
    }

    // Feeds add and correct; they delete only the other lottery's rows when asked.
    void mergeDraws_data()
    {
        QTest::addColumn<QList<KaiJiangRecord>>("fed");
        QTest::addColumn<int>("correction");  // DrawTable::Correction
        QTest::addColumn<int>("drop");        // -1 none, else DrawTable::StoredLottery
        QTest::addColumn<QStringList>("after");  // id=number, newest first
        QTest::addColumn<int>("added");
        QTest::addColumn<int>("corrected");
        // The enums travel through int columns and are cast back in mergeDraws; for the lottery to
        // drop, -1 stands for no value.
        const int always = int(DrawTable::Correction::Always), malformed = int(DrawTable::Correction::MalformedOnly);
        // stored before each row: 261213001=11111, 261213002=68 (short), 2612130100=33333 (Hanoi)
        QTest::newRow("new ids are added, same numbers kept")
            << QList<KaiJiangRecord>{draw("261213003", "44444"), draw("261213001", "11111")} << always << -1
            << QStringList{"2612130100=33333", "261213003=44444", "261213002=68", "261213001=11111"} << 1 << 0;
        QTest::newRow("the service corrects a stored number")
            << QList<KaiJiangRecord>{draw("261213001", "19999"), draw("261213002", "22222")} << always << -1
            << QStringList{"2612130100=33333", "261213002=22222", "261213001=19999"} << 0 << 2;
        // 11111 is well formed and stays; only the short 68 is replaced, so one correction is
        // counted.
        QTest::newRow("a public page mends only malformed rows")
            << QList<KaiJiangRecord>{draw("261213001", "19999"), draw("261213002", "22222")} << malformed << -1
            << QStringList{"2612130100=33333", "261213002=22222", "261213001=11111"} << 0 << 1;
        // Only the last draw counts, since the white space around 55555 is trimmed. The malformed
        // 1234 for a stored id leaves 11111 in place and is not counted as a correction.
        QTest::newRow("numbers that are not five digits are never stored")
            << QList<KaiJiangRecord>{draw("261213001", "1234"), draw("261213004", "123456"), draw("261213005", "12a45"),
                                     draw("261213006", " 55555\r\n")}
            << always << -1 << QStringList{"2612130100=33333", "261213006=55555", "261213002=68", "261213001=11111"}
            << 1 << 0;
        // The dropped Hanoi row shows in neither count, which cover only the fed draws.
        QTest::newRow("a Chongqing load drops Hanoi rows only")
            << QList<KaiJiangRecord>{draw("261213003", "44444")} << always << int(DrawTable::StoredLottery::HaNei)
            << QStringList{"261213003=44444", "261213002=68", "261213001=11111"} << 1 << 0;
        // The second copy is compared with the row the first has just added, so one id counts once
        // as added and once as corrected.
        QTest::newRow("a draw fed twice: the second copy corrects the first")
            << QList<KaiJiangRecord>{draw("261213003", "44444"), draw("261213003", "45454")} << always << -1
            << QStringList{"2612130100=33333", "261213003=45454", "261213002=68", "261213001=11111"} << 1 << 1;
        // By the time the second copy is looked at, 44444 is stored and well formed, so this mode
        // leaves it alone.
        QTest::newRow("a draw fed twice from a public page: the first copy stays")
            << QList<KaiJiangRecord>{draw("261213003", "44444"), draw("261213003", "45454")} << malformed << -1
            << QStringList{"2612130100=33333", "261213003=44444", "261213002=68", "261213001=11111"} << 1 << 0;
        QTest::newRow("both lotteries' ids in one reply")
            << QList<KaiJiangRecord>{draw("2612130100", "30303"), draw("261213001", "19999"),
                                     draw("2612130099", "99999")}
            << always << -1 << QStringList{"2612130100=30303", "2612130099=99999", "261213002=68", "261213001=19999"}
            << 1 << 2;
        // Without a lottery to drop, an empty list must be a successful call that changes nothing.
        QTest::newRow("an empty reply deletes nothing") << QList<KaiJiangRecord>{} << always << -1
                                                        << QStringList{"2612130100=33333", "261213002=68", "261213001=11111"}
                                                        << 0 << 0;
    }
    void mergeDraws()
    {
        QFETCH(QList<KaiJiangRecord>, fed);
        QFETCH(int, correction);
        QFETCH(int, drop);
        QFETCH(QStringList, after);
        QFETCH(int, added);
        QFETCH(int, corrected);
        // ReplaceAllDraws stores the short number 68 as given, which MergeDraws would refuse; the
        // rows on malformed numbers need it.
        QVERIFY(StoreFixtures::ReplaceAllDraws(m_store.file(), {draw("261213001", "11111"), draw("261213002", "68"), draw("2612130100", "33333")}));
        // A negative drop becomes an empty optional, so no lottery's rows are deleted.
        const auto r = m_store.draws().MergeDraws(fed, DrawTable::Correction(correction),
                                          drop < 0 ? std::nullopt : std::optional(DrawTable::StoredLottery(drop)));
        QVERIFY(r.ok);
        QCOMPARE(r.added, added);
        QCOMPARE(r.corrected, corrected);
        QStringList rows;
        for (const auto &d : m_store.draws().RecentDraws(-1, DrawTable::DrawOrder::ByQiHao))
            rows << d.qiHao + u'=' + d.kaiJiangHao;
        QCOMPARE(rows, after);
    }

    // Fed ids far apart, with many stored rows between them, are found one by one.
    void mergeDrawsFarApart()
    {
        QVERIFY(StoreFixtures::ReplaceAllDraws(m_store.file(), StoredDraws(SpreadNumbers(600))));
        // Rows come newest first, so the last one is the oldest, far from the new draw fed with
        // it.
        const auto oldest = m_store.draws().RecentDraws(-1, DrawTable::DrawOrder::ByQiHao).last();
        const auto r = m_store.draws().MergeDraws(
            {draw("261214001", "12345"), {oldest.riQi, oldest.qiHao, oldest.qiShu, "54321"}});
        QVERIFY(r.ok);
        // One new id and one changed number: the 600 stored rows become 601, not 602.
        QCOMPARE(r.added, 1);
        QCOMPARE(r.corrected, 1);
        QCOMPARE(m_store.draws().DrawCount(), 601);
        const auto stored = m_store.draws().RecentDraws(-1, DrawTable::DrawOrder::ByQiHao);
        // Looks at both ends of the list, since the added draw is the newest and the corrected one
        // the oldest.
        QCOMPARE(stored.first().qiHao + u'=' + stored.first().kaiJiangHao, "261214001=12345");
        QCOMPARE(stored.last().qiHao + u'=' + stored.last().kaiJiangHao, oldest.qiHao + "=54321");
    }

    void chongqingDaysLeaveOtherLotteriesAndPendingDraws()
    {
        // Three draws of the day to be replaced, a ten-character id of the same day, and a draw of
        // the next day. The last two must survive although the call does not name them.
        QVERIFY(StoreFixtures::ReplaceAllDraws(m_store.file(), {draw("261213001", "11111"), draw("261213002", "22222"), draw("261213003", "33333"),
                                         draw("2612130007", "77777"), draw("261214001", "44444")}));
        // the page gives 001 anew, has no number yet for 003, and 002 is gone from it
        QVERIFY(m_store.draws().ReplaceChongqingDays({{QDate(2026, 12, 13), {draw("261213001", "10101")}, {"261213003"}}}));
        QStringList rows;
        for (const auto &d : m_store.draws().RecentDraws(-1, DrawTable::DrawOrder::ByQiHao))
            rows << d.qiHao + u'=' + d.kaiJiangHao;
        // 002 is neither given nor listed as pending, so it is deleted, while the pending 003
        // keeps its old number. The ids sort as text: after 26121300 the short id has 1 and the
        // long one 0, so 261213001 stands before 2612130007.
        QCOMPARE(rows, (QStringList{"261214001=44444", "261213003=33333", "261213001=10101", "2612130007=77777"}));
    }

    // A file the program cannot use is left byte for byte as it was, stays closed (or
    // read-only), and says why.
    void unusableDataFiles_data() { AddDataFileRows(); }
    void unusableDataFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QFETCH(int, state);
        QTemporaryDir dir;
        // The file must be in place before Open, which makes a new one where none exists.
        const BrokenDataFile file(kind, dir.path(), m_store.file().FilePath());
        {
            DataStore s;
            // Among these files only those that end up read-only count as opened; for the others
            // Open returns false.
            QCOMPARE(s.Open(dir.path()), state == int(DataFile::FileState::ReadOnly));
            QCOMPARE(int(s.file().State()), state);
            QVERIFY2(s.file().Problem().contains(reason), qPrintable(s.file().Problem()));
            QVERIFY(s.file().ProblemMessage().contains(QDir::toNativeSeparators(file.Path())));
            QVERIFY(s.file().ProblemMessage().contains(s.file().Problem()));
            // A read-only file was opened, so LastError need not hold the reason there; Problem
            // holds it in both cases.
            QVERIFY(s.file().LastError().contains(reason) || state == int(DataFile::FileState::ReadOnly));
            // every write fails and touches nothing
            QVERIFY(!s.draws().MergeDraws({draw("261213001", "12345")}).ok);
            QVERIFY(!s.draws().ReplaceChongqingDays({{QDate(2026, 12, 13), {draw("261213001", "12345")}, {}}}));
            QVERIFY(!s.draws().ClearAllDraws());
            QVERIFY(!StoreFixtures::AddRandomSets(s.file(), QStringLiteral("二星"), {QStringLiteral("12")}));
            if (state == int(DataFile::FileState::ReadOnly))
                QCOMPARE(s.lookups().AllFourDigitRows().size(), 10000);  // what it holds is still read
        }
        // Compared after the block above has destroyed the store, so a change made while closing
        // would show as well.
        QCOMPARE(file.Bytes(), file.Before());
        QVERIFY(!QFile::exists(file.Path() + QStringLiteral(".part")));
    }

    // The pages checked after Open: what is written meanwhile waits in one open
    // transaction, reaches a sound file once the check answers, and never a damaged
    // one, which is then closed and named as Open names it.
    void laterBodyCheck_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("sound") << QString();
        QTest::newRow("corrupt body") << QStringLiteral("corrupt body");
    }
    void laterBodyCheck()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        std::unique_ptr<BrokenDataFile> broken;
        if (kind.isEmpty()) {
            // QFile::copy does not create folders, so Data has to exist first.
            QDir().mkpath(dir.filePath(QStringLiteral("Data")));
            QVERIFY(QFile::copy(m_store.file().FilePath(), DataPaths::DataFile(dir.path())));
        } else {
            // Held by a pointer because only this row has such a file, and its bytes are compared
            // again at the end.
            broken = std::make_unique<BrokenDataFile>(kind, dir.path(), m_store.file().FilePath());
        }
        // Opens a second store on the same file, so it counts only committed draws; the rows held
        // in the open transaction are visible to s alone. Gives -1 when the file does not open.
        const auto storedElsewhere = [&] {
            DataStore other;
            return other.Open(dir.path()) ? other.draws().DrawCount() : -1;
        };
        DataStore s;
        // Both spies are attached before Open, so a signal sent while opening would be recorded
        // too.
        QSignalSpy checked(&s.file(), &DataFile::bodyChecked);
        QSignalSpy failed(&s.file(), &DataFile::failed);
        // Open succeeds for the corrupt file as well, because its pages have not been judged yet;
        // the verdict comes with bodyChecked.
        QVERIFY(s.Open(dir.path(), DataFile::BodyCheck::Later));
        QCOMPARE(s.file().State(), DataFile::FileState::Ready);
        QVERIFY(s.file().BodyCheckPending());
        QVERIFY(s.draws().MergeDraws({draw("261213001", "12345"), draw("261213002", "22222")}).ok);
        QVERIFY(s.draws().MergeDraws({draw("261213003", "33333")}).ok);  // a second write inside the first
        QCOMPARE(s.draws().DrawCount(), 3);                              // this connection reads what it wrote
        // The wait runs the event loop, through which the answer arrives. The writes above come
        // before it so that they fall into the pending time.
        QVERIFY(checked.wait(10000));
        QVERIFY(!s.file().BodyCheckPending());
        if (kind.isEmpty()) {
            // An empty text is the answer for a sound file. By then the held transaction has been
            // committed, so the second store finds all three draws.
            QCOMPARE(checked.first().value(0).toString(), QString());
            QCOMPARE(storedElsewhere(), 3);
            QVERIFY(s.draws().MergeDraws({draw("261213004", "44444")}).ok);
            QCOMPARE(storedElsewhere(), 4);  // later writes commit as usual
        } else {
            QVERIFY(checked.first().value(0).toString().contains(QStringLiteral("已损坏")));
            QCOMPARE(s.file().State(), DataFile::FileState::Unusable);
            QVERIFY(!s.file().IsOpen());
            QVERIFY(s.file().ProblemMessage().contains(QStringLiteral("已损坏")));
            // The same bytes as before show that the held draws did not reach the file, and no
            // journal may stay beside it that a later open would act on.
            QCOMPARE(broken->Bytes(), broken->Before());
            QVERIFY(!QFileInfo::exists(broken->Path() + QStringLiteral("-journal")));
        }
        // The damage is reported through bodyChecked; failed must not announce it a second time.
        QCOMPARE(failed.count(), 0);
    }

    // A file of an earlier release, without the Hanoi rows' index, gets it on its first
    // writable open; the sync's drop of those rows then reads only them.
    void earlierFileGetsTheHanoiIndex()
    {
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath(QStringLiteral("Data")));
        const QString path = DataPaths::DataFile(dir.path());
        QVERIFY(QFile::copy(m_store.file().FilePath(), path));
        // Removing the index from a copy gives the state of a file made without it, and leaves the
        // shared file as it is.
        QVERIFY(RawSql(path, QStringLiteral("DROP INDEX 开奖表_河内")));
        // Counts the steps of the query plan that name the index, or gives -1 when the plan cannot
        // be read. EXPLAIN QUERY PLAN only describes the DELETE, so no rows are lost; its fourth
        // column holds the text of the step.
        const auto indexed = [&] {
            int n = -1;
            {
                // The handle and the query live in this inner block, so that both are gone when
                // the connection is removed.
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plan"));
                db.setDatabaseName(path);
                QSqlQuery q(db);
                if (db.open() &&
                    q.exec(QStringLiteral("EXPLAIN QUERY PLAN DELETE FROM 开奖表 WHERE length(期号) = 10")))
                    for (n = 0; q.next();)
                        n += q.value(3).toString().contains(QStringLiteral("开奖表_河内"));
            }
            QSqlDatabase::removeDatabase(QStringLiteral("plan"));
            return n;
        };
        QCOMPARE(indexed(), 0);
        {
            DataStore s;
            QVERIFY(s.Open(dir.path()));
            QVERIFY(s.draws().MergeDraws({draw("2612130001", "12345"), draw("261213001", "11111")}).ok);
            // Naming the Hanoi lottery here deletes its row, while the draw 261213001 stays beside
            // the newly fed one.
            QVERIFY(s.draws()
                        .MergeDraws({draw("261213002", "22222")}, DrawTable::Correction::Always,
                                    DrawTable::StoredLottery::HaNei)
                        .ok);
            QCOMPARE(ids(s.draws().RecentDraws(-1, DrawTable::DrawOrder::ByQiHao)),
                     (QStringList{"261213002", "261213001"}));
        }
        // Asked after the store is closed, so the index is in the file itself, and the planner
        // picks it for the DELETE.
        QCOMPARE(indexed(), 1);
    }

    // Closed before the check answers: the held write is committed only on a sound file.
    void closedBeforeTheCheckAnswers()
    {
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath(QStringLiteral("Data")));
        QVERIFY(QFile::copy(m_store.file().FilePath(), DataPaths::DataFile(dir.path())));
        {
            // The block ends without waiting for bodyChecked, so the destructor has to settle the
            // open transaction. Opening the file again then has to find the one draw.
            DataStore s;
            QVERIFY(s.Open(dir.path(), DataFile::BodyCheck::Later));
            QVERIFY(s.draws().MergeDraws({draw("261213001", "12345")}).ok);
        }
        DataStore other;
        QVERIFY(other.Open(dir.path()));
        QCOMPARE(other.draws().DrawCount(), 1);
    }

    void keyFileOthersCanReadIsNarrowed()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows keeps the key private by the access list of the user's profile, not by mode bits");
#endif
        QTemporaryDir dir;
        const QString key = dir.filePath(QStringLiteral("secret.key"));
        SecretBox box(key);
        // The first Protect creates the key file, whose permissions are checked next.
        const auto sealed = box.Protect(QStringLiteral("口令"));
        QVERIFY(sealed);
        QFile f(key);
        const auto others = QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        QVERIFY(!(f.permissions() & others));
        // Opens the key to the group and others, as a copy or a changed mode might. Unprotect must
        // still read it, and must take these bits away again while the owner keeps the right to
        // read.
        QVERIFY(f.setPermissions(f.permissions() | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        QCOMPARE(box.Unprotect(*sealed), QStringLiteral("口令"));
        QVERIFY(!(f.permissions() & others));
        QVERIFY(f.permissions() & QFileDevice::ReadOwner);
    }

    void recentSignaturesAndShapes()
    {
        QCOMPARE(StoreFixtures::StoreFedDraws(m_store.file(), {draw("261213001", "12345"), draw("261214001", "98260")}), 2);
        // The given day is the first one included: from the 14th on there is only 98260, from the
        // 1st on there are both draws.
        const auto sums = m_store.draws().RecentSignatures(QDate(2026, 12, 14), DrawTable::Signature::Sum);
        QCOMPARE(sums.size(), 1);
        // The sums of two digits of 98260, each once and in rising order: 2+0=2, 6+0=6, and so on
        // up to 9+8=17. The sum 8 arises twice, from 8+0 and 2+6, but is listed once.
        QCOMPARE(sums[0].combination, QStringLiteral("[2][6][8][9][10][11][14][15][17]"));
        QCOMPARE(m_store.draws().RecentSignatures(QDate(2026, 12, 1), DrawTable::Signature::Difference).size(), 2);
        const auto shapes = m_store.draws().RecentShapes(QDate(2026, 12, 1));
        QCOMPARE(shapes.size(), 2);
        // Newest first, so index 1 is the draw of the 13th.
        QCOMPARE(shapes[1].kaiJiangHao, QStringLiteral("12345"));
        QCOMPARE(shapes[1].shapes, modXingTai::Shapes5(QStringLiteral("12345")));
        QCOMPARE(shapes[1].zuXuan, QStringLiteral("组120"));
    }

    void rememberedLoginIsProtected()
    {
        // Holds only while no earlier test has remembered a login, because init does not clear
        // that table.
        QVERIFY(!m_store.login().RememberedLogin());
        QVERIFY(m_store.login().RememberLogin(QStringLiteral("张三"), QStringLiteral("密码")));
        const QString stored = rawPassword();
        QVERIFY(SecretBox::IsProtected(stored));
        QVERIFY(!stored.contains(QStringLiteral("密码")));
        const auto perms = QFile::permissions(keyFile());
        QVERIFY(perms & QFileDevice::ReadOwner);
#ifndef Q_OS_WIN  // there the profile's access list keeps it private
        // Of the masked bits none may be set: nothing for the group or others, and no execute bit
        // for the owner.
        QCOMPARE(perms & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                          | QFileDevice::WriteOther | QFileDevice::ExeOwner),
                 QFileDevice::Permissions());
#endif
        auto login = m_store.login().RememberedLogin();
        QVERIFY(login);
        QCOMPARE(login->user, QStringLiteral("张三"));
        QCOMPARE(login->password, QStringLiteral("密码"));

        QVERIFY(m_store.login().RememberLogin(QStringLiteral("李四"), QStringLiteral("pw2")));
        // The second login replaces the first instead of adding a row, so there is one row to read
        // back.
        QCOMPARE(rawCount(QStringLiteral("SELECT COUNT(*) FROM 配置表")), 1);
        QCOMPARE(m_store.login().RememberedLogin()->password, QStringLiteral("pw2"));
    }

    void clearTextRowOfEarlierRelease()
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
        db.setDatabaseName(m_store.file().FilePath());
        QVERIFY(db.open());
        // UPDATE changes an existing row and adds none, so this needs the login left by
        // rememberedLoginIsProtected; Qt Test runs the tests in the order they are declared.
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("UPDATE 配置表 SET 密码='plain'")));
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("old"));
        // A value without the mark of a protected one is returned as it stands. Remembering a
        // login again then replaces it with a protected value.
        QCOMPARE(m_store.login().RememberedLogin()->password, QStringLiteral("plain"));
        QVERIFY(m_store.login().RememberLogin(QStringLiteral("李四"), QStringLiteral("plain")));
        QVERIFY(SecretBox::IsProtected(rawPassword()));

        // a key that cannot be read leaves the stored value unopened, not garbage
        SecretBox other(m_dir.filePath(QStringLiteral("elsewhere/secret.key")));
        // The box points to another key file, so what was sealed with the first key must give no
        // value.
        QVERIFY(!other.Unprotect(rawPassword()));
    }

    void randomSets()
    {
        // Each string is one set, so "12 34" is a single row holding two numbers.
        QVERIFY(StoreFixtures::AddRandomSets(m_store.file(), QStringLiteral("二星"), {QStringLiteral("12 34"), QStringLiteral("56")}));
        QVERIFY(StoreFixtures::AddRandomSets(m_store.file(), QStringLiteral("三星"), {QStringLiteral("123")}));
        const auto two = m_store.randomSets().RandomSets(QStringLiteral("二星"));
        QCOMPARE(two.size(), 2);
        QVERIFY(two[0].id < two[1].id);
        QCOMPARE(two[1].haoMa, QStringLiteral("56"));
        // A kind that is not known is refused; so is the one below, which would match all rows if
        // it were pasted into the SQL text.
        QVERIFY(!StoreFixtures::AddRandomSets(m_store.file(), QStringLiteral("六星"), {QStringLiteral("1")}));
        QVERIFY(!StoreFixtures::DeleteRandomSets(m_store.file(), QStringLiteral("二星' OR '1'='1")));
        QVERIFY(StoreFixtures::DeleteRandomSets(m_store.file(), QStringLiteral("二星")));
        QVERIFY(m_store.randomSets().RandomSets(QStringLiteral("二星")).isEmpty());
        // Deleting one kind leaves the other, and this remaining set is still there when the next
        // test starts.
        QCOMPARE(m_store.randomSets().RandomSets(QStringLiteral("三星")).size(), 1);
    }

    void replaceRandomSetsIsAllOrNothing()
    {
        QVERIFY(m_store.randomSets().ReplaceRandomSets(QStringLiteral("二星"), {QStringLiteral("01 02"), QStringLiteral("03")}));
        // One set of this kind remains from randomSets; the count of 1 below shows that it was
        // replaced, not added to.
        QVERIFY(m_store.randomSets().ReplaceRandomSets(QStringLiteral("三星"), {QStringLiteral("123")}));
        QVERIFY(m_store.randomSets().ReplaceRandomSets(QStringLiteral("二星"), {QStringLiteral("04")}));
        QCOMPARE(m_store.randomSets().RandomSets(QStringLiteral("二星")).size(), 1);
        QCOMPARE(m_store.randomSets().RandomSets(QStringLiteral("三星")).size(), 1);
        // A write that fails half-way: the earlier sets must survive.
        QVERIFY(RawSql(m_store.file().FilePath(), QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON 随机大底 WHEN "
                                                          "NEW.号码 = 'x' BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        // The trigger lets "05" pass and refuses "x", so both the removal of "04" and the
        // insertion of "05" must be undone.
        QVERIFY(!m_store.randomSets().ReplaceRandomSets(QStringLiteral("二星"), {QStringLiteral("05"), QStringLiteral("x")}));
        const auto kept = m_store.randomSets().RandomSets(QStringLiteral("二星"));
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept[0].haoMa, QStringLiteral("04"));
        // The list is empty, so it is the unknown kind alone that makes this call fail.
        QVERIFY(!m_store.randomSets().ReplaceRandomSets(QStringLiteral("二星' OR '1'='1"), {}));
        QVERIFY(StoreFixtures::DeleteRandomSets(m_store.file(), QStringLiteral("二星")));
        QVERIFY(StoreFixtures::DeleteRandomSets(m_store.file(), QStringLiteral("三星")));
        // The file is shared, and failedBatchKeepsNothing creates a trigger of the same name,
        // which SQLite would refuse while this one exists.
        QVERIFY(RawSql(m_store.file().FilePath(), QStringLiteral("DROP TRIGGER refuse")));
    }

    void brokenFilesReportFailure()
    {
        QTemporaryDir dir;
        QVERIFY(WriteJunkDataFile(dir.path()));

        DataStore s;
        s.Open(dir.path());  // may open; every statement must then fail cleanly
        // -1 tells a failed count from the 0 of an empty table.
        QCOMPARE(s.draws().DrawCount(), -1);
        QCOMPARE(StoreFixtures::CountPeriod(s.file(), QStringLiteral("261213001")), -1);
        QVERIFY(!StoreFixtures::StoreFedDraw(s.file(), draw("261213001", "12345")));
        QCOMPARE(StoreFixtures::StoreFedDraws(s.file(), {draw("261213001", "12345")}), -1);
        QVERIFY(!StoreFixtures::ReplaceAllDraws(s.file(), {}));
        QVERIFY(s.draws().RecentDraws(10, DrawTable::DrawOrder::ByQiShu).isEmpty());
        QVERIFY(!s.login().RememberedLogin());
        QVERIFY(s.lookups().AllFourDigitRows().isEmpty());
        QCOMPARE(StoreFixtures::IdOfCombination(s.file(), DrawTable::Signature::Sum, QStringLiteral("[0]")), -1);
        QVERIFY(!s.file().LastError().isEmpty());

        DataStore closed;  // never opened
        QVERIFY(!closed.draws().ClearAllDraws());
        // Linux lets no folder be created under /proc, so Open cannot make its data file there and
        // has to return false.
        QVERIFY(!closed.Open(QStringLiteral("/proc/no-such-place")));
    }

    // A fault that comes after a good open: the first failed statement is said once,
    // naming the file and the reason in the program's words; nothing stored is lost,
    // and once the fault is gone the program stores again.
    void failuresAfterOpen_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("full disk") << "full disk" << "磁盘已满";
        QTest::newRow("locked after start") << "locked after start" << "锁定";
    }
    void failuresAfterOpen()
    {
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        // The copy lies directly in the directory, without a Data folder, so it is opened by its
        // path with OpenFile.
        QVERIFY(QFile::copy(m_store.file().FilePath(), dir.filePath("Data.mdb")));
        // QFile::copy takes over the permissions of its source; setting them here makes sure that
        // the file can be written and opens as Ready.
        QFile::setPermissions(dir.filePath("Data.mdb"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        DataStore s;
        // Shortens the wait for a lock, so the locked case fails after a fraction of a second.
        s.file().SetBusyTimeoutMs(200);
        QVERIFY(s.file().OpenFile(dir.filePath("Data.mdb")));
        QCOMPARE(s.file().State(), DataFile::FileState::Ready);
        QVERIFY(s.draws().MergeDraws({StoredDraws({"12345"})}).ok);
        QSignalSpy said(&s.file(), &DataFile::failed);

        // Filler that needs new pages, so a full disk shows on the next write.
        QList<KaiJiangRecord> more = StoredDraws(SpreadNumbers(3001)).mid(1);
        const QString locker = QStringLiteral("locker-after-start");
        if (fault == u"full disk") {
            QVERIFY(StoreFixtures::SetDiskFull(s.file(), true));
        } else {
            // A second connection takes the exclusive lock and holds it through the failing
            // writes. It has a name of its own so that it can be fetched and released further
            // down.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), locker);
            db.setDatabaseName(dir.filePath("Data.mdb"));
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("BEGIN EXCLUSIVE")));
        }
        QVERIFY(!s.draws().MergeDraws(more).ok);
        QVERIFY(!s.draws().MergeDraws(more).ok);
        // Two writes failed but one signal was sent; the first failure is announced and the repeat
        // stays quiet.
        QCOMPARE(said.size(), 1);  // said once, however often it fails
        const QString message = said.at(0).at(0).toString();
        QVERIFY2(message.contains(QDir::toNativeSeparators(dir.filePath("Data.mdb"))), qPrintable(message));
        QVERIFY2(message.contains(reason), qPrintable(message));
        QVERIFY(s.file().LastError().contains(reason));
        QVERIFY(!s.file().LastError().contains("database"));  // the program's words, not the driver's

        // The fault lifted: what was stored is there, and storing works again.
        if (fault == u"full disk") {
            QVERIFY(StoreFixtures::SetDiskFull(s.file(), false));
        } else {
            {
                // The false keeps the call from opening the connection anew; only the handle is
                // wanted, to end the transaction. It goes out of scope before the connection is
                // removed.
                QSqlDatabase db = QSqlDatabase::database(locker, false);
                QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
                db.close();
            }
            QSqlDatabase::removeDatabase(locker);
        }
        // Only the draw stored before the fault is there, so neither failed merge left part of its
        // rows behind.
        QCOMPARE(s.draws().DrawCount(), 1);
        QVERIFY(s.draws().MergeDraws(more).ok);
        // The one stored earlier plus the 3000 that mid(1) leaves of the 3001.
        QCOMPARE(s.draws().DrawCount(), 3001);
        // The check runs on the store's own connection, the one that went through the fault.
        QSqlQuery check = s.file().Query();
        QVERIFY(check.exec("PRAGMA integrity_check") && check.next());
        QCOMPARE(check.value(0).toString(), QStringLiteral("ok"));
        // The merge that succeeded after the fault added no further message.
        QCOMPARE(said.size(), 1);
    }

    void failedBatchKeepsNothing()
    {
        QCOMPARE(StoreFixtures::StoreFedDraws(m_store.file(), {draw("261213001", "11111")}), 1);
        // a day whose rows cannot all be written leaves the old rows in place
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("trig"));
        db.setDatabaseName(m_store.file().FilePath());
        QVERIFY(db.open());
        // Refuses one particular number, so that a batch fails after its first row was acceptable.
        QVERIFY(QSqlQuery(db).exec(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE INSERT ON 开奖表 WHEN NEW.开奖号='00000' BEGIN SELECT RAISE(ABORT,'no'); END")));
        // By the second row the old draws are deleted and 12345 is inserted; both steps have to be
        // rolled back for 261213001 to remain.
        QVERIFY(!StoreFixtures::ReplaceAllDraws(m_store.file(), {draw("261214001", "12345"), draw("261214002", "00000")}));
        QCOMPARE(ids(m_store.draws().RecentDraws(-1, DrawTable::DrawOrder::ByQiShu)), QStringList{"261213001"});
        // A batch that fails part-way reports -1, not the one row that went in before the failure.
        QCOMPARE(StoreFixtures::StoreFedDraws(m_store.file(), {draw("261214001", "12345"), draw("261214002", "00000")}), -1);
        QCOMPARE(m_store.draws().DrawCount(), 1);
        // Removed again because the file is shared: a trigger left behind would go on refusing
        // this number.
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("DROP TRIGGER refuse")));
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("trig"));
    }
};

// No windows are needed, but the application object still provides the event loop that the wait
// for bodyChecked runs.
QTEST_GUILESS_MAIN(TestDataStore)
#include "test_data_store.moc"
