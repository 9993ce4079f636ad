#pragma once
// Tab "条件搜索" of the backtest window. "单次搜索": kill values added to the
// scheme over a training span of older draws (Search::Run), the found scheme
// then judged on the newest draws the search never saw, both beside random
// play; the found scheme goes into its generation window or into a scheme
// file. "滚动检验": the search re-run before every fold of the newest draws
// (Rolling::Run), its record on draws no search saw beside the scheme without
// searching and beside chance, in figures, a chart and a row per fold.

#include "core/generation/rolling.h"
#include "core/generation/search.h"
#include "gui/generation/replay_run.h"

#include <QJsonObject>
#include <QList>
#include <QWidget>
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>

class DataGrid;
class QChartView;
class QCheckBox;
class QImage;
class QStackedWidget;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;

class SearchTab : public QWidget
{
    Q_OBJECT

public:
    // `engine` names the window whose slots the search may change; cost and
    // prize are the 回测 tab's boxes.
    SearchTab(ReplaySource source, const Generation::Engine &engine, const QDoubleSpinBox *cost,
              const QDoubleSpinBox *prize, QWidget *parent = nullptr);
    ~SearchTab() override;

    // What each span's box shows, a line each.
    enum Figure {
        FigPeriods,
        FigHits,
        FigHitRate,
        FigAverage,
        FigExpected,
        FigPValue,
        FigBalance,
        FigExpectedBalance,
        FigureCount
    };
    // Single search: training and test; rolling: the record and the scheme without searching.
    enum class Span { Train, Test, Record, Unsearched };
    enum ChangeColumn { ColCaption, ColBefore, ColAfter };

    QRadioButton *SingleChoice() const { return m_single; }
    QRadioButton *RollingChoice() const { return m_rolling; }
    QSpinBox *TrainBox() const { return m_train; }
    QSpinBox *TestBox() const { return m_test; }
    // Rolling: the newest periods judged and each fold's periods.
    QSpinBox *PeriodsBox() const { return m_periods; }
    QSpinBox *FoldBox() const { return m_fold; }
    // What the target is when the hit-rate box says "自动".
    QLabel *TargetLabel() const { return m_target; }
    // Beside the span boxes when the stored draws cannot hold both.
    QLabel *LimitLabel() const { return m_limit; }
    QRadioButton *HitRateChoice() const { return m_byHitRate; }
    QSpinBox *HitRateBox() const { return m_hitRate; }
    QRadioButton *BalanceChoice() const { return m_byBalance; }
    // One per searchable slot, in slot order; the key is its "slot" property.
    const QList<QCheckBox *> &SlotBoxes() const { return m_slots; }
    QPushButton *StartButton() const { return m_start; }
    QPushButton *StopButton() const { return m_stop; }
    QPushButton *ApplyButton() const { return m_apply; }
    QPushButton *SaveButton() const { return m_save; }
    QProgressBar *Progress() const { return m_progress; }
    QLabel *NoteLabel() const { return m_note; }
    QLabel *StatusLabel() const { return m_status; }
    QGroupBox *SpanBox(Span span) const;
    QLabel *FigureLabel(Span span, Figure figure) const;
    QLabel *SentenceLabel(Span span) const;
    // The start scheme over the training span.
    QLabel *StartLabel() const { return m_startFigures; }
    DataGrid *ChangesGrid() const { return m_changes; }
    const Search::Result &LastResult() const { return m_result; }
    // Rolling: what searching added, the chart, one row per fold.
    QLabel *ComparisonLabel() const { return m_comparison; }
    QChartView *RollingChart() const { return m_chart; }
    DataGrid *FoldsGrid() const { return m_folds; }
    const Rolling::Result &LastRolling() const { return m_rolled; }
    // The saved picture: the scheme's figures over the chart.
    QImage RollingImage() const;
    // What the rolling run showed, in words: above its picture and beside its saved rows.
    QStringList RollingLines() const;
    bool Running() const { return m_runs.Running(); }

    // "开始搜索" / "开始检验": from the scheme as it stands; a newer run supersedes one still going.
    void Start();
    // "停止": the run ends and shows what it has done (the steps found, the folds finished).
    void Halt();
    // Ends the run without showing anything of it (the window closing).
    void Stop();
    // Where "应用到窗口" puts the found scheme.
    void SetApply(std::function<bool(const QJsonObject &scheme)> apply) { m_applyTo = std::move(apply); }
    // "应用到窗口" and "保存条件方案…" of the found scheme; false after saying why not.
    bool Apply();
    bool SaveScheme(const QString &path);

signals:
    void finished();

private:
    struct SpanView {
        QGroupBox *box = nullptr;
        std::array<QLabel *, FigureCount> figures{};
        QLabel *sentence = nullptr;
    };
    SpanView makeSpan(const QString &title);
    const SpanView &view(Span span) const;
    void showSpan(SpanView &view, const Search::Span &span, const QString &subject);
    bool rollingMode() const;
    void showMode();
    void launch(std::shared_ptr<const Generation::Engine> engine, Search::Options options);
    void launchRolling(std::shared_ptr<const Generation::Engine> engine, Rolling::Options options);
    void showNotes(const QString &refusal, bool replayedAsWritten);
    void clearSpans(std::initializer_list<SpanView *> views);
    void showResult(const Search::Result &result);
    void showRolling(const Rolling::Result &result);
    void fillChart();
    QWidget *makeRollingPage();
    void showLimit();
    bool haveScheme(const QString &what);
    void askSave();

    ReplaySource m_source;
    const QDoubleSpinBox *m_cost;
    const QDoubleSpinBox *m_prize;
    QRadioButton *m_single;
    QRadioButton *m_rolling;
    QSpinBox *m_train;
    QLabel *m_testCaption;
    QSpinBox *m_test;
    QLabel *m_periodsCaption;
    QSpinBox *m_periods;
    QLabel *m_foldCaption;
    QSpinBox *m_fold;
    QLabel *m_target;
    QLabel *m_limit;
    QRadioButton *m_byHitRate;
    QSpinBox *m_hitRate;
    QRadioButton *m_byBalance;
    QList<QCheckBox *> m_slots;
    QPushButton *m_start;
    QPushButton *m_stop;
    QPushButton *m_apply;
    QPushButton *m_save;
    QProgressBar *m_progress;
    RunBar m_bar;
    QLabel *m_note;
    QLabel *m_status;
    SpanView m_trainView, m_testView;
    QLabel *m_startFigures;
    DataGrid *m_changes;
    QStackedWidget *m_pages;
    SpanView m_recordView, m_plainView;
    QLabel *m_comparison;
    QChartView *m_chart;
    DataGrid *m_folds;
    std::function<bool(const QJsonObject &)> m_applyTo;
    Search::Result m_result;
    Rolling::Result m_rolled;
    Search::Options m_options;  // those of the result shown
    RunSlot m_runs;             // last: it waits for the work before the rest goes
};
