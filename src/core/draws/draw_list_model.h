#pragma once
// The draws the main window's grid shows: newest first, row 0 is the newest draw.

#include <QAbstractTableModel>
#include <QList>
#include <QString>

struct DrawRow
{
    QString qiHao;        // period id (four-digit index for the minute lottery)
    QString kaiJiangHao;  // number

    bool operator==(const DrawRow &) const = default;
};

class DrawListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { ColQiHao = 0, ColKaiJiangHao = 1, ColumnCount = 2 };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void Reset();
    void SetDraws(const QList<DrawRow> &rows);  // rows newest first
    void InsertNewest(const DrawRow &row);
    const QList<DrawRow> &Draws() const { return m_rows; }
    bool IsEmpty() const { return m_rows.isEmpty(); }
    // Period id of the newest draw; empty when the grid holds none.
    QString NewestId() const;

private:
    QList<DrawRow> m_rows;
};
