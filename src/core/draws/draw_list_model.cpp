/*
 * Serves the stored list of draws to Qt views as a flat table with one text column for the id and
 * one for the number. Replacing the list goes through a model reset, while a new draw goes through
 * a row insertion at 0, which lets views keep their selection.
 */
#include "core/draws/draw_list_model.h"

int DrawListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int DrawListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DrawListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    const DrawRow &r = m_rows[index.row()];
    return index.column() == ColQiHao ? r.qiHao : r.kaiJiangHao;
}

QVariant DrawListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    if (section == ColQiHao)
        return QStringLiteral("期号");
    if (section == ColKaiJiangHao)
        return QStringLiteral("开奖号");
    return {};
}

void DrawListModel::Reset()
{
    SetDraws({});
}

void DrawListModel::SetDraws(const QList<DrawRow> &rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

void DrawListModel::InsertNewest(const DrawRow &row)
{
    beginInsertRows({}, 0, 0);
    // The list may change only between the begin and end calls, or views would read rows they have
    // not been told of.
    m_rows.prepend(row);
    endInsertRows();
}

QString DrawListModel::NewestId() const
{
    return m_rows.isEmpty() ? QString() : m_rows.first().qiHao;
}
