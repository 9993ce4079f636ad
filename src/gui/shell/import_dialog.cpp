/*
 * Imports draws from a file in two stages, each on a worker thread: LoadFile reads, checks and
 * sorts the rows against the stored ones for a preview, and runImport writes the previewed rows.
 * The workers leave the widgets alone and report through queued calls, which end in showRead and
 * showWritten. Three members carry the state: m_reading marks the one read whose reports still
 * count, m_rows is set only while a preview can be imported, and m_writing keeps the dialog from
 * being dismissed during a write.
 */
#include "gui/shell/import_dialog.h"

#include "gui/widgets/data_grid.h"
#include "gui/widgets/file_folder.h"
#include "gui/widgets/message_box.h"
#include "io/platform/memory_return.h"
#include "io/store/data_file.h"
#include "io/store/draw_table.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QPointer>
#include <QThread>
#include <QVBoxLayout>

FrmImport::FrmImport(DrawTable &store, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_store(store)
{
    setObjectName(QStringLiteral("FrmImport"));
    setWindowTitle(QStringLiteral("导入开奖数据"));

    m_file = new QLineEdit(this);
    m_file->setReadOnly(true);
    m_file->setPlaceholderText(QStringLiteral("CSV 或文本文件：期号、开奖号两列，日期可有可无"));
    m_file->setToolTip(DrawImport::AcceptedForms());
    m_choose = new QPushButton(QStringLiteral("选择文件…"), this);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("文件："), this));
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(m_choose);

    m_summary = new QLabel(DrawImport::AcceptedForms(), this);
    m_summary->setObjectName(QStringLiteral("ImportSummary"));
    m_summary->setWordWrap(true);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ImportProgress"));
    m_progress->hide();

    m_conflicts = new DataGrid(this);
    m_conflicts->setObjectName(QStringLiteral("ImportConflicts"));
    m_conflicts->setHeaderRows(
        {{QStringLiteral("期号"), QStringLiteral("库中开奖号"), QStringLiteral("文件中开奖号")}});
    m_conflicts->setColumnWidths({110, 100, 100});
    m_replace = new QCheckBox(QStringLiteral("用文件中的开奖号替换这些冲突行"), this);
    auto *conflictBox = new QGroupBox(QStringLiteral("冲突行（期号相同、开奖号不同）"), this);
    auto *conflictLayout = new QVBoxLayout(conflictBox);
    conflictLayout->addWidget(m_conflicts);
    conflictLayout->addWidget(m_replace);

    m_bad = new DataGrid(this);
    m_bad->setObjectName(QStringLiteral("ImportBadRows"));
    m_bad->setHeaderRows({{QStringLiteral("行"), QStringLiteral("内容"), QStringLiteral("原因")}});
    m_bad->setColumnWidths({50, 170, 180});
    // A long reason shows whole: the column takes the rest of the width, and a tool tip.
    m_bad->horizontalHeader()->setStretchLastSection(true);
    m_bad->grid()->setToolTipColumn(2);
    auto *badBox = new QGroupBox(QStringLiteral("无效行（不导入）"), this);
    auto *badLayout = new QVBoxLayout(badBox);
    badLayout->addWidget(m_bad);

    auto *lists = new QHBoxLayout;
    lists->addWidget(conflictBox, 1);
    lists->addWidget(badBox, 1);

    m_import = new QPushButton(QStringLiteral("导入"), this);
    m_stop = new QPushButton(QStringLiteral("停止"), this);
    m_stop->hide();
    m_close = new QPushButton(QStringLiteral("关闭"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_import);
    buttons->addWidget(m_stop);
    buttons->addWidget(m_close);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fileRow);
    layout->addWidget(m_summary);
    layout->addWidget(m_progress);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
    resize(820, 420);

    connect(m_choose, &QPushButton::clicked, this, &FrmImport::chooseFile);
    connect(m_replace, &QCheckBox::toggled, this, &FrmImport::updateImportButton);
    connect(m_import, &QPushButton::clicked, this, &FrmImport::runImport);
    // The range is set with each report because runImport starts the bar as a busy one with no
    // total.
    connect(this, &FrmImport::writeProgress, this, [this](qsizetype done, qsizetype total) {
        if (!m_writing)
            return;
        m_progress->setRange(0, static_cast<int>(total));
        m_progress->setValue(static_cast<int>(done));
    });
    // Only raises the flag; the writer sees it at its next progress report. The button stays
    // disabled until runImport makes a new flag for the next write.
    connect(m_stop, &QPushButton::clicked, this, [this] {
        if (m_stopWrite)
            m_stopWrite->store(true);
        m_stop->setEnabled(false);
        m_summary->setText(QStringLiteral("正在停止，撤回已写入的行…"));
    });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    // Comes last because it touches the grids, the check box and the import button made above.
    clearPreview();
}

