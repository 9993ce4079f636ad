#pragma once
// 随机大底: the random base sets of each width.

#include <QList>
#include <QString>
#include <QStringList>

class DataFile;

class RandomSetTable
{
public:
    explicit RandomSetTable(DataFile &file) : m_file(file) {}

    struct RandomSetRow
    {
        qint64 id = 0;
        QString type, haoMa;
    };
    // type: "二星", "三星", "四星" or "五星"; any other text is refused.
    static bool IsType(const QString &type);
    QList<RandomSetRow> RandomSets(const QString &type);
    // Deletes the sets of the type and stores these, in one transaction: on a
    // failure the earlier sets stay as they were.
    bool ReplaceRandomSets(const QString &type, const QStringList &sets);

private:
    bool insertRandomSets(const QString &type, const QStringList &sets);

    DataFile &m_file;
};
