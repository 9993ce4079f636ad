/*
 * Checks the small input widgets and the message boxes by clicking and typing into them, then
 * reading text, palette, font, signals or pixels. The toggle slots cover single buttons and rows,
 * and the field slots follow text from the clipboard or keyboard through BaseSetField to its count
 * label and back to the clipboard. Messages are tested through MsgBox::Capture, which records them
 * and supplies answers so that no box waits for a user. Widgets are local to their slot; the
 * clipboard is shared, so the slots that read it put their own text there first.
 */
#include "gui/widgets/base_set_field.h"
#include "gui/widgets/count_label.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/toggle_button.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

class TestUi : public QObject
{
    Q_OBJECT

private slots:
    void toggleLook()
    {
        ToggleButton b(QStringLiteral("0"));
        QVERIFY(b.isCheckable());
        // The unticked look is black and not bold, the ticked one red and bold. Both parts must
        // change together.
        QCOMPARE(b.palette().color(QPalette::ButtonText), QColor(0, 0, 0));
        QVERIFY(!b.font().bold());
        QTest::mouseClick(&b, Qt::LeftButton);
        QVERIFY(b.isChecked());
        QCOMPARE(b.palette().color(QPalette::ButtonText), QColor(255, 0, 0));
        QVERIFY(b.font().bold());
        // Unticked from code this time, so the look has to follow the state and not the mouse
        // click.
        b.setChecked(false);
        QCOMPARE(b.palette().color(QPalette::ButtonText), QColor(0, 0, 0));
        QVERIFY(!b.font().bold());
    }

    void toggleRows()
    {
        // With false, several buttons can be ticked at once; the row built with true further down
        // holds one choice at a time.
        ToggleRow free({"0", "1", "2"}, false, QStringLiteral("容错："));
        QSignalSpy spy(&free, &ToggleRow::toggled);
        QTest::mouseClick(free.button(0), Qt::LeftButton);
        QTest::mouseClick(free.button(2), Qt::LeftButton);
        QCOMPARE(free.checkedIndexes(), QList<int>({0, 2}));
        QTest::mouseClick(free.button(0), Qt::LeftButton);
        QCOMPARE(free.checkedIndexes(), QList<int>({2}));
        // Ticking 0, ticking 2 and unticking 0 give one signal each.
        QCOMPARE(spy.count(), 3);

        ToggleRow modes({"a", "b", "c"}, true);
        // -1 means that nothing is ticked, which an exclusive row allows at the start.
        QCOMPARE(modes.checkedIndex(), -1);
        modes.setChecked(1, true);
        QTest::mouseClick(modes.button(2), Qt::LeftButton);
        QCOMPARE(modes.checkedIndexes(), QList<int>({2}));
        // The button that lost its tick to another one must also go back to the plain look.
        QCOMPARE(modes.button(1)->palette().color(QPalette::ButtonText), QColor(0, 0, 0));
        // Clicking the ticked one keeps it ticked.
        QTest::mouseClick(modes.button(2), Qt::LeftButton);
        QCOMPARE(modes.checkedIndex(), 2);
    }

    void tickedCaptionsFit()
    {
        // Toggles are as narrow as their captions; ticked, the bold caption still fits.
        const QStringList captions{"0", "8", "0组", "12路", "1码", "二星转三星", "组选"};
        ToggleRow row(captions, false);
        row.show();
        for (int i = 0; i < row.size(); ++i) {
            ToggleButton *b = row.button(i);
            // An ordinary push button with the same caption sets the upper limit for the toggle's
            // width.
            QPushButton wide(b->text());
            QVERIFY(b->width() <= wide.sizeHint().width());
            b->setChecked(true);
            // Ticking has made the font bold, so fontMetrics() now measures the wider caption. Six
            // pixels must be left over, or the text would be cut when ticked.
            QVERIFY2(b->fontMetrics().horizontalAdvance(b->text()) + 6 <= b->width(), qPrintable(b->text()));
        }
    }

    void countLabel()
    {
        CountLabel l;
        QCOMPARE(l.text(), QStringLiteral("共 0 注"));
        // A negative count is shown as it is. fieldActions gets -1 for a text in which a number
        // does not have the set width.
        l.setCount(-1);
        QCOMPARE(l.text(), QStringLiteral("共 -1 注"));
    }

    void fieldActions()
    {
        BaseSetField f({"粘贴", "反集", "复制", "清空"});
        // Numbers are to have three digits. In the pasted text both the blank and the line break
        // part them, which gives 3.
        f.setCountWidth(3);
        // isVisibleTo asks whether the label would show if the field did, so the field need not be
        // shown here.
        QVERIFY(f.countLabel()->isVisibleTo(&f));
        QApplication::clipboard()->setText(QStringLiteral("123 456\n789"));
        QTest::mouseClick(f.button(QStringLiteral("粘贴")), Qt::LeftButton);
        QCOMPARE(f.text(), QStringLiteral("123 456\n789"));
        QCOMPARE(f.countLabel()->text(), QStringLiteral("共 3 注"));

        f.setText(QStringLiteral("111 2222"));
        // 2222 has four digits, so the whole text counts as -1 and not as the one good number.
        // Copying still hands it over unchanged.
        QCOMPARE(f.countLabel()->text(), QStringLiteral("共 -1 注"));
        QTest::mouseClick(f.button(QStringLiteral("复制")), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("111 2222"));

        // A window's own action is a plain button.
        QSignalSpy own(f.button(QStringLiteral("反集")), &QPushButton::clicked);
        QTest::mouseClick(f.button(QStringLiteral("反集")), Qt::LeftButton);
        QCOMPARE(own.count(), 1);
        QCOMPARE(f.text(), QStringLiteral("111 2222"));

        QTest::mouseClick(f.button(QStringLiteral("清空")), Qt::LeftButton);
        QCOMPARE(f.text(), QString());
        QCOMPARE(f.countLabel()->text(), QStringLiteral("共 0 注"));
        // A caption that was not in the constructor's list has no button, and the lookup gives
        // null.
        QVERIFY(!f.button(QStringLiteral("反选")));
    }

