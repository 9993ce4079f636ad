/*
 * Shows message boxes, or records them while a Capture is alive. The blocking helpers all go
 * through Show, which handles both cases; Notice has its own branch because it returns without
 * waiting. Captures nest through m_outer and must be destroyed in reverse order, as each
 * destructor puts back the one before it.
 */
#include "gui/widgets/message_box.h"

MsgBox::Capture *MsgBox::s_capture = nullptr;

MsgBox::Capture::Capture() : m_outer(MsgBox::s_capture)
{
    MsgBox::s_capture = this;
}

MsgBox::Capture::~Capture()
{
    MsgBox::s_capture = m_outer;
}

QMessageBox::StandardButton MsgBox::Show(QWidget *parent, Icon icon, const QString &title, const QString &text,
                                         QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    if (s_capture) {
        s_capture->m_shown << Shown{icon, title, text};
        // Queued answers win over the default button and are returned as they are, without a check
        // against the buttons offered.
        if (!s_capture->m_answers.isEmpty())
            return s_capture->m_answers.takeFirst();
        if (defaultButton != QMessageBox::NoButton)
            return defaultButton;
        // Reached with no answer queued and no default: Yes if it is among the buttons, else Ok.
        return (buttons & QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    }
    QMessageBox::Icon qicon = QMessageBox::Information;
    switch (icon) {
    case Icon::Information: qicon = QMessageBox::Information; break;
    case Icon::Error: qicon = QMessageBox::Critical; break;
    case Icon::Question: qicon = QMessageBox::Question; break;
    case Icon::Warning: qicon = QMessageBox::Warning; break;
    case Icon::None: qicon = QMessageBox::NoIcon; break;
    }
    QMessageBox box(qicon, title, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void MsgBox::Information(QWidget *parent, const QString &text, const QString &title)
{
    Show(parent, Icon::Information, title, text);
}

void MsgBox::Error(QWidget *parent, const QString &text, const QString &title)
{
    Show(parent, Icon::Error, title, text);
}

void MsgBox::Warning(QWidget *parent, const QString &text, const QString &title)
{
    Show(parent, Icon::Warning, title, text);
}

void MsgBox::Notice(QWidget *parent, const QString &text, const QString &title)
{
    // Records the notice but takes no queued answer, so the next answer stays in place for the
    // next box that goes through Show.
    if (s_capture) {
        s_capture->m_shown << Shown{Icon::Warning, title, text};
        return;
    }
    auto *box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    // No pointer to the box is kept, so it deletes itself on closing.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

bool MsgBox::Question(QWidget *parent, const QString &text, const QString &title)
{
    // Any result other than Yes counts as a refusal.
    return Show(parent, Icon::Question, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        == QMessageBox::Yes;
}

void MsgBox::Plain(QWidget *parent, const QString &text)
{
    Show(parent, Icon::None, QString(), text);
}
