/*
 * Holds the non-template half of the scheme format: the key list, the writer's methods and the
 * record of how conditions were filled from past draws. A HistoryFill is read by ReadHistoryFill,
 * measured against a window by UnfitPositions and written by WriteHistoryFill, with positions as
 * ascending digits throughout. Reading reports problems through the reader, so the caller must
 * look at Error(), whereas UnfitPositions returns its message. ReadHistoryFill has to run before
 * the reader's CheckAllUsed, which ReadStarScheme calls at its end, or the history keys are
 * rejected as unused.
 */
#include "core/generation/kit/scheme.h"

#include "core/generation/kit/slot_rules.h"
#include "core/model/shown_value.h"

#include <algorithm>

// Every key some window's scheme knows; a key outside this list is unknown.
const QStringList &AllSchemeKeys()
{
    // CheckAllUsed uses this list to tell another window's key from an unknown one, so a new key
    // belongs here too.
    static const QStringList keys{
        QStringLiteral("tolerance"),      QStringLiteral("new_draw"),    QStringLiteral("base_set"),
        QStringLiteral("kill_position"),  QStringLiteral("banker"),      QStringLiteral("banker_groups"),
        QStringLiteral("spans"),          QStringLiteral("sums"),        QStringLiteral("road012"),
        QStringLiteral("big_small"),      QStringLiteral("odd_even"),    QStringLiteral("edge_middle"),
        QStringLiteral("shapes"),         QStringLiteral("recent_sums"), QStringLiteral("recent_diffs"),
        QStringLiteral("recent_numbers"), QStringLiteral("direct_fall"), QStringLiteral("pairs"),
        QStringLiteral("kill_digits"),    QStringLiteral("positions"),   QStringLiteral("recent_numbers_from")};
    return keys;
}

void SchemeWriter::Text(const char *key, const QString &value)
{
    if (!value.isEmpty())
        m_object.insert(QString::fromUtf8(key), value);
}

void SchemeWriter::Rows(const char *key, const QStringList &rows)
{
    bool any = false;
    for (const QString &r : rows)
        any = any || !r.isEmpty();
    // One filled row writes them all, empty ones included, because TextRows wants the exact number
    // of rows and finds each by its index.
    if (any)
        m_object.insert(QString::fromUtf8(key), QJsonArray::fromStringList(rows));
}

void SchemeWriter::Object(const char *key, const QJsonObject &object)
{
    if (!object.isEmpty())
        m_object.insert(QString::fromUtf8(key), object);
}

QJsonObject SchemeWriter::RecentList(const QString &periods, const QString &signatures)
{
    // Clamped to the range ReadStarScheme accepts for "periods", so a written scheme can be read
    // back.
    const int n = std::clamp(SlotRules::PeriodValue(periods), 0, 1000);
    if (n == 0 && signatures.isEmpty())
        return {};
    return {{QStringLiteral("periods"), n}, {QStringLiteral("list"), signatures}};
}

QString PositionsText(const SlotRules::Positions &positions)
{
    QString s;
    for (std::size_t i = 0; i < positions.size(); ++i)
        if (positions[i])
            s += QChar(u'1' + static_cast<int>(i));
    return s;
}

std::optional<SlotRules::Positions> PositionsOfText(const QString &text)
{
    SlotRules::Positions p;
    int last = 0;
    for (QChar c : text) {
        const int d = c.unicode() - u'0';
        // As last starts at 0, this rejects 0, repeats, falling digits and characters that aren't
        // digits.
        if (d <= last || d > 5)
            return std::nullopt;
        p.set(static_cast<std::size_t>(d - 1));
        last = d;
    }
    // Only an empty text gets here with no bit set.
    if (p.none())
        return std::nullopt;
    return p;
}

HistoryFill ReadHistoryFill(SchemeReader &s, bool positionToggles)
{
    HistoryFill fill;
    const auto positionsOf = [&s](const QString &text, const QString &key) {
        std::optional<SlotRules::Positions> p = PositionsOfText(text);
        if (!p)
            s.Fail(QStringLiteral("\"%1\" takes ascending position digits 1 to 5 (1 = 万 ... 5 = 个), not \"%2\"")
                       .arg(key, ShownValue(text)));
        return p;
    };
    // Read only where the window has the toggles; elsewhere the key is another window's.
    if (positionToggles && s.Has("positions"))
        fill.positions = positionsOf(s.Text("positions"), QStringLiteral("positions"));
    // Asked separately because Object returns an empty object both for a missing key and for a
    // failed read.
    const bool recorded = s.Has("recent_numbers_from");
    const QJsonObject from = s.Object("recent_numbers_from", {QStringLiteral("periods"), QStringLiteral("positions")});
    // Error() also holds problems from earlier reads, so any of them leaves the fill blank.
    if (!s.Error().isEmpty())
        return {};
    if (!recorded)
        return fill;
    const QJsonValue periods = from.value(QStringLiteral("periods"));
    const double d = periods.toDouble(-1);
    // The range is tested before the cast, so the cast can't overflow; the last comparison rejects
    // fractions such as 30.5.
    if (!periods.isDouble() || d < 1 || d > 1000 || d != static_cast<int>(d)) {
        s.Fail(QStringLiteral("\"recent_numbers_from.periods\" must be a whole number from 1 to 1000"));
        return {};
    }
    // A missing "positions" reads as an empty text, which positionsOf reports as a problem, so
    // both inner keys are required.
    const std::optional<SlotRules::Positions> p = positionsOf(s.TextIn(from, "recent_numbers_from", "positions"),
                                                              QStringLiteral("recent_numbers_from.positions"));
    if (!p)
        return {};
    fill.recentPeriods = static_cast<int>(d);
    fill.recentPositions = *p;
    return fill;
}

QString UnfitPositions(const HistoryFill &fill, const QString &window, const SlotRules::Positions &fits)
{
    // Only the number of positions is compared, not which ones: "135" fits a window whose default
    // is "345".
    const auto width = fits.count();
    const auto problem = [&](const QString &key, const SlotRules::Positions &p) {
        return QStringLiteral("\"%1\" must give %2 positions for window \"%3\" (as \"%4\" does), not \"%5\"")
            .arg(key)
            .arg(width)
            .arg(window, PositionsText(fits), PositionsText(p));
    };
    if (fill.positions && fill.positions->count() != width)
        return problem(QStringLiteral("positions"), *fill.positions);
    // With 0 periods nothing was recorded, and recentPositions has no meaning to check.
    if (fill.recentPeriods > 0 && fill.recentPositions.count() != width)
        return problem(QStringLiteral("recent_numbers_from.positions"), fill.recentPositions);
    return {};
}

void WriteHistoryFill(QJsonObject &scheme, const HistoryFill &fill)
{
    if (fill.positions)
        scheme.insert(QStringLiteral("positions"), PositionsText(*fill.positions));
    // Left out at 0 periods, since ReadHistoryFill accepts only 1 to 1000 and takes a missing key
    // as not recorded.
    if (fill.recentPeriods > 0)
        scheme.insert(QStringLiteral("recent_numbers_from"),
                      QJsonObject{{QStringLiteral("periods"), fill.recentPeriods},
                                  {QStringLiteral("positions"), PositionsText(fill.recentPositions)}});
}
