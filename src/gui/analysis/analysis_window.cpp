/*
 * Fills a window that analyses stored Chongqing draws and can write its table out as PNG pictures.
 * A view button, the period box or the refresh button leads to showView, which loads draws from
 * the store, has DrawAnalysis build a table and hands that table to the grid. The loaded draws and
 * the current view are kept between calls, so some position changes can rebuild the table without
 * reading the store. An export reads the same grid piece by piece, so the controls are locked and
 * refreshes postponed until it ends.
 */
#include "gui/analysis/analysis_window.h"

#include "gui/widgets/data_grid.h"
#include "gui/widgets/file_folder.h"
#include "gui/widgets/job_progress.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/picture_file.h"
#include "gui/widgets/position_row.h"
#include "gui/widgets/toggle_button.h"
#include "io/store/data_file.h"
#include "io/store/draw_table.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>
#include <utility>

namespace {

// Splits a 0xRRGGBB value into its channels: 0xFF8000 gives 255, 128, 0. kNoColour becomes an
// invalid QColor, so "no colour" stays distinct from black.
QColor colour(std::uint32_t rgb)
{
    return rgb == DrawAnalysis::kNoColour ? QColor() : QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

QStringList viewCaptions()
{
    QStringList out;
    for (const char *n : DrawAnalysis::kViewCaptions)
        out << QString::fromUtf8(n);
    return out;
}

// A view's cells made from its table when the grid asks for them: showing a
// view costs no more than building its table, whatever its size.
class ViewCells : public GridCells
{
public:
    // Takes the table over by move; the references and string views handed out below point into
    // it, so it must stay unchanged while the grid uses these cells.
    explicit ViewCells(DrawAnalysis::Table table)
        : m_table(std::move(table))
    {}
    int rowCount() const override { return m_table.Rows(); }
    int columnCount() const override { return m_table.columns; }
    const QString &text(int row, int column) const override { return m_table.TextAt(row, column); }
    // The caller provides room in out for one view per entry of columns; the texts are not copied.
    void rowTexts(int row, const QList<int> &columns, QStringView *out) const override
    {
        for (qsizetype i = 0; i < columns.size(); ++i)
            out[i] = m_table.TextAt(row, columns[i]);
    }
    GridCell cell(int row, int column) const override
    {
        const DrawAnalysis::Cell c = m_table.at(row, column);
        GridCell out;
        out.text = c.text;
        out.foreground = colour(c.foreground);
        out.background = colour(c.background);
        return out;
    }

private:
    DrawAnalysis::Table m_table;
};

// Shows a view's table in the grid: headers, widths, texts and colours.
void showTable(DataGrid *grid, DrawAnalysis::Table t)
{
    grid->setSortable(false);
    // These parts are copied out first because the table is moved into the cells below and must
    // not be read afterwards.
    const QList<QStringList> header = t.header;
    const QList<bool> mergeAcross = t.mergeAcross;
    const QList<int> widths = t.columnWidths;
    const bool sortable = t.sortable;
    grid->grid()->setCells(std::make_shared<const ViewCells>(std::move(t)));
    grid->setHeaderRows(header, mergeAcross);
    grid->setColumnWidths(widths);
    // Sorting stays off while cells, headers and widths are exchanged, and only then takes the
    // setting of the new table.
    grid->setSortable(sortable);
}

// The distribution chart's five position blocks, each in its hit colour.
QList<DataGrid::TrendBlock> distributionBlocks()
{
    QList<DataGrid::TrendBlock> out;
    // Each block is ten columns wide, after three leading columns: position 0 covers columns 3 to
    // 12, position 4 columns 43 to 52. Even and odd positions alternate between the two hit
    // colours, so neighbouring blocks can be told apart.
    for (int p = 0; p < 5; ++p)
        out.append({3 + 10 * p, 10, colour(p % 2 == 0 ? DrawAnalysis::kHitBack : DrawAnalysis::kAltHitBack),
                    QStringLiteral("0")});
    return out;
}

}  // namespace

FrmJiangHao::FrmJiangHao(DrawTable &store, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
    , m_store(store)
{
    setObjectName(QStringLiteral("FrmJiangHao"));
    setWindowTitle(QStringLiteral("开奖号分析"));

    m_views = new ToggleRow(viewCaptions(), true, QString(), this);
    m_positions = new PositionRow(QStringLiteral("345"), this);
    m_refresh = new QPushButton(QStringLiteral("刷新"), this);
    // More than the newest 1000 when the user asks: imported and downloaded history.
    m_periods = new QComboBox(this);
    m_periods->setObjectName(QStringLiteral("AnalysisPeriods"));
    // Filled before its signal is connected below; otherwise the first item becoming current would
    // already load a view, before the grid exists.
    m_periods->addItems(
        {QStringLiteral("1000期"), QStringLiteral("2000期"), QStringLiteral("5000期"), QStringLiteral("10000期")});
    m_trend = new ToggleButton(QStringLiteral("连线"), this);
    m_trend->setObjectName(QStringLiteral("TrendToggle"));
    // Also set before the connection, since applyTrendLines needs the grid, which is created
    // further down.
    m_trend->setChecked(true);
    m_saveImage = new QPushButton(QStringLiteral("导出图片…"), this);

    auto *top = new QHBoxLayout;
    top->addWidget(m_views);
    top->addSpacing(16);
    top->addWidget(m_positions);
    top->addSpacing(16);
    top->addWidget(new QLabel(QStringLiteral("期数："), this));
    top->addWidget(m_periods);
    top->addWidget(m_refresh);
    top->addWidget(m_trend);
    top->addWidget(m_saveImage);
    top->addStretch(1);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("AnalysisGrid"));
    // Ten or fifty digit columns side by side: narrower than the style's minimum.
    m_grid->header()->setMinimumSectionSize(12);
    m_grid->setTextElideMode(Qt::ElideNone);
    m_hint = new QLabel(this);
    m_hint->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_hint);
    setFixedSize(1220, 720);