// open() returns at once and the dialog frees itself on closing. Cancelling emits no fileSelected,
// so the preview already shown stays.
void FrmImport::chooseFile()
{
    auto *dialog = new QFileDialog(this, QStringLiteral("导入开奖数据"), FileFolder::Start(),
                                   QStringLiteral("开奖数据 (*.csv *.txt);;所有文件 (*)"));
    dialog->setObjectName(QStringLiteral("ImportFileDialog"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString &path) {
        FileFolder::Remember(path);
        LoadFile(path);
    });
    dialog->open();
}

void FrmImport::clearPreview()
{
    m_rows.reset();
    m_fresh = m_conflictCount = 0;
    m_conflicts->setRows(0);
    m_bad->setRows(0);
    m_replace->setChecked(false);
    m_replace->setEnabled(false);
    // Called outright, since unticking m_replace emits toggled only if it was ticked.
    updateImportButton();
}

// A write under way is not stopped here: the writer holds its own pointer to the rows and reports
// through the shared store, where the cleared QPointer skips the dialog.
FrmImport::~FrmImport()
{
    // A stopped read ends at its next progress step, or, blocked in the file
    // system, whenever that returns; its thread deletes itself then.
    if (m_reading)
        m_reading->Stop();
    // What the preview took goes back to the system with the dialog.
    m_rows.reset();
    m_conflicts->setRows(0);
    m_bad->setRows(0);
    MemoryReturn::GiveBack();
}

// Starts a new preview and gives up the one before. The old rows go first, so nothing can be
// imported until showRead accepts the new file, and with m_reading reset, late reports of the old
// read no longer match.
void FrmImport::LoadFile(const QString &path)
{
    clearPreview();
    if (m_reading)
        m_reading->Stop();
    m_reading.reset();
    m_file->setText(QDir::toNativeSeparators(path));
    // A FIFO or a device would block the read for good: refused before it is opened.
    if (const QFileInfo info(path); info.exists() && !info.isFile()) {
        // A path that does not exist is not caught here; the reader's open fails on it and brings
        // the system's reason.
        refuse(QStringLiteral("文件打不开：%1不是普通文件。").arg(info.fileName()));
        return;
    }
    // Owned by the dialog and the thread together, so the lock outlives whichever ends first. The
    // pointer also serves as the read's identity.
    const auto state = std::make_shared<ReadState>();
    m_reading = state;
    m_summary->setText(QStringLiteral("正在读取和检查文件…"));
    m_progress->setRange(0, 0);
    m_progress->show();
    // Reading and checking 8 MB takes seconds: off the window's thread, told back in
    // queued calls made under the read's lock, so none reaches a closed dialog.
    const auto tell = [this, state](std::function<void()> call) {
        const std::lock_guard<std::mutex> held(state->lock);
        // False means nobody waits for this read any more: the progress callback passes it on to
        // Check, and the final call then frees the rows.
        if (state->stopped)
            return false;
        QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
        return true;
    };
    // The stored rows are read there too: 400 000 of them take a few tenths of a second.
    const QString storePath = m_store.IsOpen() ? m_store.File().FilePath() : QString();
    // The thread gets the store's path, not m_store, and opens a connection of its own. It uses
    // `this` only as the target of queued calls, which Qt discards if the dialog is destroyed
    // before they run.
    QThread *reader = QThread::create([this, path, storePath, state, tell] {
        // Shared so that the queued call carries a pointer and not a copy of all the rows.
        auto read = std::make_shared<Read>();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            read->error = QStringLiteral("文件打不开：") + file.errorString();
        else if (file.size() > DrawImport::kMaxFileBytes)
            read->error = DrawImport::TooLargeMessage();  // never read into memory
        else
            read->rows = DrawImport::Check(
                file.read(DrawImport::kMaxFileBytes + 1),
                [this, state, tell](qsizetype done, qsizetype total) {
                    // A report may already be queued when another file is chosen, so it is
                    // compared with the current read again when it runs.
                    return tell([this, state, done, total] {
                        if (m_reading != state)
                            return;
                        m_progress->setRange(0, static_cast<int>(total));
                        m_progress->setValue(static_cast<int>(done));
                    });
                },
                kListedBadRows);
        // Sorting needs a clean check and an open store. With no store path both `sorted` and
        // storeError stay empty, and showRead falls back on the store's own last error.
        if (read->error.isEmpty() && read->rows.error.isEmpty() && !storePath.isEmpty()) {
            DataFile stored;
            if (stored.OpenFile(storePath, DataFile::Access::Read))
                read->sorted = DrawTable(stored).SortAgainstStored(read->rows);
            if (!read->sorted)
                read->storeError = stored.LastError();
        }
        const bool told = tell([this, state, read] {
            if (m_reading != state)
                return;
            // Marks the read as finished, so a later LoadFile or the destructor has nothing to
            // stop.
            m_reading.reset();
            showRead(*read);
        });
        if (!told) {  // the dialog has gone or chosen another file: this read's memory goes back now
            read.reset();
            MemoryReturn::GiveBack();
        }
    });
    // The thread object has no parent and deletes itself; the dialog never waits for it.
    connect(reader, &QThread::finished, reader, &QObject::deleteLater);
    reader->start();
}

