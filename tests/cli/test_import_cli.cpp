// cuisun-cli import over a data file in a temporary folder: every kind of file,
// the stored 开奖表 checked after each.

#include "core/draws/draw_import.h"
#include "io/platform/data_paths.h"
#include "io/store/data_store.h"
#include "support/cli_process.h"
#include "support/data_file_cases.h"
#include "support/fifo.h"
#include "support/store_fixtures.h"
#include "support/stored_draws.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>
#include <sys/stat.h>

namespace {

// Stored before each case: 261213059=12345, 261213058=00345, 261213057=99999.
const QStringList kStored{"261213057=99999", "261213058=00345", "261213059=12345"};

// Gives the draws as sorted "期号=开奖号" lines, ready to compare with kStored. A failed open returns
// one line of text that matches no expected list, so the comparison fails and shows why. The store
// is opened for writing, so calling this on a file with a hot journal rolls it back: look at the
// journal first.
QStringList table(const QString &dataDir)
{
    QStringList out;
    DataStore store;
    if (!store.Open(dataDir))
        return {"cannot open"};
    for (const KaiJiangRecord &r : store.draws().RecentDraws(-1, DrawTable::DrawOrder::ByQiHao)) {
        // For 261213059 the first six digits give 20261213, so 日期 must be 2026-12-13, and the
        // rest, 059, gives 期数 59. A mismatch adds a line of its own, which makes the caller's
        // comparison fail and names the row.
        out << r.qiHao + u'=' + r.kaiJiangHao;
        // 日期 and 期数 always agree with the id.
        if (r.riQi != QDate::fromString(u"20" + r.qiHao.left(6), QStringLiteral("yyyyMMdd")) ||
            r.qiShu != r.qiHao.mid(6).toInt())
            out << "bad row " + r.qiHao;
    }
    // The ids are all nine digits, so text order is id order. Callers sort their expected lists in
    // the same way.
    out.sort();
    return out;
}

// Asks SQLite itself, over a connection apart from DataStore, whether the file is sound. "ok" is
// the good answer; a failed open or query leaves the result empty, which cannot pass for it.
QString integrity(const QString &dataDir)
{
    QString result;
    {
        // db and q live in this inner block because both must be gone before removeDatabase; Qt
        // warns and breaks queries when a connection is removed while still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(DataPaths::DataFile(dataDir));
        QSqlQuery q(db);
        if (db.open() && q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next())
            result = q.value(0).toString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return result;
}

// Writes a file for a case; its path, empty when it could not be written.
QString writeFile(const QString &path, const QByteArray &bytes)
{
    // f is closed on return, so the bytes are in the file before a child process is given its
    // path.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return {};
    return path;
}

}  // namespace

// Each case runs the real cuisun-cli as a child process on its own temporary folder, then reads
// the stored draws back with table(), so no case sees another's writes. The statuses expected
// throughout: 0 for a finished run, even with conflicts or skipped rows; 1 for a file whose
// content is refused; 2 for wrong usage or a file that cannot be read or used.
class TestImportCli : public QObject
{
    Q_OBJECT

    QTemporaryDir m_template;  // a data file holding kStored, copied for each case

    // Copying the finished file spares each case building a store. The folder has to be made
    // first, as QFile::copy creates none, and it does not overwrite, so dataDir must not hold a
    // data file yet.
    void seed(const QString &dataDir)
    {
        QDir().mkpath(QDir(dataDir).filePath("Data"));
        QVERIFY(QFile::copy(DataPaths::DataFile(m_template.path()), DataPaths::DataFile(dataDir)));
    }

private slots:
    void initTestCase()
    {
        // The store is closed when this function ends, before any case copies its file. The
        // numbers go newest first: 12345 lands on 261213059 and 99999 on 261213057, as kStored
        // lists them.
        DataStore store;
        QVERIFY(store.Open(m_template.path()));
        QVERIFY(StoreFixtures::ReplaceAllDraws(store.file(), StoredDraws({"12345", "00345", "99999"})));
    }

