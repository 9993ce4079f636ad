// The five-star pickers on the offscreen platform, over a data file in a
// temporary folder with draws stored through the store.

#include "core/generation/kit/condition_records.h"
#include "core/model/digit_attributes.h"
#include "gui/generation/pickers/five_star_pickers.h"
#include "gui/generation/pickers/pattern_pickers.h"
#include "gui/generation/pickers/rima_pickers.h"
#include "gui/generation/pickers/shape_picker.h"
#include "gui/generation/stored_picker_draws.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/toggle_button.h"
#include "io/store/data_store.h"
#include "support/store_fixtures.h"

#include "support/widget_helpers.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using Kind = FiveStarPickers::Kind;

namespace {

// A fixed date keeps the ten-day window and the issue numbers the same on whatever day the tests
// run.
const QDate kToday(2026, 3, 10);

// The issue number is the day as yyMMdd plus the day's draw number padded to three digits, so draw
// 3 of kToday becomes 260310003.
KaiJiangRecord draw(const QDate &day, int qiShu, const QString &haoMa)
{
    return {day, day.toString("yyMMdd") + QString::number(qiShu).rightJustified(3, '0'), qiShu, haoMa};
}

// Newest first as the pickers list them. The last one is older than ten days.
const QList<KaiJiangRecord> &fixtureDraws()
{
    // Row numbers in the tests below are positions in this list: rows 0 and 4 hold the same
    // number, row 1 is its reverse, and rows 2, 3 and 5 repeat a single digit. Reordering or
    // inserting a draw changes the expected gaps, marks and stored lists.
    static const QList<KaiJiangRecord> draws{
        draw(kToday, 3, "12345"),          draw(kToday, 2, "54321"),
        draw(kToday, 1, "00000"),          draw(kToday.addDays(-5), 2, "99999"),
        draw(kToday.addDays(-5), 1, "12345"), draw(kToday.addDays(-20), 1, "11111"),
    };
    return draws;
}

// Searches the whole widget tree and needs the exact label, so "1" cannot hit "15". Returns null
// when no button has that text.
QPushButton *button(QWidget *w, const QString &text)
{
    for (QPushButton *b : w->findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

void click(QWidget *w, const QString &text)
{
    QPushButton *b = button(w, text);
    // QVERIFY2 leaves only this helper on failure. The null button is then never clicked, and the
    // calling test carries on with the failure already recorded.
    QVERIFY2(b, qPrintable(text));
    QTest::mouseClick(b, Qt::LeftButton);
}

// Sends a real mouse click to the viewport instead of calling a slot. The row is scrolled into
// view first, because the click position comes from its visible rectangle and row 31 may lie below
// the edge.
void clickRow(DataGrid *grid, int row)
{
    const QModelIndex i = grid->model()->index(row, 1);
    grid->scrollTo(i);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(i).center());
}

// Reads the cells in the order now shown, top to bottom, so the result follows the current
// sorting.
QStringList column(DataGrid *grid, int c)
{
    QStringList out;
    for (int r = 0; r < grid->rows(); ++r)
        out << grid->text(r, c);
    return out;
}

// The look a pressed button must have: pure red text and a bold font, both at once.
bool isRed(const QPushButton *b)
{
    return b->palette().color(QPalette::ButtonText) == QColor(255, 0, 0) && b->font().bold();
}

// Lists the checked buttons in the order of the given list, not the order of clicking. A checked
// button without the red look adds an extra "(not red)" entry, so one comparison tests both state
// and colour.
QStringList pressed(const QList<ToggleButton *> &buttons)
{
    QStringList out;
    for (const ToggleButton *b : buttons)
        if (b->isChecked()) {
            out << b->text();
            if (!isRed(b))
                out << "(not red)";
        }
    return out;
}

// Builds the picker through the same factory for each kind and hands it back as its concrete
// class. It has no parent, so the returned pointer owns it and it goes away at the end of the
// test.
template <typename T>
std::unique_ptr<T> make(Kind kind, const FiveStarPickers::Context &c)
{
    return TestSupport::ShownAs<T>(FiveStarPickers::Make(kind, c, nullptr));
}

}  // namespace

// The tests share one store and one record. The store is filled once and only read by the pickers'
// grids, while the record is what the pickers load from when made and write to on 确定.
class TestFiveStarPickers : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after the folder and before the draw source. Members are destroyed in reverse, so
    // the source goes first, then the store, and the folder is removed last.
    DataStore m_store;
    // The record a window makes from its conditions when a picker opens.
    struct {
        TiaoJian5Xing five;
    } m_records;
    // Takes the addresses of the store's parts while the test object is being constructed, before
    // initTestCase opens the store, so m_store has to be declared above it.
    StoredPickerDraws m_drawSource{&m_store.draws(), &m_store.lookups()};
    FiveStarPickers::Context m_context;

private slots:
    // Runs once before the tests. The store must be open before the draws are replaced.
    void initTestCase()
    {
        QApplication::setFont(QFont("Noto Sans CJK SC", 9));
        QVERIFY(m_dir.isValid());
        QVERIFY2(m_store.Open(m_dir.path()), qPrintable(m_store.file().LastError()));
        QVERIFY(StoreFixtures::ReplaceAllDraws(m_store.file(), fixtureDraws()));
        // The context holds a pointer to the record, not a copy, so values a test sets in
        // m_records.five are what the next picker opens with.
        m_context = {&m_drawSource, kToday, &m_records.five};
    }