    // The button index is cast straight to a View, so the captions and the enum must keep the same
    // order.
    for (int v = 0; v < DrawAnalysis::kViews; ++v)
        connect(m_views->button(v), &QPushButton::clicked, this,
                [this, v] { showView(static_cast<DrawAnalysis::View>(v), true); });
    connect(m_positions, &ToggleRow::toggled, this, &FrmJiangHao::onPositionToggled);
    connect(m_periods, &QComboBox::currentIndexChanged, this, [this] { showView(m_view, true); });
    // Goes through the current view's own button, so a refresh takes the same path as a user's
    // click and reloads the draws.
    connect(m_refresh, &QPushButton::clicked, this, [this] { m_views->button(static_cast<int>(m_view))->click(); });
    connect(m_trend, &QPushButton::toggled, this, &FrmJiangHao::applyTrendLines);
    connect(m_saveImage, &QPushButton::clicked, this, &FrmJiangHao::chooseImageFile);
    // Shows the first view; this must follow the connections and the creation of the grid and
    // hint, which the click uses.
    m_views->button(0)->click();
    // Every change of the stored Chongqing draws (an import, a download, a new draw)
    // is shown; the feed's Hanoi draws leave the window as it was.
    connect(&m_store.File(), &DataFile::drawsChanged, this, [this](bool chongqing) {
        if (chongqing)
            Refresh();
    });
}

QString FrmJiangHao::Selection() const
{
    return m_positions->Selection();
}

void FrmJiangHao::Refresh()
{
    // The picture being written reads the grid: it stays as it is until then.
    if (m_exporting) {
        // Clicking would do nothing now, as the button is disabled during an export. The flag
        // remembers the request, and several changes end in a single reload.
        m_refreshAfterExport = true;
        return;
    }
    m_refresh->click();
}

