/*
 * Checks the main window without a data store: made-up draws are handed in, and the results are
 * read from the grid's cells and the window's accessors. Each test function makes its own window,
 * so nothing carries over between them. Within gridStatistics, though, each step starts from the
 * positions and rows the last one left, so its steps cannot be reordered.
 */
#include "gui/shell/main_window.h"
#include "gui/widgets/data_grid.h"

#include <QComboBox>
#include <QPushButton>
#include <QtTest>

namespace {

QList<KaiJiangRecord> draws(const QStringList &numbers)
{
    QList<KaiJiangRecord> out;
    // The first number becomes the newest draw: i = 0 gives sequence 59 and 261214059, and four
    // numbers end at 261214056. That leaves 261214060 free as the next draw to insert.
    for (int i = 0; i < numbers.size(); ++i)
        out.append({QDate(2026, 12, 14), QStringLiteral("261214%1").arg(60 - i - 1, 3, 10, QLatin1Char('0')),
                    60 - i - 1, numbers[i]});
    return out;
}

QPushButton *position(FrmMain &w, const char *name)
{
    for (auto *b : w.findChildren<QPushButton *>())
        if (b->text() == QString::fromUtf8(name))
            return b;
    return nullptr;
}

}  // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void titleAndSize()
    {
        FrmMain w(QStringLiteral("2.4.0"));
        QCOMPARE(w.windowTitle(), QStringLiteral("翠隼做号PC版 - 2.4.0"));
        w.SetDemoMode(true);
        QVERIFY(w.windowTitle().endsWith(QStringLiteral("（演示数据）")));
        // 900 gets the large size, while 899, one pixel less, gets the small one.
        QCOMPARE(FrmMain::SizeForScreenHeight(900), QSize(1304, 816));
        QCOMPARE(FrmMain::SizeForScreenHeight(899), QSize(1166, 700));
    }

    void gridStatistics()
    {
        FrmMain w(QStringLiteral("1.0.0"));
        w.SetDraws(draws({"12345", "00112", "99123", "55555"}));
        DataGrid *g = w.JiangHaoGrid();
        QCOMPARE(g->rows(), 4);
        QCOMPARE(g->text(0, 2), QStringLiteral("12345"));
        QCOMPARE(g->text(0, 3), QStringLiteral("组120"));

        // only 百 十 个
        position(w, "万")->click();
        position(w, "千")->click();
        QCOMPARE(g->text(0, 2), QStringLiteral("345"));
        QCOMPARE(g->text(0, 3), QStringLiteral("组六"));
        QCOMPARE(g->grid()->cell(0, 3).foreground, QColor(218, 146, 28));
        // The last three digits are 345, 112, 123 and 555. One row, 112, lies between the newest
        // 组六 and the one before it, hence 1.
        QCOMPARE(g->text(0, 4), QStringLiteral("1"));
        QCOMPARE(g->text(3, 3), QStringLiteral("豹子"));
        QVERIFY(g->grid()->cell(3, 3).bold);
        QCOMPARE(g->grid()->cell(0, 0).foreground, QColor(90, 114, 52));

        // all off at once: 统计号 empty, 组选 kept
        w.SetWeiShu(QStringLiteral("00000"));
        QCOMPARE(g->text(0, 2), QString());
        QCOMPARE(g->text(0, 3), QStringLiteral("组六"));

        // 五星做号 turns every position on (no window yet: opens nothing)
        w.NavButton(5)->click();
        QCOMPARE(g->text(0, 2), QStringLiteral("12345"));
        for (bool on : w.Positions())
            QVERIFY(on);

        // The new draw goes to row 0 and pushes 12345 to row 1. With all five positions on, 33333
        // is a 豹子; three draws lie between it and 55555, hence 3.
        w.InsertNewestDraw({QDate(2026, 12, 14), QStringLiteral("261214060"), 60, QStringLiteral("33333")});
        QCOMPARE(w.NewestQiHao(), QStringLiteral("261214060"));
        QCOMPARE(g->text(1, 1), QStringLiteral("12345"));
        QCOMPARE(g->text(0, 3), QStringLiteral("豹子"));
        QCOMPARE(g->text(0, 4), QStringLiteral("3"));
    }

    void pages()
    {
        FrmMain w(QStringLiteral("1.0.0"));
        int planOpened = 0;
        w.SetNavAction(1, [&] { ++planOpened; });
        w.NavButton(1)->click();
        w.NavButton(1)->click();
        QVERIFY(w.NavButton(1)->isChecked());
        QVERIFY(!w.NavButton(0)->isChecked());
        // Pages count from 1 and buttons from 0. Clicking the button of the page already shown
        // runs its action again.
        QCOMPARE(w.CurPage(), 2);
        QCOMPARE(planOpened, 2);
        w.NavButton(0)->click();
        QCOMPARE(w.CurPage(), 1);
        QVERIFY(w.NavButton(0)->isChecked() && !w.NavButton(1)->isChecked());

        int opened = -1;
        // Button 8 runs its action but leaves the page at 1, unlike button 1.
        w.SetNavAction(8, [&] { opened = 8; });
        w.NavButton(8)->click();
        QCOMPARE(opened, 8);
        w.NavButton(9)->click();  // nothing registered: nothing happens
        QCOMPARE(w.CurPage(), 1);
    }

    void lotteryList()
    {
        FrmMain w(QStringLiteral("1.0.0"));
        QSignalSpy spy(&w, &FrmMain::lotteryChanged);
        QCOMPARE(w.PlanSelector()->count(), 2);
        // Choosing a lottery refills the plan list, whose first entry is read back for each
        // choice.
        w.LotteryList()->setCurrentIndex(2);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(w.PlanSelector()->itemText(0), QStringLiteral("河内5分彩"));
        w.LotteryList()->setCurrentIndex(1);
        QCOMPARE(w.PlanSelector()->itemText(0), QStringLiteral("腾讯分分计划"));
        QCOMPARE(w.CountList()->count(), 10);
        QCOMPARE(w.CountList()->currentText(), QStringLiteral("100"));
    }

    void latestDraw()
    {
        FrmMain w(QStringLiteral("1.0.0"));
        w.ShowLatestDraw(QStringLiteral("重庆时时彩第 261214059 期"), QStringLiteral("01789"));
        w.SetCountdownText(QStringLiteral("第261214060期:00:12:34"));
        QCOMPARE(w.LatestCaption(), QStringLiteral("重庆时时彩第 261214059 期"));
        QCOMPARE(w.CountdownText(), QStringLiteral("第261214060期:00:12:34"));
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
