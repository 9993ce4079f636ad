// The group-selection window on the offscreen platform: its real toggles,
// buttons, fields and menu items, and the pickers it opens.

#include "support/store_fixtures.h"
#include "gui/generation/pickers/group_pickers.h"
#include "gui/generation/group_window.h"
#include "gui/widgets/base_set_field.h"
#include "gui/widgets/count_label.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/toggle_button.h"

#include "support/cli_process.h"
#include "support/generation_window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace GroupSelection;
using TestSupport::ClickAnswering;
using TestSupport::ButtonIn;
using TestSupport::StoredDraw;

namespace {

// The captions come back in menu order. A separator has no text and adds an empty string, which is
// why the start menu's expected list in startsAsOpened holds "" twice.
QStringList texts(const QList<QAction *> &actions)
{
    QStringList out;
    for (QAction *a : actions)
        out << a->text();
    return out;
}

}  // namespace

// Each test drives one fresh window: init() resets the records and draws and builds m_w, and
// cleanup() destroys it, so no tick or text passes from one test to the next. The data store is
// different: it is opened once in initTestCase() and shared. The generation tests set inputs by
// clicks and text, read shownTolerance() to see how many slots are in force, press start, then
// compare output() or outputCount().
class TestGroupWindow : public QObject, TestSupport::GenerationWindowFixture<FrmZhuXuan>
{
    Q_OBJECT

    int outputCount() const { return m_w->outputField()->countLabel()->count(); }
    // A click flips a toggle, so this ticks the whole row only when the row starts clear; a toggle
    // already on would be switched off.
    void clickAll(ToggleRow *r)
    {
        for (int b = 0; b < r->size(); ++b)
            r->button(b)->click();
    }
    // The complement menu of "反集" or "反选": the button opens it without waiting, then an item is chosen.
    void complement(BaseSetField *field, const QString &button, const QString &item)
    {
        QPushButton *b = ButtonIn(field, button);
        b->click();
        // The menu is looked up as a child of the button. A failed check returns from this helper
        // only, so the calling test goes on to its next step although it is already marked as
        // failed.
        auto *menu = b->findChild<QMenu *>();
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(texts(menu->actions()), (QStringList{"混选反集", "组三反集", "组六反集"}));
        for (QAction *a : menu->actions())
            if (a->text() == item)
                a->trigger();
        // trigger() runs the action without the mouse, and that does not close a popup, so the
        // menu is closed by hand before the next step clicks the button again.
        menu->close();
    }

private slots:
    void initTestCase()
    {
        // Tests close and destroy windows all the time. With Qt's default, closing the last
        // visible one would ask the application to quit while later tests still need it.
        QApplication::setQuitOnLastWindowClosed(false);
        QVERIFY(m_store.Open(m_dir.path()));
    }

    void init()
    {
        // Records and draws are set before the window is built, so that it opens on them. The
        // newest draw comes first.
        m_records = {};
        m_draws.SetDraws({{"20261214-050", "12373"}, {"20261214-049", "19531"}});
        m_w = std::make_unique<FrmZhuXuan>(env());
        m_w->show();
    }

    // The window goes before the next init() replaces the records and draws, so no open window has
    // them changed under it.
    void cleanup() { m_w.reset(); }

