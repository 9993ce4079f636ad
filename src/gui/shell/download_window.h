#pragma once
// FrmDownload: fills the draw table with past Chongqing draws, one day page at a time.

#include "io/feeds/history_download.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

class FrmDownload : public QDialog
{
    Q_OBJECT
public:
    FrmDownload(DrawTable &store, PageFetcher &fetcher, const Clock &clock, const ServiceAddresses &addresses,
                QWidget *parent = nullptr);

    QComboBox *CountList() const { return m_count; }
    QPushButton *StartButton() const { return m_start; }
    QString StatusText() const;

private:
    void startDownload();
    void downloadFinished(const HistoryDownload::Result &result);

    HistoryDownload m_download;
    QComboBox *m_count;
    QPushButton *m_start;
    QLabel *m_status;
    QProgressBar *m_progress;
};
