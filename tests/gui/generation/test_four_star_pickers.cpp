// The four-star pickers on the offscreen platform over a data file in a
// temporary folder: layout B with its kill counts, the two-digit list pickers
// and viewer, and the shape picker.

#include "core/generation/kit/condition_records.h"
#include "core/model/digit_attributes.h"
#include "gui/generation/pickers/four_star_pickers.h"
#include "gui/generation/pickers/pattern_pickers.h"
#include "gui/generation/pickers/rima_pickers.h"
#include "gui/generation/stored_picker_draws.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/toggle_button.h"
#include "io/store/data_store.h"
#include "support/store_fixtures.h"

#include "support/widget_helpers.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

using Kind = FourStarPickers::Kind;
using TestSupport::ButtonIn;

namespace {

// Newest first.
const QStringList kDraws{"00123", "12345", "99999", "54321", "11111"};

// Row r of the result belongs to kDraws[r], the newest draw first. Because the whole list is
// compared, a grid with too few or too many rows fails as well, not only one with a wrong cell.
QStringList column(DataGrid *grid, int c)
{
    QStringList out;
    for (int r = 0; r < grid->rows(); ++r)
        out << grid->text(r, c);
    return out;
}

// The captions come in the order of the buttons, not of the clicks, so expected lists must follow
// the button order.
QStringList pressed(const QList<ToggleButton *> &buttons)
{
    QStringList out;
    for (const ToggleButton *b : buttons)
        if (b->isChecked())
            out << b->text();
    return out;
}

}  // namespace

