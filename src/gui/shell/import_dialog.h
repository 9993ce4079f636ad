#pragma once
// "导入开奖数据": Chongqing draws from a CSV or text file. The file is read and
// checked off the window's thread, then shown (new, identical and conflicting rows,
// rows that cannot be used); "导入" adds the new rows in one transaction and
// replaces a conflicting row only when the user ticks that. The write runs off the
// window's thread too, with its progress and "停止", which rolls it back.

#include "core/draws/draw_import.h"
#include "io/store/draw_table.h"

#include <QDialog>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

class DataGrid;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QThread;

class FrmImport : public QDialog
{
    Q_OBJECT

public:
    explicit FrmImport(DrawTable &store, QWidget *parent = nullptr);
    ~FrmImport() override;

    // Starts reading and checking a file; `previewed` follows once the preview (or
    // the message of a file that cannot be used) is shown. A file chosen while
    // another is read takes its place.
    void LoadFile(const QString &path);
    bool IsReading() const { return m_reading != nullptr; }
    bool IsWriting() const { return m_writing; }
    // Bad rows a preview lists; the summary counts them all.
    static constexpr int kListedBadRows = 200;

    QLineEdit *FileField() const { return m_file; }
    QPushButton *ChooseButton() const { return m_choose; }
    QLabel *Summary() const { return m_summary; }
    DataGrid *Conflicts() const { return m_conflicts; }
    DataGrid *BadRows() const { return m_bad; }
    QCheckBox *ReplaceBox() const { return m_replace; }
    QPushButton *ImportButton() const { return m_import; }
    QPushButton *StopButton() const { return m_stop; }
    QProgressBar *ReadProgress() const { return m_progress; }

signals:
    // The file chosen last has been read: true when it can be imported.
    void previewed(bool ok);
    // After a successful import.
    void imported(int added, int replaced);
    // The write has ended, done, stopped or failed (its message is shown).
    void written(bool ok);
    // Rows written so far, while the write runs.
    void writeProgress(qsizetype done, qsizetype total);

protected:
    // Not closed while the draws are being written: the result is said when done.
    void reject() override;

private:
    struct Read {
        QString error;
        DrawImport::CheckedFile rows;
        // Against the stored rows, on a connection of the read's own.
        std::optional<DrawTable::StoredSort> sorted;
        QString storeError;
    };
    // One read's stop flag, shared with its thread. The thread tells the dialog
    // only while holding the lock and not stopped, so the dialog may go (setting
    // the flag under the lock) without waiting for a read that hangs.
    struct ReadState {
        std::mutex lock;
        bool stopped = false;
        void Stop()
        {
            const std::lock_guard<std::mutex> held(lock);
            stopped = true;
        }
    };
    void chooseFile();
    void clearPreview();
    void showRead(Read &read);
    void refuse(const QString &message);
    void runImport();
    void showWritten(const DrawTable::ImportResult &result, const QString &error, bool replace);
    void updateImportButton();

    DrawTable &m_store;
    // The read in progress; a newer choice stops it and is the only one shown.
    std::shared_ptr<ReadState> m_reading;
    bool m_writing = false;
    // The checked rows, small, shared with the write; the preview's counts.
    std::shared_ptr<const DrawImport::CheckedFile> m_rows;
    int m_fresh = 0;
    int m_conflictCount = 0;
    // Set by "停止", read by the writing thread.
    std::shared_ptr<std::atomic_bool> m_stopWrite;
    QLineEdit *m_file;
    QPushButton *m_choose;
    QLabel *m_summary;
    QProgressBar *m_progress;
    DataGrid *m_conflicts;
    DataGrid *m_bad;
    QCheckBox *m_replace;
    QPushButton *m_import;
    QPushButton *m_stop;
    QPushButton *m_close;
};
