// The three-star pickers on the offscreen platform over a data file in a
// temporary folder: layout C, the two-digit list pickers and viewer, the shapes.

#include "core/generation/kit/condition_records.h"
#include "core/model/digit_attributes.h"
#include "gui/generation/pickers/pattern_pickers.h"
#include "gui/generation/pickers/rima_pickers.h"
#include "gui/generation/pickers/shape_picker.h"
#include "gui/generation/pickers/three_star_pickers.h"
#include "gui/generation/stored_picker_draws.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/toggle_button.h"
#include "io/store/data_store.h"
#include "support/store_fixtures.h"

#include "support/widget_helpers.h"

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

using Kind = ThreeStarPickers::Kind;
using TestSupport::ButtonIn;

namespace {

// Newest first.
const QStringList kDraws{"00123", "12345", "99999", "54321", "11111"};

// Reads one column from the top row down. The draws are listed newest first, so entry 0 belongs to
// 00123 and entry 4 to 11111.
QStringList column(DataGrid *grid, int c)
{
    QStringList out;
    for (int r = 0; r < grid->rows(); ++r)
        out << grid->text(r, c);
    return out;
}

// The captions come in button order, not in the order of clicks or of the stored record: a record
// "12,6" is read back here as 6, 12.
QStringList pressed(const QList<ToggleButton *> &buttons)
{
    QStringList out;
    for (const ToggleButton *b : buttons)
        if (b->isChecked())
            out << b->text();
    return out;
}

}  // namespace