    void fieldTyping()
    {
        BaseSetField f({"清空"});
        QSignalSpy counts(&f, &BaseSetField::countChanged);
        // This counter takes the length of the text, so the counts below show exactly what text it
        // is handed. The false argument hides the label, yet count() and countChanged keep
        // working.
        f.setCounter([](const QString &t) { return static_cast<int>(t.size()); }, false);
        QVERIFY(!f.countLabel()->isVisibleTo(&f));
        QTest::keyClicks(f.edit(), QStringLiteral("12"));
        QCOMPARE(f.count(), 2);
        QCOMPARE(counts.count(), 2);
        // A line break counts as the CR LF pair of the rules.
        QTest::keyClick(f.edit(), Qt::Key_Return);
        // Two digits plus the two characters CR LF make 4, although the editor took a single key
        // press.
        QCOMPARE(f.count(), 4);
        QCOMPARE(f.edit()->ruleText(), QStringLiteral("12\r\n"));
    }

    void fieldTidy()
    {
        BaseSetField f({});
        f.setTidyOnChange(true);
        f.setCountWidth(5);
        f.setText(QStringLiteral("12345\n23456$34567||45678 "));
        // The line break, the $ and the double bar each become one blank, and the blank at the end
        // is dropped.
        QCOMPARE(f.text(), QStringLiteral("12345 23456 34567 45678"));
        QCOMPARE(f.countLabel()->text(), QStringLiteral("共 4 注"));
        // A comma is not tidied away, yet it still parts the numbers for the count.
        f.setText(QStringLiteral("12345,23456"));
        QCOMPARE(f.text(), QStringLiteral("12345,23456"));
        QCOMPARE(f.count(), 2);
    }

    void fieldLongText()
    {
        QStringList all;
        for (int v = 0; v < 100000; ++v)
            all << QString::number(v).rightJustified(5, u'0');
        const QString text = all.join(u' ');
        BaseSetField f({"复制"});
        f.setCountWidth(5);
        f.resize(400, 300);
        f.show();
        f.setText(text);
        QCOMPARE(f.count(), 100000);
        QTest::mouseClick(f.button(QStringLiteral("复制")), Qt::LeftButton);
        // 100000 numbers of 5 digits and 99999 blanks between them make 599999 characters, so
        // nothing was cut on the way.
        QCOMPARE(QApplication::clipboard()->text().size(), qsizetype(599999));
    }

    void focusOutline()
    {
        QWidget w;
        auto *a = new BaseSetEdit(&w);
        auto *b = new BaseSetEdit(&w);
        a->setFocusOutline(true);
        a->setGeometry(10, 10, 200, 100);
        b->setGeometry(10, 120, 200, 100);
        w.resize(220, 230);
        w.show();
        // Keyboard focus takes effect in an active window, so the outline can be tested only after
        // activation.
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The pixel halfway down the left edge of the 100-pixel-high editor, where the outline is
        // drawn.
        const auto edge = [a] { return a->grab().toImage().pixelColor(0, 50); };
        // Focus goes to the other editor first, so that the grey edge is seen before the blue one.
        b->setFocus();
        // Repainting follows the focus change through the event loop, so the colour is polled.
        QTRY_COMPARE(edge(), QColor(160, 160, 160));
        a->setFocus();
        QTRY_COMPARE(edge(), QColor(51, 153, 255));
    }

    void messageCapture()
    {
        MsgBox::Capture outer;
        MsgBox::Information(nullptr, QStringLiteral("完成"));
        QCOMPARE(outer.last().title, QStringLiteral("提示"));
        QCOMPARE(outer.last().icon, MsgBox::Icon::Information);
        {
            // While the inner capture lives it takes the messages, and the outer one keeps its
            // earlier record.
            MsgBox::Capture inner;
            // The answer holds for one question. The second one falls back to yes and returns
            // true.
            inner.setNextAnswer(QMessageBox::No);
            QVERIFY(!MsgBox::Question(nullptr, QStringLiteral("清空吗？"), QStringLiteral("清空")));
            QVERIFY(MsgBox::Question(nullptr, QStringLiteral("再问")));
            QCOMPARE(inner.shown().size(), 2);
            QCOMPARE(inner.shown()[0].title, QStringLiteral("清空"));
            QCOMPARE(inner.shown()[0].icon, MsgBox::Icon::Question);
        }
        MsgBox::Error(nullptr, QStringLiteral("坏了"));
        // The outer capture has the first information and this error; the two questions went to
        // the inner one.
        QCOMPARE(outer.shown().size(), 2);
        QCOMPARE(outer.last().title, QStringLiteral("错误"));
        QCOMPARE(outer.last().icon, MsgBox::Icon::Error);
    }
};

// A full QApplication is needed for the widgets, the focus handling and the clipboard.
QTEST_MAIN(TestUi)
#include "test_ui.moc"
