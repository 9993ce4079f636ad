#pragma once
// The five-star shape picker Frm5Xing_XingTai: one toggle per shape and the
// draws of the last ten days with the shapes each had.

#include "generation/five_star_pickers.h"

#include <QDialog>

class DataGrid;
class ToggleButton;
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
    TiaoJian5Xing &m_record;
    QList<ToggleButton *> m_buttons;
    DataGrid *m_grid = nullptr;
};
