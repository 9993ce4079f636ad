#pragma once
// FrmAutoTiChuSetup (the anchors and offsets) and FrmAutoTiChu (the cut numbers).

#include "core/online/auto_extract.h"

#include <QDialog>
#include <QWidget>
#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class FrmAutoTiChuSetup : public QDialog
{
    Q_OBJECT
public:
    // settings is read when the window opens and written by "确定"; planText gives the
    // plan text "测试提取" works on.
    FrmAutoTiChuSetup(AutoTiChu::Settings &settings, std::function<QString()> planText, QWidget *parent = nullptr);

    QLineEdit *FirstSelBox() const { return m_first; }
    QLineEdit *FirstStepBox() const { return m_firstStep; }
    QLineEdit *EndSelBox() const { return m_end; }
    QLineEdit *EndStepBox() const { return m_endStep; }
    QLineEdit *ResultBox() const { return m_result; }
    QPushButton *TestButton() const { return m_test; }
    QPushButton *OkButton() const { return m_ok; }

private:
    void test();
    void accept() override;

    AutoTiChu::Settings &m_settings;
    std::function<QString()> m_planText;
    QLineEdit *m_first, *m_firstStep, *m_end, *m_endStep, *m_result;
    QPushButton *m_test, *m_ok;
};

class FrmAutoTiChu : public QWidget
{
    Q_OBJECT
public:
    explicit FrmAutoTiChu(QWidget *parent = nullptr);

    QString AutoToString;  // shown when the window opens
    void SetText(const QString &text);
    QString Text() const;
    QPlainTextEdit *TextBox() const { return m_text; }

signals:
    void closed();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    QPlainTextEdit *m_text;
    bool m_shown = false;
};
