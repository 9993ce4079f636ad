#pragma once
// The one grid every window uses: a QTableView over a cell model, with fixed
// header rows whose equal neighbours merge, per-cell colours, bold, alignment,
// check-box cells, a current row and sorting on header click where allowed.
// Row numbers of the API are data rows, 0 = first row under the header.

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QTableView>
#include <memory>
#include <vector>

struct GridCell {
    QString text;
    QColor foreground, background;  // invalid: the view's default
    bool bold = false;
    Qt::Alignment alignment = Qt::AlignCenter;
    bool checkable = false;
    bool checked = false;
};

// Where a grid's cells come from: the cells it stores, or figures of another
// object that make each cell when it is asked for. Read only, so another thread
// may read them while the grid goes on.
class GridCells
{
public:
    virtual ~GridCells() = default;
    virtual int rowCount() const = 0;
    virtual int columnCount() const = 0;
    // Valid while the cells are.
    virtual const QString &text(int row, int column) const = 0;
    virtual GridCell cell(int row, int column) const = 0;
    // The texts of a row's listed columns at once, for readers of every cell.
    virtual void rowTexts(int row, const QList<int> &columns, QStringView *out) const
    {
        for (qsizetype i = 0; i < columns.size(); ++i)
            out[i] = text(row, columns[i]);
    }
};

class GridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using Cell = GridCell;

    explicit GridModel(QObject *parent = nullptr);
    ~GridModel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void sort(int column, Qt::SortOrder order) override;

    void reset(int rows, int columns);
    void setRowCount(int rows);
    int columns() const { return m_columns; }
    Cell cell(int row, int column) const;
    Cell &cellRef(int row, int column);  // call cellsChanged() after edits
    void cellsChanged(int firstRow = 0, int lastRow = -1);
    // Shows cells made elsewhere as they are, without a copy; an edit or a sort
    // takes a stored copy first, the next reset() stores cells again.
    void setCells(std::shared_ptr<const GridCells> cells);
    // The cells as they are now, for a reader on another thread: while it holds
    // them, the grid's next edit is made on a copy.
    std::shared_ptr<const GridCells> Cells() const;
    // Sorts numbers (shares "12.5%" too) as numbers, before other texts, which sort as text.
    void setSortable(bool on) { m_sortable = on; }
    bool sortable() const { return m_sortable; }
    // Cells of this column show their whole text as a tool tip (texts wider than the column).
    void setToolTipColumn(int column) { m_toolTipColumn = column; }

private:
    class Stored;
    const GridCells &cells() const;
    Stored &editable();

    int m_columns = 0;
    int m_toolTipColumn = -1;
    std::shared_ptr<Stored> m_stored;
    std::shared_ptr<const GridCells> m_shown;  // set by setCells
    bool m_sortable = false;
};

// Header of several fixed rows; equal texts merge across columns in the rows
// that allow it and down a column when the rows below hold the same text.
class GridHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit GridHeader(QWidget *parent = nullptr);
    void setRows(const QList<QStringList> &rows, const QList<bool> &mergeAcross);
    QString text(int headerRow, int column) const;
    int headerRows() const { return static_cast<int>(m_rows.size()); }

    // Check boxes in one header row, one per listed column, all unticked; they
    // stay in sight however far the rows scroll.
    void setCheckRow(int headerRow, const QList<int> &columns);
    bool isChecked(int column) const { return m_checked.value(column, false); }
    void setChecked(int column, bool on);
    // Where the box of a column is drawn, in viewport coordinates; empty when none.
    QRect checkRect(int column) const;

signals:
    // The user ticked or unticked a box.
    void checkToggled(int column, bool on);

protected:
    QSize sizeHint() const override;
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    QList<QStringList> m_rows;
    QList<bool> m_mergeAcross;
    int m_checkRow = -1;
    QHash<int, bool> m_checked;  // column -> ticked
};

class QAction;
namespace GridCsv {
struct Table;
}

class DataGrid : public QTableView
{
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);

    // ---- CSV export (context menu "导出 CSV…") ----
    // The visible columns in display order: one header record (the header rows'
    // texts of a column, equal ones once, joined by "/"), then every data row as
    // shown less its alignment blanks; empty filler columns at the end left out.
    QList<QStringList> CsvRecords() const;
    // What the export reads, taken at once (texts shared, not copied).
    GridCsv::Table CsvTable() const;
    // Writes CsvRecords() as UTF-8 with a byte-order mark; false with the reason.
    bool ExportCsv(const QString &path, QString *error = nullptr) const;
    // "导出 CSV…" once the file is chosen: written off the window's thread with
    // progress and "停止", then a message says what was written.
    void StartCsvExport(const QString &path);
    QAction *ExportCsvAction() const { return m_exportCsv; }

    // ---- Trend lines ----
    // Within each block of columns, the cell of each row whose text is `mark` is
    // joined to the next row's by a line in the block's colour, drawn over the
    // visible rows at every paint, so it follows scrolling and sorting.
    struct TrendBlock {
        int firstColumn = 0;
        int columns = 0;
        QColor colour;
        QString mark = QStringLiteral("0");
    };
    void setTrendBlocks(const QList<TrendBlock> &blocks);
    // ---- Pictures ----
    // The header and rows [first, first + count) as the grid draws them (trend
    // lines too), every column at its width, whatever is in sight.
    QImage RenderRows(int first, int count);
    QSize RenderedSize(int first, int count) const;
    void setTrendLinesVisible(bool on);
    bool trendLinesVisible() const { return m_trendLines; }

    GridModel *grid() const { return m_model; }
    GridHeader *header() const { return m_header; }

    void setHeaderRows(const QList<QStringList> &rows, const QList<bool> &mergeAcross = {});
    // Widths in pixels.
    void setColumnWidths(const QList<int> &widths);
    void setRows(int rows) { m_model->setRowCount(rows); }
    int rows() const { return m_model->rowCount(); }

    QString text(int row, int column) const { return m_model->cell(row, column).text; }
    void setText(int row, int column, const QString &text);
    void setCellStyle(int row, int column, const QColor &foreground, bool bold = false);
    void setColumnForeground(int column, const QColor &colour);
    void setSortable(bool on);

    int currentRowIndex() const;
    void setCurrentRowIndex(int row);

signals:
    // A CSV export begun by StartCsvExport has ended; true when the file was written.
    void csvExported(bool written);

protected:
    void paintEvent(QPaintEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    void chooseCsvFile();
    void paintTrendLines();

    GridModel *m_model;
    GridHeader *m_header;
    QAction *m_exportCsv;
    QList<TrendBlock> m_trendBlocks;
    bool m_trendLines = false;
};
