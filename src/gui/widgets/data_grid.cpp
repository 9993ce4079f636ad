/*
 * Shows a table with a header of several merged rows, optional check boxes in that header, CSV
 * export and trend lines drawn over the cells. The model reads from one of two places: its own
 * editable store, or a read-only source handed to setCells, which is copied into the store at the
 * first edit. Both are held by shared pointers, so an export can keep a snapshot while the grid
 * changes. The header paints its own cells and the grid paints the trend lines after the ordinary
 * table, so both follow the current scroll position and column widths.
 */
#include "gui/widgets/data_grid.h"

#include "gui/widgets/file_folder.h"
#include "gui/widgets/grid_csv.h"
#include "gui/widgets/job_progress.h"
#include "gui/widgets/message_box.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFont>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <algorithm>

// ---- GridModel ---------------------------------------------------------------

class GridModel::Stored : public GridCells
{
public:
    // GridModel keeps its own m_columns beside this one; reset and editable() set both, so a
    // reader of the snapshot sees the width that goes with its rows.
    int columns = 0;
    std::vector<std::vector<Cell>> rows;

    int rowCount() const override { return static_cast<int>(rows.size()); }
    int columnCount() const override { return columns; }
    // The reference points into the store and holds until the rows are changed. Neither index is
    // checked here; GridModel::cell checks them before it calls in.
    const QString &text(int row, int column) const override
    {
        return rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)].text;
    }
    Cell cell(int row, int column) const override
    {
        return rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    }
    // Writes views, not copies: they hold as long as this store lives unchanged, and out must have
    // room for one entry per requested column.
    void rowTexts(int row, const QList<int> &columns, QStringView *out) const override
    {
        const std::vector<Cell> &cells = rows[static_cast<std::size_t>(row)];
        for (qsizetype i = 0; i < columns.size(); ++i)
            out[i] = cells[static_cast<std::size_t>(columns[i])].text;
    }
};

GridModel::GridModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_stored(std::make_shared<Stored>())
{}

GridModel::~GridModel() = default;

const GridCells &GridModel::cells() const
{
    // A source given to setCells takes precedence; the own store is empty meanwhile.
    return m_shown ? *m_shown : *m_stored;
}

// Gives a store that may be written to, for cellRef, setRowCount and sort. Shown cells are copied
// over in full first, so the first edit of 1000 rows by 10 columns copies 10000 cells and later
// edits copy none, unless a snapshot is held. The reference goes stale once the store is replaced.
GridModel::Stored &GridModel::editable()
{
    if (m_shown) {
        auto stored = std::make_shared<Stored>();
        stored->columns = m_columns;
        stored->rows.resize(static_cast<std::size_t>(m_shown->rowCount()));
        for (int r = 0; r < m_shown->rowCount(); ++r) {
            auto &row = stored->rows[static_cast<std::size_t>(r)];
            row.reserve(static_cast<std::size_t>(m_columns));
            for (int c = 0; c < m_columns; ++c)
                row.push_back(m_shown->cell(r, c));
        }
        m_stored = std::move(stored);
        m_shown.reset();
    } else if (m_stored.use_count() > 1) {
        m_stored = std::make_shared<Stored>(*m_stored);  // a reader holds the old ones
    }
    return *m_stored;
}

// The source must not be null, as its column count is read at once, before the pointer is moved
// away.
void GridModel::setCells(std::shared_ptr<const GridCells> cells)
{
    beginResetModel();
    m_columns = cells->columnCount();
    m_shown = std::move(cells);
    // Clearing a store that a snapshot still shares would empty the snapshot too, so in that case
    // a new one is started.
    if (m_stored.use_count() > 1)
        m_stored = std::make_shared<Stored>();
    m_stored->rows.clear();
    m_stored->columns = 0;
    endResetModel();
}

