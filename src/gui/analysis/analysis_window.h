#pragma once
// "开奖号分析" (FrmJiangHao): the newest stored draws in seven analysis views
// (engine: draw_analysis.h).

#include "core/analysis/draw_analysis.h"

#include <QList>
#include <QWidget>

class DataGrid;
class DrawTable;
class QComboBox;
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
    // Writes the whole view (every loaded row, trend lines too) as PNG: one file
    // up to kImageRows rows, else one more file for each further kImageRows
    // ("name-2.png" ...). Empty when every file was written; else the message
    // naming the one that was not, and why.
    static constexpr int kImageRows = 1000;
    QString SaveImage(const QString &path) const;
    QStringList ImageFiles(const QString &path) const;
    // What the save dialog says of a picture taller than the window; empty otherwise.
    QString ImageNotice(const QString &path) const;
    // "期数：": how many of the newest stored draws are loaded ("1000期" at first).
    QComboBox *PeriodList() const { return m_periods; }
    DrawAnalysis::View CurrentView() const { return m_view; }
    QString Selection() const;
    int LoadedDraws() const { return static_cast<int>(m_draws.size()); }

    // Presses "刷新": the selected view is built again from the stored draws
    // (after a picture export, when one is being written).
    void Refresh();
    // "导出图片…" once the file is chosen: the parts written one after another
    // while the window keeps running; a message says what was written.
    void ExportImage(const QString &path);
    bool IsExporting() const { return m_exporting; }

signals:
    void imageExported(bool ok);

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
    QComboBox *m_periods;
    ToggleButton *m_trend;
    QPushButton *m_saveImage;
    DataGrid *m_grid;
    QLabel *m_hint;
    bool m_exporting = false;
    bool m_refreshAfterExport = false;
};
