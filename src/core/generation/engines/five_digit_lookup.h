#pragma once
// What generation needs of the read-only lookup table 五星号, held in memory.
// The table never changes while the program runs, so one copy serves every
// generation, mark and list renewal after the first use.

#include <QHash>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// The seven group forms as 五星号 stores them; a row's form is an index into this.
inline constexpr std::array<const char16_t *, 7> kZuXuan5Stored{
    u"豹子", u"组5", u"组10", u"组20", u"组30", u"组60", u"组120"};

struct FiveDigitTable
{
    static constexpr int kSize = 100000;
    static constexpr std::int8_t kOtherZuXuan = -1;  // a form outside kZuXuan5Stored

    // Indexed by the number's value. A value without a row has present 0: no
    // query returns it.
    std::vector<std::uint8_t> present = std::vector<std::uint8_t>(kSize, 0);
    std::vector<std::uint8_t> shapes = std::vector<std::uint8_t>(kSize, 0);  // bit i: modXingTai::Shape5(i)
    std::vector<std::int8_t> zuXuan = std::vector<std::int8_t>(kSize, kOtherZuXuan);
    std::vector<std::int32_t> sumId = std::vector<std::int32_t>(kSize, 0);   // 二码和ID
    std::vector<std::int32_t> diffId = std::vector<std::int32_t>(kSize, 0);  // 二码差ID
    // Combination in bracket form -> the id of its first row.
    QHash<QString, std::int32_t> sumIdOf, diffIdOf;
    int rows = 0;

    // Adds one row; a number that is not five digits is ignored.
    void AddRow(const QString &haoMa, std::uint8_t shapeFlags, const QString &storedZuXuan,
                const QString &sumCombination, std::int32_t sumIdValue, const QString &diffCombination,
                std::int32_t diffIdValue);
};

// Access to 五星号. Implementations load the table on first use and keep it.
class FiveDigitLookup
{
public:
    virtual ~FiveDigitLookup() = default;
    // The table, or nullptr when it cannot be read (a later call tries again).
    virtual const FiveDigitTable *Table() = 0;
};

// A lookup over a table made elsewhere (tests, benchmarks, a table already loaded).
class FixedFiveDigitLookup final : public FiveDigitLookup
{
public:
    explicit FixedFiveDigitLookup(const FiveDigitTable *table)
        : m_table(table)
    {
    }
    const FiveDigitTable *Table() override { return m_table; }

private:
    const FiveDigitTable *m_table;
};