// The caller shares ownership, and that raised use count is what makes a later edit work on a copy
// instead of changing the cells under the reader.
std::shared_ptr<const GridCells> GridModel::Cells() const
{
    if (m_shown)
        return m_shown;
    return m_stored;
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so Qt's tree-minded queries with a valid parent get 0.
    return parent.isValid() ? 0 : cells().rowCount();
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

GridModel::Cell GridModel::cell(int row, int column) const
{
    // Out-of-range positions give a default cell with no text, so a caller such as paintTrendLines
    // can ask for columns the grid does not have.
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columns)
        return {};
    return cells().cell(row, column);
}

// Unlike cell(), this throws std::out_of_range for a bad position. It sends no signal: the caller
// reports the change with cellsChanged or dataChanged once it has written.
GridModel::Cell &GridModel::cellRef(int row, int column)
{
    return editable().rows.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // The text is asked for most often, so it is answered from the reference without copying the
    // whole cell.
    if (role == Qt::DisplayRole)
        return cells().text(index.row(), index.column());
    const Cell c = cell(index.row(), index.column());
    switch (role) {
    case Qt::ToolTipRole:
        // Tool tips serve one column, and an empty cell there gives none.
        return index.column() == m_toolTipColumn && !c.text.isEmpty() ? QVariant(c.text) : QVariant();
    case Qt::ForegroundRole:
        return c.foreground.isValid() ? QVariant(c.foreground) : QVariant();
    case Qt::BackgroundRole:
        return c.background.isValid() ? QVariant(c.background) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(c.alignment);
    case Qt::FontRole:
        if (c.bold) {
            // Only the weight is set on this font; the standard delegate fills in family and size
            // from the view's own font.
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::CheckStateRole:
        return c.checkable ? QVariant(c.checked ? Qt::Checked : Qt::Unchecked) : QVariant();
    default:
        return {};
    }
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // The check state is the one thing a view can edit; text and colours change through cellRef.
    if (!index.isValid() || role != Qt::CheckStateRole || !cell(index.row(), index.column()).checkable)
        return false;
    cellRef(index.row(), index.column()).checked = value.toInt() == Qt::Checked;
    emit dataChanged(index, index, {role});
    return true;
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Without this flag the delegate would draw the box but ignore clicks on it.
    if (index.isValid() && cell(index.row(), index.column()).checkable)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

// Leaves blank cells, whatever was shown before; a negative row count is taken as 0.
void GridModel::reset(int rows, int columns)
{
    beginResetModel();
    m_shown.reset();
    if (m_stored.use_count() > 1)
        m_stored = std::make_shared<Stored>();
    m_columns = columns;
    m_stored->columns = columns;
    m_stored->rows.assign(static_cast<std::size_t>(std::max(rows, 0)),
                          std::vector<Cell>(static_cast<std::size_t>(columns)));
    endResetModel();
}

// Rows are added and dropped at the end, and the others keep their cells. Going from 3 rows to 5
// announces rows 3 to 4 as inserted; going back announces the same two as removed. An equal count
// changes nothing and sends no signal.
void GridModel::setRowCount(int rows)
{
    rows = std::max(rows, 0);
    const int now = rowCount();
    if (rows > now) {
        // Qt wants the announcement before the data changes, while rowCount() still gives the old
        // number.
        beginInsertRows({}, now, rows - 1);
        editable().rows.resize(static_cast<std::size_t>(rows), std::vector<Cell>(static_cast<std::size_t>(m_columns)));
        endInsertRows();
    } else if (rows < now) {
        beginRemoveRows({}, rows, now - 1);
        editable().rows.resize(static_cast<std::size_t>(rows));
        endRemoveRows();
    }
}

// Reports whole rows, from the first column to the last. A negative lastRow stands for the last
// row, and an empty grid or range sends nothing, as there would be no valid index to name.
void GridModel::cellsChanged(int firstRow, int lastRow)
{
    if (lastRow < 0)
        lastRow = rowCount() - 1;
    if (rowCount() == 0 || m_columns == 0 || firstRow > lastRow)
        return;
    emit dataChanged(index(firstRow, 0), index(lastRow, m_columns - 1));
}

void GridModel::sort(int column, Qt::SortOrder order)
{
    // Column -1 means that no column is sorted; setSortable passes it through here, and the rows
    // then stay in their order.
    if (!m_sortable || column < 0 || column >= m_columns)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Numbers (a share too, "12.5%") by value and before any other text ("—"),
    // so a column of both still has one order.
    struct Key {
        bool number = false;
        double value = 0;
        QString text;
    };
    const auto key = [column](const std::vector<Cell> &r) {
        Key k;
        k.text = r[static_cast<std::size_t>(column)].text;
        const QStringView t(k.text);
        // "12.5%" is read as 12.5 and "7" as 7, so they compare by value; "—" fails to parse and
        // is compared as text.
        k.value = (t.endsWith(u'%') ? t.chopped(1) : t).toDouble(&k.number);
        return k;
    };
    const auto less = [](const Key &x, const Key &y) {
        if (x.number != y.number)
            return x.number;
        return x.number ? x.value < y.value : x.text < y.text;
    };
    auto &rows = editable().rows;
    // Stable, so rows with equal keys keep their earlier order and sorting by a second column
    // refines the first. Descending swaps the two sides instead of negating the result, which
    // keeps equal rows equal and puts other text before the numbers.
    std::stable_sort(rows.begin(), rows.end(), [&](const auto &a, const auto &b) {
        return order == Qt::AscendingOrder ? less(key(a), key(b)) : less(key(b), key(a));
    });
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// ---- GridHeader --------------------------------------------------------------

GridHeader::GridHeader(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    // A QHeaderView made by hand does not react to clicks by default, and sorting by a header
    // click depends on them.
    setSectionsClickable(true);
    setHighlightSections(false);
}

void GridHeader::setRows(const QList<QStringList> &rows, const QList<bool> &mergeAcross)
{
    m_rows = rows;
    m_mergeAcross = mergeAcross;
    // The number of header rows decides the height in sizeHint, so the layout must ask again.
    updateGeometry();
    viewport()->update();
}

QString GridHeader::text(int headerRow, int column) const
{
    // Missing rows or columns read as empty, so header rows may differ in length.
    return m_rows.value(headerRow).value(column);
}

QSize GridHeader::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    const int rowHeight = fontMetrics().height() + 8;
    // With a font 16 pixels high a row takes 24, so three header rows take 72. With no rows set,
    // room for one is kept.
    s.setHeight(rowHeight * std::max<qsizetype>(1, m_rows.size()));
    return s;
}

// Walks the cells from the top left and grows each into a block: first to the right over equal
// texts, where the row allows it, and downwards only if it did not grow sideways. With rows
// "A","A","B" and "x","y","B" and merging on in the first, "A" covers two columns and "B" two
// rows. Empty texts do not merge.
void GridHeader::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    const int rowsN = std::max<int>(1, static_cast<int>(m_rows.size()));
    // checkRect and mousePressEvent divide the height the same way; all three must agree, or boxes
    // and clicks would miss their cells.
    const int rowHeight = viewport()->height() / rowsN;
    const int n = count();
    // covered[r][c]: already painted as part of a merged block
    std::vector<std::vector<bool>> covered(static_cast<std::size_t>(rowsN),
                                           std::vector<bool>(static_cast<std::size_t>(n)));
    for (int r = 0; r < rowsN; ++r) {
        for (int c = 0; c < n; ++c) {
            if (covered[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] || isSectionHidden(c))
                continue;
            const QString t = text(r, c);
            int c2 = c;
            if (m_mergeAcross.value(r) && !t.isEmpty())
                while (c2 + 1 < n && text(r, c2 + 1) == t)
                    ++c2;
            int r2 = r;
            if (c2 == c && !t.isEmpty())
                while (r2 + 1 < rowsN && text(r2 + 1, c) == t)
                    ++r2;
            for (int rr = r; rr <= r2; ++rr)
                for (int cc = c; cc <= c2; ++cc)
                    covered[static_cast<std::size_t>(rr)][static_cast<std::size_t>(cc)] = true;
            const int x1 = sectionViewportPosition(c);
            const int x2 = sectionViewportPosition(c2) + sectionSize(c2);
            const QRect rect(x1, r * rowHeight, x2 - x1, (r2 - r + 1) * rowHeight);
            QStyleOptionHeader opt;
            initStyleOption(&opt);
            opt.rect = rect;
            opt.section = c;
            opt.text = t;
            opt.textAlignment = Qt::AlignCenter;
            opt.position = QStyleOptionHeader::Middle;
            // The sorted column's arrow, on its lowest header cell, as QHeaderView draws it.
            if (isSortIndicatorShown() && sortIndicatorSection() == c && c2 == c && r2 == rowsN - 1)
                opt.sortIndicator = sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown
                                                                                : QStyleOptionHeader::SortUp;
            style()->drawControl(QStyle::CE_Header, &opt, &p, this);
        }
    }
    p.setClipping(false);  // drawing a header section leaves an empty clip behind
    // The boxes come after all the header cells, which would otherwise paint over them.
    for (auto it = m_checked.cbegin(); it != m_checked.cend(); ++it) {
        const QRect box = checkRect(it.key());
        if (box.isEmpty())
            continue;
        QStyleOptionButton opt;
        opt.initFrom(this);
        opt.rect = box;
        opt.state |= it.value() ? QStyle::State_On : QStyle::State_Off;
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, &p, this);
    }
}

