/*
 * Forwards draw queries to the stored tables, giving an empty list when the draw table is absent
 * or not open, or the lookups are absent.
 */
#include "gui/generation/stored_picker_draws.h"

#include "io/store/data_file.h"
#include "io/store/draw_table.h"
#include "io/store/lookup_queries.h"

#include <QObject>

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
    // Needs only the lookups; whether the draw table is open is not asked here.
    return m_lookups ? m_lookups->AllFourDigitRows() : QList<DrawRows::FourDigitRow>();
}

void StoredPickerDraws::Follow(QObject *context, std::function<void()> changed)
{
    // Without a table or a context nothing is connected, so `changed` never runs; otherwise the
    // connection ends with `context`, and the signal's bool is dropped.
    if (m_draws && context)
        QObject::connect(&m_draws->File(), &DataFile::drawsChanged, context,
                         [changed = std::move(changed)](bool) { changed(); });
}
