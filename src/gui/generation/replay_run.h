#pragma once
// What the tabs of the backtest window share: the scheme taken afresh at each
// start, the stored draws and 五星号 read for a replay on the GUI thread, the
// period box held to what is stored, and one run at a time on a worker thread
// whose result reaches the window only while it is the run wanted.

#include "core/generation/backtest.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>

class DrawTable;
class FiveDigitLookup;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QWidget;
namespace Generation {
class Engine;
}

struct ReplaySource {
    // The scheme as it stands now; nullptr after saying why it cannot be replayed.
    std::function<std::shared_ptr<const Generation::Engine>()> scheme;
    DrawTable *store = nullptr;
    std::shared_ptr<FiveDigitLookup> lookup;
    // The scheme was read from a file (not a window's own conditions), so it may lack the history keys.
    std::function<bool()> fromFile = [] { return false; };

    // The newest `count` stored draws, newest first; none without an open store,
    // or when they cannot be read (ReadProblem() says why: a lock is waited on
    // briefly, so the window never freezes on it).
    QList<Backtest::Draw> Draws(int count) const;
    // Periods the stored draws allow (each needs the draw before it); -1 without
    // an open store or when they cannot be counted.
    int StoredPeriods() const;
    // Why the last read of the stored draws failed, in the data file's words; empty when it did not.
    QString ReadProblem() const { return readProblem ? *readProblem : QString(); }
    // A run's refusal when the draws could not be read, naming why (a lock as a lock); empty when they could.
    QString ReadRefusal() const
    {
        const QString problem = ReadProblem();
        return problem.isEmpty() ? QString() : QStringLiteral("开奖数据读不出，未进行：") + problem;
    }
    // The result of a run that did not start, saying why.
    template <typename Result>
    static Result Refused(const QString &refusal)
    {
        Result r;
        r.refusal = refusal;
        return r;
    }
    std::shared_ptr<QString> readProblem = std::make_shared<QString>();
    // 五星号 when the engine's scheme needs it, read now so the run only looks it up; else nullptr.
    FiveDigitLookup *LookupFor(const Generation::Engine &engine) const;
    // 五星号 read now for a run that may look it up whatever the scheme (a
    // five-star search's variants); nullptr when it cannot be read.
    FiveDigitLookup *ReadLookup() const;
};

// The notes beside a replay's result: its refusal (said in a box on `window`
// as well), a short history, a scheme file replayed as written; one a line.
QString ResultNotes(QWidget *window, const Backtest::Result &result, const ReplaySource &source);

// A period box that stops at what the stored draws allow and says so beside it
// all along; the note is a warning only where it binds.
class PeriodCap
{
public:
    // `note` takes the periods allowed ("已存开奖数据仅够回测%1期").
    PeriodCap(QSpinBox *box, QLabel *label, QString note);
    // Counts the stored draws again.
    void Count(const ReplaySource &source);
    void Mark();

private:
    QSpinBox *m_box;
    QLabel *m_label;
    QString m_note;
    int m_stored = -1;  // -1 before they are counted
};

// One run at a time: a newer one supersedes the one going, "停止" drops it, and
// closing waits for its work to see the flag. The pool has one thread, so a new
// run's work starts once the old one has stopped.
class RunSlot : public QObject
{
public:
    // Hands a piece of progress to the GUI thread; it runs there while its run is still wanted.
    using Post = std::function<void(std::function<void()>)>;

    RunSlot();
    ~RunSlot() override;

    // A new run; the one going, if any, is told to stop and shows nothing more.
    void Begin();
    bool Running() const { return m_cancel != nullptr; }
    // Ends the run going: its work is told to stop and nothing of it arrives.
    // False when none was going.
    bool Stop();
    // Tells the run going to stop, keeping what it has done: its result (the
    // work's own, made when it saw the flag) still arrives. False when none was going.
    bool StopKeeping();
    // `next` once the events waiting now are handled (what was just shown is
    // painted first), while the run begun last is still wanted.
    void Next(std::function<void()> next);
    // `work` on the worker thread; its result goes to `done` on the GUI thread
    // unless the run was stopped or superseded. The run ends before `done`.
    template <typename Result>
    void Launch(std::function<Result(const std::atomic_bool *cancel, const Post &post)> work,
                std::function<void(const Result &)> done);

private:
    bool wanted(quint64 run) const { return run == m_run && m_cancel; }

    QThreadPool m_pool;
    std::shared_ptr<std::atomic_bool> m_cancel;  // the run going now, if any
    std::shared_ptr<std::atomic_bool> m_keep;    // its result is wanted though it was told to stop
    quint64 m_run = 0;
};

template <typename Result>
void RunSlot::Launch(std::function<Result(const std::atomic_bool *cancel, const Post &post)> work,
                     std::function<void(const Result &)> done)
{
    const quint64 run = m_run;
    std::shared_ptr<std::atomic_bool> cancel = m_cancel;
    std::shared_ptr<std::atomic_bool> keep = m_keep ? m_keep : std::make_shared<std::atomic_bool>(false);
    // The destructor waits for the work, so `this` outlives every call below;
    // what is queued for a gone RunSlot is dropped with it.
    const Post post = [this, run](std::function<void()> f) {
        QMetaObject::invokeMethod(
            this,
            [this, run, f = std::move(f)] {
                if (wanted(run))
                    f();
            },
            Qt::QueuedConnection);
    };
    m_pool.start([this, run, cancel, keep, post, work = std::move(work), done = std::move(done)] {
        Result result = work(cancel.get(), post);
        if (cancel->load() && !keep->load())
            return;
        QMetaObject::invokeMethod(
            this,
            [this, run, done, result = std::move(result)] {
                if (!wanted(run))
                    return;
                m_cancel.reset();
                done(result);
            },
            Qt::QueuedConnection);
    });
}

// A tab's "停止" and progress bar through its runs.
class RunBar
{
public:
    RunBar() = default;
    // Takes the tab's own two widgets and shows them idle.
    RunBar(QPushButton *stop, QProgressBar *bar);
    // A run begun: "停止" on, the bar moving before there is a count.
    void Busy();
    void Count(int done, int total, const QString &format = QStringLiteral("%p%"));
    // "停止" off; the bar full when the run finished, empty when it was stopped.
    void End(bool finished);

private:
    QPushButton *m_stop = nullptr;
    QProgressBar *m_bar = nullptr;
};

// A backtest as a run's work: the draws and 五星号 read now, on the GUI thread,
// its progress counted on `bar` while the run is wanted.
std::function<Backtest::Result(const std::atomic_bool *, const RunSlot::Post &)>
BacktestWork(const ReplaySource &source, std::shared_ptr<const Generation::Engine> engine,
             const Backtest::Options &options, RunBar *bar);

// 元 as the tabs show them.
inline QString MoneyText(double v)
{
    return QString::number(v, 'f', 2);
}
