#include "core/generation/search.h"

namespace Search {

namespace {

// The slots filled by value, with their captions; group selection names its shapes slot 杀形态号.
struct Searchable {
    const char16_t *key;
    const char16_t *caption;
};
constexpr Searchable kSearchable[] = {
    {u"kill_position", u"杀定位"}, {u"banker", u"胆码"},       {u"spans", u"杀跨度"},
    {u"sums", u"杀和值"},          {u"road012", u"杀012路"},   {u"big_small", u"杀大小"},
    {u"odd_even", u"杀奇偶"},      {u"edge_middle", u"杀边中"}, {u"shapes", u"杀形态"},
    {u"kill_digits", u"杀号"},     {u"pairs", u"杀二码组合"},
};

}  // namespace

QStringList Slots(const Generation::Engine &engine)
{
    QStringList out;
    for (int s = 0; s < engine.SlotCount(); ++s) {
        const QString key = engine.SlotKey(s);
        if (!SlotCaption(engine, key).isEmpty() && !out.contains(key))
            out << key;
    }
    return out;
}

QString SlotCaption(const Generation::Engine &engine, const QString &slot)
{
    bool has = false;
    for (int s = 0; s < engine.SlotCount() && !has; ++s)
        has = engine.SlotKey(s) == slot;
    if (!has)
        return {};
    if (slot == u"shapes" && engine.Key() == u"group")
        return QStringLiteral("杀形态号");
    for (const Searchable &s : kSearchable)
        if (slot == QStringView(s.key))
            return QString::fromUtf16(s.caption);
    return {};
}

QString SlotsProblem(const Generation::Engine &engine, const QStringList &slotKeys)
{
    for (const QString &s : slotKeys)
        if (SlotCaption(engine, s).isEmpty())
            return QStringLiteral("%1无法搜索“%2”，可搜索：%3").arg(engine.Title(), s, Slots(engine).join(u','));
    return {};
}

int DrawsNeeded(const Generation::Engine &engine, const Options &options)
{
    return options.trainPeriods + options.testPeriods + 1 + std::max(0, engine.History().recentPeriods);
}

Result Run(const Generation::Engine &, const QList<Backtest::Draw> &, const Options &, FiveDigitLookup *,
           const Progress &, const std::atomic_bool *)
{
    Result r;
    r.refusal = QStringLiteral("条件搜索尚未完成。");
    return r;
}

QString ShortOfDrawsMessage(int train, int test, int stored)
{
    return QStringLiteral("已存开奖数据仅%1期，不够训练%2期加测试%3期，搜索未进行。更早的开奖可从【奖号】菜单下载，"
                          "或从【文件】->>【导入开奖数据…】导入。")
        .arg(stored)
        .arg(train)
        .arg(test);
}

QString Sentence(const Span &span, const QString &subject)
{
    return Chance::Sentence(subject, span.chance);
}

}  // namespace Search
