/*
 * Runs the cuisun-cli program as a child process and checks its exit status, standard output and
 * standard error. Most checks are table-driven: a slot ending in _data adds rows, and the slot
 * with the same stem fetches one row, runs the program and compares the outcome. Accepted input
 * ends with status 0 and its result on standard output. Refused input ends with status 2 and a
 * message on standard error. One temporary folder lives as long as the test object and serves the
 * checks that need a data folder or a file on disk.
 */
#include "core/model/base_set_text.h"
#include "io/platform/data_paths.h"
#include "support/cli_process.h"
#include "support/data_file_cases.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

class TestCli : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // One call with six numbers gives six lines, one JSON object for each number in argument
    // order. Numbers of three, four and five digits are mixed because some keys depend on the
    // length.
    void attrs()
    {
        const Run r = cli({"attrs", "01789", "0919", "98260", "11112", "1122", "123"});
        QCOMPARE(r.status, 0);
        const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
        // Checked before any indexing: QCOMPARE leaves the slot on a mismatch, so lines[0] to
        // lines[5] exist below.
        QCOMPARE(lines.size(), 6);
        // The whole line is compared, so key order and spacing count too. For 01789 the sum is
        // 0+1+7+8+9 = 25 and the span 9-0 = 9; the remainders by 3 are 0,1,1,2,0. The pair sums
        // without repeats are 1,7,8,9,10,15,16,17 and the pair differences 1,2,6,7,8,9. The run of
        // 5 goes round the ring: 7,8,9,0,1.
        QCOMPARE(lines[0],
                 QString::fromUtf8(R"x({"number":"01789","hezhi":25,"kuadu":9,"lu012":"01120","daxiao":"小小大大大",)x"
                                   R"x("jiou":"偶奇奇偶奇","bianzhong":"边边边边边","zuxuan":"组120",)x"
                                   R"x("rimahe":"(1,7,8,9,10,15,16,17)","rimacha":"(1,2,6,7,8,9)",)x"
                                   R"x("huanlianchang":5,"shapes":["上山","5连"]})x"));
        // A line that is not valid JSON parses to an empty object, so the comparisons below fail
        // on a missing value instead of crashing.
        auto obj = [&](int i) { return QJsonDocument::fromJson(lines[i].toUtf8()).object(); };
        // The pairs of 0919 sum to 9, 1, 9, 10, 18 and 10. Repeats are dropped and the rest
        // sorted.
        QCOMPARE(obj(1).value("rimahe").toString(), QStringLiteral("(1,9,10,18)"));
        // 9, 0 and 1 count as a run of three because 0 follows 9.
        QCOMPARE(obj(1).value("shapes").toVariant().toStringList(), QStringList({"N型", "3连"}));
        // The ten pairs of 98260 differ by every value from 1 to 9 except 5.
        QCOMPARE(obj(2).value("rimacha").toString(), QStringLiteral("(1,2,3,4,6,7,8,9)"));
        // 11112 has 5 arrangements and 1122 has 6. The count is padded with spaces to the width of
        // the largest one for its length, 120 for five digits and 24 for four, hence two spaces
        // here and one in the next check.
        QCOMPARE(obj(3).value("zuxuan").toString(), QString::fromUtf8("组  5"));
        QCOMPARE(obj(4).value("zuxuan").toString(), QString::fromUtf8("组 6"));
        // toString() gives an empty string for a JSON number, so this also fixes the value's type
        // as a string.
        QCOMPARE(obj(5).value("lianhaoshu").toString(), QStringLiteral("2"));
        QCOMPARE(obj(5).value("shapes").toVariant().toStringList(), QStringList({"组六", "上阶梯", "3连号"}));
        // For a four-digit number the key is left out, not written with an empty value.
        QVERIFY(!obj(4).contains("lianhaoshu"));
    }

    // Each row is one command, the bytes sent to its standard input and the exact output, with its
    // final line feed.
    void dadi_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("out");
        QTest::newRow("count") << QStringList{"dadi", "count", "--width", "5"} << QByteArray("12345,67890|11111\n")
                               << "3\n";
        // A piece of the wrong width makes the whole count -1. That is an answer, not an error:
        // dadi() still expects status 0.
        QTest::newRow("count bad width") << QStringList{"dadi", "count", "--width", "5"} << QByteArray("1234 56789")
                                         << "-1\n";
        QTest::newRow("count empty") << QStringList{"dadi", "count", "--width", "2"} << QByteArray() << "0\n";
        // CR LF, a dollar sign and a doubled bar each become one space, and the line feed at the
        // end leaves no trailing space.
        QTest::newRow("tidy") << QStringList{"dadi", "tidy"} << QByteArray("12345\r\n23456$34567||45678\n")
                              << "12345 23456 34567 45678\n";
        // Width 1 has the ten numbers 0 to 9; taking away the five even ones leaves the odd ones
        // in ascending order.
        QTest::newRow("complement") << QStringList{"dadi", "complement", "--width", "1"} << QByteArray("0 2 4 6 8")
                                    << "1 3 5 7 9\n";
        // All 100 numbers of width 2 are given, so nothing is left and the output is the line feed
        // alone.
        QTest::newRow("complement of all") << QStringList{"dadi", "complement", "--width", "2"}
                                           << QByteArray("00 01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 "
                                                         "20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 35 36 37 38 39 "
                                                         "40 41 42 43 44 45 46 47 48 49 50 51 52 53 54 55 56 57 58 59 "
                                                         "60 61 62 63 64 65 66 67 68 69 70 71 72 73 74 75 76 77 78 79 "
                                                         "80 81 82 83 84 85 86 87 88 89 90 91 92 93 94 95 96 97 98 99")
                                           << "\n";
    }

    void dadi()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(QString, out);
        const Run r = cli(args, input);
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, out);
    }

    // Each row fails on its arguments alone, so none sends any standard input.
    void badInput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("non-digit number") << QStringList{"attrs", "12a45"};
        QTest::newRow("too long") << QStringList{"attrs", "123456"};
        QTest::newRow("no number") << QStringList{"attrs"};
        QTest::newRow("unknown command") << QStringList{"frobnicate"};
        QTest::newRow("nothing") << QStringList{};
        QTest::newRow("unknown dadi") << QStringList{"dadi", "sort"};
        QTest::newRow("no width") << QStringList{"dadi", "count"};
        // The option is complete and its value is a number; the row is about the value being
        // refused.
        QTest::newRow("bad width") << QStringList{"dadi", "complement", "--width", "7"};
        QTest::newRow("unknown option") << QStringList{"dadi", "tidy", "--fast"};
    }

    // A refusal leaves standard output empty, so a caller that pipes it never takes a partial
    // result for an answer, and the message is a single line.
    void badInput()
    {
        QFETCH(QStringList, args);
        const Run r = cli(args);
        QCOMPARE(r.status, 2);
        QVERIFY(r.out.isEmpty());
        QCOMPARE(r.err.count(u'\n'), 1);
    }

    // Every value a message quotes (argument, option, path, data folder, scheme value)
    // is shown by its start (a path by both ends) in about 40 characters, with
    // control characters escaped: the line stays one short, printable line.
    void valuesAreShownShortAndEscaped_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("shown");  // what the message quotes
                                             // Windows cuts a command line at 32 767 characters.