// Shared end of every failed preview. LoadFile has already cleared m_rows, so the import button
// stays off.
void FrmImport::refuse(const QString &message)
{
    m_progress->hide();
    m_summary->setText(message);
    MsgBox::Information(this, message);
    emit previewed(false);
}

// Looks at the errors in the order they can arise: opening the file, checking its rows, reading
// the store. Members and grids are filled only after all three have passed, so a refused file
// leaves no half preview.
void FrmImport::showRead(Read &read)
{
    if (!read.error.isEmpty()) {
        refuse(read.error);
        return;
    }
    // Moved into shared ownership, because the writer thread later keeps the same rows without
    // copying them. read.rows must not be used after this.
    const auto kept = std::make_shared<DrawImport::CheckedFile>(std::move(read.rows));
    const DrawImport::CheckedFile &rows = *kept;
    if (!rows.error.isEmpty()) {
        refuse(rows.error);
        return;
    }
    const std::optional<DrawTable::StoredSort> &sorted = read.sorted;
    if (!sorted) {
        refuse(QStringLiteral("读不出开奖表：") +
               (read.storeError.isEmpty() ? m_store.File().LastError() : read.storeError));
        return;
    }
    m_rows = kept;
    m_fresh = sorted->fresh;
    m_conflictCount = static_cast<int>(sorted->conflicts.size());

    // Shows stored and file numbers side by side, with the file's in red as the one that would
    // replace the other.
    m_conflicts->setRows(m_conflictCount);
    for (int r = 0; r < m_conflicts->rows(); ++r) {
        const DrawImport::Conflict &c = sorted->conflicts[r];
        m_conflicts->setText(r, 0, c.draw.qiHao);
        m_conflicts->setText(r, 1, c.stored);
        m_conflicts->setText(r, 2, c.draw.kaiJiangHao);
        m_conflicts->setCellStyle(r, 2, QColor(255, 0, 0));
    }
    m_bad->setRows(static_cast<int>(rows.bad.size()));  // the first few only
    for (int r = 0; r < m_bad->rows(); ++r) {
        const DrawImport::BadRow &b = rows.bad[r];
        m_bad->setText(r, 0, QString::number(b.line));
        m_bad->setText(r, 1, b.text);
        m_bad->setText(r, 2, b.reason);
    }
    QString summary = QStringLiteral("有效 %1 行：新的 %2 行，与库中相同 %3 行，冲突 %4 行；无效 %5 行。")
                          .arg(rows.draws.size())
                          .arg(sorted->fresh)
                          .arg(sorted->identical)
                          .arg(m_conflictCount)
                          .arg(rows.badCount);
    // badCount counts all bad rows while `bad` holds a capped list: with 30 bad rows and 20 kept,
    // the summary says 30 and adds that the first 20 are listed.
    if (rows.badCount > rows.bad.size())
        summary += QStringLiteral("下表列出前 %1 行无效行。").arg(rows.bad.size());
    if (rows.repeated > 0)
        summary += QStringLiteral("文件中重复的 %1 行只算一次。").arg(rows.repeated);
    m_progress->hide();
    m_summary->setText(summary);
    m_replace->setEnabled(m_conflictCount > 0);
    updateImportButton();
    emit previewed(true);
}

void FrmImport::updateImportButton()
{
    // There must be something to write. With 0 new rows and 3 conflicts the button is off until
    // the replace box is ticked; with identical rows only it stays off.
    m_import->setEnabled(m_rows && (m_fresh > 0 || (m_replace->isChecked() && m_conflictCount > 0)));
}

// Escape, the title bar's close button and the 关闭 button all end here, so this one test holds the
// dialog open during a write.
void FrmImport::reject()
{
    if (!m_writing)
        QDialog::reject();
}

