// The verification and random base-set windows, offscreen, over a real data file.

#include "support/store_fixtures.h"
#include "io/store/data_store.h"
#include "gui/tools/random_sets_window.h"
#include "core/tools/verification.h"
#include "gui/tools/verification_window.h"
#include "gui/widgets/base_set_field.h"
#include "gui/widgets/count_label.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/spin_field.h"
#include "gui/widgets/position_row.h"

#include "support/stored_draws.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// More than the 1000 periods loaded at first and fewer than the 20000 of the last entry, so the
// tests reach both a full load and the shortage notice.
constexpr int kStored = 8000;

// Newest first. At 百十个: hit, hit, miss, miss, miss, hit for the set "345", then
// miss and hit in turn.
QList<KaiJiangRecord> history(int count)
{
    // The six fixed numbers give the longest runs: two hits in rows 0 and 1, three misses in rows
    // 2 to 4. The filler starts with a miss at index 6 and alternates, so it adds no run longer
    // than one. A count below 6 still yields all six.
    QStringList numbers{"12345", "00345", "99999", "11111", "22222", "55345"};
    while (numbers.size() < count)
        numbers << (numbers.size() % 2 == 0 ? QStringLiteral("00999") : QStringLiteral("00345"));
    return StoredDraws(numbers);
}

bool isRed(const QPushButton *b)
{
    return b->palette().color(QPalette::ButtonText) == QColor(255, 0, 0) && b->font().bold();
}

}  // namespace

