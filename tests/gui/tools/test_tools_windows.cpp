/*
 * Drives the splice window and the intersection window with simulated clicks, keystrokes and
 * clipboard text, and checks the captions, counts, results and messages that come back. Both
 * windows are obtained through a static Open that takes a QPointer and returns the same window for
 * as long as it lives. The tests share two such pointers, and both windows are deleted after each
 * test so that the next one starts from defaults. The last group feeds the same input to a window
 * and to the command line, and compares the result text or the error text of the two.
 */
#include "gui/tools/intersection_window.h"
#include "core/tools/splice.h"
#include "gui/tools/splice_window.h"
#include "gui/widgets/base_set_field.h"
#include "gui/widgets/count_label.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/toggle_button.h"

#include "support/cli_process.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

namespace {

// Returns the first match in child order whose caption is exactly equal, or null. The isVisibleTo
// test skips buttons on stacked panels that are not current. Where several fields carry the same
// caption, such as 粘贴, a test that needs one certain field asks that field for its button instead.
QPushButton *buttonByText(QWidget *w, const QString &text)
{
    for (QPushButton *b : w->findChildren<QPushButton *>())
        if (b->text() == text && b->isVisibleTo(w))
            return b;
    return nullptr;
}

// A missing caption fails the running test with that caption as the message. QVERIFY2 returns from
// this helper only, so the mouse click is skipped but the calling test runs on to its next line.
void click(QWidget *w, const QString &caption)
{
    QPushButton *b = buttonByText(w, caption);
    QVERIFY2(b, qPrintable(caption));
    QTest::mouseClick(b, Qt::LeftButton);
}

// The selected look needs both parts: pure red button text and a bold font. A button with just one
// of them counts as not selected.
bool isRed(const QPushButton *b)
{
    return b->palette().color(QPalette::ButtonText) == QColor(255, 0, 0) && b->font().bold();
}

// Closes a window and lets the deferred delete run.
template <typename W>
void closeAndWait(W *w)
{
    // The QPointer turns null when the window is destroyed, which is what the wait below polls
    // for. QTRY_VERIFY keeps the event loop running meanwhile, so a deferred delete can happen.
    // The caller's own raw pointer dangles afterwards and has to be assigned again from Open.
    QPointer<W> p(w);
    click(w, QStringLiteral("关闭"));
    QTRY_VERIFY(!p);
}

}  // namespace

// Qt Test runs each private slot as a test. A slot named with the suffix _data supplies the rows
// for the slot of the same name without it, which then runs once per row.
class TestToolsWindows : public QObject
{
    Q_OBJECT

    // The one window of each, as the program holds them.
    QPointer<FrmPingJie> m_splice;
    QPointer<FrmJiaoJi> m_jiaoJi;

private slots:
    // Qt Test calls this after every test function and after every data row, also when a check
    // failed and returned early. Without it Open would hand the next test the old window with its
    // texts and selections.
    void cleanup()
    {
        // Deleting through a null QPointer does nothing, so a test may open one window, both or
        // neither. Deletion also resets the pointer, and the next Open then builds a new window.
        delete m_splice;
        delete m_jiaoJi;
    }

    // ---- FrmPingJie ----

    void pingJieStartsAfresh()
    {
        FrmPingJie *w = FrmPingJie::Open(m_splice);
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("大底拼接"));
        QCOMPARE(FrmPingJie::Open(m_splice), w);  // one instance
        QCOMPARE(w->SelectedMode(), 0);
        for (int m = 0; m < ModPingJie::kModeCount; ++m)
            QCOMPARE(isRed(w->ModeRow()->button(m)), m == 0);
        QVERIFY(w->findChild<QGroupBox *>() != nullptr);
        // With mode 0 selected the first group box in child order must be the one that holds the
        // input panel.
        QCOMPARE(w->findChildren<QGroupBox *>().first()->title(), QStringLiteral("基本大底"));
        for (const char *c : {"开始拼接", "全部清空", "关闭", "粘贴", "反集", "复制", "清空"})
            QVERIFY2(buttonByText(w, QString::fromUtf8(c)), c);
        // Box labels of the shown panel.
        QStringList labels;
        // CountLabel is itself a QLabel, so it is filtered out by cast. The visibility test drops
        // the labels of the other panels, which leaves the three position labels of mode 0 in
        // child order.
        for (QLabel *l : w->findChildren<QLabel *>())
            if (l->isVisibleTo(w) && !qobject_cast<CountLabel *>(l))
                labels << l->text();
        QCOMPARE(labels, QStringList({"百十*", "百*个", "*十个"}));

