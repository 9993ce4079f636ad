/*
 * Configures a non-modal progress dialog that stays up at full count and after its stop button is
 * pressed. A press only changes the dialog's look and emits stopRequested; the owner ends the job.
 */
#include "gui/widgets/job_progress.h"

#include <QPushButton>

JobProgress::JobProgress(const QString &title, const QString &label, int total, QWidget *parent)
    : QProgressDialog(label, QString(), 0, total, parent)
{
    setObjectName(QStringLiteral("JobProgress"));
    setWindowTitle(title);
    setWindowModality(Qt::NonModal);
    setAutoClose(false);
    setAutoReset(false);
    setMinimumDuration(400);
    setMinimumWidth(320);
    // Our own button: the dialog's would hide it at once, before the job has stopped.
    auto *stop = new QPushButton(QStringLiteral("停止"), this);
    stop->setObjectName(QStringLiteral("StopJob"));
    setCancelButton(stop);
    // QProgressDialog wires canceled to its own cancel slot, which hides the dialog; without this
    // line a press would run both.
    disconnect(this, &QProgressDialog::canceled, this, &QProgressDialog::cancel);
    connect(this, &QProgressDialog::canceled, this, [this, stop] {
        m_stopping = true;
        stop->setEnabled(false);
        setLabelText(QStringLiteral("正在停止…"));
        emit stopRequested();
    });
    setValue(0);
}

void JobProgress::Count(int done, int total, const QString &label)
{
    if (!label.isEmpty() && !m_stopping)
        setLabelText(label);
    // The maximum goes first, so that done is measured against the new total.
    setMaximum(total);
    setValue(done);
}
