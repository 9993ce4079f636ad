/*
 * Edits and tries out the settings for cutting numbers from a plan text, and shows the cut numbers
 * in a window of their own. The setup dialog works on its edit boxes: a test extracts with their
 * current content and stores nothing, and only a confirmed dialog writes to the caller's settings.
 * The result window does no extracting; its owner pushes text in and learns from closed() that it
 * has gone.
 */
#include "gui/online/auto_extract_windows.h"

#include "gui/widgets/centre_window.h"
#include "gui/widgets/message_box.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The settings are held by reference, so the caller's object must outlive the dialog. The boxes
// are filled once, here; a later change to the settings from elsewhere does not show in an open
// dialog.
FrmAutoTiChuSetup::FrmAutoTiChuSetup(AutoTiChu::Settings &settings, std::function<QString()> planText, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint)
    , m_settings(settings)
    , m_planText(std::move(planText))
{
    setObjectName(QStringLiteral("FrmAutoTiChuSetup"));
    setWindowTitle(QStringLiteral("自动提取设置"));
    auto *v = new QVBoxLayout(this);
    auto *frame = new QGroupBox(QStringLiteral("设置"));
    auto *form = new QFormLayout(frame);
    m_first = new QLineEdit(settings.FirstSelText);
    m_firstStep = new QLineEdit(QString::number(settings.FirstStep));
    m_end = new QLineEdit(settings.EndSelText);
    m_endStep = new QLineEdit(QString::number(settings.EndStep));
    form->addRow(QStringLiteral("被提取号码前的固定字符："), m_first);
    form->addRow(QStringLiteral("前固定字符增加量："), m_firstStep);
    form->addRow(QStringLiteral("被提取号码后的固定字符："), m_end);
    form->addRow(QStringLiteral("后固定字符增加量："), m_endStep);
    v->addWidget(frame);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("提取号码：")));
    m_result = new QLineEdit;
    m_result->setReadOnly(true);
    m_result->setMinimumWidth(220);
    row->addWidget(m_result, 1);
    m_test = new QPushButton(QStringLiteral("测试提取"));
    m_ok = new QPushButton(QStringLiteral("确定"));
    row->addWidget(m_test);
    row->addWidget(m_ok);
    v->addLayout(row);
    connect(m_test, &QPushButton::clicked, this, &FrmAutoTiChuSetup::test);
    connect(m_ok, &QPushButton::clicked, this, &FrmAutoTiChuSetup::accept);
    setFixedSize(sizeHint());
    CentreOnScreen(this);
}

// Asks for the plan text at each press, so it works on the current plan. Without a planText
// function an empty text is used. A failed extraction leaves the result box as it was.
void FrmAutoTiChuSetup::test()
{
    const AutoTiChu::Settings s{m_first->text(), AutoTiChu::ReadStepOrZero(m_firstStep->text()), m_end->text(),
                                AutoTiChu::ReadStepOrZero(m_endStep->text())};
    const AutoTiChu::Result r = AutoTiChu::Extract(m_planText ? m_planText() : QString(), s);
    if (!r.ok) {
        MsgBox::Error(this, QStringLiteral("设置不正确。"), MsgBox::TiShi());
        return;
    }
    m_result->setText(r.text);
}

void FrmAutoTiChuSetup::accept()
{
    int first = 0, end = 0;
    // Both steps are read into locals first, so a bad one in either box leaves the stored settings
    // wholly unchanged and the dialog open.
    if (!AutoTiChu::ReadStep(m_firstStep->text(), &first) || !AutoTiChu::ReadStep(m_endStep->text(), &end)) {
        MsgBox::Error(this, QStringLiteral("设置不正确。"), MsgBox::TiShi());
        return;
    }
    m_settings = {m_first->text(), first, m_end->text(), end};
    // The base call must be qualified: a plain accept() would call this override again without
    // end.
    QDialog::accept();
}

FrmAutoTiChu::FrmAutoTiChu(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FrmAutoTiChu"));
    setWindowTitle(QStringLiteral("自动提取号码"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    m_text = new QPlainTextEdit;
    v->addWidget(m_text, 1);
    auto *row = new QHBoxLayout;
    row->addWidget(new QPushButton(QStringLiteral("选项")));
    row->addStretch();
    v->addLayout(row);
    resize(420, 260);
}

// Replaces the whole content. The box is editable, so anything typed into it is lost at the next
// call.
void FrmAutoTiChu::SetText(const QString &text)
{
    m_text->setPlainText(text);
}

QString FrmAutoTiChu::Text() const
{
    return m_text->toPlainText();
}

void FrmAutoTiChu::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Only the first show loads AutoToString and centres the window. Without the guard, hiding and
    // showing again would overwrite the current text and undo the user's placement. Text given to
    // SetText() before the first show is replaced here.
    if (m_shown)
        return;
    m_shown = true;
    m_text->setPlainText(AutoToString);
    CentreOnScreen(this);
}

// Merely hiding the window does not come through here, so closed() is emitted for a real close
// only.
void FrmAutoTiChu::closeEvent(QCloseEvent *e)
{
    QWidget::closeEvent(e);
    emit closed();
}
