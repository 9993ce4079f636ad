#pragma once
// Modal pickers and file questions go through DialogHost, as message boxes go
// through MsgBox, so that tests answer them where they click: while a
// DialogHost::Capture exists a picker is shown without a modal loop and handed
// to the next answer, and a file question takes the next path given.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QDialog;
class QWidget;

class DialogHost
{
public:
    // Shows the dialog modally; true when the user confirmed it.
    static bool Exec(QDialog *dialog);

    struct FileQuestion
    {
        FileQuestion(QString caption_, bool saving_, QString filter_, QString defaultSuffix_,
                     QString suggestedName_ = {})
            : caption(std::move(caption_))
            , saving(saving_)
            , filter(std::move(filter_))
            , defaultSuffix(std::move(defaultSuffix_))
            , suggestedName(std::move(suggestedName_))
        {}
        QString caption;
        bool saving = false;
        QString filter;         // "条件方案 (*.json)"
        QString defaultSuffix;  // added to a name typed without one
        QString suggestedName;  // a save dialog's proposal, in the start folder
    };
    // The file the user chose; nothing when cancelled.
    static std::optional<QString> ChooseFile(QWidget *parent, const FileQuestion &question);

    class Capture
    {
    public:
        Capture();
        ~Capture();
        Capture(const Capture &) = delete;
        Capture &operator=(const Capture &) = delete;

        // Acts on the next picker, shown, as the user would; a picker no answer
        // is left for is cancelled. Exec's result is whether it was accepted.
        void answerNext(std::function<void(QDialog *)> answer) { m_answers << std::move(answer); }
        // The next file question's answer; none left: cancelled.
        void chooseNext(const QString &path) { m_paths << path; }
        int dialogsShown() const { return m_dialogs; }
        const QList<FileQuestion> &fileQuestions() const { return m_questions; }

    private:
        friend class DialogHost;
        QList<std::function<void(QDialog *)>> m_answers;
        QStringList m_paths;
        QList<FileQuestion> m_questions;
        int m_dialogs = 0;
        Capture *m_outer = nullptr;
    };

private:
    static Capture *s_capture;
};