    // A write killed while its pages were going into the file leaves a hot
    // journal. Every reader rolls it back where the folder allows it and reads
    // the draws as they were before that write; in a read-only folder it says
    // what happened and what mends it, and leaves the file as it is.
    void readersAfterAnInterruptedWrite_data()
    {
        // input is what the command gets on standard input: the scheme for the three commands that
        // end in "-", the numbers for verify, nothing for analyse.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        const QByteArray scheme = R"({"window": "3", "spans": "0"})";
        QTest::newRow("backtest") << QStringList{"backtest", "--periods", "5", "-"} << scheme;
        QTest::newRow("evaluate") << QStringList{"evaluate", "--periods", "5", "-"} << scheme;
        QTest::newRow("search") << QStringList{"search", "--train", "5", "--test", "3", "-"} << scheme;
        QTest::newRow("verify") << QStringList{"verify", "--positions", "345", "--periods", "5"} << QByteArray("123 456");
        QTest::newRow("analyse") << QStringList{"analyse", "--view", "基本号统计", "--positions", "345"} << QByteArray();
    }
    void readersAfterAnInterruptedWrite()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        // The write has to be made by a separate process, since it is killed in the middle of its
        // transaction.
        if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
            QSKIP("the sqlite3 shell makes the interrupted write");
        QTemporaryDir dir;
        QStringList numbers;
        // Gives 00011, 07930, 15849 and so on, padded to five digits. There are 6000 so that the
        // table takes far more pages than the small cache set below can hold.
        for (int i = 0; i < 6000; ++i)
            numbers << QStringLiteral("%1").arg((i * 7919 + 11) % 100000, 5, 10, QChar(u'0'));
        {
            // Closed at the end of this block, so the sqlite3 shell is the only one holding the
            // file when it writes.
            DataStore store;
            QVERIFY(store.Open(dir.path()));
            QVERIFY(StoreFixtures::ReplaceAllDraws(store.file(), StoredDraws(numbers)));
        }
        const QString file = DataPaths::DataFile(dir.path());
        const QStringList before = table(dir.path());
        // The write: every number changed, pages spilled into the file, then killed.
        QProcess writer;
        writer.start(QStringLiteral("sqlite3"), {file});
        QVERIFY(writer.waitForStarted(10000));
        // With room for only five pages, SQLite must write changed pages into the file before any
        // commit, after saving the old ones in the journal. There is no COMMIT, so the journal
        // stays needed. The SELECT runs after the UPDATE, so its word on the output tells that the
        // pages have been changed and the shell can be killed.
        writer.write("PRAGMA cache_size = 5;\nBEGIN;\nUPDATE 开奖表 SET 开奖号 = '00000';\nSELECT 'spilled';\n");
        QByteArray said;
        // Output may come in pieces, so it is gathered until the word is whole. The second
        // condition ends the wait early if the shell has stopped by itself.
        QTRY_VERIFY_WITH_TIMEOUT((said += writer.readAllStandardOutput()).contains("spilled") ||
                                     writer.state() != QProcess::Running,
                                 30000);
        // Killed rather than ended by closing its input: a shell that exits normally closes the
        // database, which rolls back the transaction and removes the journal.
        writer.kill();
        QVERIFY(writer.waitForFinished(10000));
        const QString journal = file + QStringLiteral("-journal");
        // Proves the setup. A missing file has size 0, and without a journal the rest would only
        // test a healthy data file.
        QVERIFY(QFileInfo(journal).size() > 0);
        // SQLite finds a journal by the name of its database, so both files are copied and named
        // alike. The database alone would hold half of the write with nothing to undo it. The
        // original is not opened after the kill, so both folders below start from the same state.
        const auto copyTo = [&](const QString &to) {
            QDir().mkpath(QDir(to).filePath("Data"));
            return QFile::copy(file, DataPaths::DataFile(to)) && QFile::copy(journal, DataPaths::DataFile(to) + "-journal");
        };

        // A folder that may be written: rolled back, then read as usual.
        QTemporaryDir writable;
        QVERIFY(copyTo(writable.path()));
        const Run r = cli(QStringList{"--data-dir", writable.path()} + args, input);
        QVERIFY2(r.status == 0, qPrintable(r.err));
        // Checked before table(), which would roll the journal back itself and hide a command that
        // had not.
        QVERIFY(!QFileInfo::exists(DataPaths::DataFile(writable.path()) + "-journal"));
        QCOMPARE(table(writable.path()), before);

