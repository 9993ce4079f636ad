#pragma once
// Splitting a base-set box into items. Items are separated by the same characters
// that the count labels treat as separators (blank, line break, ",", "|", "$"),
// so a pasted list with line breaks reads as the user sees it; runs of
// separators count as one.

#include "core/model/base_set_text.h"

#include <QStringView>

namespace ModSetItems {

inline bool IsItemSeparator(char16_t c)
{
    return ModFunction::IsEntrySeparator(c);
}

inline bool IsBlankText(QStringView text)
{
    for (QChar c : text)
        if (!IsItemSeparator(c.unicode()))
            return false;
    return true;
}

// Calls f(item) for every item; stops early when f returns false.
template <typename F>
void ForEachItem(QStringView text, F f)
{
    ModFunction::ForEachEntry(text, f);
}

// Number of items (0 for an empty or blank text).
inline int ItemCount(QStringView text)
{
    int n = 0;
    ForEachItem(text, [&n](QStringView) {
        ++n;
        return true;
    });
    return n;
}

// Value of an item of 1..maxDigits ASCII digits, else -1.
inline int ItemValue(QStringView item, int maxDigits)
{
    if (item.isEmpty() || item.size() > maxDigits)
        return -1;
    return ModFunction::DigitsValue(item);
}

}  // namespace ModSetItems
