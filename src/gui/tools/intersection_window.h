#pragma once
// "交集与容错": intersects up to eight base sets with tolerance (engine: intersection.h).

#include <QList>
#include <QWidget>

class BaseSetField;
class BaseSetEdit;
class QGroupBox;
class ToggleRow;

class FrmJiaoJi : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kBoxes = 8;

    // Opens the one window `slot` holds without blocking, or brings it forward
    // with the texts it holds. It is discarded on close; the next Open starts afresh.
    static FrmJiaoJi *Open(QPointer<FrmJiaoJi> &slot, QWidget *owner = nullptr);
    // "提交到交集": opens the window and puts the text into the first empty box.
    // Returns that box's index, or -1 when the text is empty or every box holds text.
    static int SubmitText(QPointer<FrmJiaoJi> &slot, const QString &text, QWidget *owner = nullptr);

    explicit FrmJiaoJi(QWidget *parent = nullptr);
    ~FrmJiaoJi() override;

    // The input boxes by index 0..7 and the result box.
    BaseSetEdit *Rich1(int index) const;
    BaseSetEdit *Rich2() const;
    BaseSetField *InputBox(int index) const { return m_boxes.value(index); }
    BaseSetField *ResultBox() const { return m_result; }
    QGroupBox *Frame(int index) const { return m_frames.value(index); }
    ToggleRow *ToleranceRow() const { return m_tolerance; }

    // Writes the text into the first box (in the order 1 to 8) whose text is
    // empty or blank; returns its index, or -1 when every box holds text.
    int FillFirstEmptyBox(const QString &text);

    void ButStartJiaoJi();
    void ButClearAll();

private:
    QList<QGroupBox *> m_frames;
    QList<BaseSetField *> m_boxes;
    BaseSetField *m_result;
    ToggleRow *m_tolerance;
};