        // A read-only folder: said in plain words, nothing changed.
        QTemporaryDir locked;
        QVERIFY(copyTo(locked.path()));
        const QString folder = QDir(locked.path()).filePath("Data");
        // The files keep their own permissions; only the folder is locked. That is enough to stop
        // a rollback, which ends by removing the journal from the folder.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        const Run refused = cli(QStringList{"--data-dir", locked.path()} + args, input);
        // Read while the folder is still locked and before table() opens the store, so these are
        // the bytes the refused command left behind.
        const QByteArray journalBytes = [&] {
            QFile f(DataPaths::DataFile(locked.path()) + "-journal");
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        // Unlocked before the first check: a failed check leaves the function at once, and the
        // temporary folder could not then be removed.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(refused.status, 2);
        QVERIFY2(refused.err.contains(QStringLiteral("上次写入数据文件时被中断")), qPrintable(refused.err));
        QVERIFY(!journalBytes.isEmpty());
        QCOMPARE(table(locked.path()), before);  // opened read-write here, it is rolled back
    }

    void import_data()
    {
        // err is compared with the whole of the trimmed error output. counts stays empty in the
        // rows with status 1, where no JSON is expected. added and changed hold lines in the form
        // table() gives.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("replace");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("err");
        QTest::addColumn<QList<int>>("counts");    // added, identical, conflicts, replaced, bad
        QTest::addColumn<QStringList>("added");    // rows besides the stored ones afterwards
        QTest::addColumn<QStringList>("changed");  // stored rows with another number afterwards

        // Windows line ends and a heading: the heading is passed over without counting as a bad
        // row.
        QTest::newRow("valid") << QByteArray("期号,开奖号\r\n261213001,11111\r\n261213002,22222\r\n") << false << 0
                               << QString() << QList<int>{2, 0, 0, 0, 0}
                               << QStringList{"261213001=11111", "261213002=22222"} << QStringList{};
        QTest::newRow("duplicates of stored draws")
            << QByteArray("261213059 12345\n261213058 00345\n") << false << 0 << QString() << QList<int>{0, 2, 0, 0, 0}
            << QStringList{} << QStringList{};
        // A conflict is no failure: the status is 0, the stored 12345 stays and the other row is
        // still added.
        QTest::newRow("conflict kept") << QByteArray("期号,开奖号\n261213059,54321\n261213003,33333\n") << false << 0
                                       << QString() << QList<int>{1, 0, 1, 0, 0} << QStringList{"261213003=33333"}
                                       << QStringList{};
        // The same file with the flag. The draw still counts as a conflict and also as replaced,
        // so the two counts overlap.
        QTest::newRow("conflict replaced")
            << QByteArray("期号,开奖号\n261213059,54321\n261213003,33333\n") << true << 0 << QString()
            << QList<int>{1, 0, 1, 1, 0} << QStringList{"261213003=33333"} << QStringList{"261213059=54321"};
        // One 期号 has a letter and one has month 13. Both count as bad, and the good row beside
        // them is still imported.
        QTest::newRow("bad 期号 skipped")
            << QByteArray("26121305X,11111\n261313001,11111\n261213004,44444\n") << false << 0 << QString()
            << QList<int>{1, 0, 0, 0, 2} << QStringList{"261213004=44444"} << QStringList{};
        // With no good row left, the import fails and the message lists each bad row with its line
        // and reason.
        QTest::newRow("four and six digits")
            << QByteArray("261213005,1234\n261213006,123456\n") << false << 1
            << DrawImport::NoValidRowMessage() +
                   "\n第 1 行（261213005,1234）：开奖号不是五位数字\n第 2 行（261213006,123456）：开奖号不是五位数字"
            << QList<int>{} << QStringList{} << QStringList{};
        QTest::newRow("date against 期号")
            << QByteArray("日期,期号,开奖号\n2026-12-12,261213007,77777\n") << true << 1
            << DrawImport::NoValidRowMessage() + "\n第 2 行（2026-12-12,261213007,77777）：日期与期号不符"
            << QList<int>{} << QStringList{} << QStringList{};
        // All three spellings are stored in the short form: 2026-12-13-001 loses its century and
        // hyphens and becomes 261213001.
        QTest::newRow("long 期号 forms") << QByteArray("2026-12-13-001 11111\n20261213-002 22222\n20261213003 33333\n")
                                         << false << 0 << QString() << QList<int>{3, 0, 0, 0, 0}
                                         << QStringList{"261213001=11111", "261213002=22222", "261213003=33333"}
                                         << QStringList{};
        QTest::newRow("empty") << QByteArray() << false << 1 << DrawImport::NoValidRowMessage() + "\n文件里没有数据行。"
                               << QList<int>{} << QStringList{} << QStringList{};
        // The literal is split because a hex escape takes every hex digit after it, and E is one.
        QByteArray binary("\x7F"
                          "ELF",
                          4);
        // Ends in a row that would be good in a text file, so the case shows that the file is
        // refused as a whole.
        binary += QByteArray(64, '\0') + "261213001,11111\n";
        QTest::newRow("binary") << binary << false << 1 << DrawImport::NotTextMessage() << QList<int>{} << QStringList{}
                                << QStringList{};
        // Stops at the first size above the limit, at most one 16-byte row over. Every row is
        // good, so only the size can be the reason for refusal.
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
        // Checks the starting point, so that a later difference can only come from the import.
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
            // Same order as the counts column.
            const QList<int> got{o["added"].toInt(), o["identical"].toInt(), o["conflicts"].toInt(),
                                 o["replaced"].toInt(), o["bad"].toInt()};
            QCOMPARE(got, counts);
        } else {
            // A refused file prints nothing on standard output, not even a partial result.
            QCOMPARE(r.out, QString());
        }