// Each test opens a picker on m_records.four, works it through its own buttons and reads the
// record back. The five stored draws are written once and afterwards only read, while the record
// is cleared before every test function and every data row.
class TestFourStarPickers : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after m_dir and before m_drawSource: the source takes addresses from the store
    // while it is being built, and members are destroyed in reverse, so the source goes first,
    // then the store, then the folder under it.
    DataStore m_store;
    // The record a window makes from its conditions when a picker opens.
    struct {
        TiaoJian4Xing four;
    } m_records;
    StoredPickerDraws m_drawSource{&m_store.draws(), &m_store.lookups()};
    std::unique_ptr<StoredPickerDraws> m_otherSource;

    // Goes through the same factory for every kind and hands the picker the address of the shared
    // record, which is how a confirmed dialog reaches m_records.four. The parent is null, so the
    // returned pointer is the sole owner.
    template <typename T>
    std::unique_ptr<T> make(Kind kind, DataStore *store = nullptr)
    {
        if (store)
            m_otherSource = std::make_unique<StoredPickerDraws>(&store->draws(), &store->lookups());
        PickerDraws *source = store ? m_otherSource.get() : &m_drawSource;
        return TestSupport::ShownAs<T>(FourStarPickers::Make(kind, {source, &m_records.four}, nullptr));
    }

    // Only the kinds of layout B may be passed: whatever has no case of its own falls through to
    // HeZhi, so another kind would silently test the sum field.
    QString *fieldOf(Kind kind)
    {
        TiaoJian4Xing &r = m_records.four;
        switch (kind) {
        case Kind::DaXiao: return &r.DaXiao;
        case Kind::JiOu: return &r.JiOu;
        case Kind::BianZhong: return &r.BianZhong;
        case Kind::Lu012: return &r.Lu012;
        default: return &r.HeZhi;
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_store.Open(m_dir.path()));
        QList<KaiJiangRecord> draws;
        // The issue numbers fall from 050 to 046 as i rises, so kDraws[0] is the newest. The
        // padding to three digits keeps them sorting the same way as text and as numbers.
        for (int i = 0; i < kDraws.size(); ++i)
            draws.append({QDate(2026, 12, 14), QStringLiteral("20261214-%1").arg(50 - i, 3, 10, QChar(u'0')), 50 - i,
                          kDraws[i]});
        QVERIFY(StoreFixtures::ReplaceAllDraws(m_store.file(), draws));
    }

    // Qt Test calls this before each data row too, so no row starts with what an earlier one
    // confirmed.
    void init() { m_records.four.Clear(); }

    void layoutB_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("buttonsAt8To11");  // where the order is not lexicographic
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("record");
        QTest::addColumn<QStringList>("pressedOnOpening");
        QTest::addColumn<QStringList>("values");  // of the listed draws at 千百十个
        QTest::addColumn<QString>("click");
        QTest::addColumn<QString>("kill");        // after the click
        QTest::addColumn<QString>("written");
        // Each pattern stands for 5 x 5 x 5 x 5 = 625 numbers, so three pressed patterns give
        // 1,875. The clicked one is written between the two old ones, since the field follows the
        // button order.
        QTest::newRow("大小") << int(Kind::DaXiao) << "Frm4Xing_DaXiao"
                             << QStringList{"小大大大", "小大小小", "小大大小", "小大小大"} << 16 << "大大大大,小小小小"
                             << QStringList{"大大大大", "小小小小"}
                             << QStringList{"小小小小", "小小小大", "大大大大", "小小小小", "小小小小"} << "小小小大"
                             << "可杀 1,875 注" << "大大大大,小小小大,小小小小";
        QTest::newRow("奇偶") << int(Kind::JiOu) << "Frm4Xing_JiOu"
                             << QStringList{"偶奇奇奇", "偶奇偶偶", "偶奇奇偶", "偶奇偶奇"} << 16 << "" << QStringList{}
                             << QStringList{"偶奇偶奇", "偶奇偶奇", "奇奇奇奇", "偶奇偶奇", "奇奇奇奇"} << "偶奇偶奇"
                             << "可杀 625 注" << "偶奇偶奇";
        // The click lands on a button that the record has already pressed, so it releases it:
        // nothing is killed any more, and confirming writes an empty field.
        QTest::newRow("边中") << int(Kind::BianZhong) << "Frm4Xing_BianZhong"
                             << QStringList{"中边边边", "中边中中", "中边边中", "中边中边"} << 16 << "中中中中"
                             << QStringList{"中中中中"}
                             << QStringList{"边边中中", "中中中中", "边边边边", "中中中边", "边边边边"} << "中中中中"
                             << "可杀 0 注" << "";
        // The 81 buttons count in base three, so button 8 is 0022 and button 9 is 0100. Remainder
        // 0 has four digits (0, 3, 6, 9) and remainder 1 has three (1, 4, 7), so 0000 and 1111
        // together kill 256 + 81 = 337.
        QTest::newRow("012路") << int(Kind::Lu012) << "Frm4Xing_012Lu" << QStringList{"0022", "0100", "0101", "0102"}
                              << 81 << "0000" << QStringList{"0000"}
                              << QStringList{"0120", "2012", "0000", "1021", "1111"} << "1111"
                              << "可杀 337 注" << "0000,1111";
        // The record "1,18" must not press 8, 10 or 11 through a partial match. Sum 1 has 4
        // numbers, sum 18 has 670 and sum 36 has 1, together 675.
        QTest::newRow("和值: whole values") << int(Kind::HeZhi) << "Frm4Xing_HeZhi" << QStringList{"8", "9", "10", "11"}
                                           << 37 << "1,18" << QStringList{"1", "18"}
                                           << QStringList{"6", "14", "36", "10", "4"} << "36"
                                           << "可杀 675 注" << "1,18,36";
    }

    void layoutB()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QStringList, buttonsAt8To11);
        QFETCH(int, buttons);
        QFETCH(QString, record);
        QFETCH(QStringList, pressedOnOpening);
        QFETCH(QStringList, values);
        QFETCH(QString, click);
        QFETCH(QString, kill);
        QFETCH(QString, written);
        QString *field = fieldOf(static_cast<Kind>(kind));
        *field = record;
        // Cancelling goes first because it must leave the record alone, so the confirming pass
        // opens on the same record. The other way round, the second picker would open on the
        // written value and pressedOnOpening would not fit.
        for (bool confirm : {false, true}) {
            auto d = make<ValueButtonPicker>(static_cast<Kind>(kind));
            QVERIFY(d);
            QCOMPARE(d->objectName(), name);
            QCOMPARE(d->valueButtons().size(), buttons);
            for (int i = 0; i < 4; ++i)
                QCOMPARE(d->valueButtons()[8 + i]->text(), buttonsAt8To11[i]);
            QCOMPARE(pressed(d->valueButtons()), pressedOnOpening);
            // These are 千百十个 of the five places, which is why 00123 is listed below as 0123.
            QCOMPARE(d->positionToggles()->checkedIndexes(), QList<int>({1, 2, 3, 4}));
            QCOMPARE(d->loadBox()->value(), 0);
            // The draws arrive after the dialog is shown, so the grid may only be read once this
            // holds.
            QTRY_VERIFY(d->isLoaded());
            QCOMPARE(column(d->grid(), 3), (QStringList{"0123", "2345", "9999", "4321", "1111"}));
            QCOMPARE(column(d->grid(), 4), values);
            ButtonIn(d.get(), click)->click();
            QCOMPARE(d->killLabel()->text(), kill);
            // The star must be there exactly when the row's value is pressed, so a missing star
            // and a stray one both fail. For 和值 with 1, 18 and 36 pressed, only the row of 99999
            // has one.
            for (int r = 0; r < values.size(); ++r)
                QCOMPARE(d->grid()->text(r, 6) == "*", pressed(d->valueButtons()).contains(values[r]));
            ButtonIn(d.get(), confirm ? "确定" : "取消")->click();
            QCOMPARE(*field, confirm ? written : record);
        }
    }

    void layoutBSpinnerAndPositions()
    {
        auto d = make<ValueButtonPicker>(Kind::HeZhi);
        QTRY_VERIFY(d->isLoaded());
        QCOMPARE(d->killLabel()->text(), QStringLiteral("可杀 0 注"));
        // The newest three draws' values pressed, every other released.
        ButtonIn(d.get(), "30")->click();
        // Setting the box presses by itself, with no further click, and the 30 pressed by hand has
        // to go.
        d->loadBox()->setValue(3);
        QCOMPARE(pressed(d->valueButtons()), (QStringList{"6", "14", "36"}));
        QCOMPARE(column(d->grid(), 6), (QStringList{"*", "*", "*", "", ""}));
        // A fifth position empties the columns from 统计号 on; the pressed buttons stay.
        d->positionToggles()->button(0)->click();
        // QStringList(5) is five empty strings, so the rows themselves must stay and only their
        // cells are emptied.
        QCOMPARE(column(d->grid(), 3), QStringList(5));
        QCOMPARE(column(d->grid(), 4), QStringList(5));
        QCOMPARE(column(d->grid(), 6), QStringList(5));
        QCOMPARE(pressed(d->valueButtons()).size(), 3);
        // 万千百十 fill them again.
        d->positionToggles()->button(4)->click();
        // With the last place off, 00123 is read as 0012 and 54321 as 5432.
        QCOMPARE(column(d->grid(), 3), (QStringList{"0012", "1234", "9999", "5432", "1111"}));
    }

    void signaturePickers()
    {
        auto d = make<PositionedRiMaPicker>(Kind::RiMaHe);
        QVERIFY(d);
        QCOMPARE(d->objectName(), QStringLiteral("Frm4Xing_RiMaHe"));
        QCOMPARE(d->windowTitle(), QStringLiteral("杀最近二码和组合"));
        QCOMPARE(d->positionToggles()->checkedIndexes(), QList<int>({1, 2, 3, 4}));
        // Read without waiting, unlike in layout B: this picker has its draws as soon as it is
        // shown.
        QCOMPARE(d->grid()->text(1, 3), QStringLiteral("2345"));
        // The expected text comes from the signature function itself, so this checks that the
        // picker feeds it the right four digits, not that the signature is right.
        QCOMPARE(d->grid()->text(1, 4), modXingTai::GetRiMaHe("2345"));
        // Too few listed draws: refused with the message, the dialog stays.
        MsgBox::Capture capture;
        // The store holds five draws, so six is the smallest count that must be refused.
        d->countBox()->setValue(6);
        ButtonIn(d.get(), "确定")->click();
        QCOMPARE(capture.last().text, QStringLiteral("当前只列出100期数据，不够所选择的期数，请增加期数。"));
        QVERIFY(d->isVisible());
        // A refused confirmation may not write anything, so the count is still what Clear left.
        // The cast is needed because QCOMPARE wants both sides of one type.
        QCOMPARE(m_records.four.RiMaHeQiShu, std::int16_t(0));
        // A fifth position empties the statistics columns; off again reloads them.
        d->positionToggles()->button(0)->click();
        QCOMPARE(column(d->grid(), 3), QStringList(5));
        d->positionToggles()->button(0)->click();
        QCOMPARE(d->grid()->text(1, 3), QStringLiteral("2345"));
        d->countBox()->setValue(3);
        ButtonIn(d.get(), "确定")->click();
        QCOMPARE(m_records.four.RiMaHeQiShu, std::int16_t(3));
        // One signature for each of the three newest draws, newest first, joined by a bar.
        QCOMPARE(m_records.four.RiMaHe, modXingTai::GetRiMaHe("0123") + "|" + modXingTai::GetRiMaHe("2345") + "|" +
                                            modXingTai::GetRiMaHe("9999"));

        auto diff = make<PositionedRiMaPicker>(Kind::RiMaCha);
        QCOMPARE(diff->windowTitle(), QStringLiteral("杀最近二码差组合"));
        QCOMPARE(diff->grid()->text(1, 4), modXingTai::GetRiMaCha("2345"));
        // Zero is a valid choice and not a refusal: confirming writes a count of 0 and an empty
        // list.
        diff->countBox()->setValue(0);
        ButtonIn(diff.get(), "确定")->click();
        QCOMPARE(m_records.four.RiMaChaQiShu, std::int16_t(0));
        QVERIFY(m_records.four.RiMaCha.isEmpty());
    }

    void listViewer()
    {
        m_records.four.RiMaHe = "(1)";
        m_records.four.RiMaCha = "(2)|(3)";
        // LookKind 1 makes the viewer show the sum list, so the difference list is filled only to
        // prove that confirming leaves it alone.
        m_records.four.LookKind = 1;
        // Cancelling first again: the second viewer still opens on "(1)", which shows that the
        // "(5)" typed into the first was dropped.
        for (bool confirm : {false, true}) {
            auto d = make<LookRiMa>(Kind::LookRiMa);
            QCOMPARE(d->windowTitle(), QStringLiteral("当前所选二码和"));
            QCOMPARE(d->editor()->toPlainText(), QStringLiteral("(1)"));
            d->editor()->setPlainText(confirm ? "(4)" : "(5)");
            ButtonIn(d.get(), confirm ? "确定" : "取消")->click();
        }
        QCOMPARE(m_records.four.RiMaHe, QStringLiteral("(4)"));
        QCOMPARE(m_records.four.RiMaCha, QStringLiteral("(2)|(3)"));
    }

    void shapes()
    {
        m_records.four.XingTai = "反N型";
        auto d = make<ShapePicker4>(Kind::XingTai);
        QCOMPARE(d->objectName(), QStringLiteral("Frm4Xing_XingTai"));
        QCOMPARE(d->windowTitle(), QStringLiteral("杀形态"));
        QCOMPARE(pressed(d->shapeButtons()), QStringList{"反N型"});  // not N型
        QCOMPARE(d->shapeButtons().size(), 15);
        QVERIFY(!d->isLoaded());  // the draws come half a second later
        QTRY_VERIFY(d->isLoaded());
        QCOMPARE(column(d->grid(), 3), (QStringList{"0123", "2345", "9999", "4321", "1111"}));
        // The shape columns follow one another from kShapeColumn on, so a shape's place in that
        // order is its offset.
        const int baoZi = ShapePicker4::kShapeColumn + 10, shangShan = ShapePicker4::kShapeColumn;
        QCOMPARE(column(d->grid(), baoZi), (QStringList{"", "", "*", "", "*"}));
        // 上山 needs rising digits: 0123 and 2345 have them, 4321 falls and gets no star.
        QCOMPARE(column(d->grid(), shangShan), (QStringList{"*", "*", "", "", ""}));
        QCOMPARE(d->grid()->grid()->cell(2, baoZi).foreground, QColor(255, 0, 0));
        // 豹子 alone kills 10; 组24 adds its 5040.
        ButtonIn(d.get(), "反N型")->click();
        ButtonIn(d.get(), "豹子")->click();
        QCOMPARE(d->killLabel()->text(), QStringLiteral("可杀 10 注"));
        ButtonIn(d.get(), "组24")->click();
        // 豹子 is one number for each digit, 10 in all, and 组24 is four different digits, 10 x 9 x 8
        // x 7 = 5040. No number is both, so the two counts simply add up.
        QCOMPARE(d->killLabel()->text(), QStringLiteral("可杀 5,050 注"));
        // Other than four positions: the columns from 统计号 on are emptied.
        d->positionToggles()->button(4)->click();
        QCOMPARE(column(d->grid(), 3), QStringList(5));
        QCOMPARE(column(d->grid(), baoZi), QStringList(5));
        ButtonIn(d.get(), "确定")->click();
        // The emptied grid takes nothing from the choice: what is confirmed comes from the
        // buttons.
        QCOMPARE(m_records.four.XingTai, QStringLiteral("豹子,组24"));
        auto again = make<ShapePicker4>(Kind::XingTai);
        QCOMPARE(pressed(again->shapeButtons()), (QStringList{"豹子", "组24"}));
        ButtonIn(again.get(), "上山")->click();
        ButtonIn(again.get(), "取消")->click();
        QCOMPARE(m_records.four.XingTai, QStringLiteral("豹子,组24"));
    }

    void unreadableStore()
    {
        // No data file: every picker opens empty, stays usable and confirms.
        DataStore closed;
        // Holds pointers into the store above, so it is declared after it and goes first.
        StoredPickerDraws closedSource(&closed.draws(), &closed.lookups());
        m_records.four.DaXiao = "大大大大";
        // These four kinds cover the three dialog classes that list draws: value buttons, shapes
        // and signatures.
        for (Kind k : {Kind::DaXiao, Kind::HeZhi, Kind::XingTai, Kind::RiMaHe}) {
            std::unique_ptr<QDialog> d = FourStarPickers::Make(k, {&closedSource, &m_records.four}, nullptr);
            QVERIFY(d);
            d->show();
            // Longer than the half second after which the shape picker loads, so its attempt to
            // read has been made before the rows are counted.
            QTest::qWait(600);
            for (DataGrid *g : d->findChildren<DataGrid *>())
                QCOMPARE(g->rows(), 0);
            ButtonIn(d.get(), "确定")->click();
        }
        // A picker that could list no draws still read its record and wrote the same pattern back.
        QCOMPARE(m_records.four.DaXiao, QStringLiteral("大大大大"));
        QCOMPARE(m_records.four.XingTai, QString());
    }
};

// The moc include below is needed because the Q_OBJECT class is declared in a source file and not
// in a header.
QTEST_MAIN(TestFourStarPickers)
#include "test_four_star_pickers.moc"
