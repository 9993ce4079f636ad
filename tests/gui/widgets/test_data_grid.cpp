#include "gui/widgets/data_grid.h"

#include <QElapsedTimer>
#include <QtTest>

class TestDataGrid : public QObject
{
    Q_OBJECT

private slots:
    void headerMerges()
    {
        DataGrid g;
        g.setHeaderRows({{"期号", "开奖号", "统计号", "组选", "组选", ""}, {"期号", "开奖号", "统计号", "组选", "遗漏", ""}},
                        {true, false});
        QCOMPARE(g.grid()->columnCount(), 6);
        QCOMPARE(g.header()->headerRows(), 2);
        QCOMPARE(g.header()->text(1, 4), QStringLiteral("遗漏"));
        g.resize(400, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QVERIFY(g.header()->height() >= 2 * g.fontMetrics().height());
    }

    void headerCheckRow()
    {
        DataGrid g;
        g.setHeaderRows({{"期号", "分布", "分布"}, {"期号", "01", "02"}, {"期号", "", ""}}, {true, false, false});
        g.header()->setCheckRow(2, {1, 2});
        g.setRows(50);
        g.resize(300, 200);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QSignalSpy spy(g.header(), &GridHeader::checkToggled);
        // Scrolled to the bottom, the boxes are still there to click.
        g.scrollToBottom();
        QVERIFY(g.header()->checkRect(0).isEmpty());
        const QRect box = g.header()->checkRect(2);
        QVERIFY(!box.isEmpty());
        const QImage unticked = g.header()->viewport()->grab(box).toImage();
        QTest::mouseClick(g.header()->viewport(), Qt::LeftButton, {}, box.center());
        QVERIFY(g.header()->viewport()->grab(box).toImage() != unticked);  // the tick is drawn
        QTest::mouseClick(g.header()->viewport(), Qt::LeftButton, {}, g.header()->checkRect(1).center());
        QTest::mouseClick(g.header()->viewport(), Qt::LeftButton, {}, g.header()->checkRect(1).center());
        QVERIFY(!g.header()->isChecked(1) && g.header()->isChecked(2));
        QCOMPARE(spy.size(), 3);
        QCOMPARE(spy.first(), (QVariantList{2, true}));
        // Setting from code is no user's click; a click on the row above ticks nothing.
        g.header()->setChecked(1, true);
        QTest::mouseClick(g.header()->viewport(), Qt::LeftButton, {}, box.center() - QPoint(0, box.height() * 2));
        QCOMPARE(spy.size(), 3);
        QVERIFY(g.header()->isChecked(1) && g.header()->isChecked(2));
    }

    void cellsSortingAndChecks()
    {
        DataGrid g;
        g.setHeaderRows({{"号码", "次数"}});
        g.setRows(3);
        const QStringList numbers{"9", "10", "2"};
        for (int r = 0; r < 3; ++r) {
            g.setText(r, 0, numbers[r]);
            g.setText(r, 1, QString(QChar(u'c' - r)));
        }
        g.grid()->cellRef(0, 1).checkable = true;
        g.setCellStyle(1, 0, Qt::red, true);
        QCOMPARE(g.grid()->data(g.grid()->index(1, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        QVERIFY(g.grid()->data(g.grid()->index(1, 0), Qt::FontRole).value<QFont>().bold());
        QCOMPARE(g.grid()->data(g.grid()->index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignCenter);

        // a click on a check-box cell toggles it
        QVERIFY(g.grid()->setData(g.grid()->index(0, 1), Qt::Checked, Qt::CheckStateRole));
        QVERIFY(g.grid()->cell(0, 1).checked);
        QVERIFY(!g.grid()->setData(g.grid()->index(0, 0), Qt::Checked, Qt::CheckStateRole));

        // not sortable: a header click changes nothing
        g.resize(300, 200);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        const QPoint firstHeader(g.columnViewportPosition(0) + 5, g.header()->height() / 2);
        QTest::mouseClick(g.header()->viewport(), Qt::LeftButton, {}, firstHeader);
        QCOMPARE(g.text(0, 0), QStringLiteral("9"));
        // sortable: numbers sort as numbers
        g.setSortable(true);
        QCOMPARE(g.text(0, 0), QStringLiteral("9"));
        QTest::mouseClick(g.header()->viewport(), Qt::LeftButton, {}, firstHeader);
        QStringList order;
        for (int r = 0; r < 3; ++r)
            order << g.text(r, 0);
        QVERIFY(order == QStringList({"2", "9", "10"}) || order == QStringList({"10", "9", "2"}));

        g.setCurrentRowIndex(2);
        QCOMPARE(g.currentRowIndex(), 2);
        g.setCurrentRowIndex(7);  // out of range is ignored
        QCOMPARE(g.currentRowIndex(), 2);
    }

    void manyRows()
    {
        DataGrid g;
        g.setHeaderRows({{"a", "b", "c"}});
        g.setRows(20000);
        for (int r = 0; r < 20000; ++r)
            g.grid()->cellRef(r, 0).text = QString::number(r);
        g.grid()->cellsChanged();
        g.setColumnForeground(1, Qt::blue);
        g.resize(300, 400);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.setCurrentRowIndex(19999);
        QCOMPARE(g.text(19999, 0), QStringLiteral("19999"));
        QVERIFY(g.rowAt(g.viewport()->height() - 2) > 19000);  // scrolled to the end
    }
};

QTEST_MAIN(TestDataGrid)
#include "test_data_grid.moc"