// The tests share one data file and one open store. The verification tests only read the 8000
// draws, while the random-set tests replace stored sets, so each of those puts in place what it
// will count and does not depend on what ran before.
class TestHistoryWindows : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after m_dir, so the store is destroyed before the directory is removed.
    DataStore m_store;
    QStringList m_listed;  // the main window's draw list for FrmRnd

    FrmRnd *randomWindow()
    {
        // The draw list is passed as a callback, so the window sees m_listed as it is at the time
        // of reading, not as it was when the window opened.
        auto *w = new FrmRnd({&m_store.randomSets(), [this] { return m_listed; }});
        // The window deletes itself on close. A test therefore either closes it or deletes it, by
        // delete or unique_ptr, and never does both.
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        return w;
    }

    QStringList column(const DataGrid *g, int c)
    {
        QStringList out;
        for (int r = 0; r < g->rows(); ++r)
            out << g->text(r, c);
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_store.Open(m_dir.path()));
        QVERIFY(StoreFixtures::ReplaceAllDraws(m_store.file(), history(kStored)));
    }

    // ---- FrmCheckHaoMa ----

    void checkWindowOpens()
    {
        MsgBox::Capture capture;
        FrmCheckHaoMa w(m_store.draws());
        // The constructor loads nothing; the 1000 rows come after show(), from the event loop,
        // hence the wait below.
        QCOMPARE(w.Grid()->rows(), 0);
        w.show();
        QTRY_COMPARE(w.Grid()->rows(), 1000);  // after the window has appeared
        QCOMPARE(w.windowTitle(), QStringLiteral("大底验证"));
        QVERIFY(capture.shown().isEmpty());
        QCOMPARE(w.StoredLabel()->text(), QStringLiteral("当前数据库包含8000条开奖记录"));
        QCOMPARE(w.PeriodList()->count(), 4);
        QCOMPARE(w.PeriodList()->currentText(), QStringLiteral("1000期"));
        QCOMPARE(w.PeriodList()->itemText(3), QStringLiteral("20000期"));
        // Positions 2, 3 and 4 are on at first, that is 百十个, so 12345 appears as 345 in the 统计号
        // column.
        for (int p = 0; p < 5; ++p)
            QCOMPARE(isRed(w.Positions()->button(p)), p >= 2);
        QCOMPARE(w.DaDiBox()->countLabel()->text(), QStringLiteral("共 0 注"));
        QCOMPARE(w.Grid()->rows(), 1000);
        QCOMPARE(w.Grid()->header()->text(0, 4), QStringLiteral("中/挂"));
        QCOMPARE(w.Grid()->text(0, 0), QStringLiteral("1"));
        QCOMPARE(w.Grid()->text(0, 1), QStringLiteral("261213059"));
        QCOMPARE(w.Grid()->text(0, 3), QStringLiteral("345"));
        QVERIFY(w.Grid()->text(0, 4).isEmpty());

        // More periods than stored draws: what exists is loaded, then the notice.
        w.PeriodList()->setCurrentText(QStringLiteral("20000期"));
        // A change of entry loads at once, so no wait is needed here, unlike after show(). All
        // 8000 draws are listed even though 20000 were asked for.
        QCOMPARE(w.Grid()->rows(), kStored);
        QCOMPARE(capture.shown().size(), 1);
        QCOMPARE(capture.last().icon, MsgBox::Icon::Information);
        QCOMPARE(capture.last().title, QStringLiteral("提示"));
        QCOMPARE(capture.last().text, ModCheckHaoMa::ShortageMessage(kStored));
    }

    void checkRunsAndMovesToTheLongestMiss()
    {
        MsgBox::Capture capture;
        FrmCheckHaoMa w(m_store.draws());
        w.show();
        QTRY_COMPARE(w.Grid()->rows(), 1000);
        QApplication::clipboard()->setText(QStringLiteral("345\r\n123 "));
        QTest::mouseClick(w.DaDiBox()->button(QStringLiteral("粘贴大底")), Qt::LeftButton);
        QCOMPARE(w.DaDiBox()->text(), QStringLiteral("345 123"));
        QCOMPARE(w.DaDiBox()->countLabel()->text(), QStringLiteral("共 2 注"));
        QTest::mouseClick(w.StartButton(), Qt::LeftButton);
        // Only 345 hits; 123 matches none of the history numbers. The last three digits run 345,
        // 345, 999, 111, 222, 345, 999, 345, from which the eight results follow.
        QCOMPARE(column(w.Grid(), 4).mid(0, 8), QStringList({"中", "中", "挂", "挂", "挂", "中", "挂", "中"}));
        QCOMPARE(w.Grid()->grid()->cell(0, 4).foreground, QColor(255, 0, 0));
        QCOMPARE(w.Grid()->grid()->cell(2, 4).foreground, QColor(0, 0, 0));
        // Row 2 is where the longest run of misses begins, rows 2 to 4, and the check has made it
        // the current row.
        QCOMPARE(w.Grid()->currentRowIndex(), 2);
        QCOMPARE(capture.last().icon, MsgBox::Icon::None);
        QVERIFY(capture.last().title.isEmpty());
        QCOMPARE(capture.last().text, QStringLiteral("当前验证结果：\n\n连中：2期\n连挂：3期"));

        // A position toggle recomputes 统计号 and empties 中/挂 without reloading.
        w.Positions()->button(1)->click();
        // With button 1 on as well, 12345 gives 2345. The old results were worked out for three
        // digits and no longer apply, so they are cleared.
        QCOMPARE(w.Grid()->rows(), 1000);
        QCOMPARE(w.Grid()->text(0, 3), QStringLiteral("2345"));
        QVERIFY(w.Grid()->text(0, 4).isEmpty());
        // The items are now of another width: the label keeps its count...
        QCOMPARE(w.DaDiBox()->countLabel()->text(), QStringLiteral("共 2 注"));
        // ...and the check says so instead of matching runs of digits.
        capture.clear();
        QTest::mouseClick(w.StartButton(), Qt::LeftButton);
        QCOMPARE(capture.last().icon, MsgBox::Icon::Error);
        QCOMPARE(capture.last().text, ModCheckHaoMa::WidthMismatchMessage(4));
        QVERIFY(w.Grid()->text(0, 4).isEmpty());
    }

    void checkRefusals()
    {
        MsgBox::Capture capture;
        FrmCheckHaoMa w(m_store.draws());
        w.show();
        QTRY_COMPARE(w.Grid()->rows(), 1000);
        QTest::mouseClick(w.StartButton(), Qt::LeftButton);
        QCOMPARE(capture.last().icon, MsgBox::Icon::Information);
        QCOMPARE(capture.last().title, QStringLiteral("提示"));
        QCOMPARE(capture.last().text, QStringLiteral("请粘贴大底再进行验证。"));

        // A typed trailing blank goes at once.
        w.DaDiBox()->edit()->setFocus();
        QTest::keyClicks(w.DaDiBox()->edit(), QStringLiteral("345 "));
        QCOMPARE(w.DaDiBox()->text(), QStringLiteral("345"));
        QCOMPARE(w.DaDiBox()->countLabel()->text(), QStringLiteral("共 1 注"));

        // Every position off: 统计号 and 中/挂 empty, the rows stay.
        for (int p : {2, 3, 4})
            w.Positions()->button(p)->click();
        QCOMPARE(w.Grid()->rows(), 1000);
        QVERIFY(w.Grid()->text(0, 3).isEmpty());
        capture.clear();
        QTest::mouseClick(w.StartButton(), Qt::LeftButton);
        QCOMPARE(capture.last().icon, MsgBox::Icon::Error);
        QCOMPARE(capture.last().text, QStringLiteral("请选择要验证的位数。"));
        // Loading with no position: the message and an empty grid.
        capture.clear();
        // Unlike a position toggle, picking a period count loads again; with no position on, the
        // load is refused and the rows that were there go too.
        w.PeriodList()->setCurrentIndex(1);
        QCOMPARE(capture.shown().size(), 1);
        QCOMPARE(capture.last().icon, MsgBox::Icon::Error);
        QCOMPARE(capture.last().title, QStringLiteral("提示"));
        QCOMPARE(w.Grid()->rows(), 0);
        // No rows: the check stops without a message.
        capture.clear();
        // One position is on again, but a toggle does not reload, so the grid is still empty. The
        // set holds 345, three digits against one position, and yet no width message appears: the
        // test for rows comes before the test for width.
        w.Positions()->button(4)->click();
        QTest::mouseClick(w.StartButton(), Qt::LeftButton);
        QVERIFY(capture.shown().isEmpty());
    }

    void checkOverAnUnreadableFile()
    {
        QTemporaryDir dir;
        QVERIFY(WriteJunkDataFile(dir.path()));
        DataStore broken;
        // Open() meets a junk file here, and the window is built over the store all the same: it
        // has to report 0 draws and give the usual shortage notice.
        broken.Open(dir.path());
        MsgBox::Capture capture;
        FrmCheckHaoMa w(broken.draws());
        w.show();
        QCOMPARE(w.StoredLabel()->text(), QStringLiteral("当前数据库包含0条开奖记录"));
        QTRY_COMPARE(capture.shown().size(), 1);
        QCOMPARE(capture.last().text, ModCheckHaoMa::ShortageMessage(0));
        QCOMPARE(w.Grid()->rows(), 0);
    }

    // ---- FrmRnd ----

    void randomWindowOpens()
    {
        QVERIFY(m_store.randomSets().ReplaceRandomSets(QStringLiteral("三星"), {QStringLiteral("123 456")}));
        QPointer<FrmRnd> w = randomWindow();
        QCOMPARE(w->windowTitle(), QStringLiteral("随机大底统计"));
        QCOMPARE(w->KindList()->currentText(), QStringLiteral("二星"));
        QCOMPARE(w->KindList()->count(), 2);
        QCOMPARE(w->CountBox()->text(), QStringLiteral("50"));
        QCOMPARE(w->CountBox()->maximum(), 99);
        QCOMPARE(w->SetsBox()->text(), QStringLiteral("50"));
        QCOMPARE(w->SetsBox()->maximum(), 999);
        // Row number, id, ten combinations and the set itself make 13. Five positions give ten
        // pairs and also ten triples, so the same columns serve both kinds and only the headers
        // change.
        QCOMPARE(w->Grid()->grid()->columns(), 13);
        QCOMPARE(w->Grid()->header()->text(0, 2), QStringLiteral("万千"));
        QCOMPARE(w->Grid()->header()->text(0, 11), QStringLiteral("十个"));
        QCOMPARE(w->Grid()->header()->text(0, 12), QStringLiteral("号码"));
        QCOMPARE(w->Grid()->columnWidth(1), 0);
        bool explained = false;
        for (QLabel *l : w->findChildren<QLabel *>())
            explained |= l->text() == u"说明：此功能是随机生成大底，再检测每个大底当前连挂期数,点击列头排序查看。";
        QVERIFY(explained);
        // The spinner steps within its limits; the box takes any typing.
        w->CountBox()->setText(QStringLiteral("99"));
        w->CountBox()->stepBy(1);
        QCOMPARE(w->CountBox()->text(), QStringLiteral("99"));
        w->KindList()->setCurrentIndex(1);
        QCOMPARE(w->CountBox()->maximum(), 999);
        QCOMPARE(w->Grid()->header()->text(0, 2), QStringLiteral("万千百"));
        QCOMPARE(w->Grid()->header()->text(0, 11), QStringLiteral("百十个"));
        QCOMPARE(w->Grid()->rows(), 1);
        QCOMPARE(w->Grid()->text(0, 12), QStringLiteral("123 456"));
        // 500 fits the 999 of 三星 but not the 99 of 二星, so going back to 二星 cuts it to 99.
        w->CountBox()->setText(QStringLiteral("500"));
        w->KindList()->setCurrentIndex(0);
        QCOMPARE(w->CountBox()->text(), QStringLiteral("99"));
        w->close();
        QTRY_VERIFY(!w);
    }

    void generateReplacesOnlyItsKind()
    {
        MsgBox::Capture capture;
        QVERIFY(m_store.randomSets().ReplaceRandomSets(QStringLiteral("三星"), {QStringLiteral("123 456")}));
        m_listed = {QStringLiteral("12345")};
        FrmRnd *w = randomWindow();
        // The spy is made before the click. wait() needs a signal that comes after it starts, so
        // generation has to finish through the event loop and not inside the click.
        QSignalSpy done(w, &FrmRnd::generated);
        w->CountBox()->setText(QStringLiteral("5"));
        w->SetsBox()->setText(QStringLiteral("3"));
        QTest::mouseClick(w->GenerateButton(), Qt::LeftButton);
        QVERIFY(done.wait(5000));
        const auto two = m_store.randomSets().RandomSets(QStringLiteral("二星"));
        QCOMPARE(two.size(), 3);
        for (const auto &s : two) {
            const QStringList items = s.haoMa.split(u' ');
            QCOMPARE(items.size(), 5);
            // Strictly ascending order also rules out duplicates within a set.
            for (int i = 1; i < items.size(); ++i)
                QVERIFY(items[i - 1].size() == 2 && items[i - 1] < items[i]);
        }
        QCOMPARE(m_store.randomSets().RandomSets(QStringLiteral("三星")).size(), 1);
        QCOMPARE(w->Grid()->rows(), 3);
        QCOMPARE(w->Grid()->text(2, 0), QStringLiteral("3"));
        QCOMPARE(w->Grid()->text(0, 12), two[0].haoMa);
        QCOMPARE(w->Grid()->text(0, 1), QString::number(two[0].id));
        QVERIFY(capture.shown().isEmpty());
        // Row click shows the set in the side box.
        const QRect cell = w->Grid()->visualRect(w->Grid()->grid()->index(1, 0));
        // Item views take mouse events on their viewport, so the click goes there, at the centre
        // of a cell in the second row.
        QTest::mouseClick(w->Grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(w->SideBox()->toPlainText(), two[1].haoMa);
        delete w;
    }

    void omissionsAndNumericSort()
    {
        // 十个 of the listed draws, newest first: 22 at row 2, 99 at 9, 33 at 10.
        m_listed = QStringList(12, QStringLiteral("00000"));
        m_listed[2] = QStringLiteral("00022");
        m_listed[9] = QStringLiteral("00099");
        m_listed[10] = QStringLiteral("00033");
        QVERIFY(m_store.randomSets().ReplaceRandomSets(QStringLiteral("二星"),
                                          {QStringLiteral("33 34"), QStringLiteral("22"), QStringLiteral("99"),
                                           QStringLiteral("45 67")}));
        FrmRnd *w = randomWindow();
        const int shiGe = FrmRnd::ColFirstCombination + 9;
        // An omission is the index of the newest listed draw whose pair is in the set, or the
        // length of the list if there is none. "33 34" finds 33 at 10, "22" is at 2, "99" at 9,
        // and "45 67" finds nothing in 12 draws.
        QCOMPARE(column(w->Grid(), shiGe), QStringList({"10", "2", "9", "12"}));
        QCOMPARE(column(w->Grid(), FrmRnd::ColFirstCombination), QStringList({"12", "12", "12", "12"}));
        // The newest draw's 十个 pair: omission 0.
        m_listed[0] = QStringLiteral("12345");
        // The pair 45 is now at index 0, so "45 67" in row 3 falls from 12 to 0. The window reads
        // m_listed again only through this refresh.
        QTest::mouseClick(w->RefreshButton(), Qt::LeftButton);
        QCOMPARE(w->Grid()->text(3, shiGe), QStringLiteral("0"));
        // A header click sorts by that column, numbers as numbers.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The click below needs the column inside the visible part of the header, and its position
        // there is settled only after scrolling.
        w->Grid()->scrollTo(w->Grid()->grid()->index(0, shiGe));
        QTest::mouseClick(w->Grid()->header()->viewport(), Qt::LeftButton, {},
                          QPoint(w->Grid()->header()->sectionViewportPosition(shiGe) + 5, 5));
        // Both columns are read in the same sorted state and reversed together, so each omission
        // stays beside its set. Sorted as text, 10 would come before 2.
        QStringList sorted = column(w->Grid(), shiGe), numbers = column(w->Grid(), FrmRnd::ColHaoMa);
        if (sorted.first() != u"0") {  // the style may start with the descending order
            std::reverse(sorted.begin(), sorted.end());
            std::reverse(numbers.begin(), numbers.end());
        }
        QCOMPARE(sorted, QStringList({"0", "2", "9", "10"}));
        QCOMPARE(numbers, QStringList({"45 67", "22", "99", "33 34"}));
        delete w;
    }

    void badSizesGetAMessage_data()
    {
        // kind is an index into KindList: 0 is 二星, 1 is 三星. m goes into the count box and k into
        // the box for the number of sets.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("m");
        QTest::addColumn<QString>("k");
        QTest::addColumn<QString>("message");
        // The upper limits in the messages are the amounts of distinct numbers: 100 with two
        // digits, 1000 with three. 500 is too many for 二星 although 三星 would take it.
        QTest::newRow("more than 100 two-digit numbers") << 0 << "500" << "3" << "注数必须是1到100之间的整数。";
        QTest::newRow("zero") << 0 << "0" << "3" << "注数必须是1到100之间的整数。";
        QTest::newRow("empty") << 1 << "" << "3" << "注数必须是1到1000之间的整数。";
        QTest::newRow("no sets") << 1 << "50" << "0" << "大底数量必须是1到999之间的整数。";
    }
    void badSizesGetAMessage()
    {
        QFETCH(int, kind);
        QFETCH(QString, m);
        QFETCH(QString, k);
        QVERIFY(m_store.randomSets().ReplaceRandomSets(QStringLiteral("二星"), {QStringLiteral("12")}));
        QVERIFY(m_store.randomSets().ReplaceRandomSets(QStringLiteral("三星"), {QStringLiteral("123")}));
        MsgBox::Capture capture;
        std::unique_ptr<FrmRnd> w(randomWindow());
        w->KindList()->setCurrentIndex(kind);
        w->CountBox()->setText(m);
        w->SetsBox()->setText(k);
        QTest::mouseClick(w->GenerateButton(), Qt::LeftButton);
        QCOMPARE(capture.last().icon, MsgBox::Icon::Error);
        QTEST(capture.last().text, "message");
        QVERIFY(!w->IsGenerating());
        // The one seeded set of each kind is still there: a refused size must not touch the store.
        QCOMPARE(m_store.randomSets().RandomSets(QStringLiteral("二星")).size(), 1);
        QCOMPARE(m_store.randomSets().RandomSets(QStringLiteral("三星")).size(), 1);
    }

    void generationShowsProgressAndKeepsOldSetsOnFailure()
    {
        MsgBox::Capture capture;
        m_listed = {QStringLiteral("12345")};
        QVERIFY(m_store.randomSets().ReplaceRandomSets(QStringLiteral("三星"), {QStringLiteral("123")}));
        std::unique_ptr<FrmRnd> w(randomWindow());
        w->KindList()->setCurrentIndex(1);
        w->CountBox()->setText(QStringLiteral("999"));
        w->SetsBox()->setText(QStringLiteral("999"));
        QSignalSpy done(w.get(), &FrmRnd::generated);
        QTest::mouseClick(w->GenerateButton(), Qt::LeftButton);
        // Checked right after the click returns: the work goes on afterwards, with the bar scaled
        // to the 999 sets and the button off so that it cannot start a second run.
        QVERIFY(w->IsGenerating());
        QVERIFY(w->Progress()->isVisible());
        QCOMPARE(w->Progress()->maximum(), 999);
        QVERIFY(!w->GenerateButton()->isEnabled());
        QVERIFY(done.wait(20000));
        QVERIFY(!w->Progress()->isVisible());
        QVERIFY(w->GenerateButton()->isEnabled());
        QCOMPARE(w->Grid()->rows(), 999);
        // 999 items of three digits and 998 separators make 999 * 4 - 1 = 3995 characters.
        QCOMPARE(w->Grid()->text(998, FrmRnd::ColHaoMa).size(), 999 * 4 - 1);

        // A store that refuses the write: the message, and the sets stay as they were.
        QVERIFY(RawSql(m_store.file().FilePath(), QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON 随机大底 "
                                                          "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        // The trigger blocks inserts only. If the replacement deletes the old sets first, that
        // deletion has to be undone as well, or the 999 would not be there at the end.
        w->CountBox()->setText(QStringLiteral("10"));
        w->SetsBox()->setText(QStringLiteral("2"));
        QTest::mouseClick(w->GenerateButton(), Qt::LeftButton);
        // generated is emitted for a failed run too, so this wait ends.
        QVERIFY(done.wait(5000));
        // Dropped before the comparisons, since a failing QCOMPARE leaves the function and the
        // trigger would stay in the shared file.
        QVERIFY(RawSql(m_store.file().FilePath(), QStringLiteral("DROP TRIGGER refuse")));
        QCOMPARE(capture.last().icon, MsgBox::Icon::Error);
        QCOMPARE(capture.last().text, QStringLiteral("随机大底未能保存，原有的大底保持不变。"));
        QCOMPARE(w->Grid()->rows(), 999);
        QCOMPARE(m_store.randomSets().RandomSets(QStringLiteral("三星")).size(), 999);
    }
};

QTEST_MAIN(TestHistoryWindows)
#include "test_history_windows.moc"
