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
class ToggleButton;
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
    // "连线": trend lines over the distribution chart; "导出图片…": the view as PNG.
    ToggleButton *TrendToggle() const { return m_trend; }
    QPushButton *SaveImageButton() const { return m_saveImage; }
    // Writes the grid as it is shown; false when the file cannot be written.
    bool SaveImage(const QString &path) const;
    DrawAnalysis::View CurrentView() const { return m_view; }
    QString Selection() const;
    int LoadedDraws() const { return static_cast<int>(m_draws.size()); }

    // Presses "刷新": the selected view is built again from the stored draws.
    void Refresh();

private:
    void showView(DrawAnalysis::View view, bool reload);
    void onPositionToggled();
    void applyTrendLines();
    void chooseImageFile();

    DrawTable &m_store;
    DrawAnalysis::View m_view = DrawAnalysis::View::JiBen;
    QList<DrawAnalysis::Draw> m_draws;
    ToggleRow *m_views;
    PositionRow *m_positions;
    QPushButton *m_refresh;
    ToggleButton *m_trend;
    QPushButton *m_saveImage;
    DataGrid *m_grid;
    QLabel *m_hint;
};
