/*
 * Turns conditions into the values of a scheme's JSON object and checks the values read back,
 * describing the first thing wrong as a SchemeProblem. The writer methods leave out empty values,
 * and the reader gives the same empty value for a missing key, so nothing is lost on a round trip.
 * A history fill passes through WriteHistoryFill and ReadHistoryFill in the digit form of
 * PositionsText; UnfitPositions then compares a fill already read with a window's width.
 * StarListProblem applies ListProblem to each comma list, and ReadStarScheme runs it last, once
 * all keys are read.
 */
#include "core/generation/kit/scheme.h"

#include "core/generation/kit/pickers_rules.h"
#include "core/generation/kit/slot_rules.h"
#include "core/model/shown_value.h"

#include <algorithm>

// Every key some window's scheme knows; a key outside this list is unknown.
const QStringList &AllSchemeKeys()
{
    // CheckAllUsed uses this list to tell a key of another window (NotUsed) from an UnknownKey, so
    // a new key must be added here too. "window" is absent because the reader's constructor
    // already marks it as read.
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
    // One filled row is enough to write them all, empty strings included: TextRows insists on the
    // exact row count, and a row's index is its position.
    bool any = false;
    for (const QString &r : rows)
        any = any || !r.isEmpty();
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
    // Clamped to the range CountIn accepts for the star windows' lists, so a larger period field
    // still gives a scheme that can be read back.
    const int n = std::clamp(SlotRules::PeriodValue(periods), 0, 1000);
    if (n == 0 && signatures.isEmpty())
        return {};
    return {{QStringLiteral("periods"), n}, {QStringLiteral("list"), signatures}};
}

QString PositionsText(const SlotRules::Positions &positions)
{
    QString s;
    // Bit i becomes digit i + 1, so bits 2, 3 and 4 give "345".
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
        // Starting from last = 0, this one test rejects "0", characters below it, repeats and
        // descending digits: "354" stops at 4 because 4 <= 5. Each set of positions therefore has
        // a single spelling.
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
    // When the value was not a string, the reader already holds that problem and keeps it, so the
    // BadPositions raised here for the resulting empty text is dropped.
    const auto positionsOf = [&s](const QString &text, const QString &key) {
        std::optional<SlotRules::Positions> p = PositionsOfText(text);
        if (!p)
            s.Fail(SchemeProblem::Of(SchemeProblem::Kind::BadPositions, key, text));
        return p;
    };
    // Read only where the window has the toggles; elsewhere the key is another window's.
    if (positionToggles && s.Has("positions"))
        fill.positions = positionsOf(s.Text("positions"), QStringLiteral("positions"));
    // Object returns an empty object for a missing key as well as for an empty one; without this
    // flag a scheme lacking the key would fail the period check below.
    const bool recorded = s.Has("recent_numbers_from");
    const QJsonObject from = s.Object("recent_numbers_from", {QStringLiteral("periods"), QStringLiteral("positions")});
    if (!s.Problem().Ok())
        return {};
    if (!recorded)
        return fill;
    const QJsonValue periods = from.value(QStringLiteral("periods"));
    const double d = periods.toDouble(-1);
    // The range is tested before the cast, so the cast always fits an int; the last test turns
    // away fractions such as 30.5. Zero is refused because recentPeriods 0 means nothing was
    // recorded.
    if (!periods.isDouble() || d < 1 || d > 1000 || d != static_cast<int>(d)) {
        s.Fail(SchemeProblem::Of(SchemeProblem::Kind::NotCount, QStringLiteral("recent_numbers_from.periods"), {}, {}, {}, 1, 1000));
        return {};
    }
    const std::optional<SlotRules::Positions> p = positionsOf(s.TextIn(from, "recent_numbers_from", "positions"),
                                                              QStringLiteral("recent_numbers_from.positions"));
    if (!p)
        return {};
    fill.recentPeriods = static_cast<int>(d);
    fill.recentPositions = *p;
    return fill;
}

