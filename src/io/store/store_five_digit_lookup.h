#pragma once
// 五星号 read from the data file once and kept for the rest of the run.

#include "core/generation/engines/five_digit_lookup.h"

#include <QString>
#include <memory>

// 五星号 as the data file ships it, made from the same rows without a file
// (tests and benchmarks).
FiveDigitTable BuildShippedFiveDigitTable();

class StoreFiveDigitLookup final : public FiveDigitLookup
{
public:
    // dataDir holds Data/Data.mdb.
    explicit StoreFiveDigitLookup(QString dataDir);
    ~StoreFiveDigitLookup() override;

    const FiveDigitTable *Table() override;
    // Why the last read failed; empty after a good read.
    QString LastError() const { return m_lastError; }

private:
    QString m_dataDir;
    QString m_lastError;
    std::unique_ptr<FiveDigitTable> m_table;
};
