/*
 * Supplies what a replay needs from reading the data to showing its progress. Stored draws and the
 * lookup table are read first on the calling thread, then BacktestWork() packs them into a
 * function that RunSlot runs on its single worker thread. Each run has its own cancel and keep
 * flags and a number, and anything queued for an older number is dropped on arrival. RunBar and
 * PeriodCap only touch widgets, so progress reaches them through the run's post function.
 */
#include "gui/generation/replay_run.h"

#include "core/generation/kit/engine.h"
#include "gui/widgets/message_box.h"
#include "io/store/data_file.h"
#include "io/store/draw_table.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

namespace {

// A lock held by another program is waited on this long on the window's thread.
constexpr int kWindowLockWaitMs = 300;

}  // namespace

// The problem text sits behind a shared pointer, so this const method can set it and copies of the
// source see it too. It is cleared first: a closed store gives no draws and no problem.
QList<Backtest::Draw> ReplaySource::Draws(int count) const
{
    QList<Backtest::Draw> draws;
    readProblem->clear();
    if (!store || !store->IsOpen())
        return draws;
    DataFile::ShortWait wait(store->File(), kWindowLockWaitMs);
    // An error left by earlier work on the file is wiped, so the text picked up below can only
    // come from this read.
    store->File().SetLastError({});
    for (const KaiJiangRecord &r : store->RecentDraws(count, DrawTable::DrawOrder::ByQiShu))
        draws.append({r.qiHao, r.kaiJiangHao});
    if (draws.isEmpty())
        *readProblem = store->File().LastError();
    return draws;
}

int ReplaySource::StoredPeriods() const
{
    if (!store || !store->IsOpen())
        return -1;
    DataFile::ShortWait wait(store->File(), kWindowLockWaitMs);
    const int count = store->DrawCount();
    // The oldest draw has no predecessor and is not a period: 101 draws give 100, and 1 or 0 draws
    // give 0. A negative count means the read failed.
    return count < 0 ? -1 : std::max(0, count - 1);
}

FiveDigitLookup *ReplaySource::LookupFor(const Generation::Engine &engine) const
{
    if (!lookup)
        return nullptr;
    // Asked of a copy: preparing changes the conditions as the window would.
    std::unique_ptr<Generation::Engine> probe = engine.Clone();
    // Preparing without a table makes a scheme that needs one refuse with LookupUnreadable; any
    // other outcome means none is needed.
    if (probe->Prepare(nullptr).refusal != Generation::Prepared::Refusal::LookupUnreadable)
        return nullptr;
    // Called for its effect of reading the table now. Unlike ReadLookup(), the pointer is returned
    // whatever Table() gives.
    lookup->Table();
    return lookup.get();
}

QString ResultNotes(QWidget *window, const Backtest::Result &result, const ReplaySource &source)
{
    QStringList notes;
    if (!result.refusal.isEmpty()) {
        notes << result.refusal;
        MsgBox::Information(window, result.refusal);
    }
    if (result.shortOfDraws)
        notes << Backtest::ShortOfDrawsMessage(result.requested, result.Periods());
    if (result.replayedAsWritten && source.fromFile())
        notes << Backtest::AsWrittenMessage();
    return notes.join(u'\n');
}

FiveDigitLookup *ReplaySource::ReadLookup() const
{
    return lookup && lookup->Table() ? lookup.get() : nullptr;
}

PeriodCap::PeriodCap(QSpinBox *box, QLabel *label, QString note)
    : m_box(box)
    , m_label(label)
    , m_note(std::move(note))
{
    m_box->setRange(Backtest::kMinPeriods, Backtest::kMaxPeriods);
    m_label->hide();
}

void PeriodCap::Count(const ReplaySource &source)
{
    // A number typed past what is stored is refused key by key, and the note says why.
    const int stored = source.StoredPeriods();
    // When counting fails, the last known count and maximum stay in force.
    if (stored >= 0) {
        m_stored = stored;
        m_box->setMaximum(std::clamp(m_stored, Backtest::kMinPeriods, Backtest::kMaxPeriods));
    }
    const bool limited = m_stored >= 0 && m_stored < Backtest::kMaxPeriods;
    m_label->setText(m_note.arg(m_stored));
    m_label->setVisible(limited);
    m_box->setToolTip(limited ? m_label->text() : QString());
    Mark();
}

