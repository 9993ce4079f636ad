#pragma once
// "方案回测": a condition scheme replayed at each of the newest stored draws.
// Tab "回测" has the rows, a summary and a chart; "条件评估" what each slot did
// (evaluation_tab.h); "条件搜索" a search for kill values (search_tab.h). The
// work runs on worker threads; the window only starts, follows and shows it.

#include <QWidget>
#include <functional>
#include <memory>

#include "core/generation/backtest.h"
#include "gui/generation/replay_run.h"

#include <QJsonObject>

class DataGrid;
class EvaluationTab;
class SearchTab;
class DrawTable;
class FiveDigitLookup;
namespace Generation {
class Engine;
}
class QChartView;
class QDoubleSpinBox;
class QImage;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;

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
    // Where "应用到窗口" of 条件搜索 puts a found scheme (a full scheme with
    // "window"): into the generation window it belongs to; false when not taken.
    using Apply = std::function<bool(const QJsonObject &scheme)>;
    void ApplyTo(Apply apply);

    enum Tab { TabBacktest, TabEvaluation, TabSearch };
    QTabWidget *Tabs() const { return m_tabs; }
    EvaluationTab *EvaluationPage() const { return m_evaluation; }
    SearchTab *SearchPage() const { return m_search; }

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
    bool Running() const { return m_runs.Running(); }

    // "开始回测": a newer run supersedes one still going.
    void Start();
    // "停止".
    void Stop();
    // Rows as tab-separated text with the header, as "复制" puts them on the clipboard.
    QString RowsText() const;
    // The saved picture: the scheme, the summary and the charts.
    // The lines above the charts in a saved picture: the scheme and its conditions,
    // the periods replayed, the summary, the verdict and the money.
    QStringList PictureHead() const;
    QImage ChartImage() const;
    // The rows with a last column "说明": the scheme, its conditions, the 期号 range
    // and the figures, in the first row.
    bool SaveCsv(const QString &path);
    QString CsvNote() const;
    bool SaveChart(const QString &path);

signals:
    void finished();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    std::shared_ptr<const Generation::Engine> conditions();
    void launch();
    void remember();
    bool haveRows(const QString &what);
    void showResult(const Backtest::Result &result);
    void showMoney();
    void fillChart();

    std::shared_ptr<const Generation::Engine> m_engine;
    ConditionsSource m_current;
    ReplaySource m_replay;
    QLabel *m_source;
    QTabWidget *m_tabs;
    QSpinBox *m_periods;
    QLabel *m_periodLimit;
    std::unique_ptr<PeriodCap> m_cap;
    QDoubleSpinBox *m_cost;
    QDoubleSpinBox *m_prize;
    QPushButton *m_start;
    QPushButton *m_stop;
    QProgressBar *m_progress;
    RunBar m_bar;
    QLabel *m_note;
    DataGrid *m_grid;
    QLabel *m_summary;
    QLabel *m_verdict;
    QLabel *m_money;
    QWidget *m_chartArea;
    QChartView *m_strip;
    QChartView *m_balance;
    EvaluationTab *m_evaluation;
    SearchTab *m_search;
    Backtest::Result m_result;
    RunSlot m_runs;  // last: it waits for the work before the rest goes
};
