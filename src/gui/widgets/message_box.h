#pragma once
// Message boxes with the program's titles and icons. Every window shows its
// messages through MsgBox so that tests can answer them: while a
// MsgBox::Capture exists, no box is shown; each one is recorded and answered.

#include <QList>
#include <QMessageBox>
#include <QString>

class QWidget;

class MsgBox
{
public:
    enum class Icon { Information, Error, Question, Warning, None };

    struct Shown
    {
        Icon icon;
        QString title;
        QString text;
    };

    // The titles in use.
    static QString TiShi() { return QStringLiteral("提示"); }
    static QString CuoWu() { return QStringLiteral("错误"); }

    static QMessageBox::StandardButton Show(QWidget *parent, Icon icon, const QString &title, const QString &text,
                                            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    // Results and notices.
    static void Information(QWidget *parent, const QString &text, const QString &title = TiShi());
    // Setting errors.
    static void Error(QWidget *parent, const QString &text, const QString &title = CuoWu());
    static void Warning(QWidget *parent, const QString &text, const QString &title = TiShi());
    // A warning that does not wait: shown and left open while the program goes on.
    static void Notice(QWidget *parent, const QString &text, const QString &title = TiShi());
    // A result without icon or title.
    static void Plain(QWidget *parent, const QString &text);
    // Yes/No question; true for Yes.
    static bool Question(QWidget *parent, const QString &text, const QString &title = TiShi());

    class Capture
    {
    public:
        Capture();
        ~Capture();
        Capture(const Capture &) = delete;
        Capture &operator=(const Capture &) = delete;

        // Answers for the next boxes, in order; afterwards a box gets its
        // default button (Yes for questions, else Ok).
        void setNextAnswer(QMessageBox::StandardButton answer) { m_answers << answer; }
        const QList<Shown> &shown() const { return m_shown; }
        Shown last() const { return m_shown.isEmpty() ? Shown{Icon::Information, {}, {}} : m_shown.last(); }
        void clear() { m_shown.clear(); }

    private:
        friend class MsgBox;
        QList<Shown> m_shown;
        QList<QMessageBox::StandardButton> m_answers;
        Capture *m_outer = nullptr;
    };

private:
    static Capture *s_capture;
};
