/*
 * Runs dialogs modally or, while a capture is installed, answers them from its queues. Both entry
 * points test one static pointer first: with a capture, Exec shows the dialog without a modal loop
 * and ChooseFile builds none. Captures nest through that pointer, so they must end in reverse
 * order of creation.
 */
#include "gui/widgets/dialog_host.h"

#include "gui/widgets/file_folder.h"

#include <QDialog>
#include <QFileDialog>

DialogHost::Capture *DialogHost::s_capture = nullptr;

DialogHost::Capture::Capture()
    : m_outer(DialogHost::s_capture)
{
    DialogHost::s_capture = this;
}

DialogHost::Capture::~Capture()
{
    DialogHost::s_capture = m_outer;
}

bool DialogHost::Exec(QDialog *dialog)
{
    if (!s_capture)
        return dialog->exec() == QDialog::Accepted;
    ++s_capture->m_dialogs;
    // Unlike exec(), show() keeps an earlier result, so a reused dialog could still count as
    // accepted.
    dialog->setResult(QDialog::Rejected);
    dialog->show();
    // The answer leaves the queue before it runs, so a dialog it opens through Exec takes the next
    // one.
    if (!s_capture->m_answers.isEmpty())
        s_capture->m_answers.takeFirst()(dialog);
    // Still open after the answer: left as a cancel would leave it.
    if (dialog->isVisible())
        dialog->reject();
    return dialog->result() == QDialog::Accepted;
}

std::optional<QString> DialogHost::ChooseFile(QWidget *parent, const FileQuestion &question)
{
    if (s_capture) {
        // Recorded before the path check, so cancelled questions are listed too.
        s_capture->m_questions << question;
        if (s_capture->m_paths.isEmpty())
            return std::nullopt;
        return s_capture->m_paths.takeFirst();
    }
    QFileDialog dialog(parent, question.caption, FileFolder::Start());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(question.saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(question.saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(question.filter);
    dialog.setDefaultSuffix(question.defaultSuffix);
    if (question.saving && !question.suggestedName.isEmpty())
        dialog.selectFile(question.suggestedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    FileFolder::Remember(dialog.selectedFiles().first());
    return dialog.selectedFiles().first();
}
