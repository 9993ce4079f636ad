#pragma once
// "开奖号分析" (FrmJiangHao): the newest stored draws in seven analysis views
// (engine: draw_analysis.h).

#include "core/analysis/draw_analysis.h"

#include <QList>
#include <QWidget>

class DataGrid;
class DrawTable;
class QLabel;
class QPushButton;
class PositionRow;
class ToggleRow;

class FrmJiangHao : public QWidget
{
    Q_OBJECT

public:
    explicit FrmJiangHao(DrawTable &store, QWidget *parent = nullptr);

    ToggleRow *ViewButtons() const { return m_views; }
    PositionRow *Positions() const { return m_positions; }
    QPushButton *RefreshButton() const { return m_refresh; }
    DataGrid *Grid() const { return m_grid; }
    QLabel *Hint() const { return m_hint; }
    DrawAnalysis::View CurrentView() const { return m_view; }
    QString Selection() const;
    int LoadedDraws() const { return static_cast<int>(m_draws.size()); }

    // Presses "刷新": the selected view is built again from the stored draws.
    void Refresh();

private:
    void showView(DrawAnalysis::View view, bool reload);
    void onPositionToggled();

    DrawTable &m_store;
    DrawAnalysis::View m_view = DrawAnalysis::View::JiBen;
    QList<DrawAnalysis::Draw> m_draws;
    ToggleRow *m_views;
    PositionRow *m_positions;
    QPushButton *m_refresh;
    DataGrid *m_grid;
    QLabel *m_hint;
};
