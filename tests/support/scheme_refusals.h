#pragma once
// Schemes each window refuses: keys the window does not have, positions that are
// malformed, list values no number has, and recorded positions that cannot give
// the window's width. A window
// may hold any ticks, so loading and `generate` take unfit positions; a backtest
// cuts the draws to them and refuses. The window's load test and the command-line
// tests read the same table.

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace TestSupport {

struct SchemeRefusal {
    const char *name;
    QString window;    // the scheme's "window"
    QByteArray keys;   // the keys besides "window", as JSON object members
    bool loadRefuses;  // a window's load and `generate` refuse it too; a backtest always does
    QString detail;    // what the message says (the window's ends with it)
};

inline QByteArray SchemeBytes(const SchemeRefusal &r)
{
    QJsonObject o = QJsonDocument::fromJson("{" + r.keys + "}").object();
    o.insert(QStringLiteral("window"), r.window);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

inline const QList<SchemeRefusal> &SchemeRefusals()
{
    const auto notUsed = [](const char *key, const char *window) {
        return QStringLiteral("key \"%1\" is not used by window \"%2\" (window \"%2\" takes: ")
            .arg(QString::fromUtf8(key), QString::fromUtf8(window));
    };
    const auto unfit = [](const char *key, int width, const char *window, const char *fits, const char *given) {
        return QStringLiteral("\"%1\" must give %2 positions for window \"%3\" (as \"%4\" does), not \"%5\"")
            .arg(QString::fromUtf8(key))
            .arg(width)
            .arg(QString::fromUtf8(window), QString::fromUtf8(fits), QString::fromUtf8(given));
    };
    const auto unread = [](const char *key, const char *takes, const char *given) {
        return QStringLiteral("\"%1\" takes %2 joined by \",\", not \"%3\"")
            .arg(QString::fromUtf8(key), QString::fromUtf8(takes), QString::fromUtf8(given));
    };
    const QByteArray from45 = R"("recent_numbers_from": {"periods": 10, "positions": "45"})";
    static const QByteArray longSums = "\"sums\": \"" + QByteArray("1 ").repeated(30000) + "\"";
    static const QList<SchemeRefusal> rows{
        // Five-star has no 位数 toggles: it replays whole draws.
        {"5: positions", "5", R"("positions": "345")", true, notUsed("positions", "5")},
        {"5: positions 12345", "5", R"("positions": "12345")", true, notUsed("positions", "5")},
        {"5: recent from 345", "5", R"("recent_numbers_from": {"periods": 10, "positions": "345"})", false,
         unfit("recent_numbers_from.positions", 5, "5", "12345", "345")},
        {"5: kill_digits", "5", R"("kill_digits": "09")", true, notUsed("kill_digits", "5")},
        {"4: positions 345", "4", R"("positions": "345")", false, unfit("positions", 4, "4", "2345", "345")},
        {"4: positions 12345", "4", R"("positions": "12345")", false, unfit("positions", 4, "4", "2345", "12345")},
        {"4: recent from 45", "4", from45, false, unfit("recent_numbers_from.positions", 4, "4", "2345", "45")},
        {"4: kill_digits", "4", R"("kill_digits": "1")", true, notUsed("kill_digits", "4")},
        {"3: positions 45", "3", R"("positions": "45")", false, unfit("positions", 3, "3", "345", "45")},
        {"3: positions 2345", "3", R"("positions": "2345")", false, unfit("positions", 3, "3", "345", "2345")},
        {"3: recent from 45", "3", from45, false, unfit("recent_numbers_from.positions", 3, "3", "345", "45")},
        {"3: positions not ascending", "3", R"("positions": "543")", true,
         "\"positions\" takes ascending position digits 1 to 5 (1 = 万 ... 5 = 个), not \"543\""},
        {"3: unknown key", "3", R"("position": "345")", true, "unknown key \"position\" (window \"3\" takes: "},
        {"2: positions 345", "2", R"("positions": "345")", false, unfit("positions", 2, "2", "45", "345")},
        {"2: recent from 345", "2", R"("recent_numbers_from": {"periods": 10, "positions": "345"})", false,
         unfit("recent_numbers_from.positions", 2, "2", "45", "345")},
        {"2: pairs", "2", R"("pairs": "12")", true, notUsed("pairs", "2")},
        {"group: positions 45", "group", R"("positions": "45")", false, unfit("positions", 3, "group", "345", "45")},
        {"group: recent from 2345", "group", R"("recent_numbers_from": {"periods": 10, "positions": "2345"})", false,
         unfit("recent_numbers_from.positions", 3, "group", "345", "2345")},
        {"group: direct_fall", "group", R"("direct_fall": "1")", true, notUsed("direct_fall", "group")},
        // List fields hold values joined by ","; anything else would be a slot that kills nothing.
        {"5: sums with blanks", "5", R"("sums": "0 1 2 3 44 45")", true, unread("sums", "0 1 2 … 45", "0 1 2 3 44 45")},
        {"5: road012 99999", "5", R"("road012": "99999")", true, unread("road012", "00000 00001 00002 … 22222", "99999")},
        {"5: shapes unknown", "5", R"("shapes": "上山,不存在的形态")", true,
         unread("shapes", "上山 下山 不连 … 组120", "不存在的形态")},
        {"4: big_small 大,小,xyz", "4", R"("big_small": "大,小,xyz")", true,
         unread("big_small", "大大大大 大大大小 大大小大 … 小小小小", "大")},
        {"3: odd_even garbage", "3", R"("odd_even": "garbage")", true,
         unread("odd_even", "奇奇奇 奇奇偶 奇偶奇 奇偶偶 偶奇奇 偶奇偶 偶偶奇 偶偶偶", "garbage")},
        {"5: sums longer than all its values", "5", longSums, true,
         "\"sums\" is longer than all its 46 values (0 1 2 … 45) can be"},
    };
    return rows;
}

}  // namespace TestSupport
