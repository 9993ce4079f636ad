#pragma once
// Tab "条件搜索" of the backtest window: kill values added to the scheme over a
// training span of older draws (Search::Run), the found scheme then judged on
// the newest draws the search never saw, both beside random play. The found
// scheme goes into its generation window or into a scheme file.

#include "core/generation/search.h"
#include "gui/generation/replay_run.h"

#include <QJsonObject>
#include <QList>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class DataGrid;
class QCheckBox;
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
    enum class Span { Train, Test };
    enum ChangeColumn { ColCaption, ColBefore, ColAfter };

    QSpinBox *TrainBox() const { return m_train; }
    QSpinBox *TestBox() const { return m_test; }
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
    bool Running() const { return m_runs.Running(); }

    // "开始搜索": from the scheme as it stands; a newer run supersedes one still going.
    void Start();
    // "停止".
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
    void showSpan(SpanView &view, const Search::Span &span, const QString &subject);
    void launch(std::shared_ptr<const Generation::Engine> engine, Search::Options options);
    void showResult(const Search::Result &result);
    void showLimit();
    bool haveScheme(const QString &what);
    void askSave();

    ReplaySource m_source;
    const QDoubleSpinBox *m_cost;
    const QDoubleSpinBox *m_prize;
    QSpinBox *m_train;
    QSpinBox *m_test;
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
    std::function<bool(const QJsonObject &)> m_applyTo;
    Search::Result m_result;
    Search::Options m_options;  // those of the result shown
    RunSlot m_runs;             // last: it waits for the work before the rest goes
};