    void pickersHandTheirChoiceBack()
    {
        // "确定" in the pair picker lands in the field and counts as a condition.
        ClickAnswering(ButtonIn(m_w->group(ShaErMaZuHe), "选择"), [](QDialog *d) {
            auto *p = qobject_cast<FrmZhuXuan_RiMa *>(d);
            QVERIFY(p);
            p->chosenField()->setText("12,56");
            ButtonIn(p, "确定")->click();
        });
        QCOMPARE(m_w->pairField()->text(), QStringLiteral("12,56"));
        m_w->startButton()->click();
        // With no condition the window gives 210 numbers, so a smaller count shows that the picked
        // pairs were used and not merely displayed.
        QVERIFY(outputCount() < 210);

        // "取消" in the sum picker leaves the field and the list as they were.
        m_w->EngineConditions().sumSignatures = "(1,9,10)";
        // The signatures sit in two places, the engine's conditions and the visible field, so both
        // are filled before the picker opens and both are read after the cancel.
        m_w->sumField()->setText("(1,9,10)");
        ClickAnswering(ButtonIn(m_w->group(ShaRiMaHe), "选择"), [](QDialog *d) {
            QVERIFY(qobject_cast<RecentSignaturePicker *>(d));
            ButtonIn(d, "取消")->click();
        });
        QCOMPARE(m_w->CurrentConditions().sumSignatures, QStringLiteral("(1,9,10)"));
        QCOMPARE(m_w->sumField()->text(), QStringLiteral("(1,9,10)"));

        // "分析" opens the shape window beside this one, above it, without waiting.
        ButtonIn(m_w->group(ShaXingTaiHao), "分析")->click();
        // The shape window is a child of this one and does not block, so it is found by type after
        // the click instead of being answered from a handler.
        FrmZhuXuan_XingTai *shapes = m_w->findChild<FrmZhuXuan_XingTai *>();
        QVERIFY(shapes && shapes->isVisible());
        QVERIFY(!shapes->isModal());
        QVERIFY(shapes->windowFlags() & Qt::WindowStaysOnTopHint);
        ButtonIn(shapes, "关闭")->click();
    }

    void startsAsOpened()
    {
        QCOMPARE(m_w->windowTitle(), QStringLiteral("组选做号"));
        // Positions count from 0 at the left of a five-digit draw: 0 to 4 are 万 千 百 十 个, so 2, 3
        // and 4 are the last three digits.
        QCOMPARE(m_w->positionToggles()->checkedIndexes(), QList<int>({2, 3, 4}));
        // The draws in group form.
        QCOMPARE(m_w->NewJiangHao(), QStringLiteral("337"));
        // Group form ignores the order of digits and writes them ascending: 12373 gives 373 and so
        // 337, the older 19531 gives 531 and so 135.
        QCOMPARE(m_w->FirstJiangHao(), QStringLiteral("135"));
        QCOMPARE(m_w->toleranceRow()->checkedIndexes(), QList<int>{0});
        // With no slot in force ten tolerance toggles are shown. Once slots are in force, the
        // toggles run from 0 to their number: {0, 1} for one slot, {0, 1, 2} for two. Other tests
        // read this as their count of conditions.
        QCOMPARE(shownTolerance().size(), 10);
        QCOMPARE(m_w->recentPeriods()->value(), 10);
        QCOMPARE(m_w->recentPeriods()->objectName(), QStringLiteral("FlatEdit8"));
        QCOMPARE(m_w->outputField()->edit()->objectName(), QStringLiteral("FlatEdit6"));
        // The captions stand in slot order, so the loop index is the slot's number, the same
        // number that a scheme run reports under in_force. A new slot needs its caption at the
        // matching place.
        const QStringList captions{"基本大底",   "胆码",         "胆组",         "杀跨度",       "杀和值",      "杀号",
                                   "杀形态号",   "杀二码组合",   "杀近期二码和", "杀近期二码差", "杀最近开出号"};
        for (int s = 0; s < kSlotCount; ++s) {
            QCOMPARE(m_w->group(s)->title(), captions[s]);
            QVERIFY(m_w->markPicture(s)->isHidden());
        }
        QCOMPARE(row(DanMa, 1)->size(), 4);  // 中出 0..3
        QCOMPARE(row(DanZu)->button(8)->text(), QStringLiteral("8组"));
        QCOMPARE(row(ShaHeZhi, 0)->button(0)->text(), QStringLiteral("1"));
        // The toggles run from 1 to 26 over three rows. Sums 0 and 27 belong only to 000 and 999,
        // which are not group numbers; the extremes are 001 with sum 1 and 899 with sum 26.
        QCOMPARE(row(ShaHeZhi, 0)->size() + row(ShaHeZhi, 1)->size() + row(ShaHeZhi, 2)->size(), 26);
        QCOMPARE(row(ShaHeZhi, 2)->button(7)->text(), QStringLiteral("26"));
        QCOMPARE(row(ShaXingTaiHao)->button(4)->text(), QStringLiteral("杀3连号"));
        QVERIFY(in(ShaHeZhi, "全清") && in(ShaKuaDu, "清") && in(ShaHao, "清") && in(ShaXingTaiHao, "分析"));
        for (int s : {ShaErMaZuHe, ShaRiMaHe, ShaRiMaCha})
            QVERIFY(in(s, "选择") && in(s, "清空"));
        QCOMPARE(m_w->pairField()->objectName(), QStringLiteral("FlatEdit3"));
        QCOMPARE(m_w->recentNumbersField()->edit()->objectName(), QStringLiteral("FlatEdit7"));
        QVERIFY(!m_w->autoRenewAction());
        QCOMPARE(texts(m_w->startMenu()->actions()),
                 (QStringList{"转换为单式号码", "清空所有条件", "", "保存条件方案…", "载入条件方案…", "", "回测条件方案…"}));
        QCOMPARE(m_w->findChild<QLabel *>("LabNote")->text(), QStringLiteral("注：杀直落码及兑奖号，以杀最近开出号所选位置为准。"));
    }