void PeriodCap::Mark()
{
    // With 120 stored, 120 turns the note red and 119 leaves it grey.
    const bool reached = m_box->value() >= m_stored;
    m_label->setStyleSheet(reached ? QStringLiteral("color: #b03000") : QStringLiteral("color: #707070"));
}

RunSlot::RunSlot()
{
    // With one thread, a superseded run and its successor never work at the same time.
    m_pool.setMaxThreadCount(1);
}

RunSlot::~RunSlot()
{
    // The work reads what its window holds: it stops before that goes.
    if (m_cancel)
        m_cancel->store(true);
    m_pool.waitForDone();
}

void RunSlot::Begin()
{
    if (m_cancel)
        m_cancel->store(true);
    // Fresh flags are made instead of clearing the old ones, because the superseded worker still
    // holds its own and must go on seeing "cancelled".
    m_cancel = std::make_shared<std::atomic_bool>(false);
    m_keep = std::make_shared<std::atomic_bool>(false);
    ++m_run;
}

bool RunSlot::Stop()
{
    if (!m_cancel)
        return false;
    m_cancel->store(true);
    m_cancel.reset();
    ++m_run;
    return true;
}

bool RunSlot::StopKeeping()
{
    if (!m_cancel)
        return false;
    // Keep is set before cancel because the worker tests cancel first: in the other order it could
    // see the stop without the keep and discard its result.
    m_keep->store(true);
    m_cancel->store(true);
    return true;
}

void RunSlot::Next(std::function<void()> next)
{
    QTimer::singleShot(0, this, [this, run = m_run, next = std::move(next)] {
        if (wanted(run))
            next();
    });
}

RunBar::RunBar(QPushButton *stop, QProgressBar *bar)
    : m_stop(stop)
    , m_bar(bar)
{
    m_stop->setEnabled(false);
    m_bar->setFormat(QStringLiteral("%p%"));
    m_bar->setRange(0, 1);
    m_bar->setValue(0);
}

void RunBar::Busy()
{
    m_stop->setEnabled(true);
    // A range of 0 to 0 makes QProgressBar show a busy animation without a percentage.
    m_bar->setRange(0, 0);
}

void RunBar::Count(int done, int total, const QString &format)
{
    m_bar->setFormat(format);
    m_bar->setRange(0, total);
    m_bar->setValue(done);
}

void RunBar::End(bool finished)
{
    m_stop->setEnabled(false);
    m_bar->setFormat(QStringLiteral("%p%"));
    m_bar->setRange(0, 1);
    m_bar->setValue(finished ? 1 : 0);
}

std::function<Backtest::Result(const std::atomic_bool *, const RunSlot::Post &)>
BacktestWork(const ReplaySource &source, std::shared_ptr<const Generation::Engine> engine,
             const Backtest::Options &options, RunBar *bar)
{
    // One more draw than periods: the oldest period's NewJiangHao; the recent numbers may reach further.
    QList<Backtest::Draw> draws = source.Draws(options.periods + 1 + std::max(0, engine->History().recentPeriods));
    if (const QString refusal = source.ReadRefusal(); !refusal.isEmpty()) {
        // Said as it is (a locked file named as locked), not as if nothing were stored.
        return [refusal](const std::atomic_bool *, const RunSlot::Post &) {
            return ReplaySource::Refused<Backtest::Result>(refusal);
        };
    }
    // A raw pointer into what `source` shares, so that table has to stay alive until the run is
    // over.
    FiveDigitLookup *lookup = source.LookupFor(*engine);
    return [engine = std::move(engine), draws = std::move(draws), options, lookup, bar](const std::atomic_bool *cancel,
                                                                                        const RunSlot::Post &post) {
        const Backtest::Progress progress = [bar, post](int done, int total) {
            post([bar, done, total] { bar->Count(done, total); });
        };
        return Backtest::Run(*engine, draws, options, lookup, progress, cancel);
    };
}
