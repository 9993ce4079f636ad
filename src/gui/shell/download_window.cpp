/*
 * Runs the modal window that fetches past draws. The start button hands the chosen count to the
 * HistoryDownload member, whose progressed and finished signals then drive the bar, the status
 * line and the closing message. A failed run leaves the window open for another try, while a
 * successful one accepts the dialog.
 */
#include "gui/shell/download_window.h"

#include "gui/widgets/message_box.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

FrmDownload::FrmDownload(DrawTable &store, PageFetcher &fetcher, const Clock &clock,
                         const ServiceAddresses &addresses, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_download(store, fetcher, clock, addresses)
    , m_count(new QComboBox)
    , m_start(new QPushButton(QStringLiteral("开始下载")))
    , m_status(new QLabel)
    , m_progress(new QProgressBar)
{
    setObjectName(QStringLiteral("FrmDownload"));
    setWindowTitle(QStringLiteral("下载历史奖号"));
    setModal(true);

    auto *frame = new QGroupBox(QStringLiteral("最近期数"));
    auto *row = new QHBoxLayout(frame);
    row->addWidget(new QLabel(QStringLiteral("期数：")));
    m_count->addItems(HistoryDownload::Entries());
    m_count->setCurrentIndex(0);
    row->addWidget(m_count);
    row->addWidget(new QLabel(QStringLiteral("选择最近期数")));
    row->addStretch();

    auto *v = new QVBoxLayout(this);
    v->addWidget(frame);
    v->addWidget(m_start, 0, Qt::AlignHCenter);
    v->addWidget(m_status);
    m_status->hide();
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(6);
    m_progress->hide();
    v->addWidget(m_progress);
    setFixedSize(360, 170);

    connect(m_start, &QPushButton::clicked, this, &FrmDownload::startDownload);
    connect(&m_download, &HistoryDownload::progressed, this, [this](int value, int maximum, const QString &status) {
        // The maximum is kept at 1 or more because a QProgressBar with the range 0 to 0 turns into
        // a busy indicator. It is set before the value, which is capped by it: 12 of 10 is shown
        // as 10, where Qt would ignore a value out of range.
        m_progress->setMaximum(std::max(maximum, 1));
        m_progress->setValue(std::min(value, m_progress->maximum()));
        // An empty status means only the bar moves; the last text stays.
        if (!status.isEmpty())
            m_status->setText(status);
    });
    connect(&m_download, &HistoryDownload::finished, this, &FrmDownload::downloadFinished);
}

QString FrmDownload::StatusText() const
{
    return m_status->text();
}

void FrmDownload::startDownload()
{
    // One download at a time: the button stays off until it ends.
    m_start->setEnabled(false);
    m_status->show();
    m_progress->show();
    // The text of the entry is passed on, not its index.
    m_download.Start(m_count->currentText());
}

void FrmDownload::downloadFinished(const HistoryDownload::Result &result)
{
    m_start->setEnabled(true);
    // The status line and the bar stay visible here, showing how far the run got.
    if (!result.ok) {
        MsgBox::Information(this, result.message);  // the window stays open
        return;
    }
    MsgBox::Information(this, result.message, QStringLiteral("下载"));
    m_status->hide();
    m_progress->hide();
    accept();
}
