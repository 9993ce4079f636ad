#include "core/tools/verification.h"

#include "core/model/base_set_text.h"

namespace ModCheckHaoMa {

int PeriodsOf(const QString &item)
{
    if (!item.endsWith(u'期'))
        return -1;
    bool ok = false;
    const int n = item.chopped(1).toInt(&ok);
    return ok && n > 0 ? n : -1;
}

QString NormaliseDaDi(QString text)
{
    // Worked in the text's own buffer: the result is never longer.
    text = std::move(text).trimmed();
    const qsizetype n = text.size();
    if (n == 0)
        return text;
    char16_t *p = reinterpret_cast<char16_t *>(text.data());
    qsizetype w = 0;
    for (qsizetype i = 0; i < n; ++i) {
        char16_t c = p[i];
        // A box hands lone line feeds as well as CR LF; all are line breaks.
        if (c == u'\n' || c == u'\r' || c == u'$' || c == u'^')
            c = u' ';
        if (c == u' ' && (w == 0 || p[w - 1] == u' '))
            continue;
        p[w++] = c;
    }
    if (w > 0 && p[w - 1] == u' ')
        --w;
    text.truncate(w);
    return text;
}

namespace {

// Calls f(item) for the pieces between single blanks of a normalised text.
template <typename F> bool allItems(const QString &normalised, F f)
{
    if (normalised.isEmpty())
        return true;
    // One piece at a time: a list of every piece would cost more than the text.
    for (QStringView item : QStringView(normalised).tokenize(u' '))
        if (!f(item))
            return false;
    return true;
}

}  // namespace

std::optional<int> CountAfterChange(const QString &normalised, int width)
{
    if (!allItems(normalised, [width](QStringView item) { return item.size() == width; }))
        return std::nullopt;
    return normalised.isEmpty() ? 0 : ModFunction::GetZhuShu(normalised, static_cast<std::int16_t>(width));
}

QString StoredCountText(int storedDraws)
{
    return QStringLiteral("当前数据库包含") + QString::number(storedDraws) + QStringLiteral("条开奖记录");
}

QString NoPositionMessage()
{
    return QStringLiteral("请选择要验证的位数。");
}

QString EmptyDaDiMessage()
{
    return QStringLiteral("请粘贴大底再进行验证。");
}

QString WidthMismatchMessage(int width)
{
    return QStringLiteral("大底中有号码不是") + QString::number(width) +
           QStringLiteral("位数，请粘贴与所选位数相同的大底。");
}

QString ShortageMessage(int storedDraws)
{
    return QStringLiteral("当前数据库只有") + QString::number(storedDraws) +
           QStringLiteral("条开奖记录，不足以您所选择的统计期数。\n\n"
                          "请从【主窗口】->>【奖号】菜单中下载更多的历史数据，"
                          "或从【文件】->>【导入开奖数据…】导入以便验证。");
}

Runs WalkRuns(const std::vector<bool> &hits)
{
    Runs r;
    int run = 0, start = 0;
    bool inHits = false;
    const int n = static_cast<int>(hits.size());
    for (int i = 0; i < n; ++i) {
        if (i == 0 || hits[static_cast<std::size_t>(i)] != inHits) {
            inHits = hits[static_cast<std::size_t>(i)];
            run = 0;
            start = i;
        }
        ++run;
        // Strictly longer only: an equal older run does not replace the newer one.
        if (inHits && run > r.longestHit) {
            r.longestHit = run;
            r.hitStartRow = start;
        } else if (!inHits && run > r.longestMiss) {
            r.longestMiss = run;
            r.missStartRow = start;
        }
    }
    return r;
}

CheckResult Check(const QString &normalisedDaDi, const QStringList &tongJiHaos, int width)
{
    CheckResult res;
    if (normalisedDaDi.trimmed().isEmpty()) {
        res.status = Status::EmptyDaDi;
        res.message = EmptyDaDiMessage();
        return res;
    }
    if (tongJiHaos.isEmpty()) {
        res.status = Status::NoRows;
        return res;
    }
    if (width < 1 || width > 5) {
        res.status = Status::NoPosition;
        res.message = NoPositionMessage();
        return res;
    }
    // A longer item would match any run of its digits: refuse instead of counting
    // such a run as a hit.
    if (!allItems(normalisedDaDi, [width](QStringView item) { return item.size() == width; })) {
        res.status = Status::WidthMismatch;
        res.message = WidthMismatchMessage(width);
        return res;
    }
    const std::vector<std::uint8_t> inSet = ModFunction::EntryFlags(normalisedDaDi, width);
    res.hits.reserve(static_cast<std::size_t>(tongJiHaos.size()));
    for (const QString &t : tongJiHaos) {
        const int v = t.size() == width ? ModFunction::DigitsValue(t) : -1;
        res.hits.push_back(v >= 0 && inSet[static_cast<std::size_t>(v)] != 0);
    }
    res.runs = WalkRuns(res.hits);
    return res;
}

QString ResultText(const Runs &runs)
{
    return QStringLiteral("当前验证结果：\n\n连中：") + QString::number(runs.longestHit) +
           QStringLiteral("期\n连挂：") + QString::number(runs.longestMiss) + QStringLiteral("期");
}

}  // namespace ModCheckHaoMa
