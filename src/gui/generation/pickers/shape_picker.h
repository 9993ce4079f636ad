#pragma once
// The shape pickers: one toggle per shape and recent draws with the shapes
// each had. Frm5Xing_XingTai lists the draws of the last ten days with their
// 五星号 flags; Frm3Xing_XingTai the newest 500 draws, whose 统计号 (three
// positions of its own toggles) it looks up in the three-star shape tables.

#include "gui/widgets/position_row.h"
#include "gui/generation/pickers/five_star_pickers.h"

#include <QDialog>

class DataGrid;
class PickerDraws;
class ToggleButton;
class ToggleRow;
struct TiaoJian5Xing;

class ShapePicker5 : public QDialog
{
    Q_OBJECT

public:
    ShapePicker5(const FiveStarPickers::Context &context, TiaoJian5Xing &record, QWidget *parent = nullptr);

    DataGrid *grid() const { return m_grid; }
    const QList<ToggleButton *> &shapeButtons() const { return m_buttons; }
    // First shape column of the grid.
    static constexpr int kShapeColumn = 3;

private:
    void load();

    TiaoJian5Xing &m_record;
    PickerDraws *m_drawSource;
    QDate m_today;
    QList<ToggleButton *> m_buttons;
    DataGrid *m_grid = nullptr;
};

class ShapePicker3 : public QDialog
{
    Q_OBJECT

public:
    // Reads and writes *field (TiaoJian3Xing.XingTai).
    ShapePicker3(PickerDraws *drawSource, QString *field, QWidget *parent = nullptr);

    DataGrid *grid() const { return m_grid; }
    const QList<ToggleButton *> &shapeButtons() const { return m_buttons; }
    ToggleRow *positionToggles() const { return m_positions; }
    // The captions in button order, also the order of the written text.
    static QStringList ButtonCaptions();
    // First shape column of the grid (after 统计号).
    static constexpr int kShapeColumn = 4;

private:
    void load();
    void mark();

    QString *m_field;
    PickerDraws *m_drawSource;
    QStringList m_draws;  // the listed draw numbers, newest first
    QList<ToggleButton *> m_buttons;
    PositionRow *m_positions = nullptr;
    DataGrid *m_grid = nullptr;
};
