/*
 * Reads the lookup tables back from the data file, packing their shape columns into one bit mask
 * per number. 四星号 is returned as a whole list, while 五星号 is streamed to a callback.
 */
#include "io/store/lookup_queries.h"

#include "core/model/digit_attributes.h"
#include "io/store/data_file.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

QList<LookupQueries::FourDigitRow> LookupQueries::AllFourDigitRows()
{
    QList<FourDigitRow> out;
    if (!m_file.IsOpen())
        return out;
    QString columns;
    for (const char *c : Mod4Xing::kShape4Columns)
        columns += QStringLiteral(", ") + QString::fromUtf8(c);
    QSqlQuery q = m_file.Query();
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT 号码") + columns + QStringLiteral(", 组选 FROM 四星号 ORDER BY 号码"));
    if (!m_file.Exec(q))
        return out;
    const int shapeCount = static_cast<int>(Mod4Xing::Shape4::Count);
    out.reserve(10000);
    while (q.next()) {
        // With ten shape columns, 号码 is column 0, the shapes are 1 to 10 and 组选 is 11. Column 1 +
        // b sets bit b, so the name list must keep the enum's order.
        FourDigitRow r{q.value(0).toString(), 0, q.value(1 + shapeCount).toString()};
        for (int b = 0; b < shapeCount; ++b)
            if (q.value(1 + b).toInt() != 0)
                r.shapes |= static_cast<std::uint16_t>(1u << b);
        out.append(r);
    }
    return out;
}

bool LookupQueries::ForEachFiveDigitRow(const std::function<void(const FiveDigitRow &)> &row)
{
    if (!m_file.IsOpen())
        return false;
    QString columns;
    for (const char *c : modXingTai::kShape5Columns)
        columns += QStringLiteral(", ") + QString::fromUtf8(c);
    QSqlQuery q = m_file.Query();
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT 号码") + columns
              + QStringLiteral(", 组选, 二码和组合, 二码和ID, 二码差组合, 二码差ID FROM 五星号 ORDER BY 号码"));
    if (!m_file.Exec(q))
        return false;
    const int shapeCount = static_cast<int>(modXingTai::Shape5::Count);
    // One record serves all rows, so the callback must copy what it wants to keep, and the mask
    // has to be cleared for each row.
    FiveDigitRow r;
    while (q.next()) {
        r.haoMa = q.value(0).toString();
        r.shapes = 0;
        for (int b = 0; b < shapeCount; ++b)
            if (q.value(1 + b).toInt() != 0)
                r.shapes |= static_cast<std::uint8_t>(1u << b);
        r.zuXuan = q.value(1 + shapeCount).toString();
        r.sumCombination = q.value(2 + shapeCount).toString();
        r.sumId = q.value(3 + shapeCount).toInt();
        r.diffCombination = q.value(4 + shapeCount).toString();
        r.diffId = q.value(5 + shapeCount).toInt();
        row(r);
    }
    // next() returns false at the end and on a read error alike; only the error type tells them
    // apart. On false the callback may already have received part of the table.
    return q.lastError().type() == QSqlError::NoError;
}