// Replaces the earlier boxes and starts them all unticked; a negative header row turns them off.
void GridHeader::setCheckRow(int headerRow, const QList<int> &columns)
{
    m_checkRow = headerRow;
    m_checked.clear();
    for (int c : columns)
        m_checked.insert(c, false);
    viewport()->update();
}

// Sends no checkToggled, so a window can set a box from its own state without getting its own
// change back.
void GridHeader::setChecked(int column, bool on)
{
    if (!m_checked.contains(column))
        return;
    m_checked[column] = on;
    viewport()->update();
}

// Centres the box in its cell: a cell from 100 to 159 has its centre at 129, so a box 14 wide
// starts at 122. The result is empty for a column that has no box or is hidden, and painting skips
// it.
QRect GridHeader::checkRect(int column) const
{
    if (m_checkRow < 0 || !m_checked.contains(column) || isSectionHidden(column))
        return {};
    const int rowHeight = viewport()->height() / std::max<int>(1, static_cast<int>(m_rows.size()));
    const QRect cell(sectionViewportPosition(column), m_checkRow * rowHeight, sectionSize(column), rowHeight);
    QStyleOptionButton opt;
    const int w = style()->pixelMetric(QStyle::PM_IndicatorWidth, &opt, this);
    const int h = style()->pixelMetric(QStyle::PM_IndicatorHeight, &opt, this);
    return QRect(cell.center().x() - w / 2, cell.center().y() - h / 2, w, h);
}

