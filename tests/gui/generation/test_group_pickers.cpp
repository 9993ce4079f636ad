// The group-selection pickers and the shape analysis window on the offscreen
// platform over a data file in a temporary folder.

#include "core/generation/kit/condition_records.h"
#include "gui/generation/pickers/group_pickers.h"
#include "gui/generation/stored_picker_draws.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/spin_field.h"
#include "gui/widgets/toggle_button.h"
#include "io/store/data_store.h"
#include "support/store_fixtures.h"

#include "support/stored_draws.h"
#include "support/widget_helpers.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

using Kind = GroupPickers::Kind;
using TestSupport::ButtonIn;

namespace {

// Newest first; at 百 十 个: 019 091 910 123 555 121.
const QStringList kDraws{"12019", "55091", "77910", "00123", "11555", "98121"};

// Reads a column from the top row down, newest draw first. Tests compare it with QStringList(6),
// six empty strings, to show that the rows are still there but their cells are blank.
QStringList column(DataGrid *grid, int c)
{
    QStringList out;
    for (int r = 0; r < grid->rows(); ++r)
        out << grid->text(r, c);
    return out;
}

// Indexes run from 0 for the leftmost digit to 4 for the last, so 2, 3, 4 are 百 十 个.
QList<int> ticked(ToggleRow *row)
{
    return row->checkedIndexes();
}

// Clicks the header check box of a pair column where it is drawn.
void clickPair(DataGrid *grid, int col)
{
    // The box can only be hit while its column is in view, and with 45 pair columns the later ones
    // may lie outside it.
    grid->scrollTo(grid->grid()->index(0, col));
    const QRect box = grid->header()->checkRect(col);
    // A failed check leaves only this helper; the calling test is marked as failed but runs on.
    QVERIFY(!box.isEmpty());
    QTest::mouseClick(grid->header()->viewport(), Qt::LeftButton, {}, box.center());
}

QList<bool> pairBoxes(DataGrid *grid)
{
    QList<bool> out;
    // Two different digits out of ten make 45 pairs, in the order 01, 02 to 09, 12 and so on up to
    // 89.
    for (int p = 0; p < 45; ++p)
        out << grid->header()->isChecked(FrmZhuXuan_RiMa::kPairColumn + p);
    return out;
}

}  // namespace