    // Runs before each test function, so a pick confirmed in one test does not appear pressed or
    // chosen in the next.
    void init() { m_records.five.Clear(); }

    // ---- layout A ----

    void daXiaoByPatternConfirm()
    {
        auto d = make<PatternGridPicker>(Kind::DaXiao, m_context);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QString("杀大小"));
        QCOMPARE(d->killLabel()->text(), QString("可杀 0 注"));
        click(d.get(), "按大小显示");
        QVERIFY(!d->byDraw());
        // Two choices in each of five places give 2^5 = 32 patterns, from all 大 in row 0 to all 小
        // in row 31.
        QCOMPARE(d->grid()->rows(), 32);
        QCOMPARE(d->grid()->text(0, 1), QString("大大大大大"));
        QCOMPARE(d->grid()->text(31, 1), QString("小小小小小"));
        // counts over the six listed draws: 小小小小小 once (00000), 大大大大大 once (99999)
        QCOMPARE(d->grid()->text(0, 2), QString("1"));
        // Column 3 counts the newer draws since the pattern last came. 99999 has three draws above
        // it, and 00000, the newest all-小 number, has two.
        QCOMPARE(d->grid()->text(0, 3), QString("3"));
        QCOMPARE(d->grid()->text(31, 3), QString("2"));
        clickRow(d->grid(), 0);
        clickRow(d->grid(), 31);
        QCOMPARE(d->chosenBox()->toPlainText(), QString("大大大大大,小小小小小"));
        // Each pattern leaves five digits for each of five places, 5^5 = 3,125 numbers. Two
        // patterns cannot overlap, so they add up to 6,250.
        QCOMPARE(d->killLabel()->text(), QString("可杀 6,250 注"));
        QVERIFY(d->isRowChosen(0) && d->isRowChosen(31) && !d->isRowChosen(1));
        QCOMPARE(d->grid()->grid()->cell(0, 1).background, d->palette().color(QPalette::Highlight));
        QVERIFY(!d->grid()->grid()->cell(0, 0).background.isValid());  // 序号 stays plain
        QCOMPARE(m_records.five.DaXiao, QString());  // nothing stored before 确定
        click(d.get(), "确定");
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QCOMPARE(m_records.five.DaXiao, QString("大大大大大,小小小小小"));