void GridHeader::mousePressEvent(QMouseEvent *e)
{
    const int column = logicalIndexAt(e->position().toPoint());
    const int rowHeight = viewport()->height() / std::max<int>(1, static_cast<int>(m_rows.size()));
    // anywhere in the box's cell toggles it: the boxes are small
    if (m_checkRow >= 0 && m_checked.contains(column) && e->position().y() >= m_checkRow * rowHeight &&
        e->position().y() < (m_checkRow + 1) * rowHeight && e->button() == Qt::LeftButton) {
        const bool on = !m_checked.value(column);
        m_checked[column] = on;
        viewport()->update();
        emit checkToggled(column, on);
        // The base class does not get this press, so ticking a box neither sorts the column nor
        // starts a resize.
        return;
    }
    QHeaderView::mousePressEvent(e);
}

// ---- DataGrid ----------------------------------------------------------------

DataGrid::DataGrid(QWidget *parent)
    : QTableView(parent)
    , m_model(new GridModel(this))
    , m_header(new GridHeader(this))
{
    setModel(m_model);
    setHorizontalHeader(m_header);
    verticalHeader()->hide();
    // Fixed heights spare the view from measuring rows, which matters for long grids.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setSortingEnabled(false);

    // One action belongs to the grid and is lent to each context menu, so it outlives them.
    m_exportCsv = new QAction(QStringLiteral("导出 CSV…"), this);
    connect(m_exportCsv, &QAction::triggered, this, &DataGrid::chooseCsvFile);
}

