/*
 * Finds the Chinese caption of a scheme key, looking first among the wordings of single windows
 * and then in the shared table. SlotCaption starts from a slot number instead: it asks the engine
 * for the slot's key and falls back to that key when no caption is found.
 */
#include "core/generation/kit/slot_captions.h"

#include "core/generation/kit/engine.h"

namespace Generation {

namespace {

struct Caption {
    const char16_t *key;
    const char16_t *caption;
};

// The same key in every window that has it, but for the few below.
constexpr Caption kCaptions[] = {
    {u"base_set", u"基本大底"},        {u"kill_position", u"杀定位"},    {u"banker", u"胆码"},
    {u"banker_groups", u"胆组"},       {u"spans", u"杀跨度"},            {u"sums", u"杀和值"},
    {u"road012", u"杀012路"},          {u"big_small", u"杀大小"},        {u"odd_even", u"杀奇偶"},
    {u"edge_middle", u"杀边中"},       {u"shapes", u"杀形态"},           {u"recent_sums", u"杀最近二码和"},
    {u"recent_diffs", u"杀最近二码差"}, {u"recent_numbers", u"杀最近开出号"}, {u"direct_fall", u"杀直落码"},
    {u"pairs", u"杀二码组合"},         {u"kill_digits", u"杀号"},
    // Keys that fill no slot.
    {u"positions", u"位数"},           {u"recent_numbers_from", u"杀最近开出号的加载"},
    {u"new_draw", u"最新开奖号"},      {u"tolerance", u"容错"},          {u"window", u"做号窗口"},
};

// Where a window words it its own way.
struct WindowCaption {
    const char16_t *window;
    const char16_t *key;
    const char16_t *caption;
};
// An entry here wins over the shared table: "shapes" reads 杀形态号 in "group" and 杀形态 in the other
// windows.
constexpr WindowCaption kOwn[] = {
    {u"5", u"direct_fall", u"杀同位直落码"},     {u"4", u"direct_fall", u"杀同位直落码"},
    {u"group", u"shapes", u"杀形态号"},          {u"group", u"recent_sums", u"杀近期二码和"},
    {u"group", u"recent_diffs", u"杀近期二码差"},
};

}  // namespace

QString SlotCaption(const Engine &engine, int slot)
{
    const QString key = engine.SlotKey(slot);
    // An empty key means the engine has no such slot, which differs from a key that merely lacks a
    // caption.
    if (key.isEmpty())
        return {};
    const QString caption = KeyCaption(engine.Key(), key);
    return caption.isEmpty() ? key : caption;
}

QString KeyCaption(const QString &window, const QString &key)
{
    // This table must be searched first: the shared one holds the same keys and would otherwise
    // answer for them.
    for (const WindowCaption &c : kOwn)
        if (window == QStringView(c.window) && key == QStringView(c.key))
            return QString::fromUtf16(c.caption);
    for (const Caption &c : kCaptions)
        if (key == QStringView(c.key))
            return QString::fromUtf16(c.caption);
    return {};
}

}  // namespace Generation
