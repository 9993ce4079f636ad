#pragma once
// FrmMainDownload: the small window shown while the program checks its version
// and fetches the first draws.

#include <QDialog>

class QLabel;
class QProgressBar;

class FrmMainDownload : public QDialog
{
    Q_OBJECT
public:
    explicit FrmMainDownload(QWidget *parent = nullptr);

    QString StatusText() const;
    void SetStatusText(const QString &text);
    void SetStatusVisible(bool visible);
    bool StatusVisible() const;
    // Shows the bar with its value and, when text is not empty, its text.
    void SetProgress(int value, int maximum, const QString &text = {});
    QString ProgressText() const;
    bool ProgressVisible() const;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    QLabel *m_status;
    QProgressBar *m_progress;
};
