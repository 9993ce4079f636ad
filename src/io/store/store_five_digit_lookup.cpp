#include "generation/engines/store_five_digit_lookup.h"

#include "data/data_store.h"
#include "data/lookup_tables.h"

FiveDigitTable BuildShippedFiveDigitTable()
{
    FiveDigitTable t;
    for (const auto &r : LookupTables::BuildFiveDigitRows())
        t.AddRow(r.haoMa, r.shapes, r.zuXuan, r.sumCombination, r.sumId, r.diffCombination, r.diffId);
    return t;
}

StoreFiveDigitLookup::StoreFiveDigitLookup(QString dataDir)
    : m_dataDir(std::move(dataDir))
{
}

StoreFiveDigitLookup::~StoreFiveDigitLookup() = default;

const FiveDigitTable *StoreFiveDigitLookup::Table()
{
    if (m_table)
        return m_table.get();
    DataStore store;
    if (!store.Open(m_dataDir)) {
        m_lastError = store.LastError();
        return nullptr;
    }
    auto table = std::make_unique<FiveDigitTable>();
    const bool read = store.ForEachFiveDigitRow([&](const DataStore::FiveDigitRow &r) {
        table->AddRow(r.haoMa, r.shapes, r.zuXuan, r.sumCombination, r.sumId, r.diffCombination, r.diffId);
    });
    store.Close();
    if (!read || table->rows == 0) {
        m_lastError = read ? QStringLiteral("the table 五星号 is empty") : store.LastError();
        return nullptr;
    }
    m_lastError.clear();
    m_table = std::move(table);
    return m_table.get();
}
