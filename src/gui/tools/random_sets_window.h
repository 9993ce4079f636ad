#pragma once
// "随机大底统计" (FrmRnd): random base sets kept in the data file, each with its
// current omission at every combination of positions (engine: random_sets.h).

#include "core/tools/random_sets.h"

#include <QRandomGenerator>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>

class BaseSetEdit;
class DataGrid;
class RandomSetTable;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class SpinField;

struct FrmRndEnv
{
    RandomSetTable *store = nullptr;
    // The main window's draw list, newest first.
    std::function<QStringList()> drawNumbers;
};

class FrmRnd : public QWidget
{
    Q_OBJECT

public:
    explicit FrmRnd(FrmRndEnv env, QWidget *parent = nullptr);

    enum Column { ColXuHao, ColId, ColFirstCombination, ColHaoMa = ColFirstCombination + 10, ColumnCount };

    QComboBox *KindList() const { return m_kind; }
    SpinField *CountBox() const { return m_count; }
    SpinField *SetsBox() const { return m_sets; }
    QPushButton *GenerateButton() const { return m_generate; }
    QPushButton *RefreshButton() const { return m_refresh; }
    QProgressBar *Progress() const { return m_progress; }
    DataGrid *Grid() const { return m_grid; }
    BaseSetEdit *SideBox() const { return m_side; }
    ModRnd::Kind Kind() const;
    bool IsGenerating() const { return m_making.isActive(); }

    // "生成大底": makes the sets a few at a time while the progress bar runs, then
    // stores them in place of the kind's earlier sets and rebuilds the grid.
    void ButGenerate();
    void RebuildGrid();

signals:
    void generated();

private:
    void makeSome();
    void finish();
    void setBusy(bool busy);

    FrmRndEnv m_env;
    QRandomGenerator m_rng;
    QTimer m_making;
    ModRnd::Kind m_makingKind = ModRnd::Kind::ErXing;
    int m_makingCount = 0;
    int m_makingSets = 0;
    QStringList m_made;

    QComboBox *m_kind;
    SpinField *m_count;
    SpinField *m_sets;
    QPushButton *m_generate;
    QPushButton *m_refresh;
    QProgressBar *m_progress;
    DataGrid *m_grid;
    BaseSetEdit *m_side;
};
