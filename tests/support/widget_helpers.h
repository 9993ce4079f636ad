#pragma once
// Shared helpers of the window tests: finding controls by caption and
// answering the modal dialogs a click opens.

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace TestSupport {

// The first push button under parent with this caption.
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

// Calls answer(dialog) with the next modal dialog once it is shown, as the
// user would act on it; gives up after a minute (a first file dialog can be slow on a loaded machine).
inline void AnswerModalSoon(const std::function<void(QWidget *)> &answer)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            timer->stop();
            answer(w);
            timer->deleteLater();
        }
    });
    timer->start();
    QTimer::singleShot(60000, timer, &QObject::deleteLater);
}

// Closes whatever modal dialog a picker shows, as the user's cancel would.
inline void CancelModalSoon()
{
    AnswerModalSoon([](QWidget *w) { w->close(); });
}

// Answers the next file dialog with this path, repeated until it closes.
inline void ChooseFileSoon(const QString &path)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    auto answered = std::make_shared<bool>(false);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, path, answered] {
        QWidget *w = QApplication::activeModalWidget();
        auto *d = qobject_cast<QFileDialog *>(w);
        if (!d) {
            if (w)
                w->close();
            if (w || *answered) {
                timer->stop();
                timer->deleteLater();
            }
            return;
        }
        *answered = true;
        // The dialog may open on a folder another run remembered and removed since.
        d->setDirectory(QFileInfo(path).absolutePath());
        d->selectFile(QFileInfo(path).fileName());
        QMetaObject::invokeMethod(d, "accept");
    });
    timer->start();
    QTimer::singleShot(60000, timer, &QObject::deleteLater);
}

}  // namespace TestSupport
