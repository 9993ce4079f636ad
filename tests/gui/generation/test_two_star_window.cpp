// The two-star window on the offscreen platform: its real toggles, buttons,
// fields and menu items.

#include "support/store_fixtures.h"
#include "gui/generation/two_star_window.h"
#include "gui/widgets/base_set_field.h"
#include "gui/widgets/count_label.h"
#include "gui/widgets/toggle_button.h"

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
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace TwoStar;
using TestSupport::ButtonIn;
using TestSupport::StoredDraw;

// Runs a live two-star window through opening, generation, recounts, loading of recent draws, the
// winning check, clearing and scheme files. Each test function or data row gets its own window
// over the same two draws, while the store is opened once and shared. Clicks and text change the
// conditions, and the shown tolerance toggles and the output field reveal how many slots are in
// force and which of the hundred numbers pass. Two rules differ from the three-star window: a
// click on a tolerance toggle causes a recount, and malformed base-set text does not.
class TestTwoStarWindow : public QObject, TestSupport::GenerationWindowFixture<Frm2Xing>
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QApplication::setQuitOnLastWindowClosed(false);
        QVERIFY(m_store.Open(m_dir.path()));
    }

    void init()
    {
        // The last two digits give 45 as the current number and 47 as the previous one. They share
        // the tens digit and differ in the units, so they agree in exactly one place.
        m_draws.SetDraws({{"20261214-050", "12345"}, {"20261214-049", "19947"}});
        m_w = std::make_unique<Frm2Xing>(env());
        m_w->show();
    }

    void cleanup() { m_w.reset(); }

    void startsAsOpened()
    {
        QCOMPARE(m_w->windowTitle(), QStringLiteral("二星做号"));
        QCOMPARE(m_w->positionToggles()->checkedIndexes(), QList<int>({3, 4}));
        QCOMPARE(m_w->NewJiangHao(), QStringLiteral("45"));
        QCOMPARE(m_w->FirstJiangHao(), QStringLiteral("47"));
        QCOMPARE(m_w->toleranceRow()->checkedIndexes(), QList<int>{0});
        QCOMPARE(shownTolerance().size(), 10);
        QCOMPARE(m_w->recentPeriods()->value(), 20);
        QCOMPARE(m_w->outputField()->edit()->objectName(), QStringLiteral("FlatEdit2"));
        const QStringList captions{"基本大底", "杀定位", "胆码", "胆组", "杀和值", "杀012路",
                                   "杀跨度", "杀大小", "杀奇偶", "杀边中", "杀最近开出号", "杀直落码"};
        for (int s = 0; s < kSlotCount; ++s) {
            QCOMPARE(m_w->group(s)->title(), captions[s]);
            QVERIFY(m_w->markPicture(s)->isHidden());
        }
        QCOMPARE(row(ShaDingWei, 0)->findChild<QLabel *>()->text(), QStringLiteral("十位："));
        QCOMPARE(row(DanMa, 1)->size(), 3);  // 中出 0..2
        QCOMPARE(row(DanZu)->button(8)->text(), QStringLiteral("8胆"));
        // The sums of two digits run from 0 to 18, which makes nineteen toggles. The first row
        // holds 0 to 10 and the second 11 to 18, so button 7 of row 1 stands for 11 + 7 = 18.
        QCOMPARE(row(ShaHeZhi, 0)->size() + row(ShaHeZhi, 1)->size(), 19);
        // The nine captions count in base three: index 8 is 2 * 3 + 2.
        QCOMPARE(row(Sha012Lu)->button(8)->text(), QStringLiteral("22"));
        QCOMPARE(row(ShaZhiLuoMa)->size(), 2);
        // The clear button exists for two of these four slots. The negated terms are as much a
        // part of the check as the others.
        QVERIFY(in(Sha012Lu, "清") && in(ShaKuaDu, "清") && !in(ShaDaXiao, "清") && !in(ShaHeZhi, "清"));
        // The accessor gives null here, so code shared by both windows has to test it before use.
        QVERIFY(!m_w->autoRenewAction());
        QStringList menu;
        for (QAction *a : m_w->startMenu()->actions())
            menu << a->text();
        QCOMPARE(menu, (QStringList{"清除所有条件", "", "保存条件方案…", "载入条件方案…", "", "回测条件方案…"}));
    }

    void generatesAndRefreshes()
    {
        // All nineteen 和值 toggles: nothing passes, so the slot is not in force.
        for (int i = 0; i < 2; ++i)
            for (int b = 0; b < row(ShaHeZhi, i)->size(); ++b)
                row(ShaHeZhi, i)->button(b)->click();
        // A condition that would kill every number is treated as not set, so all ten toggles stay
        // shown and generation returns the full hundred.
        QCOMPARE(shownTolerance().size(), 10);
        m_w->startButton()->click();
        QCOMPARE(m_w->outputField()->countLabel()->text(), QStringLiteral("共 100 注"));
        row(ShaHeZhi, 1)->button(7)->click();  // 18 unticked: only 99 passes
        QCOMPARE(shownTolerance(), QList<int>({0, 1}));
        m_w->startButton()->click();
        QCOMPARE(output(), QStringLiteral("99"));
        // Ticking 18 again completes the set of sums, which takes this slot out of force and
        // leaves the direct fall below as the sole condition.
        row(ShaHeZhi, 1)->button(7)->click();
        // "直落2码" with NewJiangHao 45, tolerance {1}: only 45 fails.
        row(ShaZhiLuoMa)->button(1)->click();
        m_w->toleranceRow()->button(0)->click();
        m_w->toleranceRow()->button(1)->click();
        m_w->startButton()->click();
        // Tolerance {1} asks for exactly one failure. The one slot in force kills a match in both
        // places, and that is 45 itself.
        QCOMPARE(output(), QStringLiteral("45"));
        QCOMPARE(m_w->ZhuoHao_HaoMa(), output());
        // No tolerance ticked: {0} is used and nothing gets ticked.
        m_w->toleranceRow()->button(1)->click();
        m_w->startButton()->click();
        // With tolerance 0 the same condition removes 45 and keeps the other 99.
        QCOMPARE(m_w->outputField()->countLabel()->count(), 99);
        QVERIFY(m_w->toleranceRow()->checkedIndexes().isEmpty());
        // Exact captions: 大大 kills 55..99 with both big, not 大小.
        row(ShaDaXiao)->button(0)->click();
        m_w->toleranceRow()->button(0)->click();
        // Unticks the direct fall, so that the size slot works alone. Five big digits in both
        // places make 5 * 5 = 25 numbers, and 100 - 25 = 75 remain.
        row(ShaZhiLuoMa)->button(1)->click();
        m_w->startButton()->click();
        QCOMPARE(m_w->outputField()->countLabel()->count(), 75);
        QVERIFY(!output().contains("59") && output().contains("54"));
    }

    void refreshTriggers()
    {
        // A tolerance toggle recounts (it hides the check result); a position toggle does not.
        m_w->CheckZhongJiang();
        m_w->positionToggles()->button(0)->click();
        QVERIFY(!m_w->resultLabel()->isHidden());
        // Restores the two default positions before the tolerance toggle is tried.
        m_w->positionToggles()->button(0)->click();
        m_w->toleranceRow()->button(3)->click();
        QVERIFY(m_w->resultLabel()->isHidden());
        // The base set recounts only when empty or made of two-digit entries.
        m_w->baseSetField()->edit()->setPlainText("5");
        QCOMPARE(m_w->baseSetField()->countLabel()->count(), -1);
        QCOMPARE(shownTolerance().size(), 10);
        m_w->baseSetField()->edit()->setPlainText("05$12");
        QCOMPARE(m_w->baseSetField()->text(), QStringLiteral("05 12"));
        QCOMPARE(shownTolerance(), QList<int>({0, 1}));
        // The set is malformed again, so no recount takes place and the result of the last valid
        // text stands. Emptying the set does recount, which is why the clear button below brings
        // all ten toggles back.
        m_w->baseSetField()->edit()->setPlainText("05 123");
        QCOMPARE(shownTolerance(), QList<int>({0, 1}));
        ButtonIn(m_w->baseSetField(), "清空")->click();
        QCOMPARE(shownTolerance().size(), 10);
        // "清" of 012路 and 跨度.
        row(Sha012Lu)->button(0)->click();
        row(ShaKuaDu)->button(0)->click();
        QCOMPARE(shownTolerance(), QList<int>({0, 1, 2}));
        in(Sha012Lu, "清")->click();
        in(ShaKuaDu, "清")->click();
        QCOMPARE(shownTolerance().size(), 10);
        // "反集" of an empty base set: all hundred.
        ButtonIn(m_w->baseSetField(), "反集")->click();
        QCOMPARE(m_w->baseSetField()->countLabel()->count(), 100);
    }

    void loadRecentDraws_data()
    {
        QTest::addColumn<QList<int>>("positions");
        QTest::addColumn<int>("periods");
        QTest::addColumn<QString>("expected");
        // The last two digits of the five draws are 45, 01, 45, 01 and 99. Each number is kept
        // where it first appears.
        QTest::newRow("十个") << QList<int>{3, 4} << 5 << "45 01 99";
        QTest::newRow("万千") << QList<int>{0, 1} << 5 << "12 00 99";
        // 77 is the text placed in the field before loading, so this row and the next one expect
        // the field to be left alone.
        QTest::newRow("period 0: nothing") << QList<int>{3, 4} << 0 << "77";
        QTest::newRow("three positions: nothing") << QList<int>{2, 3, 4} << 5 << "77";
    }

    void loadRecentDraws()
    {
        QFETCH(QList<int>, positions);
        QFETCH(int, periods);
        QFETCH(QString, expected);
        QVERIFY(StoreFixtures::ReplaceAllDraws(m_store.file(), {StoredDraw(0, "12345"), StoredDraw(1, "00001"), StoredDraw(2, "99345"),
                                         StoredDraw(3, "00001"), StoredDraw(4, "99999")}));
        // A known text in the field lets the test tell a load that did nothing from one that
        // emptied it.
        m_w->recentNumbersField()->setText("77");
        setPositions(positions);
        m_w->recentPeriods()->setValue(periods);
        in(ShaKaiChuHao, "加载")->click();
        QCOMPARE(m_w->recentNumbersField()->text(), expected);
        in(ShaKaiChuHao, "排序")->click();
        QCOMPARE(m_w->recentNumbersField()->text(), SortedNumbers(expected));
        in(ShaKaiChuHao, "清空")->click();
        QVERIFY(m_w->recentNumbersField()->text().isEmpty());
        // Later tests use the same store, so it is left empty.
        QVERIFY(StoreFixtures::ReplaceAllDraws(m_store.file(), {}));
    }

    void winningCheckAndMarks()
    {
        // 和值 9 kills 45; 直落1码 against the previous draw 47: 45 agrees in one place.
        row(ShaHeZhi, 0)->button(9)->click();
        row(ShaZhiLuoMa)->button(0)->click();
        // The set contains 45, so the base slot is the one that gets the right mark, next to two
        // wrong ones. The marks judge each slot by itself, even though 45 would not survive
        // generation under these conditions.
        m_w->baseSetField()->setText("45 46");
        m_w->outputField()->setText("12 45 99");
        m_w->CheckZhongJiang();
        QCOMPARE(m_w->resultLabel()->text(), QStringLiteral("恭喜您，已中奖"));
        QCOMPARE(m_w->outputField()->edit()->textCursor().selectedText(), QStringLiteral("45"));
        QCOMPARE(m_w->timeLabel()->text(), QStringLiteral("兑奖时间：09:30:05"));
        QCOMPARE(m_w->markPicture(JiBenDaDi)->property("mark").toString(), QStringLiteral("dui"));
        QCOMPARE(m_w->markPicture(ShaHeZhi)->property("mark").toString(), QStringLiteral("err"));
        QCOMPARE(m_w->markPicture(ShaZhiLuoMa)->property("mark").toString(), QStringLiteral("err"));
        QVERIFY(m_w->markPicture(ShaKuaDu)->isHidden());
        // Replaces the output alone. The draw and the conditions stay the same, so the new verdict
        // comes from the missing 45.
        m_w->outputField()->setText("12");
        m_w->CheckZhongJiang();
        QCOMPARE(m_w->resultLabel()->text(), QStringLiteral("未中奖"));
    }

    void clearAllConditions()
    {
        m_w->baseSetField()->setText("12");
        row(ShaDingWei, 0)->button(1)->click();
        row(DanMa, 0)->button(1)->click();
        row(DanZu)->button(1)->click();
        m_w->findChild<QLineEdit *>("FlatEdit3")->setText("123");
        row(ShaHeZhi, 1)->button(0)->click();
        row(Sha012Lu)->button(0)->click();
        row(ShaKuaDu)->button(0)->click();
        row(ShaBianZhong)->button(0)->click();
        m_w->recentNumbersField()->setText("12");
        row(ShaZhiLuoMa)->button(0)->click();
        m_w->toleranceRow()->button(2)->click();
        m_w->positionToggles()->button(0)->click();
        m_w->outputField()->setText("12");
        // Up to here conditions and settings have been changed together. The checks below separate
        // what the action clears from the tolerance, positions and output that it keeps.
        m_w->clearAllAction()->trigger();
        auto e = Generation::MakeEngine("2");
        // Copies the window's conditions into a fresh engine and asks how many slots are in force.
        // This covers the slots whose toggles are not looked at one by one below, and it does not
        // depend on the window's own recount.
        Generation::ConditionsOf<TwoStar::Conditions>(*e)->Values() = m_w->CurrentConditions();
        QCOMPARE(e->InForce().count(), std::size_t(0));
        QVERIFY(m_w->baseSetField()->text().isEmpty() && m_w->recentNumbersField()->text().isEmpty());
        QVERIFY(m_w->findChild<QLineEdit *>("FlatEdit3")->text().isEmpty());
        QVERIFY(row(DanZu)->checkedIndexes().isEmpty());
        QCOMPARE(shownTolerance().size(), 10);
        // Tick 2 was set by the test and outlives the clearing, as does position 0 in the next
        // check.
        QCOMPARE(m_w->toleranceRow()->checkedIndexes(), QList<int>({0, 2}));
        QCOMPARE(m_w->positionToggles()->checkedIndexes(), QList<int>({0, 3, 4}));
        QCOMPARE(output(), QStringLiteral("12"));
        QCOMPARE(m_w->recentPeriods()->value(), 20);
    }

    void schemeSaveLoadAndCli()
    {
        m_w->baseSetField()->setText("05 12 37 45 54 99 11");
        row(ShaDingWei, 1)->button(9)->click();
        row(ShaKuaDu)->button(0)->click();
        row(ShaJiOu)->button(1)->click();
        row(ShaHeZhi, 0)->button(3)->click();
        row(ShaZhiLuoMa)->button(0)->click();
        // Adds one allowed failure to the default 0. 99 still drops out, because it fails both the
        // position slot, which kills a 9, and the span slot, as its span is 0. 05 fails the direct
        // fall against 45 in the units place and may stay.
        m_w->toleranceRow()->button(1)->click();
        m_w->startButton()->click();
        const QString expected = output();
        QVERIFY(!expected.isEmpty());

        const QString path = m_dir.filePath("two.json");
        QVERIFY(m_w->SaveScheme(path));
        // The CLI gets just the path of the saved scheme and generates without the window, so
        // equal numbers show that both read the conditions alike.
        const Run r = cli({"generate", "--json", path});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(QJsonDocument::fromJson(r.out.toUtf8()).object().value("numbers").toString(), expected);

        m_w->clearAllAction()->trigger();
        m_w->startButton()->click();
        // After clearing, nothing is in force and the whole hundred comes out. This makes sure
        // that the later match is the work of loading.
        QVERIFY(output() != expected);
        QVERIFY(m_w->LoadScheme(path));
        // Looks at a toggle and not just at the output, since the loaded conditions must reach the
        // widgets as well. The next start then has to give the saved result.
        QCOMPARE(row(ShaJiOu)->checkedIndexes(), QList<int>{1});
        m_w->startButton()->click();
        QCOMPARE(output(), expected);
    }
};

QTEST_MAIN(TestTwoStarWindow)
#include "test_two_star_window.moc"
