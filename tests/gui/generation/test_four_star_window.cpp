// The four-star window on the offscreen platform: its real toggles, buttons,
// fields, dialogs and menu items.

#include "support/store_fixtures.h"
#include "core/generation/engines/four_star.h"
#include "gui/generation/four_star_window.h"
#include "core/model/digit_attributes.h"
#include "gui/widgets/base_set_field.h"
#include "gui/widgets/count_label.h"
#include "gui/widgets/toggle_button.h"
#include "gui/widgets/winning_check_registry.h"

#include "support/cli_process.h"
#include "support/generation_window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace FourStar;
using TestSupport::ButtonIn;
using TestSupport::ClickAnswering;
using TestSupport::StoredDraw;
using TestSupport::ViewerText;

// The fixture supplies the store, the draw list, the window and the short ways to its fields and
// rows. Each test gets a new window over the same two draws, while the store is shared by all of
// them, so a test that fills it empties it again. QObject has to stay the first base, as moc
// requires.
class TestFourStarWindow : public QObject, TestSupport::GenerationWindowFixture<Frm4Xing>
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // winningCheck closes its only window and then goes on waiting for events, so closing the
        // last window must not ask the application to quit.
        QApplication::setQuitOnLastWindowClosed(false);
        QVERIFY(m_store.Open(m_dir.path()));
    }

    void init()
    {
        // Newest first: the first draw is what NewJiangHao reads and the second what FirstJiangHao
        // reads, both at the chosen positions.
        m_draws.SetDraws({{"20261214-050", "12345"}, {"20261214-049", "19949"}});
        m_w = std::make_unique<Frm4Xing>(env());
        m_w->show();
    }

    // The window goes before the next init changes the draw list, so an old window never sees the
    // new draws.
    void cleanup() { m_w.reset(); }

    void startsAsOpened()
    {
        QCOMPARE(m_w->windowTitle(), QStringLiteral("四星做号"));
        QCOMPARE(m_w->positionToggles()->checkedIndexes(), QList<int>({1, 2, 3, 4}));
        // Places 1 to 4 count from 0, so the leading digit is dropped: 12345 gives 2345 and 19949
        // gives 9949.
        QCOMPARE(m_w->NewJiangHao(), QStringLiteral("2345"));
        QCOMPARE(m_w->FirstJiangHao(), QStringLiteral("9949"));
        QCOMPARE(m_w->toleranceRow()->checkedIndexes(), QList<int>{0});
        QCOMPARE(m_w->recentPeriods()->value(), 1000);
        QCOMPARE(field("FlatEdit10")->text(), QStringLiteral("0"));
        QCOMPARE(m_w->outputField()->edit()->objectName(), QStringLiteral("FlatEdit12"));
        QCOMPARE(m_w->findChild<QLabel *>("LabNote")->text(),
                 QStringLiteral("注：杀直落码及兑奖号，以杀最近开出号所选位置为准。"));
        QVERIFY(m_w->focusFrame(0) == nullptr);  // plain fields
        QVERIFY(m_w->progressBar() == nullptr);
        const QStringList captions{"基本大底", "杀定位", "胆码", "胆组", "杀跨度", "杀和值", "杀012路", "杀大小",
                                   "杀奇偶", "杀边中", "杀形态", "杀最近二码和", "杀最近二码差", "杀最近开出号",
                                   "杀同位直落码", "杀二码组合"};
        // The captions are indexed by slot number, so a new or moved slot needs its caption at the
        // same place in the list above.
        for (int s = 0; s < kSlotCount; ++s) {
            QCOMPARE(m_w->group(s)->title(), captions[s]);
            QVERIFY(m_w->markPicture(s)->isHidden());
        }
        QCOMPARE(m_w->killRow(0)->findChild<QLabel *>()->text(), QStringLiteral("千位；"));
        QCOMPARE(m_w->killRow(3)->findChild<QLabel *>()->text(), QStringLiteral("个位；"));
        QCOMPARE(row(DanMa, 1)->size(), 5);  // 中出 0..4
        QCOMPARE(row(ShaZhiLuoMa)->button(3)->text(), QStringLiteral("4码"));
        QStringList menu;
        for (QAction *a : m_w->startMenu()->actions())
            menu << a->text();
        // A separator has no text, so the empty strings keep its place in the comparison. The next
        // check makes sure that such an entry really is one.
        QCOMPARE(menu, (QStringList{"开奖后自动更新二码和（差）", "", "清空所有条件", "", "保存条件方案…", "载入条件方案…", "", "回测条件方案…"}));
        QVERIFY(m_w->startMenu()->actions().at(1)->isSeparator());
    }

    void generationAndToleranceRow()
    {
        // Nothing in force: all 10000.
        m_w->startButton()->click();
        QCOMPARE(m_w->outputField()->countLabel()->text(), QStringLiteral("共 10000 注"));
        // Pairs 12,34 with tolerance {0,1}: 1234 fails twice and stays out, 1256 once.
        QTest::keyClicks(field("FlatEdit15"), "12,34");
        // The row offers 0 up to the number of conditions in force. The whole pair field is one
        // condition, however many pairs it lists.
        QCOMPARE(shownTolerance(), QList<int>({0, 1}));
        m_w->toleranceRow()->button(1)->click();
        m_w->startButton()->click();
        // Each pair counts as a failure of its own, and only a number with 1, 2, 3 and 4 in it has
        // both. Those are the 4 x 3 x 2 x 1 = 24 orders of 1234.
        QCOMPARE(m_w->outputField()->countLabel()->count(), 10000 - 24);
        QVERIFY(output().contains("1256") && !output().contains("1234"));
        QCOMPARE(m_w->GetHaoMa(), output());
        QCOMPARE(m_w->ZhuoHao_HaoMa(), output());
        // "反选" over four digits.
        ButtonIn(m_w->outputField(), "反选")->click();
        // The complement of 9976 numbers within the 10000 of four digits gives back exactly the 24
        // left out above.
        QCOMPARE(m_w->outputField()->countLabel()->count(), 24);
        QVERIFY(output().startsWith("1234 1243 "));
        // Toggles recount; an ill-formed base set does not.
        row(ShaKuaDu)->button(0)->click();
        QCOMPARE(shownTolerance(), QList<int>({0, 1, 2}));
        // Five digits do not make a four-digit number, so the base set is not in force yet. The
        // valid text that follows makes it the third condition.
        m_w->baseSetField()->edit()->setPlainText("12345");
        QCOMPARE(shownTolerance(), QList<int>({0, 1, 2}));
        m_w->baseSetField()->setText("1234 5678");
        QCOMPARE(shownTolerance(), QList<int>({0, 1, 2, 3}));
        // "反集" over four digits.
        ButtonIn(m_w->baseSetField(), "反集")->click();
        // Two numbers were entered, so 10000 - 2 remain.
        QCOMPARE(m_w->baseSetField()->countLabel()->count(), 9998);
        // The group field alone, no hit value: every number fails.
        m_w->baseSetField()->setText("");
        // This releases the toggle pressed above, and the next line clears the pairs, so that the
        // group field is the only condition left.
        row(ShaKuaDu)->button(0)->click();
        field("FlatEdit15")->clear();
        field("FlatEdit13")->setText("123");
        // This releases the 1 pressed further up, leaving only 0. Were it still on, a single
        // failure would be let through and the output would not be empty.
        m_w->toleranceRow()->button(1)->click();
        m_w->startButton()->click();
        QVERIFY(output().isEmpty());
        QCOMPARE(m_w->outputField()->countLabel()->text(), QStringLiteral("共 0 注"));
    }

    void positionToggles()
    {
        // A fifth position leaves NewJiangHao as it was.
        m_w->positionToggles()->button(0)->click();
        // Five chosen places give no four-digit number, so the last one that was read stays.
        QCOMPARE(m_w->NewJiangHao(), QStringLiteral("2345"));
        // Back to four: 万千百十.
        m_w->positionToggles()->button(4)->click();
        // With places 0 to 3 chosen, the last digit is dropped instead: 12345 gives 1234 and 19949
        // gives 1994.
        QCOMPARE(m_w->NewJiangHao(), QStringLiteral("1234"));
        QCOMPARE(m_w->FirstJiangHao(), QStringLiteral("1994"));
    }

    void winningCheck_data()
    {
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("selected");
        QTest::newRow("hit: 12345 at 千百十个 is 2345") << "0001 2345 9999" << "恭喜您，已中奖" << "2345";
        QTest::newRow("miss") << "1234 3456" << "未中奖" << "";
        QTest::newRow("empty output") << "" << "未中奖" << "";
    }

    void winningCheck()
    {
        QFETCH(QString, out);
        QFETCH(QString, text);
        QFETCH(QString, selected);
        // Long enough for the checks after RunAll to find the captions still changed, and short
        // enough for the waiting comparison at the end.
        m_w->setRenewalPauseMs(300);
        // Three made-up signatures, so that it shows where a new one enters the list and which one
        // leaves it.
        m_w->EngineConditions().sumSignatures = "(1)|(2)|(3)";
        m_w->autoRenewAction()->trigger();
        // Kills span 0. The drawn 2345 has span 5 - 2 = 3, so this condition was right about it
        // and gets the good mark below.
        row(ShaKuaDu)->button(0)->click();
        m_w->outputField()->setText(out);
        m_w->close();  // hidden, still checked
        // The new draw has to be in the list before the registry runs, since the check compares
        // the output with the newest draw.
        m_draws.InsertNewest({"20261214-051", "12345"});
        m_registry.RunAll();
        QCOMPARE(m_w->resultLabel()->text(), text);
        // isHidden asks whether the label itself was hidden, so it gives the right answer although
        // the window around it is closed.
        QVERIFY(!m_w->resultLabel()->isHidden());
        // A hit is selected in the output. After a miss nothing is selected, and the text is
        // empty.
        QCOMPARE(m_w->outputField()->edit()->textCursor().selectedText(), selected);
        QCOMPARE(m_w->timeLabel()->text(), QStringLiteral("兑奖时间：09:30:05"));
        QCOMPARE(m_w->markPicture(ShaKuaDu)->property("mark").toString(), QStringLiteral("dui"));
        // Both lists moved on at once; the captions show the renewal during the pause,
        // which returned straight away so other windows and timers go on.
        QCOMPARE(m_w->CurrentConditions().sumSignatures, modXingTai::GetRiMaHe("2345") + "|(1)|(2)");
        // The sum list keeps its length of three: the new signature goes in front and "(3)" drops
        // off the end. The difference list was empty and now holds the new one alone, with no bar.
        QCOMPARE(m_w->CurrentConditions().diffSignatures, modXingTai::GetRiMaCha("2345"));
        QCOMPARE(m_w->group(ShaRiMaHe)->title(), QStringLiteral("正在更新..."));
        QCOMPARE(m_w->group(ShaRiMaCha)->property("captionColor").value<QColor>(), QColor(255, 0, 0));
        // The captions come back by a timer, so the first comparison has to wait. Once it holds,
        // the others can be read directly.
        QTRY_COMPARE(m_w->group(ShaRiMaHe)->title(), QStringLiteral("杀最近二码和"));
        QCOMPARE(m_w->group(ShaRiMaCha)->title(), QStringLiteral("杀最近二码差"));
        QCOMPARE(m_w->group(ShaRiMaCha)->property("captionColor").value<QColor>(), QColor(0, 0, 0));
    }

    void marksAndDirectFall()
    {
        row(ShaZhiLuoMa)->button(1)->click();  // 2码
        field("FlatEdit15")->setText("23");
        m_w->IsShowLabel16(true);
        QVERIFY(!m_w->resultLabel()->isHidden());
        m_w->IsShowLabel16(false);
        m_w->CheckZhongJiang();  // 2345 against 9949: one place agrees
        // 2345 and 9949 agree only in the 4 at the third place. The condition needs two such
        // places, so it would not have killed the drawn number and is marked as right.
        QCOMPARE(m_w->markPicture(ShaZhiLuoMa)->property("mark").toString(), QStringLiteral("dui"));
        // The pair 23 is contained in 2345, so this condition would have killed the drawn number
        // and is marked as wrong.
        QCOMPARE(m_w->markPicture(ShaErMaZuHe)->property("mark").toString(), QStringLiteral("err"));
        // A condition that is not in force gets no mark at all.
        QVERIFY(m_w->markPicture(ShaKuaDu)->isHidden());
        // A change of a watched field hides the result and marks, as an output change does.
        field("FlatEdit1")->setText("5");
        QVERIFY(m_w->resultLabel()->isHidden());
        QVERIFY(m_w->markPicture(ShaErMaZuHe)->isHidden());
    }

    // After a check: a change of a condition recounts and hides the result, the marks
    // and the check's time; ticking a hit value of 胆组 changes no slot's force and
    // leaves all three in view.
    void refreshAfterACheck()
    {
        const auto shownAfterCheck = [this] {
            return !m_w->resultLabel()->isHidden() && !m_w->timeLabel()->isHidden()
                   && !m_w->markPicture(ShaErMaZuHe)->isHidden();
        };
        // Not the opposite of shownAfterCheck: when only some of the three are hidden both are
        // false, so a half-done refresh fails either way.
        const auto allHidden = [this] {
            return m_w->resultLabel()->isHidden() && m_w->timeLabel()->isHidden()
                   && m_w->markPicture(ShaErMaZuHe)->isHidden();
        };
        field("FlatEdit15")->setText("23");
        // Set before the check, since a change of the output would hide the result again.
        m_w->outputField()->setText("2345");
        m_w->CheckZhongJiang();
        QCOMPARE(m_w->resultLabel()->text(), QStringLiteral("恭喜您，已中奖"));
        QVERIFY(shownAfterCheck());
        const QList<int> tolerance = shownTolerance();
        row(DanZu)->button(2)->click();  // "2组" on
        // Proves that the click took effect. Otherwise an unchanged view would say nothing.
        QVERIFY(row(DanZu)->isChecked(2));
        QVERIFY(shownAfterCheck());
        QCOMPARE(shownTolerance(), tolerance);
        row(DanZu)->button(2)->click();  // and off
        QVERIFY(shownAfterCheck());

        // a toggle of a slot that counts: the refresh hides the time too
        row(ShaKuaDu)->button(0)->click();
        QVERIFY(allHidden());
        // 杀跨度 came into force with the click, so the row offers one choice more.
        QCOMPARE(shownTolerance().size(), tolerance.size() + 1);
        m_w->CheckZhongJiang();
        QVERIFY(shownAfterCheck());
        // Nothing has changed since the check, so it is the recount itself that hides all three.
        m_w->RefreshRongCuo();
        QVERIFY(allHidden());
        // the output's own change hides the result and marks, as before
        m_w->CheckZhongJiang();
        m_w->outputField()->setText("1111");
        // The time label is left out here: this path is only held to hiding the result and the
        // marks.
        QVERIFY(m_w->resultLabel()->isHidden() && m_w->markPicture(ShaErMaZuHe)->isHidden());
    }

    void loadRecentDraws_data()
    {
        QTest::addColumn<QList<int>>("positions");
        QTest::addColumn<QString>("expected");
        // All three stored draws end in 2345, and a repeated number is loaded once.
        QTest::newRow("千百十个: 2345 once") << QList<int>{1, 2, 3, 4} << "2345";
        // 12345 is stored twice and gives 1234 once, so two numbers remain.
        QTest::newRow("万千百十") << QList<int>{0, 1, 2, 3} << "1234 2234";
        QTest::newRow("three positions: another width") << QList<int>{2, 3, 4} << "345";
    }

    void loadRecentDraws()
    {
        QFETCH(QList<int>, positions);
        QFETCH(QString, expected);
        // Loading reads the store and not the draw list that init fills, so the draws are put into
        // the file.
        QVERIFY(StoreFixtures::ReplaceAllDraws(m_store.file(), {StoredDraw(0, "12345"), StoredDraw(1, "22345"), StoredDraw(2, "12345")}));
        setPositions(positions);
        // More periods than the three stored draws: loading takes what is there.
        m_w->recentPeriods()->setValue(5);
        in(ShaKaiChuHao, "加载")->click();
        QCOMPARE(m_w->recentNumbersField()->text(), expected);
        // The button can be pressed again once the load has ended.
        QVERIFY(in(ShaKaiChuHao, "加载")->isEnabled());
        if (positions.size() != 4)
            QCOMPARE(m_w->recentNumbersField()->countLabel()->count(), -1);
        // Sorting must also work on numbers of another width, such as 345, for which the label
        // shows no count.
        in(ShaKaiChuHao, "排序")->click();
        QCOMPARE(m_w->recentNumbersField()->text(), SortedNumbers(expected));
        // Leaves the store empty for the tests that follow.
        QVERIFY(StoreFixtures::ReplaceAllDraws(m_store.file(), {}));
    }

    void loadWithUnreadableStoreKeepsTheField()
    {
        DataStore closed;
        GenerationEnv e = env();
        e.storedDraws = &closed.draws();
        e.lookups = &closed.lookups();
        // Built after the closed store whose parts it points to, so it is destroyed before it.
        Frm4Xing w(e);
        w.recentNumbersField()->setText("1111");
        ButtonIn(w.group(ShaKaiChuHao), "加载")->click();
        // A load that cannot read must keep the numbers already in the field instead of emptying
        // it.
        QCOMPARE(w.recentNumbersField()->text(), QStringLiteral("1111"));
        QVERIFY(ButtonIn(w.group(ShaKaiChuHao), "加载")->isEnabled());
    }

    void pickersWriteTheirFields()
    {
        // The picker opens from within the click, so its answers are handed over beforehand. The
        // two patterns are pressed in the reverse of their button order, and the field still lists
        // 大大大大 first.
        ClickAnswering(in(ShaDaXiao, "选"), [](QDialog *d) {
            ButtonIn(d, "小小小小")->click();
            ButtonIn(d, "大大大大")->click();
            ButtonIn(d, "确定")->click();
        });
        QCOMPARE(field("FlatEdit4")->text(), QStringLiteral("大大大大,小小小小"));
        // Two patterns were written, but they sit in one field and count as one condition.
        QCOMPARE(shownTolerance(), QList<int>({0, 1}));
        ClickAnswering(in(ShaHeZhi, "选择"), [](QDialog *d) {
            ButtonIn(d, "36")->click();
            ButtonIn(d, "取消")->click();
        });
        // 36 was pressed before cancelling and must not reach the field.
        QVERIFY(field("FlatEdit1")->text().isEmpty());
        ClickAnswering(in(ShaXingTai, "选"), [](QDialog *d) {
            ButtonIn(d, "组24")->click();
            ButtonIn(d, "确定")->click();
        });
        QCOMPARE(field("FlatEdit7")->text(), QStringLiteral("组24"));
        // Numbers killed by both conditions have four different digits that are all large or all
        // small: 5 x 4 x 3 x 2 = 120 of each, so 240 are added back and 3950 remain.
        m_w->startButton()->click();
        // 组24 kills 5040, the two patterns 1250, both at once 240.
        QCOMPARE(m_w->outputField()->countLabel()->count(), 10000 - 5040 - 1250 + 240);
        // "查" shows the difference list.
        m_w->EngineConditions().diffSignatures = "(1)|(2)";
        QCOMPARE(ViewerText(in(ShaRiMaCha, "查")), QStringLiteral("(1)|(2)"));
    }

    void clearAllConditions()
    {
        m_w->baseSetField()->setText("1234");
        m_w->killRow(3)->button(3)->click();
        field("FlatEdit13")->setText("123");
        field("FlatEdit4")->setText("大大大大");
        field("FlatEdit11")->setText("2");
        m_w->EngineConditions().diffSignatures = "(1)|(2)";
        row(ShaZhiLuoMa)->button(2)->click();
        field("FlatEdit15")->setText("12");
        m_w->recentPeriods()->setValue(20);
        // A fifth place is chosen on purpose, to show below that clearing leaves the positions
        // alone.
        m_w->positionToggles()->button(0)->click();
        m_w->toleranceRow()->button(2)->click();
        m_w->outputField()->setText("1111");
        m_w->clearAllAction()->trigger();
        QVERIFY(m_w->baseSetField()->text().isEmpty());
        QVERIFY(m_w->killRow(3)->checkedIndexes().isEmpty());
        QVERIFY(field("FlatEdit13")->text().isEmpty() && field("FlatEdit4")->text().isEmpty());
        QVERIFY(m_w->CurrentConditions().diffSignatures.isEmpty());
        // This field goes back to its starting text "0" and not to an empty one.
        QCOMPARE(field("FlatEdit11")->text(), QStringLiteral("0"));
        QVERIFY(row(ShaZhiLuoMa)->checkedIndexes().isEmpty());
        // Clearing keeps the pair field, just as it keeps the periods, the positions, the pressed
        // tolerances and the output.
        QCOMPARE(field("FlatEdit15")->text(), QStringLiteral("12"));
        QCOMPARE(m_w->recentPeriods()->value(), 20);
        QCOMPARE(m_w->positionToggles()->checkedIndexes(), QList<int>({0, 1, 2, 3, 4}));
        // The 2 stays pressed although the row no longer offers it: only the pairs are still in
        // force, so the choices shown end at 1.
        QCOMPARE(m_w->toleranceRow()->checkedIndexes(), QList<int>({0, 2}));
        QCOMPARE(output(), QStringLiteral("1111"));
        QCOMPARE(shownTolerance(), QList<int>({0, 1}));
    }

    void schemeSaveLoadAndCli()
    {
        // Numbers that meet different conditions below: 9999 fails on its second digit and on span
        // 0, 1234 on its sum of 10 and on both pairs.
        m_w->baseSetField()->setText("0123 3456 6789 9999 1111 5555 1234 2345");
        m_w->killRow(1)->button(9)->click();
        row(ShaKuaDu)->button(0)->click();
        field("FlatEdit1")->setText("10");
        // Set on the engine directly. It is also read back after loading, since no text field here
        // shows it.
        m_w->EngineConditions().sumSignatures = "(7,8,9)";
        field("FlatEdit10")->setText("1");
        row(ShaZhiLuoMa)->button(1)->click();
        field("FlatEdit15")->setText("12,34");
        m_w->toleranceRow()->button(1)->click();
        m_w->startButton()->click();
        const QString expected = output();
        // Two empty outputs would agree with each other and prove nothing.
        QVERIFY(!expected.isEmpty());

        const QString path = m_dir.filePath("four.json");
        QVERIFY(m_w->SaveScheme(path));
        // The arguments name only the scheme file, so the conditions and the tolerance have to
        // reach the command line through it.
        const Run r = cli({"generate", "--json", path});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QCOMPARE(o.value("numbers").toString(), expected);
        QCOMPARE(o.value("count").toInt(), m_w->outputField()->countLabel()->count());

        m_w->clearAllAction()->trigger();
        m_w->startButton()->click();
        // Clearing must really change the output. If it did not, the comparison after loading
        // would hold even if nothing had been loaded.
        QVERIFY(output() != expected);
        QVERIFY(m_w->LoadScheme(path));
        QCOMPARE(m_w->CurrentConditions().sumSignatures, QStringLiteral("(7,8,9)"));
        m_w->startButton()->click();
        QCOMPARE(output(), expected);
    }
};

QTEST_MAIN(TestFourStarWindow)
#include "test_four_star_window.moc"
