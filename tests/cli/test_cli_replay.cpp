// Replays recorded cuisun-cli runs (tests/cli/golden/cases.tsv) and compares standard
// output, standard error and the exit status byte for byte with the recorded files.
// CUISUN_RECORD=1 writes the expected files instead (only when a change is meant).

#include "io/store/data_store.h"

#include "support/process_start.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Points into the source tree, so recording overwrites the files kept there.
const QString kGolden = QStringLiteral(CUISUN_SOURCE_DIR "/tests/cli/golden");

// A file that cannot be opened gives a marker text instead of nothing, so a missing expected file
// is not taken for a recorded empty output.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Runs one SQL statement from a script on a SQLite file and tells whether both opening and
// executing worked.
bool runScript(const QString &file, const QString &scriptPath)
{
    bool ok = false;
    {
        // The inner block ends the life of the connection object and the query before
        // removeDatabase(), which needs the connection to be out of use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("seed"));
        db.setDatabaseName(file);
        QString sql = QString::fromUtf8(readAll(scriptPath));
        // Drop the comment lines; the rest is one statement.
        QStringList lines = sql.split(u'\n');
        // Only lines that begin with two dashes go; an indented comment stays in the statement.
        lines.removeIf([](const QString &l) { return l.startsWith(u"--"); });
        ok = db.open() && QSqlQuery(db).exec(lines.join(u'\n'));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("seed"));
    return ok;
}

}  // namespace

class TestCliReplay : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Runs once before the first row. The store creates the data file and is closed by the end of
    // its block before the seed script opens the same file.
    void initTestCase()
    {
        {
            DataStore store;
            QVERIFY(store.Open(m_dir.path()));
        }
        QVERIFY(runScript(m_dir.filePath("Data/Data.mdb"), kGolden + "/seed.sql"));
    }

    void replay_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QStringList>("args");
        QFile cases(kGolden + "/cases.tsv");
        QVERIFY(cases.open(QIODevice::ReadOnly));
        // A line holds the row name, the input file or "-", then the arguments, separated by tabs.
        // Empty fields are kept, so an empty argument can be recorded. The name and input fields
        // must both be present.
        for (const QString &line : QString::fromUtf8(cases.readAll()).split(u'\n')) {
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            QStringList fields = line.split(u'\t');
            const QString name = fields.takeFirst();
            const QString input = fields.takeFirst();
            fields.replaceInStrings(QStringLiteral("@DATA"), m_dir.path());
            // The name is also the base name of the expected files, so it has to be unique and
            // usable in a file name.
            QTest::newRow(name.toUtf8().constData()) << input << fields;
        }
    }

    void replay()
    {
        QFETCH(QString, input);
        QFETCH(QStringList, args);
        QProcess p;
        // Relative paths in the arguments resolve against the golden folder.
        p.setWorkingDirectory(kGolden);
        if (input != u"-")
            p.setStandardInputFile(kGolden + "/input/" + input);
        QVERIFY(StartProcess(p, QStringLiteral(CUISUN_BIN_DIR "/cuisun-cli"), args));
        // Ends the input at once, so a command that reads it sees an empty one and does not wait.
        if (input == u"-")
            p.closeWriteChannel();
        QVERIFY(p.waitForFinished(120000));
        // After a crash the exit code means nothing, so this comes before it is used.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        const QByteArray got[3] = {p.readAllStandardOutput(), p.readAllStandardError(),
                                   QByteArray::number(p.exitCode()) + '\n'};
        const char *exts[3] = {"out", "err", "status"};
        const QString base = kGolden + "/expected/" + QString::fromUtf8(QTest::currentDataTag());
        for (int i = 0; i < 3; ++i) {
            const QString path = base + "." + exts[i];
            // Recording rewrites the three files and compares nothing, so such a run passes
            // whatever the program printed.
            if (qEnvironmentVariable("CUISUN_RECORD") == u"1") {
                QFile f(path);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(got[i]);
                continue;
            }
            const QByteArray want = readAll(path);
            if (got[i] != want)
                QFAIL(qPrintable(QStringLiteral("%1.%2 differs:\n--- recorded\n%3\n--- now\n%4")
                                     .arg(QString::fromUtf8(QTest::currentDataTag()), exts[i],
                                          QString::fromUtf8(want.left(600)), QString::fromUtf8(got[i].left(600)))));
        }
    }
};

QTEST_GUILESS_MAIN(TestCliReplay)
#include "test_cli_replay.moc"