// Starts the export as a job that reports by signals; the closing steps are in the finished
// handler.
void FrmJiangHao::ExportImage(const QString &path)
{
    const QStringList files = ImageFiles(path);
    const int total = static_cast<int>(files.size());
    // Each part is rendered from the live grid when the job asks for it: part 0 starts at row 0,
    // part 1 at row kImageRows.
    auto *job = new PictureExport(
        files, [this](int part) { return m_grid->RenderRows(part * kImageRows, kImageRows); }, this);
    auto *progress = new JobProgress(QStringLiteral("导出图片"), QStringLiteral("正在导出图片…"), total, this);
    progress->setObjectName(QStringLiteral("ImageProgress"));
    m_exporting = true;
    const QList<QWidget *> controls{m_views, m_positions, m_periods, m_refresh, m_trend, m_saveImage};
    // Any of these controls could change the grid between two parts, and the pictures would then
    // not belong together.
    for (QWidget *w : controls)
        w->setEnabled(false);
    const auto say = [this, progress](int written, int total) {
        m_hint->setText(QStringLiteral("正在导出图片…（%1/%2）").arg(written).arg(total));
        m_hint->show();
        progress->Count(written, total, m_hint->text());
    };
    say(0, total);
    connect(progress, &JobProgress::stopRequested, job, &PictureExport::Stop);
    connect(job, &PictureExport::progress, this, say);
    // The handler captures pointers and lists by value because it can outlive this call's local
    // variables. The job is released with deleteLater since it is the sender of the signal being
    // handled.
    connect(job, &PictureExport::finished, this, [this, job, progress, files, controls](const QString &problem) {
        job->deleteLater();
        progress->hide();
        progress->deleteLater();
        m_exporting = false;
        for (QWidget *w : controls)
            w->setEnabled(true);
        // The progress text has overwritten the hint line, so the view's own hint is put back, or
        // the line hidden when the view has none.
        const QString hint = DrawAnalysis::HintText(m_view);
        m_hint->setText(hint);
        m_hint->setVisible(!hint.isEmpty());
        QStringList names;
        for (const QString &f : files)
            names << QFileInfo(f).fileName();
        MsgBox::Information(this, problem.isEmpty() ? QStringLiteral("图片已保存：%1（%2）")
                                                          .arg(names.join(u'、'),
                                                               QDir::toNativeSeparators(QFileInfo(files.first()).absolutePath()))
                                                    : problem);
        emit imageExported(problem.isEmpty());
        // Runs after the controls are enabled again, as Refresh works by clicking a button. The
        // exchange clears the flag first, so the request is served once.
        if (std::exchange(m_refreshAfterExport, false))
            Refresh();
    });
    job->Start();
}

// With reload the draws are read again from the store; without it the ones from the last load are
// rebuilt, for instance with another position selection.
void FrmJiangHao::showView(DrawAnalysis::View view, bool reload)
{
    m_view = view;
    if (reload) {
        m_draws.clear();
        // The store takes the bare number as text: "5000期" becomes "5000".
        const QString count = m_periods->currentText().remove(u'期');
        for (const KaiJiangRecord &r : m_store.RecentDraws(count, DrawTable::DrawOrder::ByQiShu))
            m_draws.append({r.qiHao, r.kaiJiangHao});
    }
    showTable(m_grid, DrawAnalysis::Build(view, m_draws, Selection()));
    // Depends on m_view, set above, and adjusts the button and blocks to the new view.
    applyTrendLines();
    const QString hint = DrawAnalysis::HintText(view);
    m_hint->setText(hint);
    m_hint->setVisible(!hint.isEmpty());
}

void FrmJiangHao::onPositionToggled()
{
    switch (m_view) {
    case DrawAnalysis::View::FenBu:
        return;  // the chart shows every position
    case DrawAnalysis::View::JiBen:
    // These two views rebuild from the draws already loaded; the views under default read the
    // store again.
    case DrawAnalysis::View::ErMa:
        showView(m_view, false);
        return;
    default:
        showView(m_view, true);
        return;
    }
}

