#pragma once
// "方案回测": a condition scheme replayed at each of the newest stored draws,
// with the rows, a summary and a chart. The work runs on the thread pool; the
// window only starts, follows and shows it.

#include <QPointer>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>

#include "core/generation/backtest.h"

class DataGrid;
class DrawTable;
class FiveDigitLookup;
namespace Generation {
class Engine;
}
class QChartView;
class QThreadPool;
class QDoubleSpinBox;
class QImage;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;

class BacktestWindow : public QWidget
{
    Q_OBJECT

public:
    // Replays the engine's scheme over the draws of `store`. 五星号, when a slot in
    // force needs it, is read here on the GUI thread before any run.
    BacktestWindow(std::unique_ptr<Generation::Engine> engine, DrawTable *store,
                   std::shared_ptr<FiveDigitLookup> lookup, QWidget *parent = nullptr);
    ~BacktestWindow() override;

    // A scheme file's backtest: the file read and checked, the window opened;
    // nullptr after a message when the file is not a usable scheme.
    static BacktestWindow *OpenFile(const QString &path, DrawTable *store, const QString &dataDir, QWidget *parent);

    enum Column { ColQiHao, ColKaiJiangHao, ColZhuShu, ColZhongGua, ColChance, ColumnCount };

    // Where the scheme came from ("五星做号 当前条件", a file name).
    void SetSource(const QString &source);
    // The conditions of a generation window as they stand: each "开始回测" takes
    // them afresh from `current`, which says why and returns nullptr when they
    // cannot be replayed (no run starts then).
    using ConditionsSource = std::function<std::unique_ptr<Generation::Engine>()>;
    void FollowConditions(ConditionsSource current) { m_current = std::move(current); }

    QSpinBox *PeriodBox() const { return m_periods; }
    // Beside the period box when the stored draws limit it.
    QLabel *PeriodLimitLabel() const { return m_periodLimit; }
    QDoubleSpinBox *CostBox() const { return m_cost; }
    QDoubleSpinBox *PrizeBox() const { return m_prize; }
    QPushButton *StartButton() const { return m_start; }
    QPushButton *StopButton() const { return m_stop; }
    QProgressBar *Progress() const { return m_progress; }
    DataGrid *Grid() const { return m_grid; }
    QLabel *SummaryLabel() const { return m_summary; }
    QLabel *NoteLabel() const { return m_note; }
    // The run beside random play, in one sentence.
    QLabel *VerdictLabel() const { return m_verdict; }
    QLabel *MoneyLabel() const { return m_money; }
    QChartView *BalanceChart() const { return m_balance; }
    QWidget *ChartArea() const { return m_chartArea; }
    const Backtest::Result &LastResult() const { return m_result; }
    bool Running() const { return m_cancel != nullptr; }

    // "开始回测": a newer run supersedes one still going.
    void Start();
    // "停止".
    void Stop();
    // Rows as tab-separated text with the header, as "复制" puts them on the clipboard.
    QString RowsText() const;
    // The saved picture: the scheme, the summary and the charts.
    QImage ChartImage() const;
    bool SaveCsv(const QString &path);
    bool SaveChart(const QString &path);

signals:
    void finished();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void launch(quint64 run);
    void showLimit();
    void markLimit();
    void remember();
    bool haveRows(const QString &what);
    void showResult(const Backtest::Result &result);
    void showMoney();
    void fillChart();
    void askSaveCsv();
    void askSaveChart();

    std::shared_ptr<const Generation::Engine> m_engine;
    ConditionsSource m_current;
    DrawTable *m_store;
    std::shared_ptr<FiveDigitLookup> m_lookup;
    QThreadPool *m_pool;
    QLabel *m_source;
    QSpinBox *m_periods;
    QLabel *m_periodLimit;
    int m_storedPeriods = -1;  // periods the stored draws allow; -1 before they are counted
    QDoubleSpinBox *m_cost;
    QDoubleSpinBox *m_prize;
    QPushButton *m_start;
    QPushButton *m_stop;
    QProgressBar *m_progress;
    QLabel *m_note;
    DataGrid *m_grid;
    QLabel *m_summary;
    QLabel *m_verdict;
    QLabel *m_money;
    QWidget *m_chartArea;
    QChartView *m_strip;
    QChartView *m_balance;
    Backtest::Result m_result;
    std::shared_ptr<std::atomic_bool> m_cancel;  // the run going now, if any
    quint64 m_run = 0;
};