// Takes the columns in the order they stand on screen and leaves out hidden ones and those of no
// width. Header texts of a column are joined from top to bottom, with blanks and repeats of the
// text above dropped: "A" over "x" gives "A/x", while "B" over "B" gives "B".
GridCsv::Table DataGrid::CsvTable() const
{
    GridCsv::Table t;
    for (int v = 0; v < m_header->count(); ++v) {
        const int c = m_header->logicalIndex(v);
        if (isColumnHidden(c) || columnWidth(c) <= 0)
            continue;
        QStringList parts;
        for (int r = 0; r < m_header->headerRows(); ++r) {
            const QString h = m_header->text(r, c).trimmed();
            if (!h.isEmpty() && (parts.isEmpty() || parts.last() != h))
                parts << h;
        }
        t.columns << c;
        t.header << parts.join(u'/');
    }
    // This is a snapshot, so edits made while the table is held do not reach it.
    t.cells = m_model->Cells();
    return t;
}

QList<QStringList> DataGrid::CsvRecords() const
{
    return GridCsv::Records(CsvTable());
}

// The error text is written only on failure, and the pointer may be null.
bool DataGrid::ExportCsv(const QString &path, QString *error) const
{
    const GridCsv::Outcome o = GridCsv::Write(CsvTable(), path);
    if (!o.written && error)
        *error = o.error;
    return o.written;
}

void DataGrid::StartCsvExport(const QString &path)
{
    // Job and progress window are children of the grid and go with it if it is destroyed during an
    // export.
    auto *job = new CsvExport(CsvTable(), path, this);
    auto *progress = new JobProgress(QStringLiteral("导出 CSV"), QStringLiteral("正在导出 CSV…"), rows(), this);
    progress->setObjectName(QStringLiteral("CsvProgress"));
    connect(progress, &JobProgress::stopRequested, job, &CsvExport::Stop);
    connect(job, &CsvExport::progress, progress, [progress](int rows, int total) { progress->Count(rows, total); });
    connect(job, &CsvExport::finished, this, [this, job, progress, path](const GridCsv::Outcome &outcome) {
        // deleteLater, because the job is still in the middle of sending this signal and must not
        // be destroyed under it.
        job->deleteLater();
        progress->deleteLater();
        progress->hide();
        MsgBox::Information(this, GridCsv::Message(outcome, path));
        emit csvExported(outcome.written);
    });
    // Started after the connections are made, so that even a job that ends at once is heard.
    job->Start();
}