        // Builds the expected table from the stored rows. For the change "261213059=54321" the
        // first nine characters pick out the stored "261213059=12345", which is replaced whole.
        // New rows are appended, and the list is sorted again to match table().
        QStringList expected = kStored;
        for (const QString &c : changed)
            expected.replaceInStrings(QRegularExpression("^" + c.left(9) + "=.*"), c);
        expected += added;
        expected.sort();
        QCOMPARE(table(dir.path()), expected);
        // Checked after refused files too, not only after a successful import.
        QCOMPARE(integrity(dir.path()), QStringLiteral("ok"));
    }

    void conflictsListed()
    {
        QTemporaryDir dir;
        seed(dir.path());
        QFile f(dir.filePath("d.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The first row conflicts with the stored 12345; the second has a ten-digit 期号.
        f.write("261213059 54321\n2612130591 11111\n");
        f.close();
        const Run r = cli({"--data-dir", dir.path(), "import", f.fileName()});
        QCOMPARE(r.status, 0);
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
        // QJsonObject keeps its keys sorted, so the compact text can be compared whole, whatever
        // order the program wrote them in.
        QCOMPARE(QJsonDocument(o["conflict_rows"].toArray()).toJson(QJsonDocument::Compact),
                 QByteArray(R"([{"file":"54321","qihao":"261213059","stored":"12345"}])"));
        // The bad row is shown with a comma although the file has a space between its fields.
        QCOMPARE(
            QJsonDocument(o["bad_rows"].toArray()).toJson(QJsonDocument::Compact),
            QByteArray(
                R"([{"line":2,"reason":"期号有 10 位数字，应为 9 位（yyMMdd加三位序号）","text":"2612130591,11111"}])"));
    }

    void usage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no file") << QStringList{"import"};
        QTest::newRow("unknown option") << QStringList{"import", "--force", "x.csv"};
        QTest::newRow("two files") << QStringList{"import", "a.csv", "b.csv"};
    }

    void usage()
    {
        QFETCH(QStringList, args);
        QTemporaryDir dir;
        const Run r = cli(QStringList{"--data-dir", dir.path()} + args);
        QCOMPARE(r.status, 2);
        // Only the prefix is fixed here; the wording after it may change without breaking the
        // test.
        QVERIFY(r.err.startsWith("cuisun-cli: "));
    }

    // A flag given twice means what it means once.
    void repeatedFlag()
    {
        QTemporaryDir dir;
        seed(dir.path());
        const QString file = writeFile(dir.filePath("d.txt"), "261213059 54321\n");
        const Run r = cli({"--data-dir", dir.path(), "import", "--replace-conflicts", "--replace-conflicts", file});
        QCOMPARE(r.status, 0);
        QCOMPARE(QJsonDocument::fromJson(r.out.toUtf8()).object()["replaced"].toInt(), 1);
    }

    // A file that cannot be read says why; the stored draws stay as they were.
    void unreadableFiles_data()
    {
        // In err, %1 stands for the file as named on the command line and %2 for the target of the
        // link.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("err");
        QTest::newRow("missing") << "missing"
                                 << "cannot read \"%1\": no such file";
        QTest::newRow("folder") << "folder"
                                << "cannot read \"%1\": it is a folder";
        QTest::newRow("link to nothing") << "link"
                                         << "cannot read \"%1\": it is a link to nothing (%2)";
        QTest::newRow("unreadable") << "unreadable"
                                    << "cannot read \"%1\": Permission denied";
    }
    void unreadableFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, err);
        QTemporaryDir dir;
        seed(dir.path());
        // For "missing" nothing is created at this path. The target is not created for any kind,
        // which is what makes the link point to nothing.
        const QString path = dir.filePath("d");
        const QString target = dir.filePath("g");
        if (kind == u"folder")
            QVERIFY(QDir().mkdir(path));
        if (kind == u"link") {
#ifdef Q_OS_WIN
            QSKIP("a Windows shortcut is a file of its own, not a link");
#endif
            QVERIFY(QFile::link(target, path));
        }
        if (kind == u"unreadable") {
            QVERIFY(!writeFile(path, "261213001 11111\n").isEmpty());
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
            // Some users, such as root, can open a file whatever its permissions say. The error
            // cannot be produced for them, so the case is skipped.
            if (QFile(path).open(QIODevice::ReadOnly))
                QSKIP("this user reads any file");
        }
        // Named from its folder: short, so the message names it whole.
        const Run r = cliIn(dir.path(), {"--data-dir", dir.path(), "import", "d"});
        QCOMPARE(r.status, 2);
        // For the link this becomes: cuisun-cli: cannot read "d": it is a link to nothing (the
        // full path of g).
        QCOMPARE(r.err, "cuisun-cli: " + err.arg("d", target) + "\n");
        QCOMPARE(table(dir.path()), kStored);
    }

    // Standard input as "-", a process substitution and a named pipe are read as
    // streams; one over the limit is refused.
    void streams_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("dash") << "dash";
        QTest::newRow("process substitution") << "substitution";
        QTest::newRow("named pipe") << "fifo";
    }
    void streams()
    {
        QFETCH(QString, how);
        QTemporaryDir dir;
        seed(dir.path());
        const QByteArray rows = "期号,开奖号\n261213001,11111\n261213002,22222\n";
        // Run through QProcess directly, as each way of feeding the rows needs its own handling of
        // the process.
        QProcess p;
        const QString bin = QStringLiteral(CUISUN_BIN_DIR "/cuisun-cli");
        if (how == u"dash") {
            p.start(bin, {"--data-dir", dir.path(), "import", "-"});
            p.write(rows);
            // Ends the input; without it the command would go on waiting for more rows.
            p.closeWriteChannel();
        } else if (how == u"substitution") {
            if (QStandardPaths::findExecutable("bash").isEmpty())
                QSKIP("no bash");
            // bash, not sh, because <( ) is its own syntax. The program, folder and rows are
            // passed as $0, $1 and $2, so none of them needs quoting inside the script. printf
            // '%s' sends the rows unchanged.
            p.start("bash", {"-c", "\"$0\" --data-dir \"$1\" import <(printf '%s' \"$2\")", bin, dir.path(),
                             QString::fromUtf8(rows)});
        } else {
            const QString fifo = dir.filePath("pipe");
            if (!kHaveFifos)
                QSKIP("Windows has no FIFO in the file system");
            QVERIFY(MakeFifo(fifo));
            // The command must be started before the pipe is opened below: opening a FIFO for
            // writing blocks until someone reads it, so the other order would hang.
            p.start(bin, {"--data-dir", dir.path(), "import", fifo});
            QFile w(fifo);
            QVERIFY(w.open(QIODevice::WriteOnly));  // waits for the reader
            w.write(rows);
            w.close();
        }
        QVERIFY(p.waitForFinished(60000));
        // Checked before the status, so a failed import shows its message in the test log.
        QCOMPARE(p.readAllStandardError(), QByteArray());
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(QJsonDocument::fromJson(p.readAllStandardOutput()).object()["added"].toInt(), 2);
        QStringList expected = kStored;
        expected << "261213001=11111"
                 << "261213002=22222";
        expected.sort();
        QCOMPARE(table(dir.path()), expected);

        // Over the limit from a stream: refused, nothing stored.
        const Run big = cli({"--data-dir", dir.path(), "import", "-"}, QByteArray(DrawImport::kMaxFileBytes + 5, '1'));
        // These bytes hold no good row either, so the message shows that the size decides before
        // the content is judged.
        QCOMPARE(big.status, 1);
        QCOMPARE(big.err.trimmed(), DrawImport::TooLargeMessage());
    }

    // A data file that may not be written: the path and the reason, nothing imported.
    void dataFileNotWritable_data()
    {
        // kind tells BrokenDataFile which fault to set up; reason is the part of the message that
        // must name it.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("locked") << "locked"
                                << "文件被其他程序锁定";
        QTest::newRow("read-only") << "read-only"
                                   << "文件是只读的";
#ifndef Q_OS_WIN  // a Windows shortcut is a file of its own, not a link
        QTest::newRow("link to nothing") << "dangling link"
                                         << "指向的位置不存在";
#endif
    }
    void dataFileNotWritable()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        // The data folder named from its parent: short on every platform, so named whole.
        QTemporaryDir dir;
        const QString draws = writeFile(dir.filePath("d.txt"), "261213001 11111\n");
        // Has to live until the end of the case, as the bytes from before the run are compared
        // through it at the end.
        const BrokenDataFile file(kind, dir.filePath("data"), DataPaths::DataFile(m_template.path()));
        const Run r = cliIn(dir.path(), {"--data-dir", "data", "import", draws});
        QCOMPARE(r.status, 2);
        // Exactly one line, so the path and the reason must stand together in it.
        QCOMPARE(r.err.count(u'\n'), 1);
        // The folder was given as a relative path and the message must show it so, with the
        // separators of the platform.
        const QString shown = QDir::toNativeSeparators(DataPaths::DataFile("data"));
        QVERIFY2(r.err.contains(shown) && r.err.contains(reason), qPrintable(r.err));
        QCOMPARE(r.out, QString());
        QCOMPARE(file.Bytes(), file.Before());
    }

    // A data file that is a link to nothing: the same line from every command over
    // the stored draws.
    void danglingDataFileSameEverywhere()
    {
#ifdef Q_OS_WIN
        QSKIP("a Windows shortcut is a file of its own, not a link");
#endif
        QTemporaryDir dir;
        const BrokenDataFile file("dangling link", dir.path(), DataPaths::DataFile(m_template.path()));
        // Each command gets complete arguments and a usable input file, so the data file is the
        // one thing left to complain about.
        const QList<QStringList> commands{
            {"verify", "--positions", "345", "--periods", "10"},
            {"analyse", "--view", "大小遗漏", "--positions", "345"},
            {"backtest", "--periods", "5", writeFile(dir.filePath("s.json"), R"({"window": "3", "spans": "0"})")},
            {"import", writeFile(dir.filePath("d.txt"), "261213001 11111\n")},
        };
        QStringList lines;
        for (const QStringList &c : commands) {
            // The text goes to every command as standard input; verify is the one that names no
            // file of its own.
            const Run r = cli(QStringList{"--data-dir", dir.path()} + c, "345");
            QCOMPARE(r.status, 2);
            lines << r.err;
        }
        // The first message is checked for its reason and the others are compared with it, so
        // together they cover all four commands.
        QVERIFY2(lines[0].contains("指向的位置不存在"), qPrintable(lines[0]));
        for (const QString &l : lines)
            QCOMPARE(l, lines[0]);
        // No command may write through the link or put a new data file in its place.
        QCOMPARE(file.Bytes(), file.Before());
    }
};

// The class is declared in a .cpp file, so the moc code for its Q_OBJECT has to be included here,
// after the class; without it the test would not link.
QTEST_MAIN(TestImportCli)
#include "test_import_cli.moc"
