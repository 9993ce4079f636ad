#pragma once
// The draws a generation window hands its pickers: the program's data file.

#include "gui/generation/pickers/picker_draws.h"

class DrawTable;
class LookupQueries;

class StoredPickerDraws final : public PickerDraws
{
public:
    // Either may be null: its answers are empty then.
    StoredPickerDraws(DrawTable *draws, LookupQueries *lookups)
        : m_draws(draws)
        , m_lookups(lookups)
    {}

    QList<KaiJiangRecord> Recent(int n, DrawRows::Order order) override;
    using PickerDraws::Recent;
    QList<DrawRows::SignatureRow> Signatures(const QDate &since, DrawRows::Signature kind) override;
    QList<DrawRows::ShapeRow> Shapes(const QDate &since) override;
    QList<DrawRows::FourDigitRow> FourDigitRows() override;
    void Follow(QObject *context, std::function<void()> changed) override;

private:
    bool open() const;

    DrawTable *m_draws;
    LookupQueries *m_lookups;
};
