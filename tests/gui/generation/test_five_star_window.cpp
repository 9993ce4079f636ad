// The five-star window on the offscreen platform: its real buttons and fields.

#include "core/draws/draw_list_model.h"
#include "core/generation/kit/condition_records.h"
#include "core/model/digit_attributes.h"
#include "gui/generation/five_star_window.h"
#include "gui/widgets/base_set_field.h"
#include "gui/widgets/count_label.h"
#include "gui/widgets/mark_pictures.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/toggle_button.h"
#include "gui/widgets/winning_check_registry.h"
#include "io/store/data_store.h"
#include "io/store/store_five_digit_lookup.h"
#include "support/process_start.h"
#include "support/store_fixtures.h"
#include "support/widget_helpers.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// Drives a real Frm5Xing by clicking its toggles and buttons and filling its fields, then reads
// back the tolerance row, output, marks, captions and message boxes. init() sets the draws first
// and then builds a new window for the next test function or data row, while the store, number
// table and registry last for the whole run. An edit changes the slots in force, the tolerance row
// follows, the start button fills the output, and the winning check compares that output with the
// newest draw. Two tests also run cuisun-cli on the same data folder and expect the same numbers.
// The clock handed to the window is fixed here, so the check's time label can be compared as text.
const QDateTime kNow(QDate(2026, 12, 14), QTime(9, 30, 5));

using TestSupport::ButtonIn;
using TestSupport::ClickAnswering;

// The ids the engine gives a list of difference signatures when it prepares.
QString diffIdsOf(const QString &signatures, FiveDigitLookup *lookup)
{
    // The reference below points at the engine's own values, so the ids that Prepare() fills in
    // can be read through it. The result is returned by value because the engine ends with this
    // function.
    auto e = Generation::MakeEngine("5");
    FiveStar::Conditions &c = Generation::ConditionsOf<FiveStar::Conditions>(*e)->Values();
    // A period count above 0 puts the slot in force; the ids are wanted only for a condition that
    // takes part.
    c.diffPeriods = "1";
    c.diffSignatures = signatures;
    // A refused preparation gives an empty string, so a test that compares ids should also make
    // sure that it got some, as renewalWithSumPeriodZero() does.
    return e->Prepare(lookup).Ok() ? c.diffIds : QString();
}

}  // namespace

// Member order matters here: the window holds pointers to the store, draws, lookup, records and
// registry, so it is declared last and destroyed first. The temporary folder comes first and
// therefore outlives the store opened in it.
class TestFiveStarWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    DataStore m_store;
    FiveDigitTable m_table;
    // Built on the address of m_table, which has to stay in place for as long as this lookup is
    // used.
    std::unique_ptr<FixedFiveDigitLookup> m_lookup;
    DrawListModel m_draws;
    ConditionRecords m_records;
    WinningCheckRegistry m_registry;
    std::unique_ptr<Frm5Xing> m_w;

    // Looks a line edit up by object name. A wrong name gives null, and the callers use the result
    // unchecked, so renaming a field in the window means renaming it here too.
    QLineEdit *field(const char *name) const { return m_w->findChild<QLineEdit *>(QString::fromLatin1(name)); }
    // The search stays inside one slot's group box because captions such as "清" and "清空" occur in
    // several slots.
    QPushButton *in(int slot, const QString &caption) const { return ButtonIn(m_w->group(slot), caption); }
    QString output() const { return m_w->outputField()->text(); }
    // Lists the indexes of the tolerance toggles on offer. With n slots in force these are 0..n,
    // since a number can fail at most n slots; with none in force all ten are shown.
    QList<int> shownTolerance() const
    {
        // isHidden() asks for the button's own hidden flag, so the answer does not depend on
        // whether the window itself is on the screen.
        QList<int> out;
        for (int i = 0; i < 10; ++i)
            if (!m_w->toleranceRow()->button(i)->isHidden())
                out << i;
        return out;
    }
    // With the table, lookups are answered from memory; without it the lookup is null and the
    // window reads the data file under dataDir. The values are given by position, so their order
    // has to match the members of Frm5XingEnv.
    Frm5XingEnv env(bool withTable = true)
    {
        return {&m_store.draws(), &m_store.lookups(), &m_draws, m_dir.path(), withTable ? m_lookup.get() : nullptr, [] { return kNow; }, &m_records, &m_registry};
    }

