// Every picker that lists stored draws follows the store while it is open: a
// draw stored meanwhile (a download, an import, the live feed) shows at once.

#include "core/generation/kit/condition_records.h"
#include "gui/generation/pickers/five_star_pickers.h"
#include "gui/generation/pickers/four_star_pickers.h"
#include "gui/generation/pickers/group_pickers.h"
#include "gui/generation/pickers/three_star_pickers.h"
#include "gui/generation/stored_picker_draws.h"
#include "gui/widgets/data_grid.h"
#include "io/store/data_store.h"
#include "io/store/draw_table.h"
#include "support/store_fixtures.h"

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The pickers that read recent draws look back ten days from here.
const QDate kToday = QDate::currentDate();

// Builds a stored draw whose issue number is the day plus the count padded to three digits, so 2
// ends in "002". The padding makes issue numbers of one day sort as text in the order of their
// counts.
KaiJiangRecord draw(const QDate &day, int qiShu, const QString &haoMa)
{
    return {day, day.toString("yyMMdd") + QString::number(qiShu).rightJustified(3, '0'), qiShu, haoMa};
}

using Factory = std::function<std::unique_ptr<QDialog>(PickerDraws *)>;

// One record set per picker family, kept together so that a single pointer serves all the
// factories.
struct Records {
    TiaoJian5Xing five;
    TiaoJian4Xing four;
    TiaoJian3Xing three;
    TiaoJianZhuXuan group;
};

}  // namespace

// Lets a Factory travel through a Qt Test data column as a QVariant; it must stand at global
// scope, before addColumn and QFETCH use the type.
Q_DECLARE_METATYPE(Factory)

class TestPickersFollow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    DataStore m_store;
    // Takes addresses inside m_store, so it must be declared after it: members are built in this
    // order and destroyed in reverse.
    StoredPickerDraws m_source{&m_store.draws(), &m_store.lookups()};
    Records m_records;
    // Counts on across the rows, because the store is not emptied between them. The first row
    // stores number 4, above the seeded 1 and 2, and each later row a higher one, so every new
    // draw is today's newest.
    int m_nextQiShu = 3;

private slots:
    void initTestCase()
    {
        QApplication::setFont(QFont("Noto Sans CJK SC", 9));
        QVERIFY2(m_store.Open(m_dir.path()), qPrintable(m_store.file().LastError()));
        // Seeds today and yesterday, well inside the ten days some pickers look back, so each grid
        // has rows before the new draw comes.
        QVERIFY(StoreFixtures::ReplaceAllDraws(m_store.file(), {draw(kToday, 2, "12345"), draw(kToday, 1, "54321"),
                                                                draw(kToday.addDays(-1), 1, "98765")}));
    }

    void newDrawShows_data()
    {
        using F5 = FiveStarPickers::Kind;
        using F4 = FourStarPickers::Kind;
        using F3 = ThreeStarPickers::Kind;
        using G = GroupPickers::Kind;
        // The column holds a factory, not a dialog, so each picker is built only when its own row
        // runs.
        QTest::addColumn<Factory>("make");
        // The factories run after this function has returned, so they copy this pointer to the
        // member rather than refer to a local.
        Records *r = &m_records;
        const QDate today = kToday;
        for (const auto &[name, kind] : {std::pair{"five 大小", F5::DaXiao},
                                         {"five 和值", F5::HeZhi},
                                         {"five 形态", F5::XingTai},
                                         {"five 二码和", F5::RiMaHe},
                                         {"five 二码差", F5::RiMaCha}})
            QTest::newRow(name) << Factory([r, today, k = kind](PickerDraws *s) {
                return FiveStarPickers::Make(k, {s, today, &r->five}, nullptr);
            });
        for (const auto &[name, kind] :
             {std::pair{"four 奇偶", F4::JiOu}, {"four 形态", F4::XingTai}, {"four 二码和", F4::RiMaHe}})
            QTest::newRow(name) << Factory([r, k = kind](PickerDraws *s) {
                return FourStarPickers::Make(k, {s, &r->four}, nullptr);
            });
        for (const auto &[name, kind] :
             {std::pair{"three 和值", F3::HeZhi}, {"three 形态", F3::XingTai}, {"three 二码差", F3::RiMaCha}})
            QTest::newRow(name) << Factory([r, k = kind](PickerDraws *s) {
                return ThreeStarPickers::Make(k, {s, &r->three}, nullptr);
            });
        for (const auto &[name, kind] : {std::pair{"group 二码", G::RiMa}, {"group 二码和", G::RiMaHe}})
            QTest::newRow(name) << Factory(
                [r, k = kind](PickerDraws *s) { return GroupPickers::Make(k, s, r->group, nullptr); });
        QTest::newRow("group 形态分析") << Factory([](PickerDraws *s) {
            // Not modal: it stays open beside the window while draws arrive.
            QWidget *w = GroupPickers::OpenXingTai(s, nullptr);
            // The caller takes ownership. Were the widget no dialog, the cast would give null and
            // the QVERIFY in the test would stop the row.
            return std::unique_ptr<QDialog>(qobject_cast<QDialog *>(w));
        });
    }

    // Opens a picker, notes its top row, stores one newer draw and waits for the open grid to
    // change without touching the picker again.
    void newDrawShows()
    {
        QFETCH(Factory, make);
        std::unique_ptr<QDialog> picker = make(&m_source);
        QVERIFY(picker);
        picker->show();
        auto *grid = picker->findChild<DataGrid *>();
        QVERIFY(grid);
        // Some pickers read the draws a moment after they show.
        QTRY_VERIFY(grid->rows() > 0);
        const int before = grid->rows();
        // Row 0 is the newest draw; column 1 holds the issue number and column 2 the drawn number.
        const QString newest = grid->text(0, 1);

        const KaiJiangRecord fresh = draw(kToday, ++m_nextQiShu, "24680");
        QVERIFY(m_store.draws().MergeDraws({fresh}).ok);
        // Polls while events are processed, since the grid may refresh only after MergeDraws has
        // returned.
        QTRY_COMPARE(grid->text(0, 1), fresh.qiHao);
        QCOMPARE(grid->text(0, 2), fresh.kaiJiangHao);
        // The former top row has moved down by one. Together with the row count this shows that
        // the draw was inserted once, and that no older row was replaced or dropped.
        QCOMPARE(grid->text(1, 1), newest);
        QCOMPARE(grid->rows(), before + 1);
    }
};

QTEST_MAIN(TestPickersFollow)
#include "test_pickers_follow.moc"