#ifdef Q_OS_WIN
        const QString longText = "9" + QString(30 * 1024, u'x');
#else
        // Linux refuses a single argument of 128 KiB or more. 120 KiB and the leading 9 stay under
        // that, so the program does start and has to shorten the value itself.
        const QString longText = "9" + QString(120 * 1024, u'x');
#endif
        // The leading 9 and 39 x make 40 characters; the ellipsis comes on top of them.
        const QString cut = "9" + QString(39, u'x') + "…";
        const QString control = "a\tb\nc\rd\x1b[31me\x7f" + QString(100, u'y');
        // The limit counts characters as shown, after escaping. The part up to \x7F takes 23
        // characters, since \t, \n and \r show as two each and \x1B and \x7F as four, which leaves
        // room for 17 y.
        const QString controlShown = "a\\tb\\nc\\rd\\x1B[31me\\x7F" + QString(17, u'y') + "…";
        // 123 is a valid number, yet nothing may be printed for it: the arguments have to be
        // checked before the first line goes out.
        QTest::newRow("attrs") << QStringList{"attrs", "123", longText} << QByteArray() << cut;
        QTest::newRow("attrs control") << QStringList{"attrs", control} << QByteArray() << controlShown;
        QTest::newRow("command") << QStringList{longText} << QByteArray() << cut;
        QTest::newRow("command control") << QStringList{control} << QByteArray() << controlShown;
        QTest::newRow("width") << QStringList{"dadi", "count", "--width", longText} << QByteArray() << cut;
        QTest::newRow("tolerance") << QStringList{"intersect", "--tolerance", longText, "--set", "1"} << QByteArray()
                                   << cut;
        QTest::newRow("box") << QStringList{"splice", "--mode", "二星转三星", "--box", longText} << QByteArray() << cut;
        QTest::newRow("mode control") << QStringList{"splice", "--mode", control} << QByteArray() << controlShown;
        QTest::newRow("option") << QStringList{"verify", longText, "1"} << QByteArray() << cut;
        QTest::newRow("positions control")
            << QStringList{"verify", "--positions", control, "--periods", "5"} << QByteArray() << controlShown;
        QTest::newRow("view") << QStringList{"analyse", "--view", longText, "--positions", "345"} << QByteArray()
                              << cut;
        QTest::newRow("periods") << QStringList{"verify", "--positions", "345", "--periods", control} << QByteArray()
                                 << controlShown;
        // The two dashes count towards the 40 characters, so only 38 of the escaped text fit.
        QTest::newRow("import option") << QStringList{"import", "--" + control} << QByteArray()
                                       << "--" + controlShown.left(38) + "…";
        // Paths keep their end, where the name is.
        const QString longPath = "/nonexistent/" + QString(300, u'd') + "/draws\n.csv";
        // The start keeps the 13 characters of "/nonexistent/" and the end keeps 27: 15 d and the
        // 12 of "/draws\n.csv" with its line feed escaped. Together that is 40 again.
        QTest::newRow("import path") << QStringList{"import", longPath} << QByteArray()
                                     << QDir::toNativeSeparators("/nonexistent/…" + QString(15, u'd') +
                                                                 "/draws\\n.csv");
        // The message names the data file inside the folder, not the folder as given. Its end of
        // 27 characters is 9 e, four for \x01 and 14 for "/Data/Data.mdb".
        QTest::newRow("data folder") << QStringList{"--data-dir", "/nonexistent/" + QString(300, u'e') + "\x01",
                                                    "analyse",    "--view",
                                                    "大小遗漏",   "--positions",
                                                    "345"}
                                     << QByteArray()
                                     << QDir::toNativeSeparators("/nonexistent/…" + QString(9, u'e') +
                                                                 "\\x01/Data/Data.mdb");
        // A scheme value, NUL included, read from standard input.
        QTest::newRow("scheme window") << QStringList{"generate", "-"}
                                       << QByteArray(R"({"window": "\u0000\u0007)") + QByteArray(60, 'w') + "\"}"
                                       << "\\0\\x07" + QString(34, u'w') + "…";
        // The control character comes after 60 z, past the cut, so no escape shows.
        QTest::newRow("scheme spans") << QStringList{"generate", "-"}
                                      << QByteArray("{\"window\": \"3\", \"spans\": \"") + QByteArray(60, 'z') +
                                             "\\u0007\"}"
                                      << QString(40, u'z') + "…";
        // The value sits in a nested object and is shortened like a top-level one: four characters
        // for \x1B and 36 digits make 40.
        QTest::newRow("scheme recent positions")
            << QStringList{"generate", "-"}
            << QByteArray("{\"window\": \"3\", \"recent_numbers_from\": {\"periods\": 5, \"positions\": \"\\u001b") +
                   QByteArray(60, '3') + "\"}}"
            << "\\x1B" + QString(36, u'3') + "…";
    }
    void valuesAreShownShortAndEscaped()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(QString, shown);
        const Run r = cli(args, input);
        QCOMPARE(r.status, 2);
        QVERIFY(r.out.isEmpty());
        QCOMPARE(r.err.count(u'\n'), 1);
        // The quotes are part of the search, so a value shown longer or shorter than expected does
        // not match.
        QVERIFY2(r.err.contains(u'"' + shown + u'"'), qPrintable(r.err));
        // The last character is the one line feed counted above; everything before it must be
        // printable.
        for (QChar c : r.err.chopped(1))
            QVERIFY2(c.unicode() >= 0x20 && c.unicode() != 0x7F, qPrintable(r.err));
        // Catches a message that shows the value correctly in one place and repeats it at full
        // length in another.
        QVERIFY2(r.err.size() < 200, qPrintable(r.err));
    }

    // Plain words for arguments in the wrong place or number.
    void argumentErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("err");
        QTest::newRow("two files") << QStringList{"import", "a.csv", "b.csv"}
                                   << R"(import takes one file, not 2 ("a.csv", "b.csv"))";
        // Two names are listed at most; the count still gives the real number.
        QTest::newRow("three files") << QStringList{"import", "a.csv", "b.csv", "c.csv"}
                                     << R"(import takes one file, not 3 ("a.csv", "b.csv", ...))";
        QTest::newRow("data folder twice")
            << QStringList{"--data-dir", "a", "--data-dir", "b", "attrs", "1"} << "--data-dir given twice";
        // The hint repeats the command that was typed, here verify, while DIR is a fixed
        // placeholder.
        QTest::newRow("data folder after the command")
            << QStringList{"verify", "--data-dir", "a", "--positions", "345", "--periods", "5"}
            << "--data-dir goes before the command (cuisun-cli --data-dir DIR verify ...)";
        QTest::newRow("value option twice")
            << QStringList{"verify", "--periods", "5", "--periods", "6"} << "--periods given twice";
        QTest::newRow("backtest periods twice")
            << QStringList{"backtest", "--periods", "5", "--periods", "6", "-"} << "--periods given twice";
        // A flag without a value may not be repeated either, even with another option between the
        // two.
        QTest::newRow("backtest csv twice")
            << QStringList{"backtest", "--csv", "--periods", "5", "--csv", "-"} << "--csv given twice";
        // Giving the same value twice is refused just like giving two different ones.
        QTest::newRow("evaluate periods twice")
            << QStringList{"evaluate", "--periods", "5", "--periods", "5", "-"} << "--periods given twice";
    }

    // Started with standard input closed (not empty): every command that reads it
    // says so, rather than what reading some other file said.
    void closedStandardInput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("err");
        // The dadi commands read standard input without being told to, so their message has no
        // name to quote. Commands given "-" quote it as the file they could not read.
        const QString closed = "cuisun-cli: standard input is closed\n";
        QTest::newRow("import") << QStringList{"import", "-"} << "cuisun-cli: cannot read \"-\": standard input is closed\n";
        QTest::newRow("generate") << QStringList{"generate", "-"} << "cuisun-cli: cannot read \"-\": standard input is closed\n";
        QTest::newRow("backtest") << QStringList{"backtest", "--periods", "5", "-"}
                                  << "cuisun-cli: cannot read \"-\": standard input is closed\n";
        QTest::newRow("dadi count") << QStringList{"dadi", "count", "--width", "5"} << closed;
        QTest::newRow("dadi tidy") << QStringList{"dadi", "tidy"} << closed;
    }
    // Starts the process by hand because the descriptor has to be closed inside the child, which
    // needs access to the QProcess object before it starts.
    void closedStandardInput()
    {
#ifndef Q_OS_UNIX
        QSKIP("closing the child's standard input is a POSIX call");
#else
        QFETCH(QStringList, args);
        QFETCH(QString, err);
        QProcess p;
        // Runs in the child after the fork and before the program is loaded, so only
        // async-signal-safe calls such as close() are allowed here. With descriptor 0 free, the
        // next file the program opens may be given that number, and a read of standard input would
        // then read that file.
        p.setChildProcessModifier([] { ::close(0); });
        QVERIFY(StartProcess(p, QStringLiteral(CUISUN_BIN_DIR "/cuisun-cli"),
                             QStringList{"--data-dir", m_dir.path()} + args));
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 2);
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()), err);
#endif
    }
    // The text is compared whole, with prefix and line feed, so any change of wording has to be
    // made in the table too.
    void argumentErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, err);
        const Run r = cli(args);
        QCOMPARE(r.status, 2);
        QCOMPARE(r.err, "cuisun-cli: " + err + "\n");
    }

    // Standard input is decoded as it is read, in pieces: characters cut by a piece's
    // end, and one left unfinished at the very end, come out as from the whole text.
    void inputReadInPiecesIsTheWholeText()
    {
        QByteArray input;
        const QByteArray pattern = QString::fromUtf8("12345 号码\r\n😀|54321$").toUtf8();
        // Each round adds a prefix of the 25-byte pattern, 1 to 25 bytes long. The size goes 0, 1,
        // 3, 7, 15, so the fourth prefix has 8 bytes and stops after two of the three bytes of a
        // character. Broken characters are thus spread through the input as well.
        while (input.size() < 3 * 1024 * 1024 + 7)
            input += pattern.left(1 + input.size() % pattern.size());  // shifts every piece's end
        input += "\xE5\x8F";                                           // the first two bytes of a three-byte character
        const QString whole = QString::fromUtf8(input);
        const Run tidy = cli({"dadi", "tidy"}, input);
        QCOMPARE(tidy.status, 0);
        // The expected text comes from the library function applied to the text decoded in one go,
        // so a difference points to the reading in pieces.
        QCOMPARE(tidy.out, ModFunction::FormatDaDi(whole) + "\n");
        // The added line feed puts a byte after the unfinished character, where the tidy run ended
        // on it. It must not change the result, as the expected value is computed without it.
        const Run complement = cli({"dadi", "complement", "--width", "5"}, input + "\n");
        QCOMPARE(complement.status, 0);
        QCOMPARE(complement.out, ModFunction::FanJi(whole, 5) + "\n");
    }

    // Inputs over the documented limit are refused with one line, not read whole.
    void oversizedInputIsRefused()
    {
        // One byte over the limit, the smallest input that has to be refused.
        const QByteArray big(64 * 1024 * 1024 + 1, '1');
        Run r = cli({"dadi", "tidy"}, big);
        QCOMPARE(r.status, 2);
        QVERIFY(r.out.isEmpty());
        QCOMPARE(r.err, QStringLiteral("cuisun-cli: standard input is larger than 64 MB; refused\n"));

        QFile scheme(m_dir.filePath("big.json"));
        QVERIFY(scheme.open(QIODevice::WriteOnly));
        QVERIFY(scheme.resize(65 * 1024 * 1024));  // sparse: no need to write it
        scheme.close();
        // The file is named relative to the folder the program runs in, so the message quotes the
        // short name as typed. Its content is no JSON, so the size has to be judged before any
        // parsing.
        r = cliIn(m_dir.path(), {"generate", "big.json"});
        QCOMPARE(r.status, 2);
        QCOMPARE(r.err, QStringLiteral("cuisun-cli: \"big.json\" is larger than 64 MB; refused\n"));
    }

    // A data file the CLI cannot use is named with the real reason; a read-only
    // file can still be read.
    void unusableDataFiles_data()
    {
        // The rows and their columns kind, reason and state come from a shared helper; the slot
        // below fetches them by these names.
        AddDataFileRows();
    }
    void unusableDataFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QFETCH(int, state);
        const QString whole = WholeDataFile(m_dir.path());
        // The data folder named from its parent: short on every platform, so named whole.
        QTemporaryDir dir;
        // Declared after dir and so destroyed before it, while the folder still exists.
        const BrokenDataFile file(kind, dir.filePath("d"), whole);
        // The shape condition is what makes the command need the data file; a scheme with only a
        // base set runs without it.
        const Run r = cliIn(dir.path(), {"--data-dir", "d", "generate", "-"}, R"j({"window": "5", "shapes": "组120"})j");
        const QString shown = QDir::toNativeSeparators(DataPaths::DataFile("d"));
        if (state == int(DataFile::FileState::ReadOnly)) {
            QCOMPARE(r.status, 0);
            // Five different digits can be arranged in 10*9*8*7*6 = 30240 ways, which leaves 69760
            // numbers. They are separated by single spaces, so there is one number more than there
            // are spaces.
            QCOMPARE(r.out.count(u' ') + 1, 100000 - 30240);  // every number but the 组120 ones
        } else {
            QCOMPARE(r.status, 2);
            QVERIFY(r.out.isEmpty());
            QCOMPARE(r.err.count(u'\n'), 1);
            QVERIFY2(r.err.contains(shown) && r.err.contains(reason), qPrintable(r.err));
            // A database error text about a missing query would hide why the file could not be
            // used.
            QVERIFY(!r.err.contains("No query"));
        }
        // Holds for both outcomes: the command may not repair, replace or otherwise change the
        // file.
        QCOMPARE(file.Bytes(), file.Before());
    }

    // Help that was asked for is a result: status 0 and standard output, unlike the message for
    // bad usage.
    void help()
    {
        const Run r = cli({"--help"});
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.contains("attrs"));
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