private slots:
    void initTestCase()
    {
        // winningCheck() closes the only window and goes on using it; by default Qt would quit the
        // application when its last window closes.
        QApplication::setQuitOnLastWindowClosed(false);
        QVERIFY(m_store.Open(m_dir.path()));
        // Filled once for the run, before the lookup that is given its address.
        m_table = BuildShippedFiveDigitTable();
        m_lookup = std::make_unique<FixedFiveDigitLookup>(&m_table);
    }

    void init()
    {
        // Newest first. Later expectations rest on 12345: its digit sum is 15, its span is 5 - 1 =
        // 4, and it shares just the first place with 19999. The list is set again each time
        // because winningCheck() inserts further draws.
        m_draws.SetDraws({{"20261214-050", "12345"}, {"20261214-049", "19999"}});
        m_w = std::make_unique<Frm5Xing>(env());
        m_w->show();
    }

    void cleanup() { m_w.reset(); }

    void startsAsOpened()
    {
        QCOMPARE(m_w->windowTitle(), QStringLiteral("五星做号"));
        QCOMPARE(m_w->NewJiangHao(), QStringLiteral("12345"));
        QCOMPARE(m_w->FirstJiangHao(), QStringLiteral("19999"));
        QCOMPARE(m_w->toleranceRow()->checkedIndexes(), QList<int>{0});
        // No slot is in force yet, and that case offers the whole row instead of toggle 0 alone.
        QCOMPARE(shownTolerance().size(), 10);
        QCOMPARE(field("FlatEdit10")->text(), QStringLiteral("0"));
        QCOMPARE(field("FlatEdit11")->text(), QStringLiteral("0"));
        QCOMPARE(m_w->findChild<QSpinBox *>("FlatEdit8")->text(), QStringLiteral("1000"));
        QVERIFY(!m_w->autoRenewAction()->isChecked());
        QCOMPARE(m_w->outputField()->countLabel()->text(), QStringLiteral("共 0 注"));
        for (int s = 0; s < FiveStar::kSlotCount; ++s)
            QVERIFY(m_w->markPicture(s)->isHidden());
        QVERIFY(m_w->resultLabel()->isHidden());
        QVERIFY(m_w->timeLabel()->isHidden());
        QVERIFY(m_w->progressBar()->isHidden());
        // The position in this list is the slot number, so it must follow the order of the
        // FiveStar slot constants and hold at least kSlotCount entries.
        const QStringList captions{"基本大底", "杀定位", "胆码", "胆组", "杀跨度", "杀和值", "杀012路", "杀大小",
                                   "杀奇偶", "杀边中", "杀形态", "杀最近二码和", "杀最近二码差", "杀最近开出号",
                                   "杀同位直落码", "杀二码组合"};
        for (int s = 0; s < FiveStar::kSlotCount; ++s)
            QCOMPARE(m_w->group(s)->title(), captions[s]);
        // The empty strings stand for the separators, whose actions carry no text.
        const QStringList menu{"开奖后自动更新二码和（差）", "", "清除所有条件", "", "保存条件方案…", "载入条件方案…", "", "回测条件方案…"};
        QStringList shown;
        for (QAction *a : m_w->startMenu()->actions())
            shown << a->text();
        QCOMPARE(shown, menu);
    }

    void generatesFromTogglesAndFields()
    {
        // 杀跨度 0 kills the ten numbers of equal digits; the sums 0 and 45 are among them.
        ToggleRow *spans = m_w->group(FiveStar::ShaKuaDu)->findChild<ToggleRow *>();
        spans->button(0)->click();
        QCOMPARE(spans->button(0)->palette().color(QPalette::ButtonText), QColor(255, 0, 0));
        QVERIFY(spans->button(0)->font().bold());
        // Typed key by key, as a user would enter it. A digit sum of 0 belongs to 00000 alone and
        // 45 to 99999 alone, so this slot kills two numbers that span 0 has already killed.
        QTest::keyClicks(field("FlatEdit1"), "0,45");
        QCOMPARE(shownTolerance(), QList<int>({0, 1, 2}));
        m_w->startButton()->click();
        QVERIFY(m_w->startButton()->isEnabled());
        QVERIFY(m_w->progressBar()->isHidden());
        // 100000 numbers less the ten of equal digits; the two sums take away nothing more.
        // Because 00000 and 99999 are gone, the output runs from 00001 to 99998.
        QCOMPARE(m_w->outputField()->countLabel()->text(), QStringLiteral("共 99990 注"));
        QVERIFY(output().startsWith("00001 00002 "));
        QVERIFY(!output().contains("11111"));
        QVERIFY(output().endsWith("99998"));
        QCOMPARE(m_w->ZhuoHao_HaoMa(), output());

        // Tolerance {1} alone: exactly the numbers that fail one slot.
        m_w->toleranceRow()->button(0)->click();
        m_w->toleranceRow()->button(1)->click();
        m_w->startButton()->click();
        // Of the ten numbers of equal digits, 00000 and 99999 fail both the span and the sum slot,
        // which leaves eight with exactly one failure.
        QCOMPARE(output(), QStringLiteral("11111 22222 33333 44444 55555 66666 77777 88888"));

        // A tolerance toggle that is ticked but hidden takes no part: toggle 0 comes back.
        spans->button(0)->click();
        // Emptied first because key clicks add to the text already there. With the span toggle
        // off, the sum slot is the only one in force.
        field("FlatEdit1")->clear();
        QTest::keyClicks(field("FlatEdit1"), "1");
        QCOMPARE(shownTolerance(), QList<int>({0, 1}));
        // Toggle 1 was the only one ticked, so this click leaves the row with nothing ticked, and
        // the start button has to fall back to toggle 0.
        m_w->toleranceRow()->button(1)->click();
        m_w->startButton()->click();
        QCOMPARE(m_w->toleranceRow()->checkedIndexes(), QList<int>{0});
        // Five numbers have the digit sum 1: 00001, 00010, 00100, 01000 and 10000.
        QCOMPARE(m_w->outputField()->countLabel()->count(), 100000 - 5);
    }

    void noConditionAndTolerance()
    {
        m_w->toleranceRow()->button(0)->click();  // nothing ticked
        m_w->startButton()->click();
        QCOMPARE(m_w->toleranceRow()->checkedIndexes(), QList<int>{0});
        // With no slot in force nothing can be killed, so the whole range from 00000 to 99999
        // comes out.
        QCOMPARE(m_w->outputField()->countLabel()->text(), QStringLiteral("共 100000 注"));
        // "反选" of everything is empty; "清空号码" empties the output.
        ButtonIn(m_w->outputField(), "反选")->click();
        QCOMPARE(output(), QString());
        ButtonIn(m_w->outputField(), "反选")->click();
        QCOMPARE(m_w->outputField()->countLabel()->count(), 100000);
        m_w->findChild<QPushButton *>("ButClearHaoMa")->click();
        QCOMPARE(output(), QString());
        QCOMPARE(m_w->ZhuoHao_HaoMa(), QString());
    }

    void toleranceRowFollowsSlots()
    {
        // Three in force: 0..3; the "清" of a row and of 胆码 refresh too.
        m_w->positionRow(0)->button(9)->click();
        // The first toggle row of this group holds the digits and the second the hit values;
        // findChildren() returns them in that order.
        m_w->group(FiveStar::DanMa)->findChildren<ToggleRow *>()[0]->button(1)->click();
        QCOMPARE(shownTolerance(), QList<int>({0, 1}));  // 胆码 needs a hit value as well
        m_w->group(FiveStar::DanMa)->findChildren<ToggleRow *>()[1]->button(2)->click();
        QTest::keyClicks(field("FlatEdit15"), "12");
        // Position, 胆码 and pair field make three slots, so up to three failures can be tolerated.
        QCOMPARE(shownTolerance(), QList<int>({0, 1, 2, 3}));
        in(FiveStar::DanMa, "清")->click();
        QCOMPARE(shownTolerance(), QList<int>({0, 1, 2}));
        ButtonIn(m_w->group(FiveStar::ShaDingWei), "清")->click();
        QCOMPARE(shownTolerance(), QList<int>({0, 1}));

        // A period field above 0 puts its slot in force; twelve and more show all ten.
        QTest::keyClicks(field("FlatEdit10"), "5");
        QCOMPARE(shownTolerance(), QList<int>({0, 1, 2}));
        // The five position rows belong to one slot, so ticking a digit in each of them adds one
        // to the count, not five.
        for (int p = 0; p < 5; ++p)
            m_w->positionRow(p)->button(1)->click();
        m_w->group(FiveStar::ShaKuaDu)->findChild<ToggleRow *>()->button(1)->click();
        for (const char *f : {"FlatEdit1", "FlatEdit2", "FlatEdit4", "FlatEdit5", "FlatEdit6", "FlatEdit7", "FlatEdit11"})
            QTest::keyClicks(field(f), "9");
        m_w->recentNumbersField()->setText("12345");
        m_w->baseSetField()->setText("12345");
        // The row has ten toggles, so the offer stops at 9 however many more slots are filled.
        QCOMPARE(shownTolerance().size(), 10);

        // A refresh hides the check's result and marks.
        m_w->CheckZhongJiang();
        QVERIFY(!m_w->resultLabel()->isHidden());
        // Only the group text changes and no hit value is ticked; an edit to a condition field is
        // enough to take the old result away.
        m_w->findChild<QLineEdit *>("FlatEdit13")->setText("1");
        QVERIFY(m_w->resultLabel()->isHidden());
        QVERIFY(m_w->markPicture(FiveStar::ShaKuaDu)->isHidden());
    }

    void baseSetFieldTidiesAndCounts()
    {
        BaseSetField *b = m_w->baseSetField();
        // Set on the inner editor to go through its tidying: the "$" turns into a space and the
        // trailing "|" disappears, leaving two numbers.
        b->edit()->setPlainText("12345$23456|");
        QCOMPARE(b->text(), QStringLiteral("12345 23456"));
        QCOMPARE(b->countLabel()->text(), QStringLiteral("共 2 注"));
        QCOMPARE(shownTolerance(), QList<int>({0, 1}));
        // A line break counts as the separator it stands for.
        b->edit()->setPlainText("12345\n00123");
        QCOMPARE(b->text(), QStringLiteral("12345 00123"));
        // Not well-formed: the label shows it, the tolerance row is not refreshed.
        m_w->CheckZhongJiang();
        // The comma is kept and both numbers are still counted, yet the check's result stays
        // visible, which shows that no refresh took place.
        b->setText("12345,23456");
        QCOMPARE(b->countLabel()->count(), 2);
        QVERIFY(!m_w->resultLabel()->isHidden());
        // A first piece of four digits makes the text uncountable, and the label reports that as
        // -1, not as 0 or 1.
        b->setText("1234 56789");
        QCOMPARE(b->countLabel()->count(), -1);
        QVERIFY(!m_w->resultLabel()->isHidden());
        // Listed twice and a short piece: each stands once; 123 is 00123.
        b->setText("12345 123 12345");
        m_w->startButton()->click();
        // Generation sorts the numbers and drops the repeated 12345, so the order typed does not
        // matter.
        QCOMPARE(output(), QStringLiteral("00123 12345"));
        // "反集" and "清空".
        b->setText(QString());
        // The complement of an empty set is the full range, hence 100000 numbers.
        ButtonIn(b, "反集")->click();
        QCOMPARE(b->countLabel()->count(), 100000);
        ButtonIn(b, "清空")->click();
        QVERIFY(b->text().isEmpty());
        QCOMPARE(shownTolerance().size(), 10);
    }

    void bankerGroupButtons()
    {
        QLineEdit *groups = field("FlatEdit13");
        in(FiveStar::DanZu, "大")->click();
        // The second click must add nothing, since a group already listed is not repeated. "大"
        // stands for 56789, and "12路" for the digits that leave 1 or 2 when divided by 3: 1, 2, 4,
        // 5, 7 and 8.
        in(FiveStar::DanZu, "大")->click();
        in(FiveStar::DanZu, "12路")->click();
        QCOMPARE(groups->text(), QStringLiteral("56789 124578"));
        ToggleRow *hits = m_w->group(FiveStar::DanZu)->findChild<ToggleRow *>();
        QCOMPARE(hits->button(8)->text(), QStringLiteral("8组"));
        hits->button(2)->click();
        QCOMPARE(shownTolerance(), QList<int>({0, 1}));
        // Both halves of the slot have to go, text and hit values; the full tolerance row
        // afterwards confirms that nothing is left in force.
        in(FiveStar::DanZu, "清")->click();
        QVERIFY(groups->text().isEmpty());
        QVERIFY(hits->checkedIndexes().isEmpty());
        QCOMPARE(shownTolerance().size(), 10);
    }

    void pairFieldCheck()
    {
        // Focus changes reach the fields only while the window is active, and the field check runs
        // on leaving the field.
        QVERIFY(QTest::qWaitForWindowActive(m_w.get()));
        // Records the message boxes shown while it lives, so it has to exist before the step that
        // raises one.
        MsgBox::Capture capture;
        QLineEdit *pairs = field("FlatEdit15");
        pairs->setFocus();
        // The full-width comma is accepted as a separator, as the good value further down shows,
        // so it is "5a" that makes this text malformed.
        pairs->insert("12，5a");
        field("FlatEdit1")->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(capture.shown().size(), 1);
        QCOMPARE(capture.last().title, QStringLiteral("提示"));
        QCOMPARE(capture.last().text, QStringLiteral("输入二码组合，格式为：12,56,89\n\n每二码之间请用逗号分隔。"));
        // Focus has to come back to the faulty field after the message, so that it can be
        // corrected at once.
        QTRY_VERIFY(pairs->hasFocus());
        // A good field passes silently.
        pairs->setText("12， 56,89");
        field("FlatEdit1")->setFocus(Qt::TabFocusReason);
        // A box that never comes cannot be polled for, so the test gives a delayed check some time
        // to run before it counts again.
        QTest::qWait(50);
        QCOMPARE(capture.shown().size(), 1);
        QVERIFY(field("FlatEdit1")->hasFocus());
    }

    void startChecksPairField()
    {
        // The start button takes no focus, so a malformed field must be caught on the click itself.
        MsgBox::Capture capture;
        // Filled beforehand so that an unchanged output proves the click generated nothing.
        m_w->outputField()->setText("12345");
        field("FlatEdit15")->setText("1,2");
        m_w->startButton()->click();
        QCOMPARE(capture.shown().size(), 1);
        QCOMPARE(capture.last().text, QStringLiteral("输入二码组合，格式为：12,56,89\n\n每二码之间请用逗号分隔。"));
        QCOMPARE(m_w->outputField()->text(), QStringLiteral("12345"));
        field("FlatEdit15")->setText("12");
        m_w->startButton()->click();
        QCOMPARE(capture.shown().size(), 1);
        QVERIFY(!m_w->outputField()->text().isEmpty());
        // The pair 12 kills numbers that hold both 1 and 2, and 12345 is one of them, so its
        // absence shows that a new output replaced the old.
        QVERIFY(!m_w->outputField()->text().contains("12345"));
    }

    void focusFrames()
    {
        QVERIFY(QTest::qWaitForWindowActive(m_w.get()));
        m_w->baseSetField()->edit()->setFocus(Qt::TabFocusReason);
        // Blue marks the frame around the field that has the focus and grey the others. The colour
        // is polled because the focus event may arrive a little later.
        QTRY_COMPARE(m_w->focusFrame(0)->color(), QColor(0, 120, 215));
        QCOMPARE(m_w->focusFrame(2)->color(), QColor(160, 160, 160));
        m_w->outputField()->edit()->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(m_w->focusFrame(2)->color(), QColor(0, 120, 215));
        QCOMPARE(m_w->focusFrame(0)->color(), QColor(160, 160, 160));
    }

    void loadRecentDraws()
    {
        QList<KaiJiangRecord> draws;
        const QStringList numbers{"55555", "12345", "00001", "12345", "99999"};  // newest first
        // Counts down from issue 050 to 046, padded to three digits, so the list stays newest
        // first.
        for (int i = 0; i < numbers.size(); ++i)
            draws.append({QDate(2026, 12, 14), QStringLiteral("20261214-%1").arg(50 - i, 3, 10, QChar(u'0')), 50 - i,
                          numbers[i]});
        QVERIFY(StoreFixtures::ReplaceAllDraws(m_store.file(), draws));
        auto *periods = m_w->findChild<QSpinBox *>("FlatEdit8");
        // The four newest draws are 55555, 12345, 00001 and 12345. The repeat is dropped and the
        // rest sorted, which gives three numbers; 99999 is fifth and stays out.
        periods->setValue(4);
        in(FiveStar::ShaKaiChuHao, "加载")->click();
        QCOMPARE(m_w->recentNumbersField()->text(), QStringLiteral("00001 12345 55555"));
        QCOMPARE(m_w->recentNumbersField()->countLabel()->text(), QStringLiteral("共 3 注"));
        QCOMPARE(shownTolerance(), QList<int>({0, 1}));
        QVERIFY(in(FiveStar::ShaKaiChuHao, "加载")->isEnabled());
        in(FiveStar::ShaKaiChuHao, "清空")->click();
        QVERIFY(m_w->recentNumbersField()->text().isEmpty());
        // init() resets the draw list but not the store, so the stored draws have to be removed
        // here or later tests would find them.
        QVERIFY(StoreFixtures::ReplaceAllDraws(m_store.file(), {}));
    }

    void pickersOpenOnTheConditionsAndAnswer()
    {
        const auto editor = [](QDialog *d) { return d->findChild<QPlainTextEdit *>(); };
        const auto press = [](QDialog *d, const QString &caption) { ButtonIn(d, caption)->click(); };
        // The viewer opens on the engine's list and its confirmed edit goes back there.
        m_w->EngineConditions().diffSignatures = "(1)|(2)";
        // Set so the test can show that confirming an edited list leaves the period count alone.
        field("FlatEdit11")->setText("2");
        QString shown;
        // The lambda runs while the dialog is open. It copies the text out first, because the
        // dialog's editor should not be relied on once the click has returned.
        ClickAnswering(in(FiveStar::ShaRiMaCha, "查"), [&](QDialog *d) {
            shown = editor(d)->toPlainText();
            editor(d)->setPlainText("(3)");
            press(d, "确定");
        });
        QCOMPARE(shown, QStringLiteral("(1)|(2)"));
        QCOMPARE(m_w->CurrentConditions().diffSignatures, QStringLiteral("(3)"));
        QCOMPARE(field("FlatEdit11")->text(), QStringLiteral("2"));
        // A cancelled viewer changes nothing.
        ClickAnswering(in(FiveStar::ShaRiMaCha, "查"), [&](QDialog *d) {
            editor(d)->setPlainText("(9)");
            press(d, "取消");
        });
        QCOMPARE(m_w->CurrentConditions().diffSignatures, QStringLiteral("(3)"));
        // A cancelled pick leaves the field as typed.
        field("FlatEdit1")->setText("7");
        ClickAnswering(in(FiveStar::ShaHeZhi, "选择"));
        QCOMPARE(field("FlatEdit1")->text(), QStringLiteral("7"));
        // "清" empties the field, and the list with its count.
        in(FiveStar::ShaHeZhi, "清")->click();
        QVERIFY(field("FlatEdit1")->text().isEmpty());
        m_w->EngineConditions().sumSignatures = "(1)";
        // Ids belong to one particular list of signatures, so "清" must drop both; ids left behind
        // would describe a list that is gone.
        m_w->EngineConditions().sumIds = "4";
        field("FlatEdit10")->setText("1");
        in(FiveStar::ShaRiMaHe, "清")->click();
        // An emptied period field shows 0 and not an empty text, and 0 is what keeps the slot out
        // of force.
        QCOMPARE(field("FlatEdit10")->text(), QStringLiteral("0"));
        const FiveStar::Conditions c = m_w->CurrentConditions();
        QVERIFY(c.sumSignatures.isEmpty() && c.sumIds.isEmpty());
    }

    void clearAllConditions()
    {
        m_w->baseSetField()->setText("12345");
        m_w->positionRow(2)->button(3)->click();
        field("FlatEdit13")->setText("123");
        field("FlatEdit4")->setText("大大大大大");
        field("FlatEdit11")->setText("2");
        m_w->EngineConditions().diffSignatures = "(1)|(2)";
        m_w->group(FiveStar::ShaZhiLuoMa)->findChild<ToggleRow *>()->button(3)->click();
        field("FlatEdit15")->setText("12");
        m_w->findChild<QSpinBox *>("FlatEdit8")->setValue(20);
        // Ticked in addition to toggle 0, so {0, 2} is a choice that differs from the opening
        // state and shows whether clearing touches the row.
        m_w->toleranceRow()->button(2)->click();
        m_w->outputField()->setText("11111");
        m_w->clearAllAction()->trigger();

        QVERIFY(m_w->baseSetField()->text().isEmpty());
        QVERIFY(m_w->positionRow(2)->checkedIndexes().isEmpty());
        QVERIFY(field("FlatEdit13")->text().isEmpty());
        QVERIFY(field("FlatEdit4")->text().isEmpty());
        QCOMPARE(field("FlatEdit11")->text(), QStringLiteral("0"));
        QVERIFY(m_w->CurrentConditions().diffSignatures.isEmpty());
        QVERIFY(m_w->group(FiveStar::ShaZhiLuoMa)->findChild<ToggleRow *>()->checkedIndexes().isEmpty());
        // These stay.
        QCOMPARE(field("FlatEdit15")->text(), QStringLiteral("12"));
        QCOMPARE(m_w->findChild<QSpinBox *>("FlatEdit8")->value(), 20);
        QCOMPARE(m_w->toleranceRow()->checkedIndexes(), QList<int>({0, 2}));
        QCOMPARE(output(), QStringLiteral("11111"));
        QCOMPARE(shownTolerance(), QList<int>({0, 1}));  // the pair field alone
    }

    void winningCheck_data()
    {
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        QTest::newRow("hit") << "00001 12345 99999" << "恭喜您，已中奖" << QColor(255, 0, 0);
        QTest::newRow("miss") << "00001 12346" << "未中奖" << QColor(110, 50, 0);
        // An empty output is still checked and reported as a miss, not passed over.
        QTest::newRow("empty") << "" << "未中奖" << QColor(110, 50, 0);
    }

    void winningCheck()
    {
        QFETCH(QString, out);
        QFETCH(QString, text);
        QFETCH(QColor, color);
        m_w->outputField()->setText(out);
        // The draw arrives after the window was opened and closed: it still takes part.
        m_w->close();
        QVERIFY(m_w->isHidden());
        m_draws.InsertNewest({"20261214-051", "12345"});
        m_draws.InsertNewest({"20261214-052", "12345"});
        // The window is closed but not destroyed, so its check is still registered and runs with
        // the others.
        m_registry.RunAll();
        QCOMPARE(m_w->resultLabel()->text(), text);
        QVERIFY(!m_w->resultLabel()->isHidden());
        QCOMPARE(m_w->resultLabel()->palette().color(QPalette::WindowText), color);
        // A hit also selects the winning number in the output; on a miss or an empty output
        // nothing may be selected. The expected colour tells the two cases apart.
        QCOMPARE(m_w->outputField()->edit()->textCursor().selectedText(), out.isEmpty() || color != QColor(255, 0, 0) ? QString() : QStringLiteral("12345"));
        QCOMPARE(m_w->timeLabel()->text(), QStringLiteral("兑奖时间：09:30:05"));
        QVERIFY(!m_w->timeLabel()->isHidden());
    }

    void marks()
    {
        m_w->group(FiveStar::ShaKuaDu)->findChild<ToggleRow *>()->button(0)->click();  // 12345 passes
        field("FlatEdit1")->setText("15");                                              // 12345 fails
        // Button i of this row stands for i + 1 equal places, so button 0 kills numbers that share
        // one place with the draw before.
        m_w->group(FiveStar::ShaZhiLuoMa)->findChild<ToggleRow *>()->button(0)->click(); // 12345 vs 19999: one place
        m_w->outputField()->setText("12345");
        m_w->CheckZhongJiang();
        QCOMPARE(m_w->markPicture(FiveStar::ShaKuaDu)->property("mark").toString(), QStringLiteral("dui"));
        QCOMPARE(m_w->markPicture(FiveStar::ShaHeZhi)->property("mark").toString(), QStringLiteral("err"));
        QCOMPARE(m_w->markPicture(FiveStar::ShaZhiLuoMa)->property("mark").toString(), QStringLiteral("err"));
        QVERIFY(!m_w->markPicture(FiveStar::ShaKuaDu)->isHidden());
        // The base set is empty and so not in force, and a slot that took no part gets no mark.
        QVERIFY(m_w->markPicture(FiveStar::JiBenDaDi)->isHidden());
        QCOMPARE(m_w->markPicture(FiveStar::ShaKuaDu)->pixmap().toImage(), MarkPictures::Dui().toImage());
        // Without this, the comparison above would also pass if both marks had the same picture.
        QVERIFY(MarkPictures::Dui().toImage() != MarkPictures::Err().toImage());
        // "清空号码" hides marks and result; so does generation.
        m_w->findChild<QPushButton *>("ButClearHaoMa")->click();
        QVERIFY(m_w->markPicture(FiveStar::ShaKuaDu)->isHidden());
        QVERIFY(m_w->resultLabel()->isHidden());
        // Brings the marks back after the clearing, so that the start button has something to
        // hide.
        m_w->CheckZhongJiang();
        m_w->startButton()->click();
        QVERIFY(m_w->markPicture(FiveStar::ShaHeZhi)->isHidden());
        QVERIFY(m_w->timeLabel()->isHidden());
    }

    void renewalWithSumPeriodZero()
    {
        // Refers to the engine's live values, so what the renewal writes can be read through it
        // later in the test.
        FiveStar::Conditions &r = m_w->EngineConditions();
        r.sumSignatures = "(1,2,3)|(4,5,6)";
        r.sumIds = "7,8";
        const QString diffs = modXingTai::GetRiMaCha("11111") + "|" + modXingTai::GetRiMaCha("12121") + "|" +
                              modXingTai::GetRiMaCha("90909");
        r.diffSignatures = diffs;
        r.diffIds = diffIdsOf(diffs, m_lookup.get());
        // Two commas mean three ids, one for each signature. It also rules out the empty string
        // that diffIdsOf() gives on failure.
        QCOMPARE(r.diffIds.count(u','), 2);
        field("FlatEdit11")->setText("3");
        m_w->autoRenewAction()->trigger();
        QVERIFY(m_w->autoRenewAction()->isChecked());
        // Long enough to catch the captions in the middle of a renewal; with a very short pause
        // the "正在更新..." state could be over before it is read.
        m_w->setRenewalPauseMs(400);

        // The pause does not hold up the check: it returns with the captions showing the renewal.
        m_w->CheckZhongJiang();
        // The sum period is still 0, so that slot is not renewed and keeps its caption, its list
        // and its ids.
        QCOMPARE(m_w->group(FiveStar::ShaRiMaHe)->title(), QStringLiteral("杀最近二码和"));
        QCOMPARE(m_w->group(FiveStar::ShaRiMaCha)->title(), QStringLiteral("正在更新..."));
        QCOMPARE(m_w->group(FiveStar::ShaRiMaCha)->property("captionColor").value<QColor>(), QColor(255, 0, 0));
        QTRY_COMPARE(m_w->group(FiveStar::ShaRiMaCha)->title(), QStringLiteral("杀最近二码差"));
        QCOMPARE(m_w->group(FiveStar::ShaRiMaCha)->property("captionColor").value<QColor>(), QColor(0, 0, 0));

        QCOMPARE(r.sumSignatures, QStringLiteral("(1,2,3)|(4,5,6)"));
        QCOMPARE(r.sumIds, QStringLiteral("7,8"));
        const QString newest = modXingTai::GetRiMaCha("12345");
        // The newest draw's signature goes to the front and the last one drops out, so the list
        // keeps its length of three. section(0, 1) picks the first two old entries.
        QCOMPARE(r.diffSignatures, newest + "|" + diffs.section(u'|', 0, 1));
        // The ids have to be found again for the new list; the old ones would still name the
        // dropped signature.
        QCOMPARE(r.diffIds, diffIdsOf(r.diffSignatures, m_lookup.get()));
        QCOMPARE(field("FlatEdit11")->text(), QStringLiteral("3"));
    }

    void schemeSaveAndLoad()
    {
        // The window reads 五星号 from the data file, as the CLI does.
        m_w = std::make_unique<Frm5Xing>(env(false));
        m_w->baseSetField()->setText("12345 23456 00001 99999 11223 45678 13579");
        m_w->group(FiveStar::ShaKuaDu)->findChild<ToggleRow *>()->button(0)->click();
        field("FlatEdit7")->setText("组120");
        // As the picker leaves it: the list with its ID list.
        m_w->EngineConditions().diffSignatures = "(1,2,3,4)";
        m_w->EngineConditions().diffIds = diffIdsOf("(1,2,3,4)", m_lookup.get());
        field("FlatEdit11")->setText("1");
        // Toggle 0 is ticked already, so the scheme is saved with tolerances 0 and 1.
        m_w->toleranceRow()->button(1)->click();
        m_w->startButton()->click();
        const QString expected = output();
        QVERIFY(!expected.isEmpty());
        const QString path = m_dir.filePath("five.json");
        QVERIFY(m_w->SaveScheme(path));
        QProcess p;
        QVERIFY(StartProcess(p, QStringLiteral(CUISUN_BIN_DIR "/cuisun-cli"),
                             {"--data-dir", m_dir.path(), "generate", path}));
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), expected);

        m_w->clearAllAction()->trigger();
        m_w->startButton()->click();
        // Proves that clearing really changed the conditions; otherwise the equal output after
        // loading would say nothing about LoadScheme().
        QVERIFY(output() != expected);
        QVERIFY(m_w->LoadScheme(path));
        QCOMPARE(m_w->CurrentConditions().diffSignatures, QStringLiteral("(1,2,3,4)"));
        QCOMPARE(field("FlatEdit7")->text(), QStringLiteral("组120"));
        m_w->startButton()->click();
        QCOMPARE(output(), expected);
    }

    // A slot that needs 五星号 when the table cannot be read: said, nothing
    // generated; slots that do not need it still generate.
    void unreadableLookupIsSaid()
    {
        QTemporaryDir broken;
        QVERIFY(QDir(broken.path()).mkpath("Data"));
        QFile f(broken.filePath("Data/Data.mdb"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file exists and can be opened, but its bytes are no database, so it is the reading
        // of the table that fails and not the search for a file.
        f.write(QByteArray(4096, 'x'));
        f.close();
        // The lookup is left null and only the folder is changed, which makes the window try the
        // broken file while its draws still come from the good store.
        Frm5XingEnv e = env(false);
        e.dataDir = broken.path();
        m_w = std::make_unique<Frm5Xing>(e);
        m_w->show();
        m_w->outputField()->setText("11111");
        field("FlatEdit7")->setText("组120");
        MsgBox::Capture boxes;
        m_w->startButton()->click();
        QCOMPARE(boxes.shown().size(), 1);
        QVERIFY2(boxes.last().text.startsWith(QStringLiteral("无法读取五星号，做号未进行。")),
                 qPrintable(boxes.last().text));
        QCOMPARE(output(), QStringLiteral("11111"));
        field("FlatEdit7")->clear();
        // Given without ids, so the engine needs the table to find them; the slot is refused like
        // the shape slot before it.
        m_w->EngineConditions().sumSignatures = "(0)";
        field("FlatEdit10")->setText("1");
        m_w->startButton()->click();
        QCOMPARE(boxes.shown().size(), 2);
        // Period 0 takes the slot out of force although its signature list is still there, so the
        // table is no longer needed.
        field("FlatEdit10")->setText("0");
        m_w->group(FiveStar::ShaKuaDu)->findChild<ToggleRow *>()->button(0)->click();
        m_w->startButton()->click();
        QCOMPARE(boxes.shown().size(), 2);
        // Only span 0 is in force, and it kills the ten numbers of equal digits.
        QCOMPARE(m_w->outputField()->countLabel()->count(), 100000 - 10);
    }

    void agreesWithCli()
    {
        // The window reads 五星号 from the data file, as the CLI does.
        m_w = std::make_unique<Frm5Xing>(env(false));
        m_w->show();
        m_w->baseSetField()->setText("12345 23456 00001 99999 11223 45678");
        // Rows and toggles count from 0, so this kills digit 9 in the second position, the "9" in
        // second place of kill_position below.
        m_w->positionRow(1)->button(9)->click();
        auto banker = m_w->group(FiveStar::DanMa)->findChildren<ToggleRow *>();
        banker[0]->button(1)->click();
        banker[0]->button(3)->click();
        banker[1]->button(1)->click();
        banker[1]->button(2)->click();
        ButtonIn(m_w->group(FiveStar::DanMa), "胆码计重")->click();
        // These two buttons write the groups "56789 01234", in the order in which they are
        // clicked.
        in(FiveStar::DanZu, "大")->click();
        in(FiveStar::DanZu, "小")->click();
        m_w->group(FiveStar::DanZu)->findChild<ToggleRow *>()->button(2)->click();
        m_w->group(FiveStar::ShaKuaDu)->findChild<ToggleRow *>()->button(0)->click();
        QTest::keyClicks(field("FlatEdit1"), "0,45");
        QTest::keyClicks(field("FlatEdit2"), "00000");
        field("FlatEdit4")->setText("大大大大大");
        field("FlatEdit5")->setText("奇奇奇奇奇");
        field("FlatEdit6")->setText("中中中中中");
        field("FlatEdit7")->setText("上山,组120");
        // As the list pickers leave them; the ids are the engine's to find.
        m_w->EngineConditions().sumSignatures = "(3,4,5,6,7,8,9)|(0)";
        m_w->EngineConditions().diffSignatures = "(1,2,3,4)";
        QTest::keyClicks(field("FlatEdit10"), "2");
        QTest::keyClicks(field("FlatEdit11"), "1");
        m_w->recentNumbersField()->setText("23456");
        m_w->group(FiveStar::ShaZhiLuoMa)->findChild<ToggleRow *>()->button(3)->click();
        QTest::keyClicks(field("FlatEdit15"), "78");
        m_w->toleranceRow()->button(1)->click();
        m_w->startButton()->click();
        // Two empty outputs would agree as well, so the comparison counts only if something was
        // generated.
        QVERIFY(m_w->outputField()->countLabel()->count() > 0);

        // States the clicks above once more by hand, so a change to one must be made in the other.
        // The raw string needs its "j" delimiter because the lists contain a closing bracket
        // followed by a quote, which would end a plain raw string.
        const QByteArray scheme = R"j({
            "window": "5", "tolerance": "01", "new_draw": "12345",
            "base_set": "12345 23456 00001 99999 11223 45678",
            "kill_position": ["", "9", "", "", ""],
            "banker": {"digits": "13", "hits": "12", "weighted": true},
            "banker_groups": {"text": "56789 01234", "hits": "2"},
            "spans": "0", "sums": "0,45", "road012": "00000", "big_small": "大大大大大",
            "odd_even": "奇奇奇奇奇", "edge_middle": "中中中中中", "shapes": "上山,组120",
            "recent_sums": {"periods": 2, "list": "(3,4,5,6,7,8,9)|(0)"},
            "recent_diffs": {"periods": 1, "list": "(1,2,3,4)"},
            "recent_numbers": "23456", "direct_fall": "4", "pairs": "78"})j";
        QProcess p;
        QVERIFY(StartProcess(p, QStringLiteral(CUISUN_BIN_DIR "/cuisun-cli"),
                             {"--data-dir", m_dir.path(), "generate", "--json", "-"}));
        p.write(scheme);
        // The scheme is sent through standard input, and closing the channel tells the command
        // line that it is complete.
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitCode(), 0);
        const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
        QCOMPARE(o.value("numbers").toString(), output());
        QCOMPARE(o.value("count").toInt(), m_w->outputField()->countLabel()->count());
        // All sixteen slots take part, so a condition lost on the way to the engine would show
        // here even if the numbers happened to agree.
        QCOMPARE(o.value("in_force").toVariant().toList().size(), 16);
    }
};

// Supplies a main() that creates the QApplication the widgets need. The moc output is included
// after it because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestFiveStarWindow)
#include "test_five_star_window.moc"
