#pragma once
// "大底拼接": splices a wider base set from position parts (engine: splice.h).

#include <QList>
#include <QWidget>

class BaseSetField;
class QStackedWidget;
class ToggleRow;
class QPushButton;

class FrmPingJie : public QWidget
{
    Q_OBJECT

public:
    // Opens the one window `slot` holds without blocking, or brings it forward
    // when open. It is discarded on close; the next Open starts afresh.
    static FrmPingJie *Open(QPointer<FrmPingJie> &slot, QWidget *owner = nullptr);

    explicit FrmPingJie(QWidget *parent = nullptr);
    ~FrmPingJie() override;

    int SelectedMode() const { return m_mode; }
    void SelectMode(int mode);
    int BoxCount(int mode) const { return static_cast<int>(m_boxes.value(mode).size()); }
    BaseSetField *InputBox(int mode, int box) const { return m_boxes.value(mode).value(box); }
    BaseSetField *ResultBox() const { return m_result; }
    ToggleRow *ModeRow() const { return m_modeRow; }

    void ButStartPingJie();
    void ButFanJi();
    void ButClearAll();

private:
    QWidget *buildPanel(int mode);

    ToggleRow *m_modeRow;
    QStackedWidget *m_panels;
    QList<QList<BaseSetField *>> m_boxes;  // [mode][box]
    BaseSetField *m_result;
    int m_mode = -1;
};
