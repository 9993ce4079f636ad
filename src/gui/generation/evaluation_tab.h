#pragma once
// Tab "条件评估" of the backtest window: the scheme replayed over the newest
// draws with each slot's record, one row per slot in force (Backtest::SlotTable),
// set beside what a random kill of the same shares would have missed.

#include "core/generation/backtest.h"
#include "gui/generation/replay_run.h"

#include <QWidget>
#include <memory>

class DataGrid;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;

class EvaluationTab : public QWidget
{
    Q_OBJECT

public:
    EvaluationTab(ReplaySource source, QWidget *parent = nullptr);
    ~EvaluationTab() override;

    enum Column { ColCaption, ColPeriods, ColMisfires, ColDecisive, ColKillShare, ColExpected, ColRatio, ColumnCount };

    QSpinBox *PeriodBox() const { return m_periods; }
    QLabel *PeriodLimitLabel() const { return m_periodLimit; }
    QPushButton *StartButton() const { return m_start; }
    QPushButton *StopButton() const { return m_stop; }
    QPushButton *ExportButton() const { return m_export; }
    QProgressBar *Progress() const { return m_progress; }
    DataGrid *Grid() const { return m_grid; }
    QLabel *SummaryLabel() const { return m_summary; }
    QLabel *NoteLabel() const { return m_note; }
    const Backtest::Result &LastResult() const { return m_result; }
    bool Running() const { return m_runs.Running(); }

    // "开始评估": the scheme as it stands; a newer run supersedes one still going.
    void Start();
    // "停止".
    void Stop();
    // The grid as it is shown (sorted or not) as CSV, without a byte-order mark.
    bool SaveCsv(const QString &path);

signals:
    void finished();

private:
    void launch(std::shared_ptr<const Generation::Engine> engine);
    void showResult(const Backtest::Result &result, const Generation::Engine *engine);
    void askSaveCsv();

    ReplaySource m_source;
    QString m_window;  // the title of the window whose result is shown, for the save dialog's name
    QSpinBox *m_periods;
    QLabel *m_periodLimit;
    std::unique_ptr<PeriodCap> m_cap;
    QPushButton *m_start;
    QPushButton *m_stop;
    QPushButton *m_export;
    QProgressBar *m_progress;
    RunBar m_bar;
    QLabel *m_note;
    QLabel *m_summary;
    DataGrid *m_grid;
    Backtest::Result m_result;
    RunSlot m_runs;  // last: it waits for the work before the rest goes
};
