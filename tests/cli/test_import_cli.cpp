// cuisun-cli import over a data file in a temporary folder: every kind of file,
// the stored 开奖表 checked after each.

#include "core/draws/draw_import.h"
#include "io/platform/data_paths.h"
#include "io/store/data_store.h"
#include "support/cli_process.h"
#include "support/store_fixtures.h"
#include "support/stored_draws.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Stored before each case: 261213059=12345, 261213058=00345, 261213057=99999.
const QStringList kStored{"261213057=99999", "261213058=00345", "261213059=12345"};

QStringList table(const QString &dataDir)
{
    QStringList out;
    DataStore store;
    if (!store.Open(dataDir))
        return {"cannot open"};
    for (const KaiJiangRecord &r : store.draws().RecentDraws(-1, DrawTable::DrawOrder::ByQiHao)) {
        out << r.qiHao + u'=' + r.kaiJiangHao;
        // 日期 and 期数 always agree with the id.
        if (r.riQi != QDate::fromString(u"20" + r.qiHao.left(6), QStringLiteral("yyyyMMdd")) ||
            r.qiShu != r.qiHao.mid(6).toInt())
            out << "bad row " + r.qiHao;
    }
    out.sort();
    return out;
}

QString integrity(const QString &dataDir)
{
    QString result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(DataPaths::DataFile(dataDir));
        QSqlQuery q(db);
        if (db.open() && q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next())
            result = q.value(0).toString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return result;
}

}  // namespace

class TestImportCli : public QObject
{
    Q_OBJECT

    QTemporaryDir m_template;  // a data file holding kStored, copied for each case

    void seed(const QString &dataDir)
    {
        QDir().mkpath(QDir(dataDir).filePath("Data"));
        QVERIFY(QFile::copy(DataPaths::DataFile(m_template.path()), DataPaths::DataFile(dataDir)));
    }

private slots:
    void initTestCase()
    {
        DataStore store;
        QVERIFY(store.Open(m_template.path()));
        QVERIFY(StoreFixtures::ReplaceAllDraws(store.file(), StoredDraws({"12345", "00345", "99999"})));
    }

    void import_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("replace");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("err");
        QTest::addColumn<QList<int>>("counts");    // added, identical, conflicts, replaced, bad
        QTest::addColumn<QStringList>("added");    // rows besides the stored ones afterwards
        QTest::addColumn<QStringList>("changed");  // stored rows with another number afterwards

