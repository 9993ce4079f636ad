/*
 * Answers the pickers' queries by forwarding them to the draw table and the lookup queries, giving
 * an empty list when the source is unavailable.
 */
#include "gui/generation/stored_picker_draws.h"

#include "io/store/draw_table.h"
#include "io/store/lookup_queries.h"

// Tested on every query, null first, so a table opened later is used without rebuilding this
// object.
bool StoredPickerDraws::open() const
{
    return m_draws && m_draws->IsOpen();
}

QList<KaiJiangRecord> StoredPickerDraws::Recent(int n, DrawRows::Order order)
{
    return open() ? m_draws->RecentDraws(n, order) : QList<KaiJiangRecord>();
}

QList<DrawRows::SignatureRow> StoredPickerDraws::Signatures(const QDate &since, DrawRows::Signature kind)
{
    return open() ? m_draws->RecentSignatures(since, kind) : QList<DrawRows::SignatureRow>();
}

QList<DrawRows::ShapeRow> StoredPickerDraws::Shapes(const QDate &since)
{
    return open() ? m_draws->RecentShapes(since) : QList<DrawRows::ShapeRow>();
}

QList<DrawRows::FourDigitRow> StoredPickerDraws::FourDigitRows()
{
    return m_lookups ? m_lookups->AllFourDigitRows() : QList<DrawRows::FourDigitRow>();
}
