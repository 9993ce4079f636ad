#pragma once
// The floor of a grid of some size for benchmarks: a grid in a window, filled
// with rows of plain numbers and painted, once per iteration.

#include "gui/widgets/data_grid.h"

#include <QSize>
#include <benchmark/benchmark.h>

inline void PlainGridBaseline(benchmark::State &state, int rows, int columns, QSize size)
{
    DataGrid grid;
    grid.resize(size);
    grid.show();
    for (auto _ : state) {
        grid.grid()->reset(rows, columns);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                grid.grid()->cellRef(r, c).text = QString::number(c);
        grid.grid()->cellsChanged();
        grid.repaint();
    }
}