// The tests share one data file, filled once with five draws, and one condition record, cleared
// before each run. A test writes the record, opens a picker on it through make(), works the real
// buttons and then reads the record again: "确定" writes the choice into it, while cancelling leaves
// it alone.
class TestThreeStarPickers : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Member order matters. The folder is declared before the store and the store before the draw
    // source that points into it, so they are built in that order and destroyed in reverse.
    DataStore m_store;
    // The record a window makes from its conditions when a picker opens.
    struct {
        TiaoJian3Xing three;
    } m_records;
    StoredPickerDraws m_drawSource{&m_store.draws(), &m_store.lookups()};

    // The picker gets pointers to the shared draw source and record, and no parent widget. The
    // returned pointer owns it, so it is gone when the test's variable goes out of scope.
    template <typename T>
    std::unique_ptr<T> make(Kind kind)
    {
        return TestSupport::ShownAs<T>(ThreeStarPickers::Make(kind, {&m_drawSource, &m_records.three}, nullptr));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_store.Open(m_dir.path()));
        QList<KaiJiangRecord> draws;
        // Period numbers count down from 050 to 046 as i grows, which keeps kDraws newest first in
        // the file.
        for (int i = 0; i < kDraws.size(); ++i)
            draws.append({QDate(2026, 12, 14), QStringLiteral("20261214-%1").arg(50 - i, 3, 10, QChar(u'0')), 50 - i,
                          kDraws[i]});
        QVERIFY(StoreFixtures::ReplaceAllDraws(m_store.file(), draws));
    }

    // Runs before each data row too, so a record written by one row is not there for the next.
    void init() { m_records.three.Clear(); }

    void layoutC_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("firstButtons");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("record");   // held when opening
        QTest::addColumn<QStringList>("pressedOnOpening");
        QTest::addColumn<QStringList>("values");  // of the listed draws at 百十个
        QTest::addColumn<QString>("click");
        QTest::addColumn<QString>("written");
        // 345 reads 小小大, so 4 still counts as 小 and 5 as 大. The clicked value is written in its
        // button's place, after 小小小.
        QTest::newRow("大小") << int(Kind::DaXiao) << "Frm3Xing_DaXiao" << "杀大小"
                             << QStringList{"大大大", "大大小", "大小大", "大小小", "小小小", "小小大", "小大小", "小大大"}
                             << 8 << "大大小,小小小" << QStringList{"大大小", "小小小"}
                             << QStringList{"小小小", "小小大", "大大大", "小小小", "小小小"} << "小小大"
                             << "大大小,小小小,小小大";
        QTest::newRow("奇偶") << int(Kind::JiOu) << "Frm3Xing_JiOu" << "杀奇偶"
                             << QStringList{"奇奇奇", "奇奇偶", "奇偶奇", "奇偶偶", "偶偶偶", "偶偶奇", "偶奇偶", "偶奇奇"}
                             << 8 << "" << QStringList{} << QStringList{"奇偶奇", "奇偶奇", "奇奇奇", "奇偶奇", "奇奇奇"}
                             << "偶奇奇" << "偶奇奇";
        // The clicked value is already pressed, so the click lifts it and an empty record is
        // written.
        QTest::newRow("边中") << int(Kind::BianZhong) << "Frm3Xing_BianZhong" << "杀边中"
                             << QStringList{"边边边", "边边中", "边中边", "边中中", "中中中", "中中边", "中边中", "中边边"}
                             << 8 << "中中中" << QStringList{"中中中"}
                             << QStringList{"边中中", "中中中", "边边边", "中中边", "边边边"} << "中中中" << "";
        // Each digit is replaced by its remainder on division by 3, so 123 becomes 120 and 345
        // becomes 012. Three digits with three remainders make 27 buttons.
        QTest::newRow("012路") << int(Kind::Lu012) << "Frm3Xing_012" << "杀012路" << QStringList{"000", "001", "002"} << 27
                              << "001,222" << QStringList{"001", "222"}
                              << QStringList{"120", "012", "000", "021", "111"} << "120" << "001,120,222";
        // The sums of three digits run from 0 to 27, hence 28 buttons. The record is matched by
        // whole entries: 12 must not press 1 or 2. Confirming rewrites "12,6" with the clicked 1
        // as 1,6,12, in button order.
        QTest::newRow("和值: whole values") << int(Kind::HeZhi) << "Frm3Xing_HeZhi" << "杀和值"
                                           << QStringList{"0", "1", "2"} << 28 << "12,6" << QStringList{"6", "12"}
                                           << QStringList{"6", "12", "27", "6", "3"} << "1" << "1,6,12";
    }

    void layoutC()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QStringList, firstButtons);
        QFETCH(int, buttons);
        QFETCH(QString, record);
        QFETCH(QStringList, pressedOnOpening);
        QFETCH(QStringList, values);
        QFETCH(QString, click);
        QFETCH(QString, written);
        // Points at the record's field for this kind, so the same steps serve all five rows.
        QString *field = nullptr;
        switch (static_cast<Kind>(kind)) {
        case Kind::DaXiao: field = &m_records.three.DaXiao; break;
        case Kind::JiOu: field = &m_records.three.JiOu; break;
        case Kind::BianZhong: field = &m_records.three.BianZhong; break;
        case Kind::Lu012: field = &m_records.three.Lu012; break;
        default: field = &m_records.three.HeZhi; break;
        }
        *field = record;
        // Cancel goes first because it must leave the record as it was, and the second dialog then
        // opens on the same values. After a confirm the record would already hold the new choice.
        for (bool confirm : {false, true}) {
            auto d = make<ValueButtonPicker>(static_cast<Kind>(kind));
            QVERIFY(d);
            QCOMPARE(d->objectName(), name);
            QCOMPARE(d->windowTitle(), caption);
            QCOMPARE(d->valueButtons().size(), buttons);
            for (int i = 0; i < firstButtons.size(); ++i)
                QCOMPARE(d->valueButtons()[i]->text(), firstButtons[i]);
            QCOMPARE(pressed(d->valueButtons()), pressedOnOpening);
            QVERIFY(d->findChild<QSpinBox *>() == nullptr);  // no spinner, no kill count
            QCOMPARE(d->positionToggles()->checkedIndexes(), QList<int>({2, 3, 4}));
            // The draws arrive after the dialog is shown, so the grid is read only once loading is
            // reported as done.
            QTRY_VERIFY(d->isLoaded());
            QCOMPARE(column(d->grid(), 3), (QStringList{"123", "345", "999", "321", "111"}));
            QCOMPARE(column(d->grid(), 4), values);
            // A click toggles the value and renews the marks.
            ButtonIn(d.get(), click)->click();
            // Column 6 must carry a star exactly where the draw's value in column 4 belongs to a
            // pressed button, also for the value just clicked.
            for (int r = 0; r < values.size(); ++r)
                QCOMPARE(d->grid()->text(r, 6) == "*", pressed(d->valueButtons()).contains(values[r]));
            ButtonIn(d.get(), confirm ? "确定" : "取消")->click();
            QCOMPARE(*field, confirm ? written : record);
        }
    }

    void layoutCPositions()
    {
        m_records.three.HeZhi = "3";
        auto d = make<ValueButtonPicker>(Kind::HeZhi);
        QTRY_VERIFY(d->isLoaded());
        // The sums are 6, 12, 27, 6 and 3, so only the oldest draw, 111, matches the recorded 3.
        QCOMPARE(column(d->grid(), 6), (QStringList{"", "", "", "", "*"}));
        // 统计号 follows however many positions are on.
        d->positionToggles()->button(2)->click();
        // Without 百 two digits remain and the sums are taken anew. 21 now gives 3, so the star
        // moves from the last row to the one above it.
        QCOMPARE(column(d->grid(), 3), (QStringList{"23", "45", "99", "21", "11"}));
        QCOMPARE(column(d->grid(), 4), (QStringList{"5", "9", "18", "3", "2"}));
        QCOMPARE(column(d->grid(), 6), (QStringList{"", "", "", "*", ""}));
        // The five values all differ, and column 5 holds the number of older draws below each row:
        // 4 for the newest, 0 for the oldest.
        QCOMPARE(column(d->grid(), 5), (QStringList{"4", "3", "2", "1", "0"}));
    }

    void signaturePickers()
    {
        auto d = make<PositionedRiMaPicker>(Kind::RiMaHe);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("杀最近二码和组合"));
        QCOMPARE(d->periodsBox()->currentText(), QStringLiteral("100"));
        // The box asks for 100 periods but the file has five draws, and only those are listed.
        QCOMPARE(d->grid()->rows(), 5);
        QCOMPARE(d->grid()->text(0, 3), QStringLiteral("123"));
        QCOMPARE(d->grid()->text(0, 4), modXingTai::GetRiMaHe("123"));
        // The digit pairs of 123 have the sums 3, 4 and 5, and the chart cell at offset 3 is
        // starred.
        QCOMPARE(d->grid()->text(0, PositionedRiMaPicker::kChartColumn + 3), QStringLiteral("*"));
        // A count above the listed draws is refused and the dialog stays.
        MsgBox::Capture capture;
        // Six is one more than the five rows listed. The message names the 100 from the periods
        // box, not the number of rows.
        d->countBox()->setValue(6);
        ButtonIn(d.get(), "确定")->click();
        QCOMPARE(capture.last().text, QStringLiteral("当前只列出100期数据，不够所选择的期数，请增加期数。"));
        QVERIFY(d->isVisible());
        QCOMPARE(m_records.three.RiMaHeQiShu, std::int16_t(0));
        // Four positions empty the columns from 统计号 on; three again fill them.
        d->positionToggles()->button(1)->click();
        // A signature needs exactly three positions. QStringList(5) is five empty strings, so the
        // rows stay and only their text goes.
        QCOMPARE(column(d->grid(), 3), QStringList(5));
        QCOMPARE(d->grid()->grid()->cell(0, 4).background, QColor(Qt::white));
        d->positionToggles()->button(1)->click();
        QCOMPARE(d->grid()->text(1, 3), QStringLiteral("345"));
        d->countBox()->setValue(3);
        ButtonIn(d.get(), "确定")->click();
        QCOMPARE(m_records.three.RiMaHeQiShu, std::int16_t(3));
        // The signatures of the three newest draws are joined with "|", newest first, and the
        // count 3 is stored beside them.
        QCOMPARE(m_records.three.RiMaHe, modXingTai::GetRiMaHe("123") + "|" + modXingTai::GetRiMaHe("345") + "|" +
                                             modXingTai::GetRiMaHe("999"));

        auto diff = make<PositionedRiMaPicker>(Kind::RiMaCha);
        QCOMPARE(diff->windowTitle(), QStringLiteral("杀最近二码差组合"));
        QVERIFY(ButtonIn(diff.get(), "取消") == nullptr);  // closing cancels
        // A count of 0 is accepted, unlike one that is too high: confirming stores no signatures
        // and a count of 0.
        diff->countBox()->setValue(0);
        ButtonIn(diff.get(), "确定")->click();
        QCOMPARE(m_records.three.RiMaChaQiShu, std::int16_t(0));
        QVERIFY(m_records.three.RiMaCha.isEmpty());
    }

    void listViewer()
    {
        m_records.three.RiMaHe = "(1)";
        m_records.three.RiMaCha = "(2)|(3)";
        // With LookKind at 2 the viewer shows and writes the RiMaCha list; RiMaHe must come
        // through unchanged.
        m_records.three.LookKind = 2;
        // The second pass expects the old text again, which proves that the edit cancelled in the
        // first pass was dropped.
        for (bool confirm : {false, true}) {
            auto d = make<LookRiMa>(Kind::LookRiMa);
            QCOMPARE(d->windowTitle(), QStringLiteral("查看二码组合"));
            QCOMPARE(d->editor()->toPlainText(), QStringLiteral("(2)|(3)"));
            d->editor()->setPlainText("(4)");
            ButtonIn(d.get(), confirm ? "确定" : "取消")->click();
        }
        QCOMPARE(m_records.three.RiMaCha, QStringLiteral("(4)"));
        QCOMPARE(m_records.three.RiMaHe, QStringLiteral("(1)"));
    }

    void shapes()
    {
        m_records.three.XingTai = "杀组六,杀豹子";
        auto d = make<ShapePicker3>(Kind::XingTai);
        QCOMPARE(d->windowTitle(), QStringLiteral("杀形态"));
        // The record names 杀组六 first, but the buttons are read in their own order, so 杀豹子 leads.
        QCOMPARE(pressed(d->shapeButtons()), (QStringList{"杀豹子", "杀组六"}));
        // 123 at 百十个: 组六, 上阶梯, 3连号.
        QCOMPARE(d->grid()->text(0, 3), QStringLiteral("123"));
        QCOMPARE(d->grid()->text(2, ShapePicker3::kShapeColumn), QStringLiteral("*"));  // 999 豹子
        QCOMPARE(column(d->grid(), ShapePicker3::kShapeColumn + 2), (QStringList{"*", "*", "", "*", ""}));
        // 321 has no star here because it falls, while the run-of-three column below stars it
        // along with 123 and 345: a run counts in either direction.
        QCOMPARE(column(d->grid(), ShapePicker3::kShapeColumn + 3), (QStringList{"*", "*", "", "", ""}));
        QCOMPARE(column(d->grid(), ShapePicker3::kShapeColumn + 11), (QStringList{"*", "*", "", "*", ""}));
        QCOMPARE(d->grid()->grid()->cell(0, ShapePicker3::kShapeColumn + 2).foreground, QColor(255, 0, 0));
        // One of the three positions off: the columns from 统计号 on are emptied.
        d->positionToggles()->button(4)->click();
        // Two positions make no three-digit shape, so the draw columns go blank. The kill buttons
        // still work and can be confirmed, as the next steps show.
        QCOMPARE(column(d->grid(), 3), QStringList(5));
        QCOMPARE(column(d->grid(), ShapePicker3::kShapeColumn + 2), QStringList(5));
        ButtonIn(d.get(), "杀3连号")->click();
        ButtonIn(d.get(), "杀组六")->click();
        ButtonIn(d.get(), "确定")->click();
        // 杀组六 was lifted and 杀3连号 added, and the record follows the button order.
        QCOMPARE(m_records.three.XingTai, QStringLiteral("杀豹子,杀3连号"));
        // Opens on the record just written, so 杀豹子 is pressed and the click lifts it. Cancelling
        // must bring nothing of that into the record.
        auto again = make<ShapePicker3>(Kind::XingTai);
        ButtonIn(again.get(), "杀豹子")->click();
        ButtonIn(again.get(), "取消")->click();
        QCOMPARE(m_records.three.XingTai, QStringLiteral("杀豹子,杀3连号"));
    }

    void unreadableStore()
    {
        // No data file: every picker opens with an empty list and still confirms.
        DataStore closed;
        // The source only points into the store, so the store is declared first and outlives it.
        StoredPickerDraws closedSource(&closed.draws(), &closed.lookups());
        m_records.three.DaXiao = "大大大";
        for (Kind k : {Kind::DaXiao, Kind::XingTai, Kind::RiMaHe}) {
            std::unique_ptr<QDialog> d = ThreeStarPickers::Make(k, {&closedSource, &m_records.three}, nullptr);
            QVERIFY(d);
            d->show();
            // An empty list gives no change to wait for, so a fixed time is allowed in which a
            // late load could still add rows.
            QTest::qWait(600);
            for (DataGrid *g : d->findChildren<DataGrid *>())
                QCOMPARE(g->rows(), 0);
            // Confirming without any draws must neither lose the recorded 大大大 nor store a period
            // count, as the checks after the loop show.
            ButtonIn(d.get(), "确定")->click();
        }
        QCOMPARE(m_records.three.DaXiao, QStringLiteral("大大大"));
        QCOMPARE(m_records.three.RiMaHeQiShu, std::int16_t(0));
    }
};

// Supplies main() with the application object that the pickers need as widgets.
QTEST_MAIN(TestThreeStarPickers)
#include "test_three_star_pickers.moc"
