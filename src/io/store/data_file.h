#pragma once
// The data file Data/Data.mdb: opening it (creating it when missing), what is
// wrong with a file that cannot be used, and the connection the tables work on.
// No operation throws: failures come back as false and LastError().

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <functional>

class DataFile
{
public:
    DataFile();
    ~DataFile();
    DataFile(const DataFile &) = delete;
    DataFile &operator=(const DataFile &) = delete;

    // Opens <dataDir>/Data/Data.mdb, creating it with its tables and lookup rows
    // when it is missing. False when the file cannot be opened or made. A file that
    // exists is never rewritten, moved or deleted: one that is not a whole data file
    // stays closed, and one that may not be written is opened for reading only.
    bool Open(const QString &dataDir);
    bool OpenFile(const QString &filePath);
    void Close();
    bool IsOpen() const;
    QString LastError() const { return m_lastError; }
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

    // For the tables: the open connection, a query on it, a statement run with its
    // error kept, and work done in one transaction (rolled back unless it returns true).
    QSqlDatabase Database() const;
    QSqlQuery Query() const;
    bool Exec(QSqlQuery &q);
    bool InTransaction(const std::function<bool()> &work);

    // Dates are stored as text in this form.
    static constexpr auto kDateFormat = "yyyy-MM-dd";
    static QString DateText(const QDate &d);

private:
    bool refuse(FileState state, const QString &problem);
    QString checkDatabase();

    QString m_connection;
    QString m_filePath;
    QString m_lastError;
    FileState m_state = FileState::Unusable;
    QString m_problem;
};