        // reopening shows the same pick
        auto again = make<PatternGridPicker>(Kind::DaXiao, m_context);
        QCOMPARE(again->chosenBox()->toPlainText(), QString("大大大大大,小小小小小"));
        QCOMPARE(again->killLabel()->text(), QString("可杀 6,250 注"));
        // A new picker starts in the by-draw view although the pick was made in the by-pattern
        // one. The stored patterns therefore have to be matched to draw rows again.
        QVERIFY(again->byDraw());
        QVERIFY(again->isRowChosen(2) && again->isRowChosen(3) && !again->isRowChosen(0));  // 00000, 99999
    }

    void byDrawGridAndClicks()
    {
        auto d = make<PatternGridPicker>(Kind::JiOu, m_context);
        DataGrid *g = d->grid();
        QCOMPARE(g->header()->text(0, 3), QString("奇偶"));
        QCOMPARE(column(g, 2), (QStringList{"12345", "54321", "00000", "99999", "12345", "11111"}));
        QCOMPARE(column(g, 3),
                 (QStringList{"奇偶奇偶奇", "奇偶奇偶奇", "偶偶偶偶偶", "奇奇奇奇奇", "奇偶奇偶奇", "奇奇奇奇奇"}));
        // The gap looks towards older draws. Row 1 passes rows 2 and 3 before row 4 repeats its
        // pattern, so it shows 2. Row 2 has no older match and shows the three rows left below it.
        QCOMPARE(column(g, 4), (QStringList{"0", "2", "3", "1", "1", "0"}));
        // a click chooses every row of the same pattern; a second click on any of them releases all
        clickRow(g, 1);
        QCOMPARE(d->chosenBox()->toPlainText(), QString("奇偶奇偶奇"));
        QVERIFY(d->isRowChosen(0) && d->isRowChosen(4) && !d->isRowChosen(3));
        clickRow(g, 3);
        QCOMPARE(d->chosenBox()->toPlainText(), QString("奇偶奇偶奇,奇奇奇奇奇"));
        clickRow(g, 4);
        QCOMPARE(d->chosenBox()->toPlainText(), QString("奇奇奇奇奇"));
        // a typed pattern no listed draw has drops out at the first click
        d->chosenBox()->setPlainText("偶偶偶偶奇,奇奇奇奇奇");
        // The count follows the typed text, listed or not: two patterns of 3,125 numbers each.
        QCOMPARE(d->killLabel()->text(), QString("可杀 6,250 注"));
        clickRow(g, 2);
        // A click rebuilds the text from the chosen rows in row order. That is why 偶偶偶偶偶 from row
        // 2 stands before 奇奇奇奇奇 from row 3, though it was chosen later.
        QCOMPARE(d->chosenBox()->toPlainText(), QString("偶偶偶偶偶,奇奇奇奇奇"));

        // the right-click menu's entries
        const QList<QAction *> actions = d->menu()->actions();
        QCOMPARE(actions.size(), 2);
        QCOMPARE(actions[0]->text(), QString("选中所有"));
        QCOMPARE(actions[1]->text(), QString("清除所有"));
        actions[1]->trigger();
        QCOMPARE(d->chosenBox()->toPlainText(), QString());
        QVERIFY(!d->isRowChosen(0));
        actions[0]->trigger();
        // Six rows hold three different patterns. Each is written once, in the order it first
        // appears, which gives 3 × 3,125 = 9,375.
        QCOMPARE(d->chosenBox()->toPlainText(), QString("奇偶奇偶奇,偶偶偶偶偶,奇奇奇奇奇"));
        QCOMPARE(d->killLabel()->text(), QString("可杀 9,375 注"));

        // sorting by a header click keeps each row's highlight with its pattern
        actions[1]->trigger();
        clickRow(g, 2);  // 偶偶偶偶偶
        // Sorting moves the rows, so the highlight must follow the pattern text and not the old
        // row number. The loop checks both directions: the chosen pattern is lit and the others
        // are not.
        g->grid()->sort(3, Qt::AscendingOrder);
        for (int r = 0; r < g->rows(); ++r)
            QCOMPARE(g->grid()->cell(r, 3).background == d->palette().color(QPalette::Highlight),
                     g->text(r, 3) == QString("偶偶偶偶偶"));

        // cancel leaves the record as it was
        m_records.five.JiOu = "奇奇奇奇奇";
        click(d.get(), "取消");
        QCOMPARE(d->result(), int(QDialog::Rejected));
        QCOMPARE(m_records.five.JiOu, QString("奇奇奇奇奇"));
    }

    void lu012AndBianZhong()
    {
        auto d = make<PatternGridPicker>(Kind::Lu012, m_context);
        QCOMPARE(d->objectName(), QString("Frm5Xing_012lu"));
        QVERIFY(button(d.get(), "按012路显示"));
        QCOMPARE(d->menu()->actions()[0]->text(), QString("选择全部"));
        QCOMPARE(d->menu()->actions()[1]->text(), QString("取消所有"));
        click(d.get(), "按012路显示");
        // Three remainders in each of five places give 3^5 = 243 patterns, ending with 22222.
        QCOMPARE(d->grid()->rows(), 243);
        QCOMPARE(d->grid()->text(242, 1), QString("22222"));
        clickRow(d->grid(), 0);
        QCOMPARE(d->chosenBox()->toPlainText(), QString("00000"));
        // Remainder 0 on division by three covers the digits 0, 3, 6 and 9, so 00000 stands for
        // 4^5 = 1,024 numbers.
        QCOMPARE(d->killLabel()->text(), QString("可杀 1,024 注"));
        // hand edits are stored unchanged
        d->chosenBox()->setPlainText("00000,22222");
        // Remainder 2 covers 2, 5 and 8, which adds 3^5 = 243 to the 1,024.
        QCOMPARE(d->killLabel()->text(), QString("可杀 1,267 注"));
        // Changing the view must not prune the text: no listed draw has the pattern 22222, yet it
        // is still there when 确定 stores it.
        click(d.get(), "按期号显示");
        QVERIFY(d->byDraw());
        QCOMPARE(d->grid()->rows(), 6);
        QVERIFY(d->isRowChosen(2) && !d->isRowChosen(0));  // 00000
        click(d.get(), "确定");
        QCOMPARE(m_records.five.Lu012, QString("00000,22222"));

        auto b = make<PatternGridPicker>(Kind::BianZhong, m_context);
        QCOMPARE(b->windowTitle(), QString("杀边中"));
        QVERIFY(button(b.get(), "按边中显示"));
        QCOMPARE(b->menu()->actions()[0]->text(), QString("选择所有"));
    }

    // ---- layout B ----

    void heZhiConfirmAndSpinner()
    {
        // Set before the picker is made, since the stored values are turned into pressed buttons
        // when it opens.
        m_records.five.HeZhi = "2,15";
        auto d = make<ValueButtonPicker>(Kind::HeZhi, m_context);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QString("杀和值"));
        // Five digits add up to anything from 0 to 45, one button for each sum.
        QCOMPARE(d->valueButtons().size(), 46);
        QCOMPARE(pressed(d->valueButtons()), (QStringList{"2", "15"}));  // whole values: not 1 or 5
        QCOMPARE(d->loadBox()->value(), 0);
        QCOMPARE(d->loadBox()->maximum(), 100);
        QCOMPARE(d->killLabel()->text(), QString("可杀 3,261 注"));  // 15 + 3246
        // Loading ends after the picker has been made, so the test lets the event loop run until
        // then. The grid must not be read earlier.
        QTRY_VERIFY(d->isLoaded());
        DataGrid *g = d->grid();
        QCOMPARE(column(g, 3), (QStringList{"15", "15", "0", "45", "15", "5"}));
        QCOMPARE(column(g, 4), (QStringList{"0", "2", "3", "2", "1", "0"}));
        // Column 5 stars the draws whose sum is pressed now. With 2 and 15 pressed, only the three
        // draws adding up to 15 are marked, and the number in such a row turns red.
        QCOMPARE(column(g, 5), (QStringList{"*", "*", "", "", "*", ""}));
        QCOMPARE(g->grid()->cell(0, 2).foreground, QColor(255, 0, 0));
        QCOMPARE(g->grid()->cell(2, 2).foreground, QColor(Qt::black));

        // the newest three draws press 15 and 0 and release the rest
        d->loadBox()->setValue(3);
        // The newest three sums are 15, 15 and 0. The repeat collapses into one button, and the
        // earlier 2 is released because the spinner replaces the choice instead of adding to it.
        QCOMPARE(pressed(d->valueButtons()), (QStringList{"0", "15"}));
        QCOMPARE(column(g, 5), (QStringList{"*", "*", "*", "", "*", ""}));
        // Going back to 0 releases the buttons; it does not bring back the 2 and 15 the picker
        // opened with.
        d->loadBox()->setValue(0);
        QCOMPARE(pressed(d->valueButtons()), QStringList());

        // Clicked in falling order on purpose: the stored text follows the order of the buttons,
        // giving "22,23".
        click(d.get(), "23");
        click(d.get(), "22");
        QCOMPARE(pressed(d->valueButtons()), (QStringList{"22", "23"}));
        // Replacing each digit d by 9 - d turns a sum of 22 into 23, so both sums have equally
        // many numbers, 6,000 each.
        QCOMPARE(d->killLabel()->text(), QString("可杀 12,000 注"));
        click(d.get(), "确定");
        QCOMPARE(m_records.five.HeZhi, QString("22,23"));

        auto again = make<ValueButtonPicker>(Kind::HeZhi, m_context);
        QCOMPARE(pressed(again->valueButtons()), (QStringList{"22", "23"}));
        click(again.get(), "0");
        click(again.get(), "取消");
        QCOMPARE(m_records.five.HeZhi, QString("22,23"));
    }

    // ---- two-digit lists ----

    void riMaHeThreeDraws()
    {
        auto d = make<RiMaPicker>(Kind::RiMaHe, m_context);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QString("杀近期二码和"));
        QCOMPARE(d->countBox()->singleStep(), 10);
        QCOMPARE(d->countBox()->maximum(), 1000);
        DataGrid *g = d->grid();
        QCOMPARE(g->header()->text(0, RiMaPicker::kChartColumn), QString("二码和分布图"));
        // The chart has one column for each sum of two digits, 0 to 18, placed at kChartColumn
        // plus the sum.
        QCOMPARE(g->header()->text(1, RiMaPicker::kChartColumn + 18), QString("18"));
        QCOMPARE(g->header()->text(1, 4), QString("二码和组合"));
        QVERIFY(g->isColumnHidden(3));
        // the draw older than ten days is not listed
        QCOMPARE(column(g, 2), (QStringList{"12345", "54321", "00000", "99999", "12345"}));
        // The sums of any two digits of 12345 run from 1+2 = 3 to 4+5 = 9 without a hole. Repeats
        // are listed once.
        QCOMPARE(g->text(0, 4), QString("(3,4,5,6,7,8,9)"));
        // Gaps are counted among the five listed draws only. Row 2 has no older match and shows
        // the two rows below it, where the six-draw lists show 3.
        QCOMPARE(column(g, 5), (QStringList{"0", "2", "2", "1", "0"}));  // 54321 shares the signature of 12345
        for (int v = 0; v <= 18; ++v) {
            const auto &c = g->grid()->cell(0, RiMaPicker::kChartColumn + v);
            const bool star = v >= 3 && v <= 9;
            QCOMPARE(c.text, star ? QString("*") : QString());
            if (star)
                QVERIFY(c.foreground == QColor(255, 255, 0) && c.background == QColor(255, 0, 0));
        }

        d->countBox()->setValue(3);
        click(d.get(), "确定");
        const TiaoJian5Xing &r = m_records.five;
        // Confirming stores three things that belong together: the count, the signatures and their
        // ids, one entry for each of the newest draws.
        QCOMPARE(int(r.RiMaHeQiShu), 3);
        QStringList sigs, ids;
        for (const QString &h : QStringList{"12345", "54321", "00000"}) {
            // The expected values are worked out from the numbers and looked up in the store file,
            // not read from the picker. The lookup needs the bracketed form, while the record
            // keeps the plain one.
            sigs << modXingTai::GetRiMaHe(h);
            ids << QString::number(StoreFixtures::IdOfCombination(m_store.file(), DrawTable::Signature::Sum,
                                                           modXingTai::ToBracketForm(sigs.last())));
        }
        // Signatures contain commas themselves, so they are joined with a bar; the ids use commas.
        QCOMPARE(r.RiMaHe, sigs.join('|'));
        // Two bars mean three entries. 12345 and 54321 share a signature and it is kept twice, so
        // the entries still match the count.
        QCOMPARE(r.RiMaHe.count('|'), 2);
        QCOMPARE(r.RiMaHeID, ids.join(','));
        QVERIFY(!ids.contains("-1"));
        // The two kinds share one record, so confirming the sums must leave the fields of the
        // differences alone.
        QVERIFY(r.RiMaCha.isEmpty() && r.RiMaChaID.isEmpty());

        // reopening shows the count; 0 empties both lists
        auto again = make<RiMaPicker>(Kind::RiMaHe, m_context);
        QCOMPARE(again->countBox()->value(), 3);
        again->countBox()->setValue(0);
        click(again.get(), "确定");
        QCOMPARE(int(r.RiMaHeQiShu), 0);
        QVERIFY(r.RiMaHe.isEmpty() && r.RiMaHeID.isEmpty());
    }

    void riMaChaAndLimits()
    {
        m_records.five.RiMaChaQiShu = 2;
        m_records.five.RiMaCha = "(1)|(2)";
        auto d = make<RiMaPicker>(Kind::RiMaCha, m_context);
        QCOMPARE(d->windowTitle(), QString("杀二码差"));
        QCOMPARE(d->countBox()->value(), 2);
        QCOMPARE(d->countBox()->singleStep(), 1);
        DataGrid *g = d->grid();
        QCOMPARE(g->header()->text(0, RiMaPicker::kChartColumn + 9), QString("二码分布图"));
        // The difference of two digits is 0 to 9, so this chart has ten columns instead of
        // nineteen.
        QCOMPARE(g->grid()->columns(), RiMaPicker::kChartColumn + 10);
        QCOMPARE(g->text(0, 4), QString("(1,2,3,4)"));
        QStringList stars;
        for (int v = 0; v < 10; ++v)
            stars << g->text(0, RiMaPicker::kChartColumn + v);
        // The digits 1 to 5 are all different and at most 4 apart, so column 0 and columns 5 to 9
        // stay blank.
        QCOMPARE(stars, (QStringList{"", "*", "*", "*", "*", "", "", "", "", ""}));
        // cancel keeps the list
        click(d.get(), "取消");
        QCOMPARE(m_records.five.RiMaCha, QString("(1)|(2)"));

        // more draws asked for than listed: every listed draw, and the count says so
        auto more = make<RiMaPicker>(Kind::RiMaCha, m_context);
        more->countBox()->setValue(50);
        click(more.get(), "确定");
        // The asked-for 50 is cut to the five listed draws, so the stored count equals the number
        // of entries in both lists. Repeated signatures again keep their own entries.
        QCOMPARE(int(m_records.five.RiMaChaQiShu), 5);
        QCOMPARE(m_records.five.RiMaCha.split('|').size(), 5);
        QCOMPARE(m_records.five.RiMaChaID.split(',').size(), 5);
    }

    void noStore()
    {
        // A null draw source is a valid input: the pickers still open, with empty grids.
        const FiveStarPickers::Context none{nullptr, kToday, &m_records.five};
        auto r = make<RiMaPicker>(Kind::RiMaHe, none);
        QCOMPARE(r->grid()->rows(), 0);
        r->countBox()->setValue(3);
        click(r.get(), "确定");
        // With nothing listed, the asked-for 3 is cut to 0 by the same rule that turns 50 into 5.
        QCOMPARE(int(m_records.five.RiMaHeQiShu), 0);
        auto s = make<ShapePicker5>(Kind::XingTai, none);
        QCOMPARE(s->grid()->rows(), 0);
        auto a = make<PatternGridPicker>(Kind::DaXiao, none);
        QCOMPARE(a->grid()->rows(), 0);
        auto b = make<ValueButtonPicker>(Kind::HeZhi, none);
        // Loading has to finish even when there is nothing to load, or code waiting for isLoaded
        // would wait for ever.
        QTRY_VERIFY(b->isLoaded());
        QCOMPARE(b->grid()->rows(), 0);
    }

    void viewerEditsOnlyTheList()
    {
        TiaoJian5Xing &r = m_records.five;
        r.RiMaHe = "(3,4)|(5,6)";
        r.RiMaHeID = "7,8";
        r.RiMaHeQiShu = 2;
        r.RiMaCha = "(1)";
        // Chooses the list the viewer opens and writes back: 1 for RiMaHe, 2 for RiMaCha. It has
        // to be set before the viewer is made.
        r.LookKind = 1;
        auto d = make<LookRiMa>(Kind::LookRiMa, m_context);
        QCOMPARE(d->windowTitle(), QString("当前所选二码和"));
        QCOMPARE(d->editor()->toPlainText(), QString("(3,4)|(5,6)"));
        QVERIFY(d->findChild<QLabel *>() && d->findChildren<QLabel *>().first()->text()
                                                 == QString("注：您可以手工编辑以上组合。"));
        d->editor()->setPlainText("(3,4)");
        click(d.get(), "确定");
        QCOMPARE(r.RiMaHe, QString("(3,4)"));
        // The edit cuts the list to one entry, but the ids and the count keep their two-entry
        // values. The viewer writes the text and nothing else.
        QCOMPARE(r.RiMaHeID, QString("7,8"));
        QCOMPARE(int(r.RiMaHeQiShu), 2);
        QCOMPARE(r.RiMaCha, QString("(1)"));

        r.LookKind = 2;
        auto cha = make<LookRiMa>(Kind::LookRiMa, m_context);
        QCOMPARE(cha->editor()->toPlainText(), QString("(1)"));
        cha->editor()->setPlainText("");
        click(cha.get(), "取消");
        QCOMPARE(r.RiMaCha, QString("(1)"));
        auto cha2 = make<LookRiMa>(Kind::LookRiMa, m_context);
        cha2->editor()->setPlainText("(2)|(9)");
        click(cha2.get(), "确定");
        QCOMPARE(r.RiMaCha, QString("(2)|(9)"));
        QCOMPARE(r.RiMaHe, QString("(3,4)"));
    }

    // ---- shapes ----

    void shapeConfirmAndMarks()
    {
        m_records.five.XingTai = "组1,下山";
        auto d = make<ShapePicker5>(Kind::XingTai, m_context);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QString("杀形态号"));
        // Stored names are compared whole. 组1 is only the beginning of 组120 and matches no button,
        // so 下山 alone is pressed.
        QCOMPARE(pressed(d->shapeButtons()), QStringList{"下山"});
        DataGrid *g = d->grid();
        QCOMPARE(g->header()->text(0, ShapePicker5::kShapeColumn), QString("上下山"));
        QCOMPARE(g->header()->text(1, ShapePicker5::kShapeColumn + 7), QString("2+3连"));
        QCOMPARE(g->header()->text(0, ShapePicker5::kShapeColumn + 14), QString("组选"));
        QCOMPARE(column(g, 2), (QStringList{"12345", "54321", "00000", "99999", "12345"}));
        // every mark agrees with the number's own shapes and group form
        for (int r = 0; r < g->rows(); ++r) {
            const QString h = g->text(r, 2);
            const std::uint8_t flags = modXingTai::Shapes5(h);
            const QString zu = modXingTai::StoredZuXuan(modXingTai::GetZuXuan5(h));
            // The fifteen columns have two sources. Bit i of the flags decides columns 0 to 7,
            // where several may be starred together; columns 8 to 14 compare the number's single
            // group form with the button's name, so at most one can match.
            for (int i = 0; i < 15; ++i) {
                const bool want = i < 8 ? ((flags >> i) & 1u) != 0
                                        : zu == QString::fromUtf8(PickerRules::kShape5Buttons[std::size_t(i)]);
                QCOMPARE(g->text(r, ShapePicker5::kShapeColumn + i), want ? QString("*") : QString());
            }
        }
        QCOMPARE(g->text(0, ShapePicker5::kShapeColumn), QString("*"));        // 12345 上山
        QCOMPARE(g->text(0, ShapePicker5::kShapeColumn + 1), QString());       // not 下山
        QCOMPARE(g->text(0, ShapePicker5::kShapeColumn + 14), QString("*"));   // 组120
        QCOMPARE(g->text(2, ShapePicker5::kShapeColumn + 8), QString("*"));    // 00000 豹子
        QCOMPARE(g->grid()->cell(0, ShapePicker5::kShapeColumn).foreground, QColor(255, 0, 0));

        // 下山 was already pressed, so this click releases it.
        click(d.get(), "下山");
        click(d.get(), "组120");
        click(d.get(), "上山");
        click(d.get(), "确定");
        // Stored in button order although 组120 was clicked first. The unmatched 组1 from the old
        // record is gone, because the text is rebuilt from the pressed buttons.
        QCOMPARE(m_records.five.XingTai, QString("上山,组120"));

        auto again = make<ShapePicker5>(Kind::XingTai, m_context);
        QCOMPARE(pressed(again->shapeButtons()), (QStringList{"上山", "组120"}));
        click(again.get(), "上山");
        click(again.get(), "取消");
        QCOMPARE(m_records.five.XingTai, QString("上山,组120"));
    }

    // ---- Open: the modal path the window uses ----

    void openConfirmsAndCancels()
    {
        m_records.five.XingTai = "豹子";
        // Open does not return until the dialog closes, so the clicks are queued beforehand and
        // run inside the dialog's own event loop.
        QTimer::singleShot(0, this, [] {
            QWidget *w = QApplication::activeModalWidget();
            QVERIFY(w);
            QCOMPARE(w->objectName(), QString("Frm5Xing_XingTai"));
            click(w, "组5");
            click(w, "确定");
        });
        QVERIFY(FiveStarPickers::Open(Kind::XingTai, m_context, nullptr));
        // 豹子 was loaded from the record and stays pressed, so the new shape is added to it.
        QCOMPARE(m_records.five.XingTai, QString("豹子,组5"));

        QTimer::singleShot(0, this, [] {
            QWidget *w = QApplication::activeModalWidget();
            QVERIFY(w);
            QCOMPARE(w->objectName(), QString("Frm5Xing_HeZhi"));
            click(w, "9");
            click(w, "取消");
        });
        // Open reports 取消 as false, which tells the caller that the record is unchanged: the
        // clicked 9 is not stored.
        QVERIFY(!FiveStarPickers::Open(Kind::HeZhi, m_context, nullptr));
        QCOMPARE(m_records.five.HeZhi, QString());
    }
};

// Supplies a main that creates the QApplication and runs the private slots. The moc include is
// needed because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(TestFiveStarPickers)
#include "test_five_star_pickers.moc"