    void generationByInputs()
    {
        m_w->startButton()->click();
        // 210 counts the three-digit choices without order, triples left out: 120 with three
        // different digits and 10 × 9 = 90 with one pair.
        QCOMPARE(m_w->outputField()->countLabel()->text(), QStringLiteral("共 210 注"));
        QVERIFY(output().startsWith("001 002") && output().endsWith("889 899"));
        // 杀号 with every digit: every number fails, yet the slot counts.
        clickAll(row(ShaHao));
        // A slot counts once however many of its toggles are on, so ten ticked digits still leave
        // only tolerances 0 and 1.
        QCOMPARE(shownTolerance(), QList<int>({0, 1}));
        // Only tolerance 0 is ticked here, so a number may fail no slot and the list comes out
        // empty.
        m_w->startButton()->click();
        QVERIFY(output().isEmpty());
        // 1 is ticked before 0 is lifted, so the row is not empty in between. That leaves {1}, the
        // numbers failing exactly one slot; as every number fails 杀号 and nothing else is set, all
        // 210 return.
        m_w->toleranceRow()->button(1)->click();
        m_w->toleranceRow()->button(0)->click();
        m_w->startButton()->click();
        QCOMPARE(outputCount(), 210);
        QCOMPARE(m_w->ZhuoHao_HaoMa(), output());
        in(ShaHao, "清")->click();
        QCOMPARE(shownTolerance().size(), 10);
        // All twenty-six 和值 toggles: nothing passes, yet the slot counts; tolerance {1} keeps all.
        for (int i = 0; i < 3; ++i)
            clickAll(row(ShaHeZhi, i));
        QCOMPARE(shownTolerance(), QList<int>({0, 1}));
        // The tick on 1 is still there from the 杀号 step, because clearing a slot does not reset
        // the tolerance.
        m_w->startButton()->click();
        QCOMPARE(outputCount(), 210);
        in(ShaHeZhi, "全清")->click();
        QCOMPARE(shownTolerance().size(), 10);
        // No tolerance ticked: toggle 0 gets ticked and used.
        m_w->toleranceRow()->button(1)->click();
        QVERIFY(m_w->toleranceRow()->checkedIndexes().isEmpty());
        m_w->startButton()->click();
        QCOMPARE(m_w->toleranceRow()->checkedIndexes(), QList<int>{0});
        QCOMPARE(outputCount(), 210);
        // 杀组三 and 杀3连号 by their toggles.
        row(ShaXingTaiHao)->button(0)->click();
        // Both toggles belong to one slot, and a number is dropped when either shape fits: 112 has
        // a pair, 123 is a run of three, 135 is neither.
        row(ShaXingTaiHao)->button(4)->click();
        m_w->startButton()->click();
        QVERIFY(output().contains("135") && !output().contains("112") && !output().contains("123"));
    }