        // Text is left in an input box and in the result on purpose: after closing and reopening,
        // both must be empty, which shows that the new window takes nothing over from the old one.
        w->InputBox(0, 0)->setText(QStringLiteral("12"));
        w->ResultBox()->setText(QStringLiteral("123"));
        closeAndWait(w);
        w = FrmPingJie::Open(m_splice);
        QCOMPARE(w->SelectedMode(), 0);
        QCOMPARE(w->InputBox(0, 0)->text(), QString());
        QCOMPARE(w->ResultBox()->text(), QString());
    }

    // Switching the mode has to move four things together: the selected index, the stacked panel,
    // the red button and the digit count that the result is checked against.
    void pingJieModes()
    {
        FrmPingJie *w = FrmPingJie::Open(m_splice);
        auto *panels = w->findChild<QStackedWidget *>();
        click(w, QStringLiteral("三星转五星"));
        QCOMPARE(w->SelectedMode(), 4);
        QCOMPARE(panels->currentIndex(), 4);
        QVERIFY(isRed(w->ModeRow()->button(4)));
        QVERIFY(!isRed(w->ModeRow()->button(0)));
        QCOMPARE(w->BoxCount(4), 10);
        // Input boxes count with S, the result with R.
        QTest::keyClicks(w->InputBox(4, 9)->edit(), QStringLiteral("123 45"));
        // A count of -1 marks text with an item of the wrong length. This panel takes three-digit
        // items, so “123 45” is not countable until the 6 typed below turns it into “123 456”,
        // which counts as 2.
        QCOMPARE(w->InputBox(4, 9)->countLabel()->text(), QStringLiteral("共 -1 注"));
        QTest::keyClicks(w->InputBox(4, 9)->edit(), QStringLiteral("6"));
        QCOMPARE(w->InputBox(4, 9)->countLabel()->text(), QStringLiteral("共 2 注"));
        w->ResultBox()->setText(QStringLiteral("12345"));
        QCOMPARE(w->ResultBox()->countLabel()->text(), QStringLiteral("共 1 注"));
        // The result text stays while the mode changes, but its count is worked out again: 12345
        // is one valid item for a five-digit result and an invalid one for a four-digit result,
        // hence -1.
        click(w, QStringLiteral("二星转四星"));
        QCOMPARE(w->ResultBox()->countLabel()->text(), QStringLiteral("共 -1 注"));
    }

    void pingJieRun_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("head");
        // The pair 12 fixes the first two digits and leaves the third free, giving 120 to 129, ten
        // results.
        QTest::newRow("one box") << 0 << QStringList{"12"} << 10 << "120 121 122";
        // Box 0 gives the first two digits and box 2 the last two, so 12 and 23 meet only in 123.
        // The empty box between them sets no condition.
        QTest::newRow("two boxes") << 0 << QStringList{"12", "", "23"} << 1 << "123";
        // With no box filled nothing is ruled out, so every five-digit number from 00000 to 99999
        // comes back.
        QTest::newRow("none filled, five digits") << 2 << QStringList{} << 100000 << "00000 00001";
        // Each part is 31415 with one digit left out, from the last digit in box 0 to the first in
        // box 4. Together they allow just that number.
        QTest::newRow("four-star parts") << 5 << QStringList{"3141", "3145", "3115", "3415", "1415"} << 1 << "31415";
    }
    void pingJieRun()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, boxes);
        QFETCH(int, count);
        QFETCH(QString, head);
        FrmPingJie *w = FrmPingJie::Open(m_splice);
        click(w, ModPingJie::ModeCaption(mode));
        for (int b = 0; b < boxes.size(); ++b)
            QTest::keyClicks(w->InputBox(mode, b)->edit(), boxes[b]);
        // Texts of another panel take no part.
        const int other = mode == 0 ? 1 : 0;
        w->InputBox(other, 0)->setText(QStringLiteral("99"));
        click(w, QStringLiteral("开始拼接"));
        // Only the start of the text is compared, since a row can yield 100000 items. The count
        // checked next covers the rest of the length.
        QVERIFY(w->ResultBox()->text().startsWith(head));
        QCOMPARE(w->ResultBox()->countLabel()->text(), CountLabel::CountText(count));
    }

    // A bad item must stop the run before the result is touched. The message names the box by its
    // label and quotes the item, here 3x, while the valid 12 before it is not mentioned.
    void pingJieBadItemKeepsResult()
    {
        // The capture is set up before the click so that the message raised by the run is recorded
        // in it and can be compared.
        MsgBox::Capture capture;
        FrmPingJie *w = FrmPingJie::Open(m_splice);
        w->ResultBox()->setText(QStringLiteral("555"));
        QTest::keyClicks(w->InputBox(0, 1)->edit(), QStringLiteral("12 3x"));
        click(w, QStringLiteral("开始拼接"));
        QCOMPARE(capture.shown().size(), 1);
        QCOMPARE(capture.last().icon, MsgBox::Icon::Error);
        QCOMPARE(capture.last().title, QStringLiteral("错误"));
        QCOMPARE(capture.last().text, QStringLiteral("“百*个”中的“3x”不是2位数字的号码。"));
        QCOMPARE(w->ResultBox()->text(), QStringLiteral("555"));
    }

    void pingJieFanJiPasteCopy()
    {
        MsgBox::Capture capture;
        FrmPingJie *w = FrmPingJie::Open(m_splice);
        click(w, QStringLiteral("二星转五星"));
        // The result is still empty here, and the complement of nothing is the full range of
        // 100000 five-digit numbers.
        click(w, QStringLiteral("反集"));
        QCOMPARE(w->ResultBox()->countLabel()->text(), QStringLiteral("共 100000 注"));
        QApplication::clipboard()->setText(QStringLiteral("54321 12345 12345"));
        QTest::mouseClick(w->ResultBox()->button(QStringLiteral("粘贴")), Qt::LeftButton);
        QCOMPARE(w->ResultBox()->text(), QStringLiteral("54321 12345 12345"));
        // The pasted text has three items but only two distinct ones, so the complement holds
        // 100000 - 2 = 99998. Taking the complement again gives the two back sorted and without
        // the repeat.
        click(w, QStringLiteral("反集"));
        QCOMPARE(w->ResultBox()->countLabel()->text(), QStringLiteral("共 99998 注"));
        click(w, QStringLiteral("反集"));
        QCOMPARE(w->ResultBox()->text(), QStringLiteral("12345 54321"));
        click(w, QStringLiteral("复制"));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("12345 54321"));

        // Three-digit results complement over 000..999.
        click(w, QStringLiteral("二星转三星"));
        w->ResultBox()->setText(QStringLiteral("000"));
        click(w, QStringLiteral("反集"));
        QCOMPARE(w->ResultBox()->countLabel()->text(), QStringLiteral("共 999 注"));
        QVERIFY(w->ResultBox()->text().startsWith(QStringLiteral("001 002")));
        w->ResultBox()->setText(QStringLiteral("12345"));
        // Five digits do not fit the three-digit mode, so the complement is refused with a message
        // and the text stays as it was.
        click(w, QStringLiteral("反集"));
        QCOMPARE(capture.last().text, QStringLiteral("拼接结果中的“12345”不是3位数字的号码。"));
        QCOMPARE(w->ResultBox()->text(), QStringLiteral("12345"));
        // One message in total also proves that none of the earlier complement, paste and copy
        // steps raised one.
        QVERIFY(capture.shown().size() == 1);
    }

    void pingJieBoxPasteClearAndClearAll()
    {
        FrmPingJie *w = FrmPingJie::Open(m_splice);
        BaseSetField *box = w->InputBox(0, 2);
        QApplication::clipboard()->setText(QStringLiteral("23 24"));
        QTest::mouseClick(box->button(QStringLiteral("粘贴")), Qt::LeftButton);
        QCOMPARE(box->countLabel()->text(), QStringLiteral("共 2 注"));
        QTest::mouseClick(box->button(QStringLiteral("清空")), Qt::LeftButton);
        QCOMPARE(box->text(), QString());
        QCOMPARE(box->countLabel()->text(), QStringLiteral("共 0 注"));

        // Boxes on every panel are filled, not just those of the visible one, because 全部清空 has to
        // reach the hidden panels too.
        for (int m = 0; m < ModPingJie::kModeCount; ++m)
            for (int b = 0; b < w->BoxCount(m); ++b)
                w->InputBox(m, b)->setText(QStringLiteral("1"));
        w->ResultBox()->setText(QStringLiteral("1"));
        click(w, QStringLiteral("全部清空"));
        for (int m = 0; m < ModPingJie::kModeCount; ++m)
            for (int b = 0; b < w->BoxCount(m); ++b)
                QCOMPARE(w->InputBox(m, b)->countLabel()->text(), QStringLiteral("共 0 注"));
        QCOMPARE(w->ResultBox()->countLabel()->text(), QStringLiteral("共 0 注"));
    }

    void pingJieResultOutline()
    {
        FrmPingJie *w = FrmPingJie::Open(m_splice);
        // A widget gets keyboard focus only in the active window, so the test waits for activation
        // before it moves the focus.
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        BaseSetEdit *result = w->ResultBox()->edit();
        // Renders the result field and reads the pixel at its left edge, halfway down, where the
        // outline is drawn: grey while the focus is elsewhere, blue while the field has it.
        const auto edge = [result] { return result->grab().toImage().pixelColor(0, result->height() / 2); };
        w->InputBox(0, 0)->edit()->setFocus();
        QTRY_COMPARE(edge(), QColor(160, 160, 160));
        result->setFocus();
        QTRY_COMPARE(edge(), QColor(51, 153, 255));
    }

    // ---- FrmJiaoJi ----

    void jiaoJiStartsAfresh()
    {
        FrmJiaoJi *w = FrmJiaoJi::Open(m_jiaoJi);
        QCOMPARE(w->windowTitle(), QStringLiteral("交集与容错"));
        for (int i = 0; i < FrmJiaoJi::kBoxes; ++i)
            QCOMPARE(w->Frame(i)->title(), QStringLiteral("大底%1：0注").arg(i + 1));
        QCOMPARE(w->ResultBox()->countLabel()->text(), QStringLiteral("共 0 注"));
        QCOMPARE(w->ToleranceRow()->checkedIndexes(), QList<int>({0}));
        QVERIFY(isRed(w->ToleranceRow()->button(0)));
        QVERIFY(!isRed(w->ToleranceRow()->button(8)));
        for (const char *c : {"开始交集", "清空所有", "关闭", "粘贴", "复制", "清空", "8"})
            QVERIFY2(buttonByText(w, QString::fromUtf8(c)), c);

        QTest::keyClicks(w->Rich1(0), QStringLiteral("01 02"));
        w->ToleranceRow()->setChecked(3, true);
        // Open on a living window must not reset it. Only the close and reopen further down brings
        // back empty boxes and tolerance 0 alone.
        QCOMPARE(FrmJiaoJi::Open(m_jiaoJi), w);  // brought forward with its texts
        QCOMPARE(w->Rich1(0)->toPlainText(), QStringLiteral("01 02"));
        closeAndWait(w);
        w = FrmJiaoJi::Open(m_jiaoJi);
        QCOMPARE(w->Rich1(0)->toPlainText(), QString());
        QCOMPARE(w->ToleranceRow()->checkedIndexes(), QList<int>({0}));
    }

    void jiaoJiCaptions()
    {
        FrmJiaoJi *w = FrmJiaoJi::Open(m_jiaoJi);
        // The leading and trailing blanks must not add to the count, so the caption says 3.
        QTest::keyClicks(w->Rich1(2), QStringLiteral(" 01 02 03 "));
        QCOMPARE(w->Frame(2)->title(), QStringLiteral("大底3：3注"));
        QApplication::clipboard()->setText(QStringLiteral("7 8"));
        QTest::mouseClick(w->InputBox(2)->button(QStringLiteral("粘贴")), Qt::LeftButton);
        // Pasting replaces the old text: appending would have given 5 items, not 2.
        QCOMPARE(w->Frame(2)->title(), QStringLiteral("大底3：2注"));
        QTest::mouseClick(w->InputBox(2)->button(QStringLiteral("清空")), Qt::LeftButton);
        QCOMPARE(w->Frame(2)->title(), QStringLiteral("大底3：0注"));
    }

    void jiaoJiRun_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QList<int>>("tolerance");
        QTest::addColumn<QString>("result");
        QTest::newRow("plain") << QStringList{"01 02 03", "03 02 09"} << QList<int>{0} << "02 03";
        // Three boxes take part, as the empty one is not counted. 03 is in all three (tolerance
        // 0), while 02 and 04 are each missing from one (tolerance 1).
        QTest::newRow("two of three") << QStringList{"01 02 03", "", "02 03 04", "03 04 05"} << QList<int>{0, 1}
                                      << "02 03 04";
        // A repeat inside one box counts once. Were 07 counted twice, it would look present in
        // both boxes and would not match tolerance 1.
        QTest::newRow("repeat with 1 on") << QStringList{"07 07", "01"} << QList<int>{1} << "01 07";
        // The lone 5 is padded to the common width of two, so it equals 05 in the other box. The
        // result comes out sorted.
        QTest::newRow("short item") << QStringList{"15 5", "05 15"} << QList<int>{0} << "05 15";
        QTest::newRow("no tolerance") << QStringList{"01", "01"} << QList<int>{} << "";
    }
    void jiaoJiRun()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QList<int>, tolerance);
        QFETCH(QString, result);
        FrmJiaoJi *w = FrmJiaoJi::Open(m_jiaoJi);
        // A leftover result must be replaced even when the run finds nothing, as in the row
        // without tolerance.
        w->ResultBox()->setText(QStringLiteral("99"));
        for (int i = 0; i < boxes.size(); ++i)
            QTest::keyClicks(w->Rich1(i), boxes[i]);
        // Tolerance 0 is on in a new window and a click toggles it, so it is switched off first.
        // Rows that want 0 then switch it on again in the loop.
        click(w, QStringLiteral("0"));  // off
        for (int t : tolerance)
            click(w, QString::number(t));
        QCOMPARE(w->ToleranceRow()->checkedIndexes(), tolerance);
        click(w, QStringLiteral("开始交集"));
        QCOMPARE(w->Rich2()->toPlainText(), result);
        // Items are separated by single blanks, so their number is the blanks plus one: “02 03 04”
        // has two blanks and counts 3. Empty text needs its own case, as the sum would give 1.
        QCOMPARE(w->ResultBox()->countLabel()->text(),
                 CountLabel::CountText(result.isEmpty() ? 0 : static_cast<int>(result.count(u' ') + 1)));
    }

    void jiaoJiMessages_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("widths") << QStringList{"01 02", "", "001"} << "错误" << "只能用相同位数的号码进行交集。";
        // A box holding only blanks does not count as filled, which leaves one usable box. The
        // title differs from the other rows, yet the icon is the error icon here as well.
        QTest::newRow("one box") << QStringList{"", "  ", "01"} << "提示" << "交集容错最少需要2个大底。";
        QTest::newRow("six digits") << QStringList{"123456", "123456"} << "错误" << "只能对2到5位的号码进行交集。";
        // The message numbers the box by its place in the window, starting from 1.
        QTest::newRow("junk item") << QStringList{"12", "13 1?"} << "错误" << "大底2中的“1?”不是2位以内的数字。";
    }
    void jiaoJiMessages()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QString, title);
        QFETCH(QString, message);
        MsgBox::Capture capture;
        FrmJiaoJi *w = FrmJiaoJi::Open(m_jiaoJi);
        w->ResultBox()->setText(QStringLiteral("keep"));
        for (int i = 0; i < boxes.size(); ++i)
            w->Rich1(i)->setPlainText(boxes[i]);
        click(w, QStringLiteral("开始交集"));
        QCOMPARE(capture.shown().size(), 1);
        QCOMPARE(capture.last().icon, MsgBox::Icon::Error);
        QCOMPARE(capture.last().title, title);
        QCOMPARE(capture.last().text, message);
        // Each refused run must leave the earlier result in place.
        QCOMPARE(w->Rich2()->toPlainText(), QStringLiteral("keep"));
    }

    void jiaoJiClearing()
    {
        FrmJiaoJi *w = FrmJiaoJi::Open(m_jiaoJi);
        for (int i = 0; i < FrmJiaoJi::kBoxes; ++i)
            w->Rich1(i)->setPlainText(QStringLiteral("12"));
        w->ResultBox()->setText(QStringLiteral("12"));
        w->ToleranceRow()->setChecked(4, true);
        click(w, QStringLiteral("清空所有"));
        for (int i = 0; i < FrmJiaoJi::kBoxes; ++i) {
            QCOMPARE(w->Rich1(i)->toPlainText(), QString());
            QCOMPARE(w->Frame(i)->title(), QStringLiteral("大底%1：0注").arg(i + 1));
        }
        // Clearing covers the input boxes only. The result and the tolerance choice, here 0 and 4,
        // survive it.
        QCOMPARE(w->Rich2()->toPlainText(), QStringLiteral("12"));
        QCOMPARE(w->ToleranceRow()->checkedIndexes(), QList<int>({0, 4}));
        click(w, QStringLiteral("复制"));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("12"));
        QTest::mouseClick(w->ResultBox()->button(QStringLiteral("清空")), Qt::LeftButton);
        QCOMPARE(w->ResultBox()->countLabel()->text(), QStringLiteral("共 0 注"));
    }

    // SubmitText opens the window if needed, puts the text into the first empty box and returns
    // that box's index. It returns -1 when the text is empty or no box is free.
    void jiaoJiFillFirstEmpty()
    {
        QCOMPARE(FrmJiaoJi::SubmitText(m_jiaoJi, QString()), -1);
        QVERIFY(!m_jiaoJi.data());  // nothing selected: nothing opens
        QCOMPARE(FrmJiaoJi::SubmitText(m_jiaoJi, QStringLiteral("01 02")), 0);
        FrmJiaoJi *w = m_jiaoJi.data();
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->Frame(0)->title(), QStringLiteral("大底1：2注"));
        w->Rich1(1)->setPlainText(QStringLiteral("33"));
        w->Rich1(2)->setPlainText(QStringLiteral("  "));  // blank counts as empty
        QCOMPARE(FrmJiaoJi::SubmitText(m_jiaoJi, QStringLiteral("44 55 66")), 2);
        QCOMPARE(w->Frame(2)->title(), QStringLiteral("大底3：3注"));
        // Boxes 0 to 2 are taken by now, so each call must land in the next one, and the text is
        // the index itself. After the last box a further submit is turned down and changes no
        // text.
        for (int i = 3; i < FrmJiaoJi::kBoxes; ++i)
            QCOMPARE(w->FillFirstEmptyBox(QString::number(i)), i);
        QCOMPARE(FrmJiaoJi::SubmitText(m_jiaoJi, QStringLiteral("77")), -1);
        QStringList texts;
        for (int i = 0; i < FrmJiaoJi::kBoxes; ++i)
            texts << w->Rich1(i)->toPlainText();
        QCOMPARE(texts, QStringList({"01 02", "33", "44 55 66", "3", "4", "5", "6", "7"}));
    }

    void jiaoJiMegabytes()
    {
        // Half a million five-digit items (3 MB) pasted into one box.
        QStringList items;
        // 7 shares no factor with 100000, so i * 7 runs through all five-digit values once in
        // every 100000 steps, five times in total. Both 00007 and 99999 are therefore present, and
        // the caption still counts the repeats.
        for (int i = 0; i < 500000; ++i)
            items << QString::number((i * 7) % 100000).rightJustified(5, u'0');
        QApplication::clipboard()->setText(items.join(u' '));
        FrmJiaoJi *w = FrmJiaoJi::Open(m_jiaoJi);
        QTest::mouseClick(w->InputBox(0)->button(QStringLiteral("粘贴")), Qt::LeftButton);
        QCOMPARE(w->Frame(0)->title(), QStringLiteral("大底1：500000注"));
        w->Rich1(1)->setPlainText(QStringLiteral("00007 99999"));
        click(w, QStringLiteral("开始交集"));
        QCOMPARE(w->Rich2()->toPlainText(), QStringLiteral("00007 99999"));
    }

    // ---- the CLI runs the same engines ----

    void cliAgreesWithPingJie_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("two boxes") << 0 << QStringList{"12 13", "", "23 34 35"};
        QTest::newRow("five digits") << 2 << QStringList{"", "37 38", "", "", "", "", "", "", "", "45"};
        QTest::newRow("three-star") << 4 << QStringList{"123", "", "", "", "", "", "", "", "", "345 346"};
        QTest::newRow("bad item") << 3 << QStringList{"", "12", "", ""};
    }
    void cliAgreesWithPingJie()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, boxes);
        MsgBox::Capture capture;
        FrmPingJie *w = FrmPingJie::Open(m_splice);
        click(w, ModPingJie::ModeCaption(mode));
        QStringList args{"splice", "--mode", ModPingJie::ModeCaption(mode)};
        const QStringList labels = ModPingJie::BoxLabels(mode);
        for (int b = 0; b < boxes.size(); ++b) {
            w->InputBox(mode, b)->setText(boxes[b]);
            // Empty boxes can be left out on the command line because each --box names its label.
            // The intersection test below passes its empty sets instead, as those are told apart
            // by order alone.
            if (!boxes[b].isEmpty())
                args << "--box" << labels[b] + u'=' + boxes[b];
        }
        click(w, QStringLiteral("开始拼接"));
        const Run r = cli(args);
        // The window decides which outcome is expected. Without a message the command must exit
        // with 0 and print the result plus a newline; otherwise it must exit with 1, print the
        // same message as error text and nothing as output.
        if (capture.shown().isEmpty()) {
            QCOMPARE(r.status, 0);
            QCOMPARE(r.out, w->ResultBox()->text() + u'\n');
        } else {
            QCOMPARE(r.status, 1);
            QCOMPARE(r.err, capture.last().text + u'\n');
            QVERIFY(r.out.isEmpty());
        }
    }

    void cliAgreesWithJiaoJi_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("tolerance");
        QTest::newRow("plain") << QStringList{"01 02 03", "03 02 09"} << "0";
        // 456 is in all three filled boxes and 789 in two of them, so tolerance 0 and 1 together
        // keep both. The empty set in second place must not count as a box.
        QTest::newRow("gaps and tolerance") << QStringList{"123 456 789", "", "456 000", "789 456"} << "01";
        QTest::newRow("none on") << QStringList{"12", "12"} << "";
        QTest::newRow("widths") << QStringList{"12", "123"} << "0";
        QTest::newRow("one box") << QStringList{"12"} << "0";
    }
    void cliAgreesWithJiaoJi()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QString, tolerance);
        MsgBox::Capture capture;
        FrmJiaoJi *w = FrmJiaoJi::Open(m_jiaoJi);
        QStringList args{"intersect", "--tolerance", tolerance};
        for (int i = 0; i < boxes.size(); ++i) {
            w->Rich1(i)->setPlainText(boxes[i]);
            args << "--set" << boxes[i];
        }
        // The default 0 is cleared first, so that the row's digits alone decide which tolerances
        // are on. An empty string leaves none on.
        w->ToleranceRow()->setChecked(0, false);
        for (QChar c : tolerance)
            w->ToleranceRow()->setChecked(c.digitValue(), true);
        click(w, QStringLiteral("开始交集"));
        const Run r = cli(args);
        if (capture.shown().isEmpty()) {
            QCOMPARE(r.status, 0);
            QCOMPARE(r.out, w->Rich2()->toPlainText() + u'\n');
        } else {
            QCOMPARE(r.status, 1);
            QCOMPARE(r.err, capture.last().text + u'\n');
        }
    }

    // These rows are wrong in the arguments themselves, so they end with status 2, unlike the
    // status 1 given when well-formed arguments carry unusable numbers.
    void cliBadInput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("unknown mode") << QStringList{"splice", "--mode", "五星转二星"};
        QTest::newRow("no mode") << QStringList{"splice", "--box", "百十*=12"};
        QTest::newRow("unknown label") << QStringList{"splice", "--mode", "二星转三星", "--box", "万千*=12"};
        QTest::newRow("box without text") << QStringList{"splice", "--mode", "二星转三星", "--box", "百十*"};
        QTest::newRow("box twice") << QStringList{"splice", "--mode", "二星转三星", "--box", "百十*=1", "--box",
                                                  "百十*=2"};
        // The tolerance buttons of the window go up to 8, so 9 is out of range.
        QTest::newRow("tolerance 9") << QStringList{"intersect", "--tolerance", "9", "--set", "1", "--set", "1"};
        // Nine copies of the pair are joined and split at newlines, which yields 18 separate
        // arguments: one set more than the window's eight boxes.
        QTest::newRow("nine sets") << (QStringList{"intersect"} << QStringList(9, "--set\n12").join(u'\n').split(u'\n'));
        QTest::newRow("unknown option") << QStringList{"intersect", "--sets", "12"};
        QTest::newRow("missing value") << QStringList{"intersect", "--set"};
    }
    void cliBadInput()
    {
        QFETCH(QStringList, args);
        const Run r = cli(args);
        QCOMPARE(r.status, 2);
        QVERIFY(r.out.isEmpty());
        // Exactly one newline means the complaint is a single line, with no usage text after it.
        QCOMPARE(r.err.count(u'\n'), 1);
    }
};

// QTEST_MAIN supplies a main function that creates the application object the widgets need. The
// moc output is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(TestToolsWindows)
#include "test_tools_windows.moc"
