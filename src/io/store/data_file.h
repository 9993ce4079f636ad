#pragma once
// The data file Data/Data.mdb: opening it (creating it when missing), what is
// wrong with a file that cannot be used, and the connection the tables work on.
// No operation throws: failures come back as false and LastError().

#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <functional>
#include <memory>

class QSqlError;
class QThread;

class DataFile : public QObject
{
    Q_OBJECT

public:
    DataFile();
    ~DataFile() override;

    // Opens <dataDir>/Data/Data.mdb, creating it with its tables and lookup rows
    // when it is missing. False when the file cannot be opened or made. A file that
    // exists is never rewritten, moved or deleted: one that is not a whole data file
    // stays closed, and one that may not be written is opened for reading only.
    // Read: for a reader only (no write is tried, so another program's pending write
    // does not hold it up); the state is then ReadOnly.
    enum class Access { ReadWrite, Read };
    // Whether the pages behind a sound header and schema are checked before Open
    // returns (Now), or on a thread of their own with a read-only connection while
    // the program goes on (Later: 0.1 s for 400 000 draws). Until that check has
    // answered, whatever is written is kept in one open transaction: committed when
    // the file is sound, rolled back when not, so nothing reaches a damaged file.
    // A damaged file is then closed, Unusable, and bodyChecked says so.
    enum class BodyCheck { Now, Later };
    bool Open(const QString &dataDir, Access access = Access::ReadWrite, BodyCheck body = BodyCheck::Now);
    bool OpenFile(const QString &filePath, Access access = Access::ReadWrite, BodyCheck body = BodyCheck::Now);
    bool BodyCheckPending() const { return m_bodyPending; }
    void Close();
    bool IsOpen() const;
    QString LastError() const { return m_lastError; }
    // The reason alone of the last failure ("文件被其他程序锁定" ...), without the path.
    QString LastReason() const { return m_lastReason; }
    void SetLastError(const QString &error) { m_lastError = error; }
    QString FilePath() const { return m_filePath; }

    enum class FileState { Ready, ReadOnly, Unusable };
    // What the last Open found; ReadOnly and Unusable store nothing this run.
    FileState State() const { return m_state; }
    // Why the file is not Ready ("不是有效的数据文件", "文件是只读的" ...); empty when Ready.
    QString Problem() const { return m_problem; }
    // The user's notice of a file that is not Ready: its path, the reason, and that
    // nothing is stored; empty when Ready.
    QString ProblemMessage() const;

    // How long a statement waits for another program's lock before it fails; set
    // before Open.
    void SetBusyTimeoutMs(int ms) { m_busyTimeoutMs = ms; }
    // While it lives, statements wait at most `ms` for a lock: a read on the
    // window's thread says the file is locked soon instead of freezing it.
    class ShortWait
    {
    public:
        ShortWait(DataFile &file, int ms);
        ~ShortWait();
        ShortWait(const ShortWait &) = delete;
        ShortWait &operator=(const ShortWait &) = delete;

    private:
        DataFile &m_file;
    };

    // For the tables: the open connection, a query on it, a statement run with its
    // error kept, and work done in one transaction (rolled back unless it returns true).
    // A failure leaves LastError() in the program's words with the file's path.
    QSqlDatabase Database() const;
    QSqlQuery Query() const;
    bool Exec(QSqlQuery &q);
    bool InTransaction(const std::function<bool()> &work);
    // A statement run outside Exec (the bulk writes' own) failed: kept and said as Exec does.
    void Failed(const QSqlError &error) { fail(error); }

    // Dates are stored as text in this form.
    static constexpr auto kDateFormat = "yyyy-MM-dd";
    static QString DateText(const QDate &d);

    // The reason of a failed statement in the program's words ("磁盘已满" ...).
    static QString Reason(const QSqlError &error);

signals:
    // The first statement that fails while the file is open (a full disk, a lock
    // held by another program, a damaged file): the user's notice, said once a run.
    void failed(const QString &message);
    // 开奖表 changed (an import, a download, a new draw, a clear): every window
    // showing figures from the stored draws counts them again. `chongqing`: rows
    // of Chongqing changed (not only the feed's Hanoi draws). Emitted by DrawTable
    // on the writing thread; receivers elsewhere get it queued.
    void drawsChanged(bool chongqing);
    // The later check of the pages has answered: empty when the file is sound, else
    // the reason, with the file closed and ProblemMessage() saying it as Open would have.
    void bodyChecked(const QString &problem);

private:
    bool refuse(FileState state, const QString &problem);
    QString checkDatabase(BodyCheck body);
    void fail(const QSqlError &error);
    void startBodyCheck();
    // Applies the later check's answer; `tell`: emit what it found (not while closing).
    void takeVerdict(bool tell);

    QString m_connection;
    QString m_filePath;
    QString m_lastError;
    QString m_lastReason;
    FileState m_state = FileState::Unusable;
    QString m_problem;
    bool m_readOnlyRollback = false;  // the last check failed: a read-only reader met a hot journal
    int m_busyTimeoutMs = 5000;
    bool m_failureSaid = false;
    bool m_bodyPending = false;
    bool m_held = false;    // the transaction kept open until the check answers
    QString m_heldFailure;  // a failure met meanwhile: said once the file is known sound
    std::unique_ptr<QThread> m_checker;
    std::shared_ptr<QString> m_verdict;
};