    void baseSetAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        // "label" is the count beside the field after typing, "kept" is what generation then
        // yields. The two read the text differently: 123,337 counts as 2 but gives no number.
        QTest::addColumn<int>("label");
        QTest::addColumn<QString>("kept");
        // The digits must already be ascending. 321 and 210 are not turned into 123 and 012, so
        // nothing matches them.
        QTest::newRow("straight numbers help none") << "321 210" << 2 << "";
        QTest::newRow("group form") << "123 337" << 2 << "123 337";
        QTest::newRow("two spaces: an empty piece") << "123  337" << 2 << "123 337";
        QTest::newRow("comma: one piece, no number") << "123,337" << 2 << "";
        QTest::newRow("not numbers") << "abc 12x" << 2 << "";
        // The four-digit piece turns the count to -1 but does not spoil the rest: 1234 is passed
        // over and 337 is still used.
        QTest::newRow("four digits name nothing") << "1234 337" << -1 << "337";
    }

    void baseSetAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(int, label);
        QFETCH(QString, kept);
        m_w->baseSetField()->edit()->setFocus();
        QTest::keyClicks(m_w->baseSetField()->edit(), typed);
        QCOMPARE(m_w->baseSetField()->text(), typed);
        QCOMPARE(m_w->baseSetField()->countLabel()->count(), label);
        // Each row of the table puts the base slot in force, even abc 12x. That is why a useless
        // entry gives an empty list and not all 210 numbers.
        QCOMPARE(shownTolerance(), QList<int>({0, 1}));
        m_w->startButton()->click();
        QCOMPARE(output(), kept);
    }

    void complementsAndConversion()
    {
        BaseSetField *base = m_w->baseSetField();
        // The field is empty, so there is nothing to leave out and the complement is the whole
        // class of 90 numbers with a pair.
        complement(base, "反集", "组三反集");
        QCOMPARE(base->countLabel()->count(), 90);
        QVERIFY(base->text().startsWith("001 002"));
        // Each complement replaces the text and the next one starts from it. The field now holds
        // pair numbers only, none of which has three different digits, so this complement is again
        // a full class, 120.
        complement(base, "反集", "组六反集");
        QCOMPARE(base->countLabel()->count(), 120);
        QVERIFY(base->text().startsWith("012 013"));
        complement(base, "反集", "混选反集");
        QCOMPARE(base->countLabel()->count(), 90);  // the 组三 numbers not in the 组六 list
        ButtonIn(base, "清空")->click();
        complement(base, "反集", "混选反集");
        QCOMPARE(base->countLabel()->count(), 210);

        m_w->outputField()->setText("112 123");
        complement(m_w->outputField(), "反选", "组六反集");
        // 123 is taken out of the 120 numbers with three different digits. 112 belongs to the
        // other class and changes nothing, so 119 stay.
        QCOMPARE(outputCount(), 119);
        m_w->outputField()->setText("112 123");
        m_w->toStraightAction()->trigger();
        // Each group number is written out in all its distinct orders before the next one follows:
        // 3 for 112 and 6 for 123, 9 in all.
        QCOMPARE(output(), QStringLiteral("112 121 211 123 132 213 231 312 321"));
        QCOMPARE(outputCount(), 9);
        m_w->outputField()->clear();
        m_w->toStraightAction()->trigger();
        QVERIFY(output().isEmpty());
    }

    void loadRecentDraws_data()
    {
        QTest::addColumn<QList<int>>("positions");
        QTest::addColumn<int>("periods");
        QTest::addColumn<QString>("expected");
        // At 百 十 个 the five stored draws give 373, 531, 733, 000 and 000, in group form 337, 135,
        // 337, 000 and 000. Repeats are dropped and the first place is kept. 000 stays, though it
        // is not a group number.
        QTest::newRow("百十个") << QList<int>{2, 3, 4} << 10 << "337 135 000";
        // Only the two newest draws are read: 123 from 12373, and 195 from 19531, which becomes
        // 159.
        QTest::newRow("万千百, two periods") << QList<int>{0, 1, 2} << 2 << "123 159";
        QTest::newRow("two positions: message") << QList<int>{3, 4} << 10 << "999";
        QTest::newRow("four positions: message") << QList<int>{1, 2, 3, 4} << 10 << "999";
    }

    void loadRecentDraws()
    {
        QFETCH(QList<int>, positions);
        QFETCH(int, periods);
        QFETCH(QString, expected);
        MsgBox::Capture capture;
        // "加载" reads the data file and not the two draws held in m_draws, so the file is filled
        // here, newest draw first.
        QVERIFY(StoreFixtures::ReplaceAllDraws(m_store.file(), {StoredDraw(0, "12373"), StoredDraw(1, "19531"), StoredDraw(2, "00733"),
                                         StoredDraw(3, "55000"), StoredDraw(4, "12000")}));
        // 999 stands for the old content: a load must replace it, and a refused load must leave it
        // alone.
        m_w->recentNumbersField()->setText("999");
        setPositions(positions);
        m_w->recentPeriods()->setValue(periods);
        in(ShaKaiChuHao, "加载")->click();
        QCOMPARE(m_w->recentNumbersField()->text(), expected);
        if (positions.size() != 3) {
            QCOMPARE(capture.shown().size(), 1);
            QCOMPARE(capture.last().text, QStringLiteral("请选择3个位置再加载号码。"));
            QCOMPARE(capture.last().title, QStringLiteral("提示"));
            QCOMPARE(capture.last().icon, MsgBox::Icon::Information);
        } else {
            QVERIFY(capture.shown().isEmpty());
        }
        in(ShaKaiChuHao, "排序")->click();
        QCOMPARE(m_w->recentNumbersField()->text(), SortedNumbers(expected));
        in(ShaKaiChuHao, "清空")->click();
        QVERIFY(m_w->recentNumbersField()->text().isEmpty());
        // The field was the only condition set, so with it empty all ten tolerances show again.
        QCOMPARE(shownTolerance().size(), 10);
        // The store outlives this test, unlike the window, so the draws are taken out again for
        // the rows and tests that follow.
        QVERIFY(StoreFixtures::ReplaceAllDraws(m_store.file(), {}));
    }

    void periodFieldRefusesZeroAndText()
    {
        // "加载" reads as many draws as the field shows; 0 and text never stay in it.
        QSpinBox *p = m_w->recentPeriods();
        p->setFocus();
        // Selecting the text first makes the typed keys replace the 10 instead of being added to
        // it.
        p->selectAll();
        QTest::keyClicks(p, "abc");
        QCOMPARE(p->text(), QStringLiteral("10"));
        p->selectAll();
        QTest::keyClicks(p, "0");
        // What counts is the state after the edit: Return and the move of focus to another field
        // both end it, and the value must then be 10 again.
        QTest::keyClick(p, Qt::Key_Return);
        m_w->baseSetField()->edit()->setFocus();
        QCOMPARE(p->value(), 10);
        QCOMPARE(p->text(), QStringLiteral("10"));
    }

    void winningCheckAndMarks()
    {
        // The draw 12373 at 百 十 个 is 337 in group form.
        m_w->baseSetField()->setText("337 123");
        // 337 contains 3, so this condition kills the winning number, and so does the recent list
        // below. Both must be marked err, while the base set, which holds 337, is marked dui.
        row(ShaHao)->button(3)->click();
        m_w->recentNumbersField()->setText("337");
        // The list is written by hand because generating with these conditions would drop 337.
        m_w->outputField()->setText("135 337 899");
        m_w->CheckZhongJiang();
        QCOMPARE(m_w->resultLabel()->text(), QStringLiteral("恭喜您，已中奖"));
        QCOMPARE(m_w->outputField()->edit()->textCursor().selectedText(), QStringLiteral("337"));
        QCOMPARE(m_w->timeLabel()->text(), QStringLiteral("兑奖时间：09:30:05"));
        QCOMPARE(m_w->markPicture(JiBenDaDi)->property("mark").toString(), QStringLiteral("dui"));
        QCOMPARE(m_w->markPicture(ShaHao)->property("mark").toString(), QStringLiteral("err"));
        QCOMPARE(m_w->markPicture(ShaKaiChuHao)->property("mark").toString(), QStringLiteral("err"));
        // A slot without input gets no mark at all.
        QVERIFY(m_w->markPicture(ShaKuaDu)->isHidden());
        // Generation hides the result and time, not the marks; a tolerance toggle recounts nothing.
        m_w->toleranceRow()->button(2)->click();
        QVERIFY(!m_w->resultLabel()->isHidden());
        m_w->startButton()->click();
        QVERIFY(m_w->resultLabel()->isHidden() && m_w->timeLabel()->isHidden());
        QVERIFY(!m_w->markPicture(ShaHao)->isHidden());
        // A condition change hides them all.
        row(ShaHao)->button(3)->click();
        QVERIFY(m_w->markPicture(JiBenDaDi)->isHidden());
        // Another draw order, 百 十 个 from 12531: the window looks for 135.
        m_draws.SetDraws({{"20261214-051", "12531"}, {"20261214-050", "12373"}});
        m_w->outputField()->setText("135");
        m_w->CheckZhongJiang();
        QCOMPARE(m_w->NewJiangHao(), QStringLiteral("135"));
        QCOMPARE(m_w->resultLabel()->text(), QStringLiteral("恭喜您，已中奖"));
        // The result and the marks are judged separately: 135 is in the output list and so has
        // won, but the base set is still 337 123 and is marked err.
        QCOMPARE(m_w->markPicture(JiBenDaDi)->property("mark").toString(), QStringLiteral("err"));
        m_w->outputField()->clear();
        m_w->CheckZhongJiang();
        QCOMPARE(m_w->resultLabel()->text(), QStringLiteral("未中奖"));
        // Positions leaving two ticked keep the draw; three again renew it.
        m_w->positionToggles()->button(2)->click();
        // The draw changes while only 十 and 个 are ticked. Ticking 千 makes three positions again,
        // and the window must then take 8, 6 and 5 from the new draw.
        m_draws.SetDraws({{"20261214-052", "98765"}});
        m_w->positionToggles()->button(1)->click();
        QCOMPARE(m_w->NewJiangHao(), QStringLiteral("568"));  // 千 十 个 of 98765
    }

    // The positions a picker showed are its answer even when it is cancelled: it
    // opens on them next time, and the program keeps them.
    void pickerPositionsOutliveACancel()
    {
        // Opens the pair picker, notes the positions it starts with and closes it by reject().
        // Only a picker that opens on 百 十 个 gets 千 ticked as well, so the second opening is read
        // without being changed.
        const auto ticked = [this](const QString &caption) {
            QList<int> on;
            ClickAnswering(ButtonIn(m_w->group(ShaErMaZuHe), caption), [&](QDialog *d) {
                auto *p = qobject_cast<FrmZhuXuan_RiMa *>(d);
                on = p->positionToggles()->checkedIndexes();
                if (on == QList<int>({2, 3, 4}))
                    p->positionToggles()->button(1)->click();
                p->reject();  // closed without "确定"
            });
            return on;
        };
        QCOMPARE(ticked("选择"), QList<int>({2, 3, 4}));
        // The record counts positions from 1 and the toggles from 0, so indexes 1, 2, 3 and 4 are
        // stored as 2345.
        QCOMPARE(m_records.group.RiMaWei, QStringLiteral("2345"));
        QCOMPARE(ticked("选择"), QList<int>({1, 2, 3, 4}));
        QVERIFY(m_w->pairField()->text().isEmpty());
    }

    void pickedFieldsAndTheirRecord()
    {
        // The fields put their slots in force; the engine's lists are what the slots kill.
        GroupSelection::Conditions &r = m_w->EngineConditions();
        // r refers to the engine's own conditions and is not a copy, so the checks further down
        // see what "清空" did to them.
        r.sumSignatures = "(1,9,10)";
        r.sumPeriods = 3;
        m_w->sumField()->setText(r.sumSignatures);
        m_w->pairField()->setText("12,56");
        QCOMPARE(shownTolerance(), QList<int>({0, 1, 2}));
        m_w->startButton()->click();
        // A signature lists the sums of a number's three digit pairs. 019 gives 0+1, 0+9 and 1+9,
        // that is (1,9,10), and is killed; 018 gives 1, 8 and 9 and stays. 012 and 156 go because
        // they contain the pairs 12 and 56.
        QVERIFY(!output().contains("019") && !output().contains("012") && !output().contains("156"));
        QVERIFY(output().contains("018"));
        in(ShaRiMaHe, "清空")->click();
        QVERIFY(m_w->sumField()->text().isEmpty() && r.sumSignatures.isEmpty());
        // The period count belongs to the signatures but does not appear in the field's text, so
        // clearing has to reset it as well.
        QCOMPARE(r.sumPeriods, 0);
        QCOMPARE(shownTolerance(), QList<int>({0, 1}));
        in(ShaErMaZuHe, "清空")->click();
        QVERIFY(m_w->pairField()->text().isEmpty() && m_w->CurrentConditions().pairs.isEmpty());
        QCOMPARE(shownTolerance().size(), 10);
    }

    void clearAllConditions()
    {
        // Every slot gets some input first, so one that the clearing forgets would show up in the
        // InForce() count below.
        m_w->baseSetField()->setText("123");
        row(DanMa, 0)->button(1)->click();
        row(DanMa, 1)->button(1)->click();
        m_w->findChild<QLineEdit *>("FlatEdit2")->setText("123");
        row(DanZu)->button(1)->click();
        row(ShaKuaDu)->button(1)->click();
        row(ShaHeZhi, 2)->button(0)->click();
        row(ShaHao)->button(1)->click();
        row(ShaXingTaiHao)->button(1)->click();
        // The positions remembered for the pickers are not conditions, so clearing must leave them
        // as they are.
        m_records.group = {"345", "345", "345"};
        {
            GroupSelection::Conditions &c = m_w->EngineConditions();
            c.sumSignatures = "(1,9,10)";
            c.sumPeriods = 3;
            c.diffSignatures = "(1,8)";
            c.diffPeriods = 2;
        }
        m_w->pairField()->setText("12");
        m_w->sumField()->setText("(1,9,10)");
        m_w->diffField()->setText("(1,8)");
        m_w->recentNumbersField()->setText("123");
        // From here on the inputs are settings and results, not conditions: tolerance, positions,
        // period count and output list. The end of the test checks that all four survive.
        m_w->toleranceRow()->button(2)->click();
        m_w->positionToggles()->button(0)->click();
        m_w->recentPeriods()->setValue(30);
        m_w->outputField()->setText("123");
        m_w->clearAllAction()->trigger();
        // A fresh engine is given the window's conditions and asked which slots it finds in force.
        // This covers slots whose own fields are not read back here.
        auto e = Generation::MakeEngine("group");
        Generation::ConditionsOf<GroupSelection::Conditions>(*e)->Values() = m_w->CurrentConditions();
        QCOMPARE(e->InForce().count(), std::size_t(0));
        QCOMPARE(shownTolerance().size(), 10);
        const GroupSelection::Conditions c = m_w->CurrentConditions();
        QVERIFY(c.pairs.isEmpty() && c.sumSignatures.isEmpty() && c.diffSignatures.isEmpty());
        QCOMPARE(c.sumPeriods + c.diffPeriods, 0);
        QCOMPARE(m_records.group.RiMaWei, QStringLiteral("345"));
        QCOMPARE(m_w->toleranceRow()->checkedIndexes(), QList<int>({0, 2}));
        QCOMPARE(m_w->positionToggles()->checkedIndexes(), QList<int>({0, 2, 3, 4}));
        QCOMPARE(m_w->recentPeriods()->value(), 30);
        QCOMPARE(output(), QStringLiteral("123"));
    }

    void schemeSaveLoadAndCli()
    {
        // The text holds a piece with a comma and 012 twice, and the scheme must carry it as
        // typed: the last check of this test still finds 012 123,124 at its start.
        m_w->baseSetField()->setText("012 123,124 335 337 019 018 135 245 789 012");
        row(DanMa, 0)->button(1)->click();
        row(DanMa, 1)->button(0)->click();
        row(DanMa, 1)->button(1)->click();
        row(ShaKuaDu)->button(9)->click();
        row(ShaHeZhi, 0)->button(0)->click();
        row(ShaXingTaiHao)->button(2)->click();
        m_w->EngineConditions().sumSignatures = "(1,9,10)";
        // The period count is set in the engine because the field shows only the signatures. It
        // must come back from the file too.
        m_w->EngineConditions().sumPeriods = 4;
        m_w->sumField()->setText("(1,9,10)");
        m_w->pairField()->setText("78");
        m_w->toleranceRow()->button(1)->click();
        m_w->startButton()->click();
        const QString expected = output();
        // Guards the comparisons below, which would prove little with an empty list or with a base
        // set that no condition had thinned out.
        QVERIFY(!expected.isEmpty() && expected != m_w->baseSetField()->text());

        const QString path = m_dir.filePath("group.json");
        QVERIFY(m_w->SaveScheme(path));
        // The command line works from the saved file alone, so equal numbers mean that the file
        // holds what generation depends on, the tolerance included.
        const Run r = cli({"generate", "--json", path});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QCOMPARE(o.value("numbers").toString(), expected);
        QCOMPARE(o.value("count").toInt(), outputCount());
        // Slot numbers in caption order: base set 0, 胆码 1, 跨度 3, 和值 4, 形态 6, pairs 7 and sums 8.
        // Slots 2, 5, 9 and 10 had no input.
        QCOMPARE(o.value("in_force").toArray(), QJsonArray({0, 1, 3, 4, 6, 7, 8}));
        QCOMPARE(o.value("tolerance").toArray(), QJsonArray({0, 1}));

        m_w->clearAllAction()->trigger();
        m_w->startButton()->click();
        // The full 210 shows that the conditions are gone before the load, so what follows can
        // only come from the file.
        QCOMPARE(outputCount(), 210);
        QVERIFY(m_w->LoadScheme(path));
        QCOMPARE(row(ShaXingTaiHao)->checkedIndexes(), QList<int>{2});
        const GroupSelection::Conditions loaded = m_w->CurrentConditions();
        QCOMPARE(loaded.sumSignatures, QStringLiteral("(1,9,10)"));
        QCOMPARE(loaded.sumPeriods, 4);
        QCOMPARE(loaded.pairs, QStringLiteral("78"));
        m_w->startButton()->click();
        QCOMPARE(output(), expected);

        // Another window's scheme changes nothing.
        MsgBox::Capture capture;
        QFile other(m_dir.filePath("two.json"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write(R"({"window": "2", "base_set": "12"})");
        other.close();
        // A refused scheme must not be applied in part: its base_set 12 may not reach the field,
        // which still shows the scheme loaded above.
        QVERIFY(!m_w->LoadScheme(other.fileName()));
        QCOMPARE(capture.last().text, QStringLiteral("该条件方案不属于组选做号，未载入。"));
        QVERIFY(m_w->baseSetField()->text().startsWith("012 123,124"));
    }
};

// QTEST_MAIN creates the application object that widgets need and runs the test slots. The moc
// output is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestGroupWindow)
#include "test_group_window.moc"