void FrmImport::runImport()
{
    if (!m_rows)
        return;
    // The write of 500 000 rows takes seconds: off the window's thread on a
    // connection of its own, still one transaction; the window keeps running.
    const bool replace = m_replace->isChecked();
    // Set before the thread starts: it blocks reject() and lets writeProgress move the bar.
    m_writing = true;
    // m_replace is disabled too, since toggling it would run updateImportButton and turn the
    // import button back on.
    for (QWidget *w : std::initializer_list<QWidget *>{m_import, m_choose, m_replace, m_close})
        w->setEnabled(false);
    // A new flag for each write, shared with the writer so that it stays valid after showWritten
    // drops the dialog's pointer.
    m_stopWrite = std::make_shared<std::atomic_bool>(false);
    m_stop->setEnabled(true);
    m_stop->show();
    m_summary->setText(QStringLiteral("正在写入开奖表…"));
    m_progress->setRange(0, 0);
    m_progress->show();
    // The writer posts its reports to this object, so it must live until the last of them is
    // posted.
    DataFile *shared = &m_store.File();
    const QString path = shared->FilePath();
    // Tested only inside the queued calls, which run in the thread of `shared` and not on the
    // writer.
    const QPointer<FrmImport> self(this);
    QThread *writer = QThread::create([self, shared, path, replace, rows = m_rows, stop = m_stopWrite] {
        DrawTable::ImportResult result;
        QString error;
        {
            // The inner scope closes this connection before the result is posted, so listeners
            // reload after the writer has let go of the file. `error` is therefore copied out
            // while `file` still exists.
            DataFile file;
            if (!file.OpenFile(path)) {
                error = file.LastError();
            } else {
                result =
                    DrawTable(file).ImportDraws(*rows, replace, [self, shared, stop](qsizetype done, qsizetype total) {
                        // Posted to the store and not to the dialog, which may be gone before the
                        // write ends.
                        QMetaObject::invokeMethod(
                            shared,
                            [self, done, total] {
                                if (self)
                                    emit self->writeProgress(done, total);
                            },
                            Qt::QueuedConnection);
                        // False asks ImportDraws to stop.
                        return !stop->load();
                    });
                if (!result.ok)
                    error = file.LastError();
            }
        }
        // The program's own store tells every open window; the dialog, kept open
        // while writing, says what was written.
        QMetaObject::invokeMethod(
            shared,
            [self, shared, result, error, replace] {
                // Sent before the dialog is told and whether or not it still exists, so open
                // windows learn of new rows in either case.
                if (result.added > 0 || result.replaced > 0)
                    emit shared->drawsChanged(true);
                if (self)
                    self->showWritten(result, error, replace);
            },
            Qt::QueuedConnection);
    });
    connect(writer, &QThread::finished, writer, &QObject::deleteLater);
    writer->start();
}

void FrmImport::showWritten(const DrawTable::ImportResult &r, const QString &error, bool replace)
{
    // Cleared first, so the dialog can be closed again whatever the outcome.
    m_writing = false;
    m_stopWrite.reset();
    m_stop->hide();
    m_progress->hide();
    m_choose->setEnabled(true);
    m_close->setEnabled(true);
    // After a failure or a stop m_rows is kept, and the buttons return to what the preview allows,
    // so the same file can be imported again without reading it anew.
    if (!r.ok) {
        m_replace->setEnabled(m_conflictCount > 0);
        updateImportButton();
        const QString said =
            r.stopped ? QStringLiteral("已停止，未写入任何开奖数据。") : QStringLiteral("导入失败，开奖表没有改动。");
        m_summary->setText(said);
        // A stop was asked for, so it is reported without an error text; a failure adds the reason
        // from the writer's connection.
        MsgBox::Information(this, r.stopped ? said : said + QStringLiteral("\r\n") + error);
        emit written(false);
        return;
    }
    // With 120 rows added, 3 conflicts and no replacing, the text names the 120 and then the 3
    // left unchanged. With replacing on, the replaced count is named even when it is 0.
    QString text = QStringLiteral("导入完成：新增 %1 行").arg(r.added);
    if (replace)
        text += QStringLiteral("，替换 %1 行").arg(r.replaced);
    else if (r.conflicts > 0)
        text += QStringLiteral("，冲突的 %1 行未改动").arg(r.conflicts);
    text += QStringLiteral("。");
    // Both signals go out before the message and accept(), so listeners hear of the import while
    // the dialog is still open.
    emit imported(r.added, r.replaced);
    emit written(true);
    MsgBox::Information(this, text);
    accept();
}
