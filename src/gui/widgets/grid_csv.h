#pragma once
// A grid's CSV export: its cells taken on the window's thread (the texts shared,
// not copied), then turned into the file's records and written anywhere, a
// large grid on a thread of its own with progress and a stop.

#include "gui/widgets/data_grid.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

namespace GridCsv {

// The columns shown, in display order: each one's header text and its column of
// the cells (a ticked box without text is written "√").
struct Table {
    QStringList header;
    QList<int> columns;
    std::shared_ptr<const GridCells> cells;
    int Rows() const { return cells ? cells->rowCount() : 0; }
};

// The records a spreadsheet gets: cells without the blanks that only align them
// in the grid, empty filler columns at the end left out.
QList<QStringList> Records(const Table &table);

struct Outcome {
    bool written = false;
    bool stopped = false;
    QString error;  // the file system's words when neither
    int rows = 0;
};
// Records(table) as Csv::Document writes them, through a temporary file: a
// failed or stopped write leaves no file and a file of that name as it was.
// `stop` is asked and `progress` told the rows written every few thousand rows.
Outcome Write(const Table &table, const QString &path, const std::atomic_bool *stop = nullptr,
              const std::function<void(int rows)> &progress = {});

// "已导出 CSV：name（N 行，folder）", "已停止，未导出 CSV。" or "导出失败：path（reason）".
QString Message(const Outcome &outcome, const QString &path);

}  // namespace GridCsv

// GridCsv::Write on a thread of its own, its progress and end as signals on the
// window's thread.
class CsvExport : public QObject
{
    Q_OBJECT

public:
    CsvExport(GridCsv::Table table, QString path, QObject *parent = nullptr);
    void Start();
    void Stop() { m_stop->store(true); }
    int Rows() const { return m_rows; }

signals:
    void progress(int rows, int total);
    void finished(const GridCsv::Outcome &outcome);

private:
    std::shared_ptr<const GridCsv::Table> m_table;
    QString m_path;
    std::shared_ptr<std::atomic_bool> m_stop = std::make_shared<std::atomic_bool>(false);
    int m_rows = 0;
};