SchemeProblem UnfitPositions(const HistoryFill &fill, const QString &window, const SlotRules::Positions &fits)
{
    const auto width = static_cast<int>(fits.count());
    // Only the number of positions counts, not which ones: against "345", "123" fits and "2345"
    // does not.
    const auto problem = [&](const QString &key, const SlotRules::Positions &p) {
        return SchemeProblem::Of(SchemeProblem::Kind::Unfit, key, PositionsText(p), window, PositionsText(fits), 0, width);
    };
    if (fill.positions && static_cast<int>(fill.positions->count()) != width)
        return problem(QStringLiteral("positions"), *fill.positions);
    // Without a period count recentPositions holds no recorded value, so it is not compared.
    if (fill.recentPeriods > 0 && static_cast<int>(fill.recentPositions.count()) != width)
        return problem(QStringLiteral("recent_numbers_from.positions"), fill.recentPositions);
    return {};
}

SchemeProblem BadDrawProblem(const QString &draw, int width)
{
    return SchemeProblem::Of(SchemeProblem::Kind::BadDraw, QStringLiteral("new_draw"), draw, {}, {}, 0, width);
}

SchemeProblem ListProblem(const QString &key, const QString &text, const QStringList &values)
{
    if (text.isEmpty())
        return {};
    // Checked before the text is split, so a runaway field costs nothing more.
    qsizetype whole = values.size() - 1;
    // Together with the separators this is the length of all values joined once. For the sums 0 to
    // 27 it is 27 + 10 + 36 = 73, so 74 characters are too long. Repeated values pass while the
    // text stays within that length.
    for (const QString &v : values)
        whole += v.size();
    const QString shown = ShownValueList(values);
    if (text.size() > whole)
        return SchemeProblem::Of(SchemeProblem::Kind::TooLong, key, text, {}, shown, 0,
                                 static_cast<int>(values.size()));
    const QSet<QString> known(values.begin(), values.end());
    // Pieces are compared whole and untrimmed, so "3,,5" passes but "3, 5" fails on " 5". The
    // first bad piece ends the check.
    for (QStringView piece : QStringView(text).split(u','))
        if (!piece.isEmpty() && !known.contains(piece.toString()))
            return SchemeProblem::Of(SchemeProblem::Kind::BadPiece, key, piece.toString(), {}, shown);
    return {};
}

SchemeProblem StarListProblem(const StarLists &lists, int width, const QStringList &shapeNames)
{
    using PickerRules::AllValues;
    using PickerRules::Attribute;
    const struct {
        const char *key;
        const QString &text;
        Attribute attribute;
    } picked[] = {{"sums", lists.sums, Attribute::HeZhi},
                  {"road012", lists.road012, Attribute::Lu012},
                  {"big_small", lists.bigSmall, Attribute::DaXiao},
                  {"odd_even", lists.oddEven, Attribute::JiOu},
                  {"edge_middle", lists.edgeMiddle, Attribute::BianZhong}};
    // Empty fields are skipped here, before AllValues builds a list that can run to hundreds of
    // patterns. Table order decides which problem is reported first.
    for (const auto &p : picked)
        if (!p.text.isEmpty())
            if (SchemeProblem problem = ListProblem(QString::fromUtf8(p.key), p.text, AllValues(p.attribute, width));
                !problem.Ok())
                return problem;
    if (SchemeProblem problem = ListProblem(QStringLiteral("shapes"), lists.shapes, shapeNames); !problem.Ok())
        return problem;
    // Every number of the width, each with a separator, may be listed; nothing longer.
    qsizetype every = width + 2;
    // For width 3 this gives 5 × 1000 = 5000 characters. Only the length of the recent numbers is
    // checked here, not their content.
    for (int i = 0; i < width; ++i)
        every *= 10;
    if (lists.recentNumbers.size() > every)
        return SchemeProblem::Of(SchemeProblem::Kind::TooLongNumbers, QStringLiteral("recent_numbers"),
                                 lists.recentNumbers, {}, {}, 0, width);
    return {};
}

void WriteHistoryFill(QJsonObject &scheme, const HistoryFill &fill)
{
    if (fill.positions)
        scheme.insert(QStringLiteral("positions"), PositionsText(*fill.positions));
    // The positions are written only along with a period count, since ReadHistoryFill requires
    // both inside the object.
    if (fill.recentPeriods > 0)
        scheme.insert(QStringLiteral("recent_numbers_from"),
                      QJsonObject{{QStringLiteral("periods"), fill.recentPeriods},
                                  {QStringLiteral("positions"), PositionsText(fill.recentPositions)}});
}
