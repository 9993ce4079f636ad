// Drives the real program for tools/screenshots.py: loaded into build/bin/cuisun
// with LD_PRELOAD, it waits for the main window and its draws, opens the windows
// a reader of the README wants to see, and saves each as the screen shows it into
// the folder named by CUISUN_SHOTS_DIR, then writes "done" to CUISUN_SHOTS_DONE.
// It finds the controls by object names and captions only, so the program carries
// no hook for it.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <functional>

namespace {

QWidget *topLevel(const QString &name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

QAbstractButton *buttonByText(QWidget *in, const QString &text)
{
    for (QAbstractButton *b : in->findChildren<QAbstractButton *>())
        if (b->text() == text && b->isVisible())
            return b;
    return nullptr;
}

void note(const QString &line)
{
    QFile f(qEnvironmentVariable("CUISUN_SHOTS_DONE"));
    if (f.open(QIODevice::WriteOnly | QIODevice::Append))
        f.write(line.toUtf8() + '\n');
}

// What the screen shows there.
void shoot(const QRect &r, const QString &name)
{
    const QPixmap p = QGuiApplication::primaryScreen()->grabWindow(0, r.x(), r.y(), r.width(), r.height());
    const QString path = QDir(qEnvironmentVariable("CUISUN_SHOTS_DIR")).filePath(name + QStringLiteral(".png"));
    note(p.save(path, "PNG") ? QStringLiteral("wrote %1").arg(path) : QStringLiteral("could not write %1").arg(path));
}

// What the screen shows of the window, web panes included.
void shoot(QWidget *w, const QString &name)
{
    shoot(w->frameGeometry(), name);
}

// A few spans killed, so the result is a real choice rather than every number.
void killSpans(QWidget *window, const QStringList &spans)
{
    for (QGroupBox *g : window->findChildren<QGroupBox *>())
        if (g->title().contains(QStringLiteral("跨度")))
            for (const QString &s : spans)
                if (QAbstractButton *b = buttonByText(g, s))
                    b->click();
}

class Driver : public QObject
{
public:
    Driver()
        : QObject(qApp)
    {
        m_timer.setInterval(500);
        connect(&m_timer, &QTimer::timeout, this, [this] { step(); });
        m_timer.start();
        // Each step returns true when done; it is retried on the next tick otherwise.
        m_steps = {
            [this] { return waitForDraws(); },
            [this] { return settle(8); },
            [this] { return shootMain(QStringLiteral("main-window")); },
            [this] { return press(1); },  // "排名计划"
            [this] { return settle(6); },
            [this] { return shootMain(QStringLiteral("plans")); },
            [this] { return press(0); },
            [this] {
                return generate(5, QStringLiteral("Frm5Xing"),
                                QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("9")});
            },
            [this] { return settle(4); },
            [this] { return shootGenerated(QStringLiteral("Frm5Xing"), QStringLiteral("five-star")); },
            [this] {
                return generate(
                    3, QStringLiteral("Frm3Xing"),
                    QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("8"), QStringLiteral("9")});
            },
            [this] { return settle(4); },
            [this] { return shootGenerated(QStringLiteral("Frm3Xing"), QStringLiteral("three-star")); },
            [this] { return startBacktest(QStringLiteral("Frm3Xing")); },
            [this] { return backtestDone(); },
            [this] { return settle(3); },
            [this] { return shootTop(QStringLiteral("BacktestWindow"), QStringLiteral("backtest")); },
            [this] { return startEvaluation(); },
            [this] { return evaluationDone(); },
            [this] { return settle(3); },
            [this] { return shootTop(QStringLiteral("BacktestWindow"), QStringLiteral("evaluation")); },
            [this] { return startSearch(); },
            [this] { return searchDone(); },
            [this] { return settle(3); },
            [this] { return shootTop(QStringLiteral("BacktestWindow"), QStringLiteral("search")); },
            [this] { return startRolling(); },
            [this] { return rollingDone(); },
            [this] { return settle(3); },
            [this] { return shootTop(QStringLiteral("BacktestWindow"), QStringLiteral("rolling")); },
            [this] { return openTrendView(); },
            [this] { return settle(4); },
            [this] { return shootTop(QStringLiteral("FrmJiangHao"), QStringLiteral("analysis-trend")); },
            [this] { return startImageExport(); },
            [this] { return shootImageProgress(QStringLiteral("analysis-export")); },
            [this] { return stopImageExport(); },
            [this] { return closeMessage(); },
        };
    }

private:
    void step()
    {
        if (++m_ticks > 240) {  // two minutes: something is wrong
            note(QStringLiteral("gave up at step %1").arg(m_at));
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible())
                    note(QStringLiteral("  open: %1 \"%2\"").arg(w->objectName(), w->windowTitle()));
            finish();
            return;
        }
        if (m_at < m_steps.size() && m_steps[m_at]())
            ++m_at;
        if (m_at >= m_steps.size())
            finish();
    }

    bool waitForDraws()
    {
        QWidget *main = topLevel(QStringLiteral("FrmMain"));
        auto *grid = main ? main->findChild<QTableView *>() : nullptr;
        return grid && grid->model() && grid->model()->rowCount() > 0;
    }

    bool settle(int ticks)
    {
        if (++m_waited < ticks)
            return false;
        m_waited = 0;
        return true;
    }

    bool press(int nav)
    {
        QWidget *main = topLevel(QStringLiteral("FrmMain"));
        auto *b = main ? main->findChild<QAbstractButton *>(QStringLiteral("nav%1").arg(nav)) : nullptr;
        if (!b)
            return false;
        b->click();
        return true;
    }

    bool shootMain(const QString &name)
    {
        QWidget *main = topLevel(QStringLiteral("FrmMain"));
        main->raise();
        main->activateWindow();
        shoot(main, name);
        return true;
    }

    bool generate(int nav, const QString &window, const QStringList &spans)
    {
        if (!topLevel(window)) {
            press(nav);
            return false;
        }
        QWidget *w = topLevel(window);
        killSpans(w, spans);
        auto *start = w->findChild<QAbstractButton *>(QStringLiteral("ButStartZhuoHao"));
        if (!start)
            return false;
        start->click();
        return true;
    }

    // Done once a count label says "共 N 注" with N > 0.
    bool shootGenerated(const QString &window, const QString &name)
    {
        QWidget *w = topLevel(window);
        if (!w)
            return false;
        bool counted = false;
        for (QLabel *l : w->findChildren<QLabel *>())
            if (l->isVisible() && l->text().startsWith(QStringLiteral("共 ")) && l->text() != QStringLiteral("共 0 注"))
                counted = true;
        if (!counted)
            return false;
        shootTop(window, name);
        w->hide();
        return true;
    }

    // "回测条件方案…" of a generation window, then "开始回测".
    bool startBacktest(const QString &window)
    {
        // The generation window is hidden after its picture; its menu still works.
        QWidget *w = nullptr;
        for (QWidget *t : QApplication::topLevelWidgets())
            if (t->objectName() == window)
                w = t;
        if (!w)
            return false;
        if (!topLevel(QStringLiteral("BacktestWindow"))) {
            for (QAction *a : w->findChildren<QAction *>())
                if (a->text() == QStringLiteral("回测条件方案…"))
                    a->trigger();
            return false;
        }
        QWidget *backtest = topLevel(QStringLiteral("BacktestWindow"));
        QAbstractButton *start = buttonByText(backtest, QStringLiteral("开始回测"));
        const auto money = backtest->findChildren<QDoubleSpinBox *>();
        if (!start || money.size() < 2)
            return false;
        money[1]->setValue(1000);  // 每次中奖奖金: a three-star straight hit
        start->click();
        return true;
    }

    bool backtestDone()
    {
        QWidget *w = topLevel(QStringLiteral("BacktestWindow"));
        for (QLabel *l : w ? w->findChildren<QLabel *>() : QList<QLabel *>())
            if (l->text().startsWith(QStringLiteral("回测 ")))
                return true;
        return false;
    }

    // A tab of the backtest window and its start button, pressed; false until both are there.
    bool startTab(const QString &tab, const QString &button, const std::function<void(QWidget *)> &before = {})
    {
        QWidget *backtest = topLevel(QStringLiteral("BacktestWindow"));
        auto *tabs = backtest ? backtest->findChild<QTabWidget *>() : nullptr;
        if (!tabs)
            return false;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == tab)
                tabs->setCurrentIndex(i);
        QAbstractButton *start = buttonByText(backtest, button);
        if (!start)
            return false;
        if (before)
            before(backtest);
        start->click();
        return true;
    }

    // A label of the backtest window in sight that begins with the text.
    bool backtestSays(const QString &prefix)
    {
        QWidget *w = topLevel(QStringLiteral("BacktestWindow"));
        for (QLabel *l : w ? w->findChildren<QLabel *>() : QList<QLabel *>())
            if (l->isVisible() && l->text().startsWith(prefix))
                return true;
        return false;
    }

    bool startEvaluation() { return startTab(QStringLiteral("条件评估"), QStringLiteral("开始评估")); }
    bool evaluationDone() { return backtestSays(QStringLiteral("评估 ")); }

    // A hit rate under what the conditions already hit, so there is something to find.
    bool startSearch()
    {
        return startTab(QStringLiteral("条件搜索"), QStringLiteral("开始搜索"), [](QWidget *backtest) {
            for (QSpinBox *box : backtest->findChildren<QSpinBox *>())
                if (box->suffix() == QStringLiteral("%"))
                    box->setValue(70);
        });
    }
    bool searchDone() { return backtestSays(QStringLiteral("搜索完成")); }

    // 滚动检验 at the default target: 300 periods in folds of 30, each searched on the 200 before it.
    bool startRolling()
    {
        QWidget *backtest = topLevel(QStringLiteral("BacktestWindow"));
        QAbstractButton *rolling = backtest ? buttonByText(backtest, QStringLiteral("滚动检验")) : nullptr;
        if (!rolling)
            return false;
        rolling->click();
        return startTab(QStringLiteral("条件搜索"), QStringLiteral("开始检验"), [](QWidget *w) {
            const std::pair<const char *, int> values[] = {
                {"trainPeriods", 200}, {"rollingPeriods", 300}, {"rollingFold", 30}, {"minHitRate", 0}};
            for (const auto &[name, value] : values)
                if (auto *box = w->findChild<QSpinBox *>(QString::fromLatin1(name)))
                    box->setValue(value);
        });
    }
    bool rollingDone() { return backtestSays(QStringLiteral("检验完成")); }

    bool openTrendView()
    {
        QWidget *w = topLevel(QStringLiteral("FrmJiangHao"));
        if (!w) {
            press(7);  // "开奖列表"
            return false;
        }
        QAbstractButton *chart = buttonByText(w, QStringLiteral("号码分布图"));
        if (!chart)
            return false;
        chart->click();
        return true;
    }

    // "导出图片…" of every loaded draw, into the home folder.
    bool startImageExport()
    {
        QWidget *w = topLevel(QStringLiteral("FrmJiangHao"));
        auto *periods = w ? w->findChild<QComboBox *>(QStringLiteral("AnalysisPeriods")) : nullptr;
        QAbstractButton *save = w ? buttonByText(w, QStringLiteral("导出图片…")) : nullptr;
        if (!periods || !save)
            return false;
        periods->setCurrentIndex(periods->count() - 1);
        save->click();
        auto *dialog = w->findChild<QFileDialog *>(QStringLiteral("SaveImageDialog"));
        if (!dialog)
            return false;
        dialog->selectFile(QDir::home().filePath(QStringLiteral("chart.png")));
        static_cast<QDialog *>(dialog)->accept();  // as its 保存 button does
        return true;
    }

    // The window with the export's progress over it, once in sight; an export
    // that ended first is begun again.
    bool shootImageProgress(const QString &name)
    {
        if (QWidget *progress = topLevel(QStringLiteral("ImageProgress"))) {
            if (m_waited++ < 1)
                return false;  // drawn by the next tick
            m_waited = 0;
            QWidget *w = topLevel(QStringLiteral("FrmJiangHao"));
            shoot(w->frameGeometry().united(progress->frameGeometry()), name);
            return true;
        }
        if (closeMessage())
            startImageExport();
        return false;
    }

    bool stopImageExport()
    {
        QWidget *progress = topLevel(QStringLiteral("ImageProgress"));
        QAbstractButton *stop = progress ? buttonByText(progress, QStringLiteral("停止")) : nullptr;
        if (stop)
            stop->click();
        return true;
    }

    // A message in sight, answered.
    bool closeMessage()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
                box->accept();
                return true;
            }
        return false;
    }

    bool shootTop(const QString &window, const QString &name)
    {
        QWidget *w = topLevel(window);
        if (!w)
            return false;
        w->raise();
        w->activateWindow();
        shoot(w, name);
        return true;
    }

    void finish()
    {
        m_timer.stop();
        note(QStringLiteral("done"));
    }

    QTimer m_timer;
    QList<std::function<bool()>> m_steps;
    qsizetype m_at = 0;
    int m_ticks = 0;
    int m_waited = 0;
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