void DataGrid::chooseCsvFile()
{
    // Not modal-blocking: the answer comes back through a signal.
    QString name = window()->windowTitle().trimmed();
    // These characters are not allowed in Windows file names: a title "A/B: C" proposes "AB
    // C.csv". A title with nothing left falls back to a fixed name.
    name.remove(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")));
    if (name.isEmpty())
        name = QStringLiteral("表格");
    auto *dialog =
        new QFileDialog(this, QStringLiteral("导出 CSV"), FileFolder::StartFile(name + QStringLiteral(".csv")),
                        QStringLiteral("CSV 文件 (*.csv)"));
    dialog->setObjectName(QStringLiteral("ExportCsvDialog"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(QStringLiteral("csv"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Sent when a file is accepted; cancelling the dialog starts nothing and leaves the remembered
    // folder as it was.
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString &path) {
        FileFolder::Remember(path);
        StartCsvExport(path);
    });
    dialog->open();
}

void DataGrid::contextMenuEvent(QContextMenuEvent *e)
{
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(m_exportCsv);
    // popup returns at once, so the menu has to live on the heap and delete itself when it closes.
    menu->popup(e->globalPos());
    e->accept();
}

void DataGrid::setTrendBlocks(const QList<TrendBlock> &blocks)
{
    m_trendBlocks = blocks;
    viewport()->update();
}

void DataGrid::setTrendLinesVisible(bool on)
{
    m_trendLines = on;
    viewport()->update();
}

void DataGrid::paintEvent(QPaintEvent *e)
{
    // The cells come first, as the lines are drawn on top of them. A line needs two rows to join.
    QTableView::paintEvent(e);
    if (m_trendLines && !m_trendBlocks.isEmpty() && m_model->rowCount() > 1)
        paintTrendLines();
}

void DataGrid::paintTrendLines()
{
    // Only the rows in sight and one either side, so a long grid costs no more than a short one.
    const int top = rowAt(0);
    int bottom = rowAt(viewport()->height() - 1);
    if (top < 0)
        return;
    // The rows end above the lower edge of the view, so the last one is the limit.
    if (bottom < 0)
        bottom = m_model->rowCount() - 1;
    // With rows 10 to 20 in sight this takes 9 to 21, so the lines run on to the edges instead of
    // stopping at the outermost visible marks.
    const int first = std::max(0, top - 1);
    const int last = std::min(m_model->rowCount() - 1, bottom + 1);
    // The lines pass under the marks: each mark's text, with a little room round
    // it, is cut out of where they are drawn, so "0" never reads as another sign.
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    constexpr int kRoom = 2;
    QRegion paintable(viewport()->rect());
    // The marks of all blocks are cut out before any line is drawn, so that one block's line does
    // not cross another's marks either.
    for (const TrendBlock &b : m_trendBlocks) {
        const QSize box(metrics.horizontalAdvance(b.mark) + 2 * kRoom, metrics.height() + kRoom);
        for (int r = first; r <= last; ++r)
            for (int c = b.firstColumn; c < b.firstColumn + b.columns; ++c)
                if (m_model->cell(r, c).text == b.mark && !isColumnHidden(c)) {
                    const QRect cell = visualRect(m_model->index(r, c));
                    QRect text(QPoint(), box);
                    text.moveCenter(cell.center());
                    paintable -= text.intersected(cell);
                }
    }
    QPainter p(viewport());
    p.setClipRegion(paintable);
    p.setRenderHint(QPainter::Antialiasing);
    for (const TrendBlock &b : m_trendBlocks) {
        QPen pen(b.colour, 1.6);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        QPointF previous;
        bool havePrevious = false;
        for (int r = first; r <= last; ++r) {
            // The first cell holding the mark counts for the row. A row without one, or with it in
            // a hidden column, breaks the line, and the next hit starts a new one.
            int hit = -1;
            for (int c = b.firstColumn; c < b.firstColumn + b.columns; ++c)
                if (m_model->cell(r, c).text == b.mark) {
                    hit = c;
                    break;
                }
            if (hit < 0 || isColumnHidden(hit)) {
                havePrevious = false;
                continue;
            }
            const QPointF here(columnViewportPosition(hit) + columnWidth(hit) / 2.0,
                               rowViewportPosition(r) + rowHeight(r) / 2.0);
            if (havePrevious)
                p.drawLine(previous, here);
            previous = here;
            havePrevious = true;
        }
    }
}

QImage DataGrid::RenderRows(int first, int count)
{
    // Requests past the end are cut down: of 100 rows, first 95 and count 10 gives 5 rows, and
    // first 120 gives the header alone.
    first = std::clamp(first, 0, rows());
    count = std::clamp(count, 0, rows() - first);
    // Drawn by the grid itself, made as tall and wide as the rows and columns for
    // the moment: the picture is what the user sees, scrolled or not.
    const QSize oldSize = size();
    const QPoint oldScroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const Qt::ScrollBarPolicy oldH = horizontalScrollBarPolicy(), oldV = verticalScrollBarPolicy();
    // Scroll bars would take room from the rows and show up in the picture.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QSize whole = RenderedSize(first, count);
    resize(whole);
    horizontalScrollBar()->setValue(0);
    if (count > 0)
        scrollTo(m_model->index(first, 0), QAbstractItemView::PositionAtTop);
    // The image is measured in device pixels: at a ratio of 2, a size of 500 by 300 needs 1000 by
    // 600. Setting the ratio keeps the drawing in the grid's own units.
    QImage image(whole * devicePixelRatio(), QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio());
    image.fill(palette().color(QPalette::Window));
    render(&image);
    setHorizontalScrollBarPolicy(oldH);
    setVerticalScrollBarPolicy(oldV);
    // The size is restored before the scroll positions, because the enlarged grid has little or no
    // scroll range and would cut the old values down.
    resize(oldSize);
    horizontalScrollBar()->setValue(oldScroll.x());
    verticalScrollBar()->setValue(oldScroll.y());
    return image;
}

// Adds up the frame, the header and the rows that exist in the range: 10 rows of 22, a header of
// 48 and a frame of 1 make a height of 270.
QSize DataGrid::RenderedSize(int first, int count) const
{
    int height = 0;
    for (int r = std::max(0, first); r < std::min(rows(), first + count); ++r)
        height += rowHeight(r);
    const int frame = 2 * frameWidth();
    const int side = verticalHeader()->isHidden() ? 0 : verticalHeader()->width();
    // The header's height as the view gives it.
    const int head = m_header->isHidden() ? 0 : std::max(horizontalHeader()->minimumHeight(), horizontalHeader()->sizeHint().height());
    return {side + m_header->length() + frame, head + height + frame};
}

void DataGrid::setHeaderRows(const QList<QStringList> &rows, const QList<bool> &mergeAcross)
{
    int columns = 0;
    for (const QStringList &r : rows)
        columns = std::max(columns, static_cast<int>(r.size()));
    // A different column count resets the model, which blanks all cells but keeps the number of
    // rows, so headers go in before texts. With the same count the cells stay.
    if (columns != m_model->columns())
        m_model->reset(m_model->rowCount(), columns);
    m_header->setRows(rows, mergeAcross);
}

void DataGrid::setColumnWidths(const QList<int> &widths)
{
    for (int c = 0; c < widths.size(); ++c)
        setColumnWidth(c, widths[c]);
}

// The cell must exist, and each call repaints its row. For many cells it is cheaper to write
// through cellRef and call cellsChanged once, as setColumnForeground does.
void DataGrid::setText(int row, int column, const QString &text)
{
    m_model->cellRef(row, column).text = text;
    m_model->cellsChanged(row, row);
}

void DataGrid::setCellStyle(int row, int column, const QColor &foreground, bool bold)
{
    auto &c = m_model->cellRef(row, column);
    // An invalid colour brings back the view's normal text colour, since data() then reports none.
    c.foreground = foreground;
    c.bold = bold;
    m_model->cellsChanged(row, row);
}

void DataGrid::setColumnForeground(int column, const QColor &colour)
{
    for (int r = 0; r < m_model->rowCount(); ++r)
        m_model->cellRef(r, column).foreground = colour;
    m_model->cellsChanged();
}

void DataGrid::setSortable(bool on)
{
    // The model's switch goes first, because setSortingEnabled(true) sorts at once by the header's
    // current column, which is -1 by then and leaves the rows alone.
    m_model->setSortable(on);
    m_header->setSortIndicator(-1, Qt::AscendingOrder);  // no sort until a header click
    m_header->setSortIndicatorShown(on);
    setSortingEnabled(on);
}

int DataGrid::currentRowIndex() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

void DataGrid::setCurrentRowIndex(int row)
{
    // A row that does not exist is ignored and the current row stays.
    if (row < 0 || row >= m_model->rowCount())
        return;
    setCurrentIndex(m_model->index(row, 0));
    scrollTo(m_model->index(row, 0));
}
