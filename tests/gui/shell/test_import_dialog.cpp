// "导入开奖数据…": the dialog over a real data file, its buttons pressed; and a grid
// exported as CSV and imported again.

#include "core/draws/draw_import.h"
#include "core/model/csv.h"
#include "gui/analysis/analysis_window.h"
#include "gui/shell/import_dialog.h"
#include "gui/shell/main_window.h"
#include "gui/tools/random_sets_window.h"
#include "gui/tools/verification_window.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/toggle_button.h"
#include "io/store/data_store.h"
#include "support/store_fixtures.h"
#include "support/stored_draws.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Renders the store as "期号=开奖号" strings, highest 期号 first, so that a whole table can be compared
// in one QCOMPARE. The count of -1 asks for every draw, not for a number of newest ones.
QStringList table(DrawTable &draws)
{
    QStringList out;
    for (const KaiJiangRecord &r : draws.RecentDraws(-1, DrawTable::DrawOrder::ByQiHao))
        out << r.qiHao + u'=' + r.kaiJiangHao;
    return out;
}

// Puts the bytes into the temporary directory and returns the full path, or an empty string when
// the file cannot be opened. The QFile closes as the function returns, so the content is written
// out before a caller hands the path to the dialog.
QString write(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(bytes);
    return f.fileName();
}

// Waits for the read LoadFile started; whether the file can be imported.
bool previewed(QSignalSpy &spy)
{
    // The signal may have arrived before this call, and wait() would then sit out its 60 seconds
    // for a second one, so the spy is looked at first. A timeout gives false, the same answer as a
    // file that cannot be imported. Taking the entry off leaves the spy empty for the next read.
    if (spy.isEmpty() && !spy.wait(60000))
        return false;
    return spy.takeFirst().value(0).toBool();
}

bool load(FrmImport &w, const QString &path)
{
    QSignalSpy spy(&w, &FrmImport::previewed);
    w.LoadFile(path);
    return previewed(spy);
}

// Picks the file through the dialog's own chooser and waits for its preview.
void choose(FrmImport &w, const QString &path)
{
    QSignalSpy spy(&w, &FrmImport::previewed);
    w.ChooseButton()->click();
    auto *dialog = w.findChild<QFileDialog *>("ImportFileDialog");
    QVERIFY(dialog && dialog->isVisible());
    // Sends the chooser's signal by hand, so no file list has to be operated; close() then rejects
    // the chooser, which does not select the file a second time.
    emit dialog->fileSelected(path);
    dialog->close();
    previewed(spy);
    QVERIFY(!w.IsReading());
}

// The file as a spreadsheet reads it; an empty list when it is not UTF-8 with a BOM.
QList<QStringList> readCsv(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The three BOM bytes are cut off before decoding and tested for afterwards; hasError speaks
    // of bytes already decoded, so it must follow. A file shorter than three bytes decodes to
    // nothing and fails the BOM test.
    const QString text = utf8(bytes.mid(3));
    if (!bytes.startsWith("\xEF\xBB\xBF") || utf8.hasError())
        return {};
    return Csv::Parse(text).records;
}

// A row as shown, less the blanks that align group forms ("组 60").
QStringList shownRow(const DataGrid *g, int r)
{
    // Matches a cell made up wholly of 组, blanks and digits: "组 60" becomes "组60", while "组六" has
    // no digits and stays as it is.
    static const QRegularExpression padded(QStringLiteral("^(组) +(\\d+)$"));
    QStringList out;
    for (int c = 0; c < g->grid()->columns(); ++c)
        if (!g->isColumnHidden(c) && g->columnWidth(c) > 0)
            out << QString(g->text(r, c)).replace(padded, QStringLiteral("\\1\\2"));
    return out;
}

}  // namespace

class TestImportDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    DataStore m_store;
    // 261213059=12345, 261213058=00345, 261213057=99999
    const QList<KaiJiangRecord> m_stored = StoredDraws({"12345", "00345", "99999"});

