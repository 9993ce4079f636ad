#pragma once
// Shared helpers of the window tests: finding controls by caption and
// answering the pickers a click opens.

#include "gui/widgets/dialog_host.h"

#include <QAbstractButton>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>

namespace TestSupport {

// The first push button under parent with this caption.
// Types text key by key as a keyboard would, Chinese punctuation included
// (QTest::keyClicks takes ASCII only).
inline void TypeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

inline QPushButton *ButtonIn(QWidget *parent, const QString &caption)
{
    for (QPushButton *b : parent->findChildren<QPushButton *>())
        if (b->text() == caption)
            return b;
    return nullptr;
}

// A picker made without a modal loop, taken over as its own type and shown;
// null when it is of another type.
template <typename T>
std::unique_ptr<T> ShownAs(std::unique_ptr<QDialog> dialog)
{
    T *t = qobject_cast<T *>(dialog.get());
    if (!t)
        return nullptr;
    dialog.release();
    std::unique_ptr<T> out(t);
    out->show();
    return out;
}

// Clicks the button with the picker it opens answered by `answer`, as the user
// would act on it; without an answer the picker is cancelled.
inline void ClickAnswering(QAbstractButton *button, const std::function<void(QDialog *)> &answer = {})
{
    DialogHost::Capture dialogs;
    if (answer)
        dialogs.answerNext(answer);
    button->click();
}

// The list the viewer that `button` opens shows; the viewer is cancelled.
inline QString ViewerText(QAbstractButton *button)
{
    QString shown;
    ClickAnswering(button, [&](QDialog *d) {
        shown = d->findChild<QPlainTextEdit *>()->toPlainText();
        ButtonIn(d, QStringLiteral("取消"))->click();
    });
    return shown;
}

}  // namespace TestSupport
