/*
 * Shows a small fixed-size dialog with a red status line above a progress bar, and lets callers
 * set and read both. The bar stays hidden until the first SetProgress. It gets its size in the
 * constructor and its place in resizeEvent, which Qt delivers by the first showing.
 */
#include "gui/shell/startup_window.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

FrmMainDownload::FrmMainDownload(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_status(new QLabel(QStringLiteral("正在检测版本号,请稍候..."), this))
    , m_progress(new QProgressBar(this))
{
    setObjectName(QStringLiteral("FrmMainDownload"));
    setWindowTitle(QStringLiteral("翠隼做号PC版"));
    // This comes to 494 by 98 pixels, so the bar is 454 wide and starts 20 from the left edge.
    setFixedSize(7410 / 15, 1470 / 15);
    QPalette red = m_status->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    m_status->setPalette(red);
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setGeometry(0, 14, width(), 24);
    m_progress->setTextVisible(true);
    m_progress->setFormat(QStringLiteral("正在连接服务器获取开奖号..."));
    m_progress->setAlignment(Qt::AlignCenter);
    m_progress->resize(width() - 40, 22);
    m_progress->hide();
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void FrmMainDownload::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    m_status->setGeometry(0, 14, width(), 24);
    m_progress->move((width() - m_progress->width()) / 2, 50);
}

QString FrmMainDownload::StatusText() const
{
    return m_status->text();
}

void FrmMainDownload::SetStatusText(const QString &text)
{
    m_status->setText(text);
}

void FrmMainDownload::SetStatusVisible(bool visible)
{
    m_status->setVisible(visible);
}

bool FrmMainDownload::StatusVisible() const
{
    // isHidden tells the label's own state, so the answer holds even before the window itself is
    // shown; isVisible would be false until then.
    return !m_status->isHidden();
}

void FrmMainDownload::SetProgress(int value, int maximum, const QString &text)
{
    // A bar told of every row would paint itself a thousand times in a row (setValue
    // repaints at once): painted once, when the event loop next comes round.
    m_progress->setUpdatesEnabled(false);
    // The maximum goes first because the clamp below reads it back. It is at least 1, since a
    // range of 0 to 0 turns a QProgressBar into a busy indicator.
    m_progress->setMaximum(std::max(maximum, 1));
    m_progress->setValue(std::clamp(value, 0, m_progress->maximum()));
    if (!text.isEmpty())
        m_progress->setFormat(text);
    m_progress->setUpdatesEnabled(true);
    m_progress->show();
}

QString FrmMainDownload::ProgressText() const
{
    return m_progress->format();
}

bool FrmMainDownload::ProgressVisible() const
{
    return m_progress->isVisible();
}
