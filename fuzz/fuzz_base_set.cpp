// Base-set text rules: tidying is idempotent and yields a well-formed set; the
// complement and the entries together cover every number of the width.
#include "fuzz_support.h"
#include "core/model/base_set_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int width = 1 + data[0] % 4;
    const QString text = FuzzText(data + 1, size - 1);

    const QString tidy = ModFunction::FormatDaDi(text);
    FUZZ_CHECK(ModFunction::FormatDaDi(tidy) == tidy);

    const std::vector<std::uint8_t> flags = ModFunction::EntryFlags(text, width);
    const QString rest = ModFunction::FanJi(text, width);
    FUZZ_CHECK(ModFunction::IsWellFormedDaDi(rest, width));
    const std::vector<std::uint8_t> restFlags = ModFunction::EntryFlags(rest, width);
    FUZZ_CHECK(flags.size() == restFlags.size());
    for (std::size_t v = 0; v < flags.size(); ++v)
        FUZZ_CHECK(bool(flags[v]) != bool(restFlags[v]));
    return 0;
}