        QTest::newRow("valid") << QByteArray("期号,开奖号\r\n261213001,11111\r\n261213002,22222\r\n") << false << 0
                               << QString() << QList<int>{2, 0, 0, 0, 0}
                               << QStringList{"261213001=11111", "261213002=22222"} << QStringList{};
        QTest::newRow("duplicates of stored draws")
            << QByteArray("261213059 12345\n261213058 00345\n") << false << 0 << QString() << QList<int>{0, 2, 0, 0, 0}
            << QStringList{} << QStringList{};
        QTest::newRow("conflict kept") << QByteArray("期号,开奖号\n261213059,54321\n261213003,33333\n") << false << 0
                                       << QString() << QList<int>{1, 0, 1, 0, 0} << QStringList{"261213003=33333"}
                                       << QStringList{};
        QTest::newRow("conflict replaced")
            << QByteArray("期号,开奖号\n261213059,54321\n261213003,33333\n") << true << 0 << QString()
            << QList<int>{1, 0, 1, 1, 0} << QStringList{"261213003=33333"} << QStringList{"261213059=54321"};
        QTest::newRow("bad 期号 skipped")
            << QByteArray("26121305X,11111\n261313001,11111\n261213004,44444\n") << false << 0 << QString()
            << QList<int>{1, 0, 0, 0, 2} << QStringList{"261213004=44444"} << QStringList{};
        QTest::newRow("four and six digits")
            << QByteArray("261213005,1234\n261213006,123456\n") << false << 1 << DrawImport::NoValidRowMessage()
            << QList<int>{} << QStringList{} << QStringList{};
        QTest::newRow("date against 期号")
            << QByteArray("日期,期号,开奖号\n2026-12-12,261213007,77777\n") << true << 1
            << DrawImport::NoValidRowMessage() << QList<int>{} << QStringList{} << QStringList{};
        QTest::newRow("empty") << QByteArray() << false << 1 << DrawImport::NoValidRowMessage() << QList<int>{}
                               << QStringList{} << QStringList{};
        QByteArray binary("\x7F"
                          "ELF",
                          4);
        binary += QByteArray(64, '\0') + "261213001,11111\n";
        QTest::newRow("binary") << binary << false << 1 << DrawImport::NotTextMessage() << QList<int>{} << QStringList{}
                                << QStringList{};
        QByteArray big = "期号,开奖号\n";
        while (big.size() <= DrawImport::kMaxFileBytes)
            big += "261213001,11111\n";
        QTest::newRow("over the limit") << big << false << 1 << DrawImport::TooLargeMessage() << QList<int>{}
                                        << QStringList{} << QStringList{};
    }

    void import()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, replace);
        QFETCH(int, status);
        QFETCH(QString, err);
        QFETCH(QList<int>, counts);
        QFETCH(QStringList, added);
        QFETCH(QStringList, changed);

        QTemporaryDir dir;
        seed(dir.path());
        QCOMPARE(table(dir.path()), kStored);
        const QString path = dir.filePath("draws.csv");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
        f.close();

        QStringList args{"--data-dir", dir.path(), "import"};
        if (replace)
            args << "--replace-conflicts";
        const Run r = cli(args << path);
        QCOMPARE(r.status, status);
        QCOMPARE(r.err.trimmed(), err);
        if (status == 0) {
            const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
            const QList<int> got{o["added"].toInt(), o["identical"].toInt(), o["conflicts"].toInt(),
                                 o["replaced"].toInt(), o["bad"].toInt()};
            QCOMPARE(got, counts);
        } else {
            QCOMPARE(r.out, QString());
        }

        QStringList expected = kStored;
        for (const QString &c : changed)
            expected.replaceInStrings(QRegularExpression("^" + c.left(9) + "=.*"), c);
        expected += added;
        expected.sort();
        QCOMPARE(table(dir.path()), expected);
        QCOMPARE(integrity(dir.path()), QStringLiteral("ok"));
    }

    void conflictsListed()
    {
        QTemporaryDir dir;
        seed(dir.path());
        QFile f(dir.filePath("d.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("261213059 54321\n2612130591 11111\n");
        f.close();
        const Run r = cli({"--data-dir", dir.path(), "import", f.fileName()});
        QCOMPARE(r.status, 0);
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QCOMPARE(QJsonDocument(o["conflict_rows"].toArray()).toJson(QJsonDocument::Compact),
                 QByteArray(R"([{"file":"54321","qihao":"261213059","stored":"12345"}])"));
        QCOMPARE(QJsonDocument(o["bad_rows"].toArray()).toJson(QJsonDocument::Compact),
                 QByteArray(R"([{"line":2,"reason":"期号不对","text":"2612130591,11111"}])"));
    }

    void usage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no file") << QStringList{"import"};
        QTest::newRow("unknown option") << QStringList{"import", "--force", "x.csv"};
        QTest::newRow("two files") << QStringList{"import", "a.csv", "b.csv"};
        QTest::newRow("missing file") << QStringList{"import", "/nonexistent/draws.csv"};
    }

    void usage()
    {
        QFETCH(QStringList, args);
        QTemporaryDir dir;
        const Run r = cli(QStringList{"--data-dir", dir.path()} + args);
        QCOMPARE(r.status, 2);
        QVERIFY(r.err.startsWith("cuisun-cli: "));
    }
};

QTEST_MAIN(TestImportCli)
#include "test_import_cli.moc"
