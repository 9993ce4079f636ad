#pragma once
// The progress of a long file job with its "停止": a small dialog over the
// window, shown once the job has run a moment (a quick one never flashes it),
// that closes only when its owner deletes it. The window keeps running.

#include <QProgressDialog>

class JobProgress : public QProgressDialog
{
    Q_OBJECT

public:
    JobProgress(const QString &title, const QString &label, int total, QWidget *parent);
    // The count, and a new label unless a stop has been asked for.
    void Count(int done, int total, const QString &label = {});

signals:
    // "停止" pressed: the job is asked to stop; the dialog says so until it has.
    void stopRequested();

private:
    bool m_stopping = false;
};