// The pickers read six fixed draws through a shared source and write their result into
// m_records.group, which the tests then inspect. The store is filled once and only read
// afterwards; the record starts afresh for each test. Members are initialised in order, so m_store
// has to stand before m_drawSource, which takes its address.
class TestGroupPickers : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    DataStore m_store;
    // The record a window makes from its conditions when a picker opens.
    struct {
        TiaoJianZhuXuan group;
    } m_records;
    StoredPickerDraws m_drawSource{&m_store.draws(), nullptr};
    // Keeps the source for another store alive after make() returns. The next such call replaces
    // it, so the picker made before must be gone by then; unreadableDataFile() gives each picker
    // its own block for that.
    std::unique_ptr<StoredPickerDraws> m_otherSource;

    // Makes the picker for a kind over the shared draws, or over the given store, and shows it as
    // its concrete class. It has no parent, so the returned pointer is its only owner. The record
    // is handed over for writing, so a test sees the picker's changes in m_records.group.
    template <typename T>
    std::unique_ptr<T> make(Kind kind, DataStore *store = nullptr)
    {
        if (store)
            m_otherSource = std::make_unique<StoredPickerDraws>(&store->draws(), nullptr);
        PickerDraws *source = store ? m_otherSource.get() : &m_drawSource;
        return TestSupport::ShownAs<T>(GroupPickers::Make(kind, source, m_records.group, nullptr));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_store.Open(m_dir.path()));
        // Replaces whatever the new data file holds, so row counts and omissions depend on these
        // six draws alone.
        QVERIFY(StoreFixtures::ReplaceAllDraws(m_store.file(), StoredDraws(kDraws)));
    }

    // An empty record also means no remembered positions, and the pickers then open on 百 十 个.
    void init() { m_records.group = TiaoJianZhuXuan(); }

    // Follows one picker from a seeded record through ticking, changing positions and confirming,
    // then reopens it to see what was kept. The steps build on each other: the field text and
    // positions of one step are the start of the next.
    void pairPicker()
    {
        m_records.group.RiMa = "56,89";
        auto d = make<FrmZhuXuan_RiMa>(Kind::RiMa);
        QVERIFY(d);
        QCOMPARE(d->objectName(), QStringLiteral("FrmZhuXuan_RiMa"));
        QCOMPARE(d->windowTitle(), QStringLiteral("杀二码组合"));
        QCOMPARE(ticked(d->positionToggles()), (QList<int>{2, 3, 4}));
        DataGrid *g = d->grid();
        QCOMPARE(g->grid()->columns(), 4 + 45);
        QCOMPARE(g->header()->text(1, FrmZhuXuan_RiMa::kPairColumn), QStringLiteral("01"));
        // 01 to 09 fill the offsets 0 to 8, so 12 comes at 9.
        QCOMPARE(g->header()->text(1, FrmZhuXuan_RiMa::kPairColumn + 9), QStringLiteral("12"));
        QCOMPARE(g->header()->text(0, FrmZhuXuan_RiMa::kPairColumn + 44), QStringLiteral("二码组合分布图"));
        QCOMPARE(g->header()->headerRows(), 3);  // the check boxes stay under the headers
        QCOMPARE(g->rows(), int(kDraws.size()));
        QCOMPARE(column(g, 0), (QStringList{"1", "2", "3", "4", "5", "6"}));
        QCOMPARE(column(g, 3), (QStringList{"019", "091", "910", "123", "555", "121"}));
        // 019 marks exactly 01, 09 and 19, on red.
        QStringList marked;
        for (int p = 0; p < 45; ++p)
            if (g->text(0, FrmZhuXuan_RiMa::kPairColumn + p) == "*")
                marked << g->header()->text(1, FrmZhuXuan_RiMa::kPairColumn + p);
        QCOMPARE(marked, (QStringList{"01", "09", "19"}));
        QCOMPARE(g->grid()->cell(0, FrmZhuXuan_RiMa::kPairColumn).background, QColor(255, 0, 0));
        // 23 is drawn only in 123: the omission counts up from the oldest, back to 1 after the hit.
        const int c23 = FrmZhuXuan_RiMa::kPairColumn + 17;
        QCOMPARE(g->header()->text(1, c23), QStringLiteral("23"));
        // Read from the bottom: 121 and 555 lack the pair and count 1, 2; 123 has it; 910, 091 and
        // 019 count 1, 2, 3.
        QCOMPARE(column(g, c23), (QStringList{"3", "2", "1", "*", "2", "1"}));
        QCOMPARE(g->grid()->cell(0, c23).foreground, QColor(128, 128, 128));

        // The record's pairs tick their boxes; clicking boxes rewrites the field in column order.
        QCOMPARE(d->chosenField()->text(), QStringLiteral("56,89"));
        // The pairs beginning with 0 to 4 take 9+8+7+6+5 = 35 columns, so 56 follows at offset 35;
        // 89 is the last of the 45.
        const int c56 = FrmZhuXuan_RiMa::kPairColumn + 35;
        const int c89 = FrmZhuXuan_RiMa::kPairColumn + 44;
        QCOMPARE(pairBoxes(g).count(true), 2);
        QVERIFY(g->header()->isChecked(c56) && g->header()->isChecked(c89));
        // 89 was ticked by the record, so this click takes it out.
        clickPair(g, c89);
        QCOMPARE(d->chosenField()->text(), QStringLiteral("56"));
        clickPair(g, FrmZhuXuan_RiMa::kPairColumn + 9);
        // 12 was clicked last but stands first, because the text follows the columns and not the
        // clicks.
        QCOMPARE(d->chosenField()->text(), QStringLiteral("12,56"));
        // A click on a draw's pair cell ticks nothing.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->grid()->index(0, c23)).center());
        QCOMPARE(d->chosenField()->text(), QStringLiteral("12,56"));

        // Four positions: statistic cells empty, picks kept; three again refill.
        d->positionToggles()->button(1)->click();
        // Positions are stored as digits from 1, so indexes 1 to 4 read "2345". They reach the
        // record at once, without "确定".
        QCOMPARE(m_records.group.RiMaWei, QStringLiteral("2345"));
        QCOMPARE(column(g, 3), QStringList(6));
        QCOMPARE(column(g, FrmZhuXuan_RiMa::kPairColumn), QStringList(6));
        QCOMPARE(column(g, c23), QStringList(6));
        // An invalid colour means that the cell sets no background, so the red of the former hit
        // is gone as well.
        QCOMPARE(g->grid()->cell(0, FrmZhuXuan_RiMa::kPairColumn).background, QColor());
        QCOMPARE(d->chosenField()->text(), QStringLiteral("12,56"));
        d->positionToggles()->button(4)->click();
        QCOMPARE(m_records.group.RiMaWei, QStringLiteral("234"));
        // Without the last digit and with 千 added, 12019 is read as 201 and 55091 as 509.
        QCOMPARE(column(g, 3), (QStringList{"201", "509", "791", "012", "155", "812"}));
        QVERIFY(g->header()->isChecked(c56));

        ButtonIn(d.get(), "确定")->click();
        QVERIFY(d->result() == QDialog::Accepted);
        QCOMPARE(m_records.group.RiMa, QStringLiteral("12,56"));

        // Reopening shows the confirmed pairs and the last positions; "全清" empties both.
        auto again = make<FrmZhuXuan_RiMa>(Kind::RiMa);
        QCOMPARE(ticked(again->positionToggles()), (QList<int>{1, 2, 3}));
        QCOMPARE(again->chosenField()->text(), QStringLiteral("12,56"));
        ButtonIn(again.get(), "全清")->click();
        QCOMPARE(again->chosenField()->text(), QString());
        QCOMPARE(pairBoxes(again->grid()).count(true), 0);
        again->close();
        // "全清" changes only the open picker; closing without "确定" leaves the confirmed pairs in
        // the record.
        QCOMPARE(m_records.group.RiMa, QStringLiteral("12,56"));
    }

    // Four remembered positions are restored as they are. The draws are still listed with their
    // numbers, but the cells that need exactly three positions stay blank.
    void rememberedFourPositions()
    {
        m_records.group.RiMaWei = "1234";
        auto d = make<FrmZhuXuan_RiMa>(Kind::RiMa);
        QCOMPARE(ticked(d->positionToggles()), (QList<int>{0, 1, 2, 3}));
        QCOMPARE(d->grid()->rows(), int(kDraws.size()));
        QCOMPARE(column(d->grid(), 3), QStringList(6));
        QCOMPARE(d->grid()->text(0, 1), StoredDraws(kDraws).first().qiHao);
    }

    // Checks the signatures, the chart and the two ways of changing the period, then which periods
    // can be confirmed.
    void sumPicker()
    {
        m_records.group.RiMaHe = "(5)";
        m_records.group.RiMaHeQiShu = 1;
        auto d = make<RecentSignaturePicker>(Kind::RiMaHe);
        QVERIFY(d);
        QCOMPARE(d->objectName(), QStringLiteral("FrmZhuXuan_RiMaHe"));
        QCOMPARE(d->windowTitle(), QStringLiteral("杀近期二码和"));
        QCOMPARE(d->periodField()->text(), QStringLiteral("1"));
        QCOMPARE(d->listField()->text(), QStringLiteral("(5)"));
        DataGrid *g = d->grid();
        QCOMPARE(g->header()->text(0, 4), QStringLiteral("二码和"));
        QCOMPARE(g->header()->text(0, 5), QStringLiteral("遗漏"));
        QCOMPARE(g->header()->text(0, RecentSignaturePicker::kChartColumn), QStringLiteral("二码和分布图"));
        // Two digits add up to 0 at least and 9+9 = 18 at most, which makes 19 chart columns.
        QCOMPARE(g->grid()->columns(), RecentSignaturePicker::kChartColumn + 19);
        // A signature lists the distinct sums of two digits in rising order: 019 gives 0+1, 0+9,
        // 1+9, so (1,9,10); 121 gives 3, 2, 3, so (2,3); 555 gives only 10.
        QCOMPARE(column(g, 4), (QStringList{"(1,9,10)", "(1,9,10)", "(1,9,10)", "(3,4,5)", "(10)", "(2,3)"}));
        // From the oldest up, the count grows by one for each new signature, 0, 1, 2, 3, and falls
        // to 0 at 091 and 019, which repeat the signature of the draw before them.
        QCOMPARE(column(g, 5), (QStringList{"0", "0", "3", "2", "1", "0"}));
        QStringList chart;
        for (int v = 0; v <= 18; ++v)
            if (g->text(0, RecentSignaturePicker::kChartColumn + v) == "*")
                chart << QString::number(v);
        QCOMPARE(chart, (QStringList{"1", "9", "10"}));
        QCOMPARE(g->grid()->cell(0, RecentSignaturePicker::kChartColumn + 1).foreground, QColor(255, 0, 0));

        // The arrows list the distinct signatures of that many newest draws; typing does not.
        QTest::keyClick(d->periodField(), Qt::Key_Up);
        QTest::keyClick(d->periodField(), Qt::Key_Up);
        QCOMPARE(d->periodField()->text(), QStringLiteral("3"));
        // Up from 1 to 3: the three newest draws share one signature, so it is listed once. The
        // fourth draw, 123, adds (3,4,5).
        QCOMPARE(d->listField()->text(), QStringLiteral("(1,9,10)"));
        QTest::keyClick(d->periodField(), Qt::Key_Up);
        QCOMPARE(d->listField()->text(), QStringLiteral("(1,9,10)|(3,4,5)"));
        d->periodField()->setText(QString());
        QTest::keyClicks(d->periodField(), "6");
        // The field now reads 6, yet the list is still that of period 4, as typed text does not
        // rebuild it.
        QCOMPARE(d->listField()->text(), QStringLiteral("(1,9,10)|(3,4,5)"));
        // Beyond the listed draws: every listed draw.
        d->periodField()->setText("99");
        QTest::keyClick(d->periodField(), Qt::Key_Up);
        QCOMPARE(d->listField()->text(), QStringLiteral("(1,9,10)|(3,4,5)|(10)|(2,3)"));

        // A period that is not a whole number from 0 to 100 is refused.
        for (const char *bad : {"abc", "", "101", "-1"}) {
            // A new capture for each input, so the message read below belongs to this input and
            // not to an earlier one.
            MsgBox::Capture capture;
            d->periodField()->setText(bad);
            ButtonIn(d.get(), "确定")->click();
            QCOMPARE(capture.last().text, QStringLiteral("选择期数必须是0到100之间的整数。"));
            QVERIFY(d->isVisible());
        }
        // Four refused confirmations must leave the record as it was seeded.
        QCOMPARE(m_records.group.RiMaHe, QStringLiteral("(5)"));
        d->periodField()->setText("3");
        ButtonIn(d.get(), "确定")->click();
        QCOMPARE(m_records.group.RiMaHeQiShu, std::int16_t(3));
        // Setting the text to 3 did not rebuild the list, so the period is saved next to the
        // longer list still on show.
        QCOMPARE(m_records.group.RiMaHe, QStringLiteral("(1,9,10)|(3,4,5)|(10)|(2,3)"));
    }

    // "取消" drops the list and the period, while the chosen positions stay in the record. The
    // second half checks what a later picker makes of such remembered positions.
    void cancelKeepsResultButPositions()
    {
        m_records.group.RiMaHe = "(7)";
        m_records.group.RiMaHeQiShu = 4;
        auto d = make<RecentSignaturePicker>(Kind::RiMaHe);
        QCOMPARE(ticked(d->positionToggles()), (QList<int>{2, 3, 4}));
        d->positionToggles()->button(4)->click();
        // Two positions: nothing to list, the arrows leave the list alone.
        QCOMPARE(column(d->grid(), 4), QStringList(6));
        QTest::keyClick(d->periodField(), Qt::Key_Down);
        // The list stays, but the key still moves the period from 4 to 3.
        QCOMPARE(d->listField()->text(), QStringLiteral("(7)"));
        d->positionToggles()->button(1)->click();
        QCOMPARE(column(d->grid(), 3), (QStringList{"201", "509", "791", "012", "155", "812"}));
        QTest::keyClick(d->periodField(), Qt::Key_Down);
        // The second Down brings the period to 2. Of the two newest draws, 201 gives the sums 2,
        // 3, 1 and 509 gives 5, 14, 9.
        QCOMPARE(d->listField()->text(), QStringLiteral("(1,2,3)|(5,9,14)"));
        ButtonIn(d.get(), "取消")->click();
        QCOMPARE(m_records.group.RiMaHe, QStringLiteral("(7)"));
        QCOMPARE(m_records.group.RiMaHeQiShu, std::int16_t(4));
        QCOMPARE(m_records.group.RiMaHeWei, QStringLiteral("234"));
        auto again = make<RecentSignaturePicker>(Kind::RiMaHe);
        QCOMPARE(ticked(again->positionToggles()), (QList<int>{1, 2, 3}));
        QCOMPARE(again->listField()->text(), QStringLiteral("(7)"));
        // A remembered choice that is not three positions opens on 百 十 个; the difference picker keeps its own.
        m_records.group.RiMaHeWei = "2345";
        auto four = make<RecentSignaturePicker>(Kind::RiMaHe);
        // "2345" is four positions, which this picker cannot list, so it falls back to 百 十 个 and
        // not to the earlier "234".
        QCOMPARE(ticked(four->positionToggles()), (QList<int>{2, 3, 4}));
        auto diff = make<RecentSignaturePicker>(Kind::RiMaCha);
        QCOMPARE(ticked(diff->positionToggles()), (QList<int>{2, 3, 4}));
        // The differences have their own position field; opening the picker takes nothing from the
        // sums and writes nothing.
        QVERIFY(m_records.group.RiMaChaWei.isEmpty());
    }

    // Same picker class as for the sums, but with differences of two digits and its own record
    // fields.
    void differencePicker()
    {
        auto d = make<RecentSignaturePicker>(Kind::RiMaCha);
        QCOMPARE(d->objectName(), QStringLiteral("FrmZhuXuan_RiMaCha"));
        QCOMPARE(d->windowTitle(), QStringLiteral("杀近期二码差"));
        QCOMPARE(d->grid()->header()->text(0, 4), QStringLiteral("二码差"));
        QCOMPARE(d->grid()->header()->text(0, RecentSignaturePicker::kChartColumn), QStringLiteral("二码差分布图"));
        // Two digits differ by 0 to 9, hence ten chart columns against the 19 for sums.
        QCOMPARE(d->grid()->grid()->columns(), RecentSignaturePicker::kChartColumn + 10);
        // 019 gives the differences 1, 9, 8; 123 gives 1, 2, 1, listed as (1,2); 555 gives only 0.
        QCOMPARE(column(d->grid(), 4), (QStringList{"(1,8,9)", "(1,8,9)", "(1,8,9)", "(1,2)", "(0)", "(0,1)"}));
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(d->periodField(), Qt::Key_Up);
        ButtonIn(d.get(), "确定")->click();
        QCOMPARE(m_records.group.RiMaChaQiShu, std::int16_t(4));
        // Four steps up from 0 cover 019, 091, 910 and 123; the first three share a signature, so
        // two entries remain.
        QCOMPARE(m_records.group.RiMaCha, QStringLiteral("(1,8,9)|(1,2)"));
        QVERIFY(m_records.group.RiMaHe.isEmpty());
    }

    void shapeWindow()
    {
        QWidget owner;
        owner.show();
        // The window is deleted after closing; a QPointer turns null then, and that is how the
        // test notices it below.
        QPointer<QWidget> w = GroupPickers::OpenXingTai(&m_drawSource, &owner);
        QVERIFY(w);
        QVERIFY(w->isVisible());
        // Unlike the pickers, it stays open beside the other windows, so it must not block them.
        QVERIFY(!w->isModal());
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(w->objectName(), QStringLiteral("FrmZhuXuan_XingTai"));
        QCOMPARE(w->windowTitle(), QStringLiteral("杀形态号"));
        auto *x = qobject_cast<FrmZhuXuan_XingTai *>(w.data());
        DataGrid *g = x->grid();
        QStringList heads, groups;
        for (int c = 4; c < 10; ++c) {
            groups << g->header()->text(0, c);
            heads << g->header()->text(1, c);
        }
        QCOMPARE(groups, (QStringList{"组选", "组选", "组选", "连号", "连号", "连号"}));
        QCOMPARE(heads, (QStringList{"豹子", "组三", "组六", "不连", "2连", "3连"}));
        // 019 组六 3连, 555 豹子 不连, 121 组三 2连.
        const auto marks = [g](int r) {
            QStringList out;
            for (int c = 4; c < 10; ++c)
                if (g->text(r, c) == "*")
                    out << g->header()->text(1, c);
            return out;
        };
        // 019 counts as three in a row because 9 and 0 are neighbours: 9, 0, 1.
        QCOMPARE(marks(0), (QStringList{"组六", "3连"}));
        QCOMPARE(marks(4), (QStringList{"豹子", "不连"}));
        // 121 has one digit twice, and its two different digits 1 and 2 are neighbours.
        QCOMPARE(marks(5), (QStringList{"组三", "2连"}));
        QCOMPARE(g->grid()->cell(0, FrmZhuXuan_XingTai::kZuXuanColumn + 2).foreground, QColor(255, 0, 0));
        // 091 is no 豹子, so this is an unmarked cell: the column block has its colour without a
        // hit.
        QCOMPARE(g->grid()->cell(1, FrmZhuXuan_XingTai::kZuXuanColumn).background, FrmZhuXuan_XingTai::ZuXuanBackground());
        QCOMPARE(g->grid()->cell(1, FrmZhuXuan_XingTai::kLianHaoColumn).background,
                 FrmZhuXuan_XingTai::LianHaoBackground());
        // Four positions empty the marks; three again refill for the new positions.
        x->positionToggles()->button(0)->click();
        QCOMPARE(marks(0), QStringList());
        QCOMPARE(column(g, 3), QStringList(6));
        x->positionToggles()->button(4)->click();
        // Positions 0, 2 and 3 of 12019 are 1, 0, 1: a repeated digit, with 0 and 1 as neighbours.
        QCOMPARE(g->text(0, 3), QStringLiteral("101"));
        QCOMPARE(marks(0), (QStringList{"组三", "2连"}));
        // Opening again raises the same window; "关闭" discards it.
        QCOMPARE(GroupPickers::OpenXingTai(&m_drawSource, &owner), w.data());
        ButtonIn(w.data(), "关闭")->click();
        // The deletion may come only once events are processed, so the check is repeated with the
        // event loop running until the pointer is null.
        QTRY_VERIFY(w.isNull());
        // After the old window is gone, opening must make a new one and not reach for the deleted
        // one.
        QVERIFY(GroupPickers::OpenXingTai(&m_drawSource, &owner) != nullptr);
    }

    // Opens the windows over a store whose Open() failed. They list no rows, but ticking, stepping
    // and confirming must still reach the record.
    void unreadableDataFile()
    {
        // A data file that is no database: every window opens empty and stays usable.
        QTemporaryDir dir;
        QVERIFY(WriteJunkDataFile(dir.path()));
        DataStore junk;
        QVERIFY(!junk.Open(dir.path()));
        // Serves the shape window only, which is not made through make(); the two pickers get
        // their source from there.
        StoredPickerDraws junkSource(&junk.draws(), nullptr);
        m_records.group.RiMaHe = "(1)";
        {
            auto d = make<FrmZhuXuan_RiMa>(Kind::RiMa, &junk);
            QCOMPARE(d->grid()->rows(), 0);
            clickPair(d->grid(), FrmZhuXuan_RiMa::kPairColumn);
            d->positionToggles()->button(0)->click();
            ButtonIn(d.get(), "确定")->click();
            // The header boxes do not depend on draws: the first one is pair 01 even with no rows,
            // and four positions do not clear it.
            QCOMPARE(m_records.group.RiMa, QStringLiteral("01"));
        }
        {
            auto d = make<RecentSignaturePicker>(Kind::RiMaHe, &junk);
            QCOMPARE(d->grid()->rows(), 0);
            QTest::keyClick(d->periodField(), Qt::Key_Up);
            // The list opened with "(1)" from the record; one step up rebuilds it from no draws,
            // which leaves it empty.
            QCOMPARE(d->listField()->text(), QString());
            ButtonIn(d.get(), "确定")->click();
            // The period went from 0 to 1 and is confirmed even though the list is empty.
            QCOMPARE(m_records.group.RiMaHeQiShu, std::int16_t(1));
        }
        QWidget owner;
        QWidget *x = GroupPickers::OpenXingTai(&junkSource, &owner);
        QCOMPARE(qobject_cast<FrmZhuXuan_XingTai *>(x)->grid()->rows(), 0);
        ButtonIn(x, "关闭")->click();
    }
};

// The test class is declared in a source file, so the moc output has to be included below, after
// the class.
QTEST_MAIN(TestGroupPickers)
#include "test_group_pickers.moc"
