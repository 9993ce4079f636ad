// The three-star window on the offscreen platform: its real toggles, buttons,
// fields, dialogs and menu items.

#include "support/store_fixtures.h"
#include "core/generation/engines/three_star.h"
#include "gui/widgets/mark_pictures.h"
#include "gui/generation/three_star_window.h"
#include "core/model/digit_attributes.h"
#include "gui/widgets/base_set_field.h"
#include "gui/widgets/count_label.h"
#include "gui/widgets/message_box.h"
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
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace ThreeStar;
using TestSupport::ButtonIn;
using TestSupport::ClickAnswering;
using TestSupport::StoredDraw;
using TestSupport::ViewerText;

// Drives a real three-star window through its own controls and compares the numbers it generates,
// its marks, labels and scheme files with values worked out by hand. Each test gets a new window
// over the same two draws, while the store is opened once and shared, so a test that writes draws
// has to empty it again. Two signs recur: the shown tolerance toggles run from 0 to the count of
// active condition slots, and a recount hides the result label. QObject stands first among the
// bases because moc requires it.
class TestThreeStarWindow : public QObject, TestSupport::GenerationWindowFixture<Frm3Xing>
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // winningCheck closes the window, which would otherwise count as the last one closed and
        // ask the application to quit in the middle of the run.
        QApplication::setQuitOnLastWindowClosed(false);
        QVERIFY(m_store.Open(m_dir.path()));
    }

    // Runs before every test and every data row. The draws are set afresh because winningCheck
    // inserts a newer one, and they are in place before the window is built, so it opens on 12345.
    void init()
    {
        m_draws.SetDraws({{"20261214-050", "12345"}, {"20261214-049", "19949"}});
        m_w = std::make_unique<Frm3Xing>(env());
        m_w->show();
    }

    // Destroys the window while the fixture's draws and store still exist.
    void cleanup() { m_w.reset(); }

    void startsAsOpened()
    {
        QCOMPARE(m_w->windowTitle(), QStringLiteral("三星做号"));
        // Positions count from 0 at the leftmost digit, so 2, 3 and 4 take 345 from 12345 and 949
        // from 19949.
        QCOMPARE(m_w->positionToggles()->checkedIndexes(), QList<int>({2, 3, 4}));
        QCOMPARE(m_w->NewJiangHao(), QStringLiteral("345"));
        QCOMPARE(m_w->FirstJiangHao(), QStringLiteral("949"));
        QCOMPARE(m_w->toleranceRow()->checkedIndexes(), QList<int>{0});
        // With no condition set there is no slot count to limit the row, so ten toggles show; the
        // first active slot cuts them to 0 and 1.
        QCOMPARE(shownTolerance().size(), 10);
        QCOMPARE(field("FlatEdit10")->text(), QStringLiteral("0"));
        QCOMPARE(field("FlatEdit11")->text(), QStringLiteral("0"));
        QCOMPARE(m_w->recentPeriods()->value(), 200);
        QCOMPARE(m_w->outputField()->countLabel()->text(), QStringLiteral("共 0 注"));
        QCOMPARE(m_w->findChild<QLabel *>("LabNote")->text(),
                 QStringLiteral("注：杀直落码及兑奖号，以杀最近开出号所选位置为准。"));
        const QStringList captions{"基本大底", "杀定位", "胆码", "胆组", "杀跨度", "杀和值", "杀012路", "杀大小",
                                   "杀奇偶", "杀边中", "杀形态", "杀最近二码和", "杀最近二码差", "杀最近开出号",
                                   "杀直落码", "杀二码组合"};
        // The captions are listed in slot order, so a reordered slot constant shows up here as a
        // wrong title.
        for (int s = 0; s < kSlotCount; ++s) {
            QCOMPARE(m_w->group(s)->title(), captions[s]);
            QVERIFY(m_w->markPicture(s)->isHidden());
        }
        QCOMPARE(row(DanMa, 1)->size(), 4);  // 中出 0..3
        QCOMPARE(row(ShaZhiLuoMa)->button(2)->text(), QStringLiteral("直落3码"));
        QStringList menu;
        for (QAction *a : m_w->startMenu()->actions())
            menu << a->text();
        QCOMPARE(menu, (QStringList{"开奖后自动更新二码和（差）", "清除所有条件", "", "保存条件方案…", "载入条件方案…", "", "回测条件方案…"}));
    }

    // One window goes through the whole chain, and later steps rest on the toggles and text left
    // by earlier ones. Inserting a step in the middle changes the numbers expected after it.
    void generatesAndRefreshes()
    {
        // 杀跨度 0 and 和值 0,27: the ten numbers of equal digits go.
        row(ShaKuaDu)->button(0)->click();
        QCOMPARE(shownTolerance(), QList<int>({0, 1}));
        // Sum 0 belongs to 000 and sum 27 to 999, both already killed by span 0. The second slot
        // therefore raises the tolerance range but not the number of killed numbers: 1000 - 10 =
        // 990.
        QTest::keyClicks(field("FlatEdit4"), "0,27");
        QCOMPARE(shownTolerance(), QList<int>({0, 1, 2}));
        m_w->startButton()->click();
        QCOMPARE(m_w->outputField()->countLabel()->text(), QStringLiteral("共 990 注"));
        QVERIFY(output().startsWith("001 002 "));
        QCOMPARE(m_w->ZhuoHao_HaoMa(), output());
        QCOMPARE(m_w->GetHaoMa(), output());
        // Tolerance {1} alone: the numbers failing exactly one slot.
        m_w->toleranceRow()->button(0)->click();
        // The first click switches tolerance 0 off and this one switches 1 on. 000 and 999 fail
        // both span and sum, which makes two failures, so 111 to 888 remain.
        m_w->toleranceRow()->button(1)->click();
        m_w->startButton()->click();
        QCOMPARE(output(), QStringLiteral("111 222 333 444 555 666 777 888"));
        // All ten spans: no number passes, the slot leaves the count.
        for (int d = 1; d < 10; ++d)
            row(ShaKuaDu)->button(d)->click();
        // Span 0 was already on, so the loop completes the set. The sum slot is then the one left
        // counting, which gives 0 and 1.
        QCOMPARE(shownTolerance(), QList<int>({0, 1}));
        // A hidden tolerance toggle takes no part: toggle 0 comes back.
        field("FlatEdit4")->clear();
        QCOMPARE(shownTolerance().size(), 10);
        QTest::keyClicks(field("FlatEdit4"), "1");
        // Toggle 1 was still on from before, so this click leaves nothing chosen and generation
        // has to fall back to toggle 0. Sum 1 kills 001, 010 and 100, hence 997.
        m_w->toleranceRow()->button(1)->click();
        m_w->startButton()->click();
        QCOMPARE(m_w->toleranceRow()->checkedIndexes(), QList<int>{0});
        QCOMPARE(m_w->outputField()->countLabel()->count(), 997);
        // "反选" and "清空号码".
        ButtonIn(m_w->outputField(), "反选")->click();
        QCOMPARE(output(), QStringLiteral("001 010 100"));
        m_w->findChild<QPushButton *>("ButClearHaoMa")->click();
        QVERIFY(output().isEmpty());
        // Inverting an empty output gives the full range 000 to 999.
        ButtonIn(m_w->outputField(), "反选")->click();
        QCOMPARE(m_w->outputField()->countLabel()->count(), 1000);
    }

    // Uses the result label as a probe: CheckZhongJiang shows it and a recount hides it, so a
    // label still visible after an action proves that no recount took place.
    void toleranceTriggers()
    {
        // Toggles and their "清" recount; position and tolerance toggles do not.
        m_w->killRow(0)->button(1)->click();
        row(DanMa, 0)->button(1)->click();
        // The second banker row belongs to the same slot as the first, so four clicks make three
        // active slots and the range ends at 3.
        row(DanMa, 1)->button(1)->click();
        row(ShaZhiLuoMa)->button(0)->click();
        QCOMPARE(shownTolerance(), QList<int>({0, 1, 2, 3}));
        in(DanMa, "清")->click();
        QCOMPARE(shownTolerance(), QList<int>({0, 1, 2}));
        ButtonIn(m_w->group(ShaDingWei), "清")->click();
        QCOMPARE(shownTolerance(), QList<int>({0, 1}));
        m_w->CheckZhongJiang();
        QVERIFY(!m_w->resultLabel()->isHidden());
        m_w->positionToggles()->button(0)->click();
        // Toggle 3 is outside the shown range at this point; click() still works on a hidden
        // button as long as it is enabled.
        m_w->toleranceRow()->button(3)->click();
        QVERIFY(!m_w->resultLabel()->isHidden());
        // A period field recounts only on numeric text; its value is the leading number.
        m_w->positionToggles()->button(0)->click();
        field("FlatEdit10")->setText("3x");
        QVERIFY(!m_w->resultLabel()->isHidden());
        field("FlatEdit10")->setText("3");
        QVERIFY(m_w->resultLabel()->isHidden());
        QCOMPARE(shownTolerance(), QList<int>({0, 1, 2}));
        // Clearing a period field writes 0 rather than emptying it, and 0 counts as no condition,
        // so the slot drops out.
        in(ShaRiMaHe, "清")->click();
        QCOMPARE(field("FlatEdit10")->text(), QStringLiteral("0"));
        QCOMPARE(shownTolerance(), QList<int>({0, 1}));
        // The base set recounts on every change, well-formed or not.
        m_w->baseSetField()->edit()->setPlainText("12$345|9999");
        QCOMPARE(m_w->baseSetField()->text(), QStringLiteral("12 345 9999"));
        // The count is -1 for a base set that isn't well-formed, which keeps it apart from a real
        // count of 0.
        QCOMPARE(m_w->baseSetField()->countLabel()->count(), -1);
        QCOMPARE(shownTolerance(), QList<int>({0, 1, 2}));
        m_w->startButton()->click();
        // 12 is read as 012. Compared with the latest draw 345, 012 agrees in no place and 345 in
        // three, so the toggle for one agreeing place drops neither.
        QCOMPARE(output(), QStringLiteral("012 345"));  // 9999 names no three-digit number
    }

    void bankerGroupsAndPairs()
    {
        // hasFocus() is true only in an active window, so the focus checks below would fail
        // without this wait.
        QVERIFY(QTest::qWaitForWindowActive(m_w.get()));
        in(DanZu, "大")->click();
        // The second click must add nothing: a group already in the field is not repeated.
        in(DanZu, "大")->click();
        in(DanZu, "0路")->click();
        QLineEdit *groups = field("FlatEdit2");
        QCOMPARE(groups->text(), QStringLiteral("56789 0369"));
        QVERIFY(groups->hasFocus());
        // The text is 10 characters long, so the cursor stands at its end, ready for more typing.
        QCOMPARE(groups->cursorPosition(), 10);
        row(DanZu)->button(2)->click();
        m_w->startButton()->click();
        // 053 has a 5 from the first group and 0 and 3 from the second; 111 has no digit from
        // either.
        QVERIFY(output().contains("053"));
        QVERIFY(!output().contains("111"));
        // A malformed pair list is reported when the field loses the focus.
        MsgBox::Capture capture;
        QLineEdit *pairs = field("FlatEdit15");
        pairs->setFocus();
        pairs->insert("12,5");
        field("FlatEdit4")->setFocus(Qt::TabFocusReason);
        // Polls with the event loop running, so a report that is not made directly inside the
        // focus change is still seen.
        QTRY_COMPARE(capture.shown().size(), 1);
        QCOMPARE(capture.last().text, QStringLiteral("输入二码组合，格式为：12,56,89\n\n每二码之间请用逗号分隔。"));
        QTRY_VERIFY(pairs->hasFocus());
        // Generation still runs on it: the piece "5" names no pair.
        m_w->startButton()->click();
        QVERIFY(!output().contains("012"));
    }

    // Positions 2, 3, 4 read 345, 001, 345, 001, 999 from the five draws; repeats go and first
    // appearances keep their order. Fewer or more than three positions leave the field's 777
    // untouched.
    void loadRecentDraws_data()
    {
        QTest::addColumn<QList<int>>("positions");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two positions: nothing") << QList<int>{3, 4} << "777";
        QTest::newRow("three positions") << QList<int>{2, 3, 4} << "345 001 999";
        QTest::newRow("万千百") << QList<int>{0, 1, 2} << "123 000 993 999";
        QTest::newRow("four positions: nothing") << QList<int>{1, 2, 3, 4} << "777";
    }

    void loadRecentDraws()
    {
        QFETCH(QList<int>, positions);
        QFETCH(QString, expected);
        // Loading reads the store and not the fixture's draw list, which holds just two draws and
        // could not yield 001.
        QVERIFY(StoreFixtures::ReplaceAllDraws(m_store.file(), {StoredDraw(0, "12345"), StoredDraw(1, "00001"), StoredDraw(2, "99345"),
                                         StoredDraw(3, "00001"), StoredDraw(4, "99999")}));
        m_w->recentNumbersField()->setText("777");
        // A click flips a toggle, so just those that differ from the wanted set are pressed.
        for (int i = 0; i < 5; ++i)
            if (m_w->positionToggles()->isChecked(i) != positions.contains(i))
                m_w->positionToggles()->button(i)->click();
        m_w->recentPeriods()->setValue(5);
        in(ShaKaiChuHao, "加载")->click();
        QCOMPARE(m_w->recentNumbersField()->text(), expected);
        if (positions.size() == 3)
            QCOMPARE(m_w->NewJiangHao().size(), 3);
        in(ShaKaiChuHao, "排序")->click();
        QCOMPARE(m_w->recentNumbersField()->text(), ThreeStar::SortedNumbers(expected));
        in(ShaKaiChuHao, "清空")->click();
        QVERIFY(m_w->recentNumbersField()->text().isEmpty());
        // The store outlives this window, so the draws are removed for the tests that follow.
        QVERIFY(StoreFixtures::ReplaceAllDraws(m_store.file(), {}));
    }

    void winningCheck_data()
    {
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("selected");
        QTest::newRow("hit") << "001 345 999" << "恭喜您，已中奖" << "345";
        QTest::newRow("miss") << "001 346" << "未中奖" << "";
    }

    void winningCheck()
    {
        QFETCH(QString, out);
        QFETCH(QString, text);
        QFETCH(QString, selected);
        // Written straight into the conditions, since the list has no field to type it in.
        m_w->EngineConditions().sumSignatures = "(1)|(2)|(3)";
        m_w->autoRenewAction()->trigger();
        row(ShaKuaDu)->button(0)->click();
        m_w->outputField()->setText(out);
        m_w->close();  // hidden, still checked
        // The draw has to be in before the checks run. Its last three digits, 345, are the number
        // looked for in the output.
        m_draws.InsertNewest({"20261214-051", "99345"});
        m_registry.RunAll();
        QCOMPARE(m_w->resultLabel()->text(), text);
        QVERIFY(!m_w->resultLabel()->isHidden());
        QCOMPARE(m_w->outputField()->edit()->textCursor().selectedText(), selected);
        QCOMPARE(m_w->timeLabel()->text(), QStringLiteral("兑奖时间：09:30:05"));
        // 345 has span 5 - 3 = 2, so killing span 0 was right and the mark is "dui".
        QCOMPARE(m_w->markPicture(ShaKuaDu)->property("mark").toString(), QStringLiteral("dui"));
        // Both lists moved on by the draw, the captions are back.
        QCOMPARE(m_w->CurrentConditions().sumSignatures, modXingTai::GetRiMaHe("345") + "|(1)|(2)");
        QCOMPARE(m_w->CurrentConditions().diffSignatures, modXingTai::GetRiMaCha("345"));
        QCOMPARE(m_w->group(ShaRiMaHe)->title(), QStringLiteral("杀最近二码和"));
        QCOMPARE(m_w->group(ShaRiMaCha)->property("captionColor").value<QColor>(), QColor(0, 0, 0));
    }

    void marksJudgeDirectFallAgainstThePreviousDraw()
    {
        row(ShaZhiLuoMa)->button(0)->click();  // 直落1码
        field("FlatEdit4")->setText("12");     // 345 has sum 12
        m_w->CheckZhongJiang();  // 345 against 949: one place agrees
        // 345 and 949 share just the middle 4, which is what the toggle kills. The condition would
        // have thrown out the drawn number, hence "err".
        QCOMPARE(m_w->markPicture(ShaZhiLuoMa)->property("mark").toString(), QStringLiteral("err"));
        QCOMPARE(m_w->markPicture(ShaHeZhi)->property("mark").toString(), QStringLiteral("err"));
        QVERIFY(m_w->markPicture(ShaKuaDu)->isHidden());
        // QPixmap has no equality operator, so the pictures are compared as images.
        QCOMPARE(m_w->markPicture(ShaHeZhi)->pixmap().toImage(), MarkPictures::Err().toImage());
        // "清空号码" leaves the marks; generation hides them.
        m_w->findChild<QPushButton *>("ButClearHaoMa")->click();
        QVERIFY(!m_w->markPicture(ShaHeZhi)->isHidden());
        m_w->startButton()->click();
        QVERIFY(m_w->markPicture(ShaHeZhi)->isHidden());
        QVERIFY(m_w->timeLabel()->isHidden());
    }

    void pickersWriteTheirFields()
    {
        // Confirmed: the layout-C picker's pressed buttons, in button order.
        ClickAnswering(in(ShaDaXiao, "选"), [](QDialog *d) {
            ButtonIn(d, "小小小")->click();
            ButtonIn(d, "大大小")->click();
            ButtonIn(d, "确定")->click();
        });
        // Pressed in the opposite order, which shows that the text follows the buttons and not the
        // clicks.
        QCOMPARE(field("FlatEdit6")->text(), QStringLiteral("大大小,小小小"));
        QCOMPARE(shownTolerance(), QList<int>({0, 1}));
        // Cancelled: the field stays as typed.
        field("FlatEdit6")->setText("大");
        ClickAnswering(in(ShaDaXiao, "选"), [](QDialog *d) {
            ButtonIn(d, "大大大")->click();
            ButtonIn(d, "取消")->click();
        });
        QCOMPARE(field("FlatEdit6")->text(), QStringLiteral("大"));
        // The shape picker and "清".
        ClickAnswering(in(ShaXingTai, "选"), [](QDialog *d) {
            ButtonIn(d, "杀3连号")->click();
            ButtonIn(d, "杀豹子")->click();
            ButtonIn(d, "确定")->click();
        });
        QCOMPARE(field("FlatEdit9")->text(), QStringLiteral("杀豹子,杀3连号"));
        in(ShaXingTai, "清")->click();
        QVERIFY(field("FlatEdit9")->text().isEmpty());
        // A cancelled sum-list picker leaves the period field.
        field("FlatEdit10")->setText("4");
        ClickAnswering(in(ShaRiMaHe, "选"));
        QCOMPARE(field("FlatEdit10")->text(), QStringLiteral("4"));
        // "查" shows the difference list.
        m_w->EngineConditions().diffSignatures = "(1)|(2)";
        QCOMPARE(ViewerText(in(ShaRiMaCha, "查")), QStringLiteral("(1)|(2)"));
    }

    // Sets conditions of several kinds together with settings that are not cleared, then checks
    // both halves after one trigger.
    void clearAllConditions()
    {
        m_w->baseSetField()->setText("123");
        m_w->killRow(2)->button(3)->click();
        field("FlatEdit2")->setText("123");
        field("FlatEdit6")->setText("大大大");
        field("FlatEdit11")->setText("2");
        m_w->EngineConditions().diffSignatures = "(1)|(2)";
        row(ShaZhiLuoMa)->button(2)->click();
        field("FlatEdit15")->setText("12");
        m_w->recentPeriods()->setValue(20);
        m_w->positionToggles()->button(0)->click();
        m_w->toleranceRow()->button(2)->click();
        m_w->outputField()->setText("111");
        m_w->clearAllAction()->trigger();
        QVERIFY(m_w->baseSetField()->text().isEmpty());
        QVERIFY(m_w->killRow(2)->checkedIndexes().isEmpty());
        QVERIFY(field("FlatEdit2")->text().isEmpty() && field("FlatEdit6")->text().isEmpty());
        QVERIFY(m_w->CurrentConditions().diffSignatures.isEmpty());
        QCOMPARE(field("FlatEdit11")->text(), QStringLiteral("0"));
        QVERIFY(row(ShaZhiLuoMa)->checkedIndexes().isEmpty());
        // These stay.
        QCOMPARE(field("FlatEdit15")->text(), QStringLiteral("12"));
        QCOMPARE(m_w->recentPeriods()->value(), 20);
        QCOMPARE(m_w->positionToggles()->checkedIndexes(), QList<int>({0, 2, 3, 4}));
        // Toggle 2 stays checked although the row now shows just 0 and 1: hiding a toggle does not
        // uncheck it.
        QCOMPARE(m_w->toleranceRow()->checkedIndexes(), QList<int>({0, 2}));
        QCOMPARE(output(), QStringLiteral("111"));
        // The pair field kept its 12 and is the one slot still active.
        QCOMPARE(shownTolerance(), QList<int>({0, 1}));
    }

    void schemeSaveLoadAndCli()
    {
        m_w->baseSetField()->setText("012 345 678 999 111 555 123");
        m_w->killRow(1)->button(9)->click();
        row(ShaKuaDu)->button(0)->click();
        field("FlatEdit4")->setText("27");
        m_w->EngineConditions().sumSignatures = "(7,8,9)";
        field("FlatEdit10")->setText("1");
        row(ShaZhiLuoMa)->button(2)->click();
        // Tolerance 1 joins 0, so the result also depends on the toggles. 999 fails at least span
        // and sum and stays out; a number failing a single slot stays in.
        m_w->toleranceRow()->button(1)->click();
        m_w->startButton()->click();
        const QString expected = output();
        QVERIFY(!expected.isEmpty());

        const QString path = m_dir.filePath("three.json");
        // Through the methods the menu items call: a cold file dialog can outlast any
        // answering timer on a loaded machine.
        QVERIFY(m_w->SaveScheme(path));
        QVERIFY(QFile::exists(path));
        // The CLI reproduces the window's output from the saved file.
        const Run r = cli({"generate", "--json", path});
        // Checked before the output is parsed, so that a failed run reports its own error text.
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(QJsonDocument::fromJson(r.out.toUtf8()).object().value("numbers").toString(), expected);

        m_w->clearAllAction()->trigger();
        // Clearing leaves the tolerance alone, so it is switched off by hand. The final match then
        // needs the file to restore the toggle as well as the conditions.
        m_w->toleranceRow()->button(1)->click();
        m_w->startButton()->click();
        QVERIFY(output() != expected);
        QVERIFY(m_w->LoadScheme(path));
        QCOMPARE(m_w->CurrentConditions().sumSignatures, QStringLiteral("(7,8,9)"));
        m_w->startButton()->click();
        QCOMPARE(output(), expected);
    }

    void schemeOfAnotherWindowOrMalformed_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        // The window code fits, so the refusal comes from the value: spans must be text and is
        // given as a number. The message names both caption and key.
        QTest::newRow("wrong type") << QByteArray(R"({"window": "3", "spans": 1})")
                                    << "条件方案有误，未载入：杀跨度（spans）须为文字。";
    }

    void schemeOfAnotherWindowOrMalformed()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QFile f(m_dir.filePath("other.json"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        // Closing flushes the buffered bytes, so LoadScheme reads the complete content.
        f.close();
        // A condition set beforehand, to prove that a refused file changes nothing in the window.
        row(ShaKuaDu)->button(5)->click();
        MsgBox::Capture capture;
        QVERIFY(!m_w->LoadScheme(f.fileName()));
        QCOMPARE(capture.shown().size(), 1);
        QCOMPARE(capture.last().text, message);
        QCOMPARE(row(ShaKuaDu)->checkedIndexes(), QList<int>{5});
    }
};

QTEST_MAIN(TestThreeStarWindow)
#include "test_three_star_window.moc"
