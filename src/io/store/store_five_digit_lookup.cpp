/*
 * Fills a table of five-digit rows either from the built-in row builder or from the data file.
 * Table() loads on first use and then returns the same object, which the lookup owns; a failed
 * load keeps nothing, so the next call tries again.
 */
#include "io/store/store_five_digit_lookup.h"

#include "io/store/data_file.h"
#include "io/store/lookup_queries.h"
#include "io/store/lookup_tables.h"

FiveDigitTable BuildShippedFiveDigitTable()
{
    FiveDigitTable t;
    for (const auto &r : LookupTables::BuildFiveDigitRows())
        t.AddRow(r.haoMa, r.shapes, r.zuXuan, r.sumCombination, r.sumId, r.diffCombination, r.diffId);
    return t;
}

StoreFiveDigitLookup::StoreFiveDigitLookup(QString dataDir)
    : m_dataDir(std::move(dataDir))
{}

StoreFiveDigitLookup::~StoreFiveDigitLookup() = default;

const FiveDigitTable *StoreFiveDigitLookup::Table()
{
    if (m_table)
        return m_table.get();
    DataFile file;
    if (!file.Open(m_dataDir, DataFile::Access::Read)) {
        m_lastError = file.LastError();
        return nullptr;
    }
    // Rows gather in a local table, so a read that breaks off half-way leaves no partial one in
    // m_table.
    auto table = std::make_unique<FiveDigitTable>();
    const bool read = LookupQueries(file).ForEachFiveDigitRow([&](const LookupQueries::FiveDigitRow &r) {
        table->AddRow(r.haoMa, r.shapes, r.zuXuan, r.sumCombination, r.sumId, r.diffCombination, r.diffId);
    });
    file.Close();
    if (!read || table->rows == 0) {
        m_lastError = read ? QStringLiteral("the table 五星号 is empty") : file.LastError();
        return nullptr;
    }
    m_lastError.clear();
    m_table = std::move(table);
    return m_table.get();
}
