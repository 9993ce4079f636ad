// Drives the real program for bench/memory_tree.py: loaded into build/bin/cuisun
// with LD_PRELOAD, it waits for the main window, then presses what a user would
// press and writes a line to the file named by CUISUN_MEMORY_DONE when it is done.
//
//   CUISUN_MEMORY_DRIVE=windows    every navigation window of the main window opened
//   CUISUN_MEMORY_DRIVE=generate   the same, then "开始做号" of the five-star window
//                                  pressed CUISUN_MEMORY_RUNS times (3 unless told)
//
// It finds the controls by their object names only, so the program carries no
// hook for it.

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

QWidget *topLevel(const QString &name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

// This process alone, for the steps' notes (the benchmark sums the whole tree):
// its resident memory and, where the C library tells, what malloc has handed out.
QString residentMb()
{
    QString out = QStringLiteral("?");
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                out = QString::number(line.mid(6).trimmed().split(' ').value(0).toLongLong() / 1024);
#if defined(__GLIBC__)
    const struct mallinfo2 m = mallinfo2();
    out += QStringLiteral(" MB (malloc in use %1 MB)")
               .arg(static_cast<double>(m.uordblks + m.hblkhd) / 1048576.0, 0, 'f', 1);
#else
    out += QStringLiteral(" MB");
#endif
    return out;
}

void report(const QString &line)
{
    QFile f(qEnvironmentVariable("CUISUN_MEMORY_DONE"));
    if (f.open(QIODevice::WriteOnly | QIODevice::Append))
        f.write(line.toUtf8() + '\n');
}

class Driver : public QObject
{
public:
    Driver()
        : QObject(qApp)
    {
        m_generate = qEnvironmentVariable("CUISUN_MEMORY_DRIVE") == u"generate";
        m_runs = qEnvironmentVariableIntValue("CUISUN_MEMORY_RUNS");
        if (m_runs <= 0)
            m_runs = 3;
        m_timer.setInterval(500);
        connect(&m_timer, &QTimer::timeout, this, [this] { step(); });
        m_timer.start();
    }

private:
    void step()
    {
        QWidget *main = topLevel(QStringLiteral("FrmMain"));
        if (!main)
            return;
        // Let the home page load first, as a user would see it.
        if (++m_ticks < 8)
            return;
        // One press per step, so that what was opened is painted before the next.
        if (m_nav <= 11) {
            report(m_last.isEmpty() ? QStringLiteral("home page: RSS %1").arg(residentMb())
                                    : QStringLiteral("%1 opened: RSS %2").arg(m_last).arg(residentMb()));
            auto *b = main->findChild<QAbstractButton *>(QStringLiteral("nav%1").arg(m_nav));
            if (b) {
                b->click();
                m_last = b->text();
            }
            ++m_nav;
            return;
        }
        if (!m_last.isEmpty()) {
            report(QStringLiteral("%1 opened: RSS %2").arg(m_last).arg(residentMb()));
            m_last.clear();
            main->activateWindow();
            if (!m_generate) {
                finish();
                return;
            }
        }
        QWidget *five = topLevel(QStringLiteral("Frm5Xing"));
        auto *start = five ? five->findChild<QAbstractButton *>(QStringLiteral("ButStartZhuoHao")) : nullptr;
        if (!start) {
            report(QStringLiteral("no five-star window"));
            finish();
            return;
        }
        if (m_done > 0)
            report(QStringLiteral("run %1: %2 characters, RSS %3").arg(m_done).arg(m_chars).arg(residentMb()));
        if (m_done >= m_runs) {
            finish();
            return;
        }
        start->click();
        auto *out = five->findChild<QPlainTextEdit *>(QStringLiteral("RichTextBox1"));
        m_chars = out ? out->document()->characterCount() - 1 : -1;
        ++m_done;
    }

    void finish()
    {
        m_timer.stop();
        report(QStringLiteral("done"));
    }

    QTimer m_timer;
    bool m_generate = false;
    int m_runs = 3;
    int m_ticks = 0;
    int m_done = 0;
    int m_nav = 2;
    int m_chars = 0;
    QString m_last;
};

void startDriver()
{
    // Only the program itself is driven, not the helpers it starts.
    unsetenv("LD_PRELOAD");
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        new Driver;
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(startDriver)