void FrmJiangHao::applyTrendLines()
{
    const bool chart = m_view == DrawAnalysis::View::FenBu;
    // Hiding the button leaves its checked state alone, so the user's choice holds when the chart
    // comes back.
    m_trend->setVisible(chart);
    m_grid->setTrendBlocks(chart ? distributionBlocks() : QList<DataGrid::TrendBlock>{});
    m_grid->setTrendLinesVisible(chart && m_trend->isChecked());
}

QStringList FrmJiangHao::ImageFiles(const QString &path) const
{
    // Division rounded up: kImageRows rows need one file, one row more needs two. An empty grid
    // still gives one file, so the list is never empty and callers may use its first entry.
    const int parts = std::max(1, (m_grid->rows() + kImageRows - 1) / kImageRows);
    QStringList files{path};
    const QFileInfo info(path);
    // The first file keeps the chosen path and later ones get a number before the suffix:
    // "a.b.png" is followed by "a.b-2.png" and "a.b-3.png".
    const QString stem = QDir(info.path()).filePath(info.completeBaseName());
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    for (int i = 2; i <= parts; ++i)
        files << stem + QStringLiteral("-%1").arg(i) + suffix;
    return files;
}

// Writes all parts before returning, unlike ExportImage. It stops at the first part that fails and
// returns the message for it; parts already written stay on disk. An empty result means success.
QString FrmJiangHao::SaveImage(const QString &path) const
{
    const QStringList files = ImageFiles(path);
    for (int i = 0; i < files.size(); ++i)
        if (const QString why = WritePicture(m_grid->RenderRows(i * kImageRows, kImageRows), files[i]); !why.isEmpty())
            return PictureNotSavedMessage(files[i], why);
    return {};
}

QString FrmJiangHao::ImageNotice(const QString &path) const
{
    const int rows = m_grid->rows();
    // Measures the first picture only, which holds at most kImageRows rows. If it is no taller
    // than the grid widget there is nothing to announce and the notice is empty.
    const int height = m_grid->RenderedSize(0, std::min(rows, kImageRows)).height();
    if (height <= m_grid->height())
        return {};
    QString text = QStringLiteral("图片包含全部 %1 行（不只是窗口中看得到的行）").arg(rows);
    const QStringList files = ImageFiles(path);
    if (files.size() == 1)
        return text + QStringLiteral("，高 %1 像素。").arg(height);
    QStringList names;
    for (const QString &f : files)
        names << QFileInfo(f).fileName();
    return text +
           QStringLiteral("，每张 %1 行，分 %2 张保存：%3。").arg(kImageRows).arg(files.size()).arg(names.join(u'、'));
}

void FrmJiangHao::chooseImageFile()
{
    const QString name = QString::fromUtf8(DrawAnalysis::kViewCaptions[static_cast<std::size_t>(m_view)]);
    const QString proposal = FileFolder::StartFile(name + QStringLiteral(".png"));
    auto *dialog = new QFileDialog(this, QStringLiteral("导出图片"), proposal, QStringLiteral("PNG 图片 (*.png)"));
    dialog->setObjectName(QStringLiteral("SaveImageDialog"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(QStringLiteral("png"));
    // open() returns at once, so the dialog lives on the heap and deletes itself when closed.
    // Cancelling emits no fileSelected, and nothing is written.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // A tall picture is said before it is written, under the dialog's fields.
    if (const QString notice = ImageNotice(proposal); !notice.isEmpty()) {
        // The system's own dialog has no Qt layout to extend; Qt's version has to be chosen before
        // layout() is asked for below.
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        auto *label = new QLabel(notice, dialog);
        label->setObjectName(QStringLiteral("ImageNotice"));
        label->setWordWrap(true);
        // The label gets a new last row across all columns; the cast guards against a layout that
        // is not a grid.
        if (auto *grid = qobject_cast<QGridLayout *>(dialog->layout()))
            grid->addWidget(label, grid->rowCount(), 0, 1, grid->columnCount());
    }
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString &path) {
        FileFolder::Remember(path);
        ExportImage(path);
    });
    dialog->open();
}