private slots:
    void initTestCase() { QVERIFY(m_store.Open(m_dir.path())); }

    void init() { QVERIFY(StoreFixtures::ReplaceAllDraws(m_store.file(), m_stored)); }

    void menuEntry()
    {
        FrmMain main(QStringLiteral("1.0.0"));
        QSignalSpy spy(&main, &FrmMain::importRequested);
        QAction *entry = nullptr;
        // Only the first menu of the bar is searched, and the caption must match to the character,
        // including the single-character ellipsis. Without a match entry stays null, and the check
        // below ends the test before trigger().
        for (QAction *a : main.menuBar()->actions().first()->menu()->actions())
            if (a->text() == QStringLiteral("导入开奖数据…"))
                entry = a;
        QVERIFY(entry);
        entry->trigger();
        QCOMPARE(spy.count(), 1);
    }

    // The preview counts and lists; "导入" adds the new rows and keeps the conflict.
    void previewThenImport_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stored059");
        QTest::newRow("conflict kept") << false << "导入完成：新增 2 行，冲突的 1 行未改动。"
                                       << "12345";
        QTest::newRow("conflict replaced") << true << "导入完成：新增 2 行，替换 1 行。"
                                           << "54321";
    }

    void previewThenImport()
    {
        QFETCH(bool, replace);
        QFETCH(QString, message);
        QFETCH(QString, stored059);
        QTemporaryDir files;
        const QString path = write(files, "draws.csv",
                                   "\xEF\xBB\xBF期号,开奖号\r\n"
                                   "261213059,54321\r\n"   // conflict
                                   "261213058,00345\r\n"   // identical
                                   "261213001,11111\r\n"   // new
                                   "261213002,22222\r\n"   // new
                                   "261213003,2222\r\n");  // bad
        FrmImport w(m_store.draws());
        w.show();
        QVERIFY(!w.ImportButton()->isEnabled());
        choose(w, path);
        QCOMPARE(w.Summary()->text(), QStringLiteral("有效 4 行：新的 2 行，与库中相同 1 行，冲突 1 行；无效 1 行。"));
        QCOMPARE(w.Conflicts()->rows(), 1);
        QCOMPARE(w.Conflicts()->text(0, 0), QStringLiteral("261213059"));
        QCOMPARE(w.Conflicts()->text(0, 1), QStringLiteral("12345"));
        QCOMPARE(w.Conflicts()->text(0, 2), QStringLiteral("54321"));
        QCOMPARE(w.BadRows()->rows(), 1);
        QCOMPARE(w.BadRows()->text(0, 0), QStringLiteral("6"));
        QCOMPARE(w.BadRows()->text(0, 2), QStringLiteral("开奖号不是五位数字"));
        QVERIFY(w.ReplaceBox()->isEnabled() && !w.ReplaceBox()->isChecked());
        QVERIFY(w.ImportButton()->isEnabled());
        QCOMPARE(table(m_store.draws()).size(), 3);  // nothing stored before "导入"

        if (replace)
            w.ReplaceBox()->click();
        QSignalSpy done(&w, &FrmImport::imported);
        QSignalSpy written(&w, &FrmImport::written);
        MsgBox::Capture capture;
        w.ImportButton()->click();
        // Written off the window's thread; the dialog stays until it is done.
        QVERIFY(w.IsWriting());
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(w.isVisible());
        QVERIFY(written.wait(30000));
        QCOMPARE(capture.last().text, message);
        QCOMPARE(done.count(), 1);
        QVERIFY(!w.isVisible());
        QCOMPARE(table(m_store.draws()), (QStringList{"261213059=" + stored059, "261213058=00345", "261213057=99999",
                                                      "261213002=22222", "261213001=11111"}));
    }

    // "停止" during the write: the rows written so far are rolled back with the
    // one transaction, the store is as it was, and the dialog says so and stays.
    void stopDuringTheWrite()
    {
        QTemporaryDir files;
        QByteArray bytes;
        for (int n = 0; n < 200000; ++n)
            bytes += QDate(2001, 1, 1).addDays(n / 59).toString("yyMMdd").toLatin1() +
                     QByteArray::number(n % 59 + 1).rightJustified(3, '0') + " 12345\n";
        FrmImport w(m_store.draws());
        w.show();
        QVERIFY(load(w, write(files, "many.txt", bytes)));
        QVERIFY(!w.StopButton()->isVisible());
        MsgBox::Capture capture;
        QSignalSpy written(&w, &FrmImport::written);
        QSignalSpy imported(&w, &FrmImport::imported);
        qsizetype stoppedAt = 0;
        // Stopped once rows have gone into the transaction.
        connect(&w, &FrmImport::writeProgress, &w, [&](qsizetype done, qsizetype) {
            if (done > 0 && stoppedAt == 0 && w.StopButton()->isEnabled()) {
                stoppedAt = done;
                w.StopButton()->click();
            }
        });
        w.ImportButton()->click();
        QVERIFY(w.IsWriting());
        QVERIFY(w.StopButton()->isVisible() && w.StopButton()->isEnabled());
        QVERIFY(w.ReadProgress()->isVisible());
        QVERIFY(written.wait(30000));
        QVERIFY(stoppedAt > 0);
        QCOMPARE(written.first().value(0).toBool(), false);
        QCOMPARE(imported.count(), 0);
        QCOMPARE(capture.last().text, QStringLiteral("已停止，未写入任何开奖数据。"));
        QCOMPARE(w.Summary()->text(), QStringLiteral("已停止，未写入任何开奖数据。"));
        QVERIFY(w.isVisible() && !w.IsWriting());
        QVERIFY(!w.StopButton()->isVisible());
        QVERIFY(w.ImportButton()->isEnabled());  // it may be tried again
        QCOMPARE(table(m_store.draws()).size(), 3);
    }

    // A file that cannot be used says why, offers nothing to import, changes nothing.
    void refusedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QByteArray() << DrawImport::NoValidRowMessage() + "\n文件里没有数据行。";
        QTest::newRow("no valid row") << QByteArray("期号,开奖号\n261213001,123456\n261213070,12345\n")
                                      << DrawImport::NoValidRowMessage() +
                                             "\n第 2 行（261213001,123456）：开奖号不是五位数字"
                                             "\n第 3 行（261213070,12345）：期号序号超过059";
        // The length is given because the data holds zero bytes: built from the pointer alone, the
        // array would end at the first of them, after 8 of the 16 bytes.
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16) << DrawImport::NotTextMessage();
        QTest::newRow("over the limit") << QByteArray(DrawImport::kMaxFileBytes + 10, '1')
                                        << DrawImport::TooLargeMessage();
    }

    void refusedFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QTemporaryDir files;
        FrmImport w(m_store.draws());
        w.show();
        // A good file first, then the bad one: the earlier preview is gone.
        QVERIFY(load(w, write(files, "good.txt", "261213001 11111\n")));
        QVERIFY(w.ImportButton()->isEnabled());
        MsgBox::Capture capture;
        choose(w, write(files, "bad.csv", bytes));
        QCOMPARE(capture.shown().size(), 1);
        QCOMPARE(capture.last().text, message);
        QCOMPARE(w.Summary()->text(), message);
        QVERIFY(!w.ImportButton()->isEnabled());
        QCOMPARE(w.Conflicts()->rows(), 0);
        QCOMPARE(table(m_store.draws()).size(), 3);
    }

    // A FIFO or a folder chosen by name is refused before it is opened: the
    // dialog never waits on a read that has no writer.
    void notRegularFiles()
    {
        QTemporaryDir files;
        FrmImport w(m_store.draws());
        w.show();
        QStringList paths{files.path()};
#ifdef Q_OS_UNIX
        const QString fifo = files.filePath(QStringLiteral("draws.csv"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        paths << fifo;
#endif
        for (const QString &path : paths) {
            MsgBox::Capture capture;
            QVERIFY(!load(w, path));
            QCOMPARE(capture.last().text,
                     QStringLiteral("文件打不开：%1不是普通文件。").arg(QFileInfo(path).fileName()));
            QVERIFY(!w.IsReading());
        }
    }

    void onlyKnownRows()
    {
        QTemporaryDir files;
        FrmImport w(m_store.draws());
        // load() gives true although nothing is left to import: the signal's value tells that the
        // file was usable, while the button stays off when each valid row is already stored.
        QVERIFY(load(w, write(files, "same.txt", "261213059 12345\n261213057 99999\n")));
        QCOMPARE(w.Summary()->text(), QStringLiteral("有效 2 行：新的 0 行，与库中相同 2 行，冲突 0 行；无效 0 行。"));
        QVERIFY(!w.ImportButton()->isEnabled());
        QVERIFY(!w.ReplaceBox()->isEnabled());
    }

    // 8 MB read off the window's thread: its timers keep firing while the file is
    // read and checked, the progress bar moves, and the counts are those of the
    // same file read in one go.
    void largeFileKeepsTheWindowAlive()
    {
        QTemporaryDir files;
        QByteArray bytes = "期号,开奖号\n";
        for (int n = 0; bytes.size() < DrawImport::kMaxFileBytes - 64; ++n) {
            const QDate day = QDate(2001, 1, 1).addDays(n / 59);
            bytes += day.toString("yyMMdd").toLatin1() + QByteArray::number(n % 59 + 1).rightJustified(3, '0') +
                     (n % 7 == 0 ? ",1234\n" : ",12345\n");
        }
        const QString path = write(files, "big.csv", bytes);
        const DrawImport::FileRows expected = DrawImport::Read(bytes);

        FrmImport w(m_store.draws());
        w.show();
        int ticks = 0;
        QTimer timer;
        timer.setInterval(1);
        connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start();
        QSignalSpy spy(&w, &FrmImport::previewed);
        int ticksDuringRead = -1;
        int progressSeen = 0;
        connect(&w, &FrmImport::previewed, [&] { ticksDuringRead = ticks; });
        connect(w.ReadProgress(), &QProgressBar::valueChanged, [&](int v) { progressSeen += v > 0; });
        w.LoadFile(path);
        ticks = 0;  // from the moment LoadFile handed back
        QVERIFY(w.IsReading());
        QVERIFY(w.ReadProgress()->isVisible());
        QVERIFY(previewed(spy));
        QVERIFY2(ticksDuringRead > 0, "no timer fired while the file was read");
        QVERIFY(progressSeen > 0);
        QVERIFY(!w.ReadProgress()->isVisible());
        // Every bad row counted, only the first few kept and listed.
        QVERIFY(expected.badCount > FrmImport::kListedBadRows);
        QCOMPARE(w.Summary()->text(), QStringLiteral("有效 %1 行：新的 %1 行，与库中相同 0 行，冲突 0 行；无效 %2 行。"
                                                     "下表列出前 %3 行无效行。")
                                          .arg(expected.draws.size())
                                          .arg(expected.badCount)
                                          .arg(FrmImport::kListedBadRows));
        QCOMPARE(w.BadRows()->rows(), FrmImport::kListedBadRows);
        QCOMPARE(w.BadRows()->text(0, 0), QString::number(expected.bad.first().line));
        QCOMPARE(table(m_store.draws()).size(), 3);
    }

    // A second file chosen while the first is read is the one shown.
    void laterChoiceWins()
    {
        QTemporaryDir files;
        QByteArray big;
        // 200000 rows of 16 bytes are 3.2 MB, so that this read is still running when the second
        // LoadFile comes. The rows are all alike since none of them should be shown.
        for (int n = 0; n < 200000; ++n)
            big += "261213001,11111\n";
        FrmImport w(m_store.draws());
        QSignalSpy spy(&w, &FrmImport::previewed);
        w.LoadFile(write(files, "first.csv", big));
        w.LoadFile(write(files, "second.txt", "261213002 22222\n261213003 33333\n"));
        // Waits on the spy directly, because previewed() would take away the entry that the count
        // below needs. The 50 ms after it leave time for a late signal of the first read, which
        // would make the count 2.
        QVERIFY(spy.wait(60000));
        QTest::qWait(50);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(w.Summary()->text(), QStringLiteral("有效 2 行：新的 2 行，与库中相同 0 行，冲突 0 行；无效 0 行。"));
    }

    // The reason column takes the room left and shows its whole text on hover.
    void reasonShownWhole()
    {
        QTemporaryDir files;
        FrmImport w(m_store.draws());
        w.show();
        QVERIFY(load(w, write(files, "r.txt", "261213001 11111\n2612130001 22222\n")));
        const QString reason = QStringLiteral("期号有 10 位数字，应为 9 位（yyMMdd加三位序号）");
        QCOMPARE(w.BadRows()->text(0, 2), reason);
        QCOMPARE(w.BadRows()->model()->index(0, 2).data(Qt::ToolTipRole).toString(), reason);
        QVERIFY(w.BadRows()->horizontalHeader()->stretchLastSection());
        // The dialog states what it reads.
        QVERIFY(w.FileField()->toolTip().contains(QStringLiteral("2026-11-24-001")));
    }

    // Each window's grid exports what it shows under its Chinese headers, and the
    // file reads back the same.
    void everyGridExports()
    {
        QTemporaryDir files;
        MsgBox::Capture capture;
        FrmMain main(QStringLiteral("1.0.0"));
        main.SetDraws(m_stored);
        FrmCheckHaoMa verify(m_store.draws());
        verify.PeriodList()->setCurrentText(QStringLiteral("5000期"));
        FrmRnd random({&m_store.randomSets(), [] { return QStringList{"12345", "00345"}; }});
        random.GenerateButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(random.Grid()->rows() > 0, 20000);  // made in steps
        FrmJiangHao analysis(m_store.draws());
        // name is both the file name and the failure text; head is the expected header line and
        // also sets how many cells of a shown row are compared.
        struct Case {
            QString name;
            DataGrid *grid;
            QStringList head;
        };
        QList<Case> cases{
            // The main grid's empty filler column is no column of the file.
            {"main", main.JiangHaoGrid(), {"期号", "开奖号", "统计号", "组选", "组选/遗漏"}},
            {"verify", verify.Grid(), {"序号", "期号", "开奖号", "统计号", "中/挂"}},
            {"random",
             random.Grid(),
             {"序号", "万千", "万百", "万十", "万个", "千百", "千十", "千个", "百十", "百个", "十个", "号码"}},
        };
        // Each view is exported and read back before the next button is pressed. Of the header
        // just 序号 is required, and of the rows the first is compared cell by cell.
        for (int v = 0; v < DrawAnalysis::kViews; ++v) {
            analysis.ViewButtons()->button(v)->click();
            const QString csv = files.filePath(QStringLiteral("view%1.csv").arg(v));
            QVERIFY(analysis.Grid()->ExportCsv(csv));
            const QList<QStringList> back = readCsv(csv);
            QCOMPARE(back.size(), analysis.Grid()->rows() + 1);
            QCOMPARE(back.value(1), shownRow(analysis.Grid(), 0));
            QVERIFY2(back.value(0).contains(QStringLiteral("序号")), qPrintable(back.value(0).join(u',')));
        }
        for (const Case &c : cases) {
            QVERIFY2(c.grid->rows() > 0, qPrintable(c.name));
            const QString csv = files.filePath(c.name + ".csv");
            QVERIFY(c.grid->ExportCsv(csv));
            const QList<QStringList> back = readCsv(csv);
            QCOMPARE(back.value(0), c.head);
            QCOMPARE(back.size(), c.grid->rows() + 1);
            // The header takes one line, hence r + 1. first() cuts the main grid's filler cell off
            // the shown row, leaving 5 fields there; it needs rows of at least head.size() cells.
            for (int r = 0; r < c.grid->rows(); ++r)
                QCOMPARE(back.value(r + 1), shownRow(c.grid, r).first(c.head.size()));
        }
    }

    // 3000 draws shown in the verification window, exported from its grid and
    // imported into an empty data file: the same 3000 rows.
    void exportThenImportIsIdentity()
    {
        const QList<KaiJiangRecord> draws = StoredDraws(SpreadNumbers(3000, {"00000", "01234"}));
        QVERIFY(StoreFixtures::ReplaceAllDraws(m_store.file(), draws));
        QTemporaryDir files;
        const QString csv = files.filePath("verify.csv");
        {
            MsgBox::Capture capture;  // the shortage notice of "5000期"
            FrmCheckHaoMa verify(m_store.draws());
            verify.PeriodList()->setCurrentText(QStringLiteral("5000期"));
            QCOMPARE(verify.Grid()->rows(), 3000);
            QVERIFY(verify.Grid()->ExportCsv(csv));
        }
        QTemporaryDir emptyDir;
        DataStore empty;
        QVERIFY(empty.Open(emptyDir.path()));
        QCOMPARE(empty.draws().DrawCount(), 0);
        FrmImport w(empty.draws());
        QVERIFY(load(w, csv));
        QCOMPARE(w.Summary()->text(),
                 QStringLiteral("有效 3000 行：新的 3000 行，与库中相同 0 行，冲突 0 行；无效 0 行。"));
        MsgBox::Capture capture;
        // Timers keep firing while the rows are written.
        int ticks = 0;
        QTimer timer;
        timer.setInterval(1);
        connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        QSignalSpy written(&w, &FrmImport::written);
        w.ImportButton()->click();
        timer.start();
        QVERIFY(written.wait(30000));
        QVERIFY2(ticks > 0, "no timer fired while the draws were written");
        QCOMPARE(capture.last().text, QStringLiteral("导入完成：新增 3000 行。"));
        QCOMPARE(empty.draws().RecentDraws(-1, DrawTable::DrawOrder::ByQiShu), draws);
    }
};

QTEST_MAIN(TestImportDialog)
#include "test_import_dialog.moc"
