#pragma once
// Condition schemes: a generation window's conditions as a JSON object, the
// format `cuisun-cli generate` reads and the windows save and load. The reader
// checks every key's type; each window's engine turns a scheme into its
// conditions and back. Pure: QtCore only.

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <bitset>
#include <tuple>

#include "core/generation/kit/scheme_problem.h"
#include "core/generation/kit/slot_rules.h"
#include "core/model/base_set_text.h"
#include "core/model/digit_attributes.h"
#include "core/model/shown_value.h"

#include <optional>

// Reads the keys of a scheme with their types. The first problem is kept and
// every later read returns its default, so a window's reader runs straight
// through and the caller checks Problem() once.
class SchemeReader
{
public:
    explicit SchemeReader(QJsonObject object)
        : m_object(std::move(object))
    {
        note(QStringLiteral("window"));
    }

    const SchemeProblem &Problem() const { return m_problem; }
    // The problem as the command line words it; empty when there is none.
    QString Error() const { return m_problem.English(); }
    // Whether the scheme has the key (which the window then reads).
    bool Has(const char *key)
    {
        const QString name = QString::fromUtf8(key);
        note(name);
        return m_object.contains(name);
    }

    QString Text(const char *key)
    {
        note(QString::fromUtf8(key));
        return textOf(m_object, QString::fromUtf8(key), QString::fromUtf8(key));
    }

    // A string of digits from `lowest` to N - 1: the ticked toggles.
    template <std::size_t N> std::bitset<N> Digits(const char *key, int lowest, const QString &fallback = {})
    {
        const QString name = QString::fromUtf8(key);
        note(name);
        return digitsOf<N>(m_object.contains(name) ? textOf(m_object, name, name) : fallback, name, lowest);
    }

    // One string per row, exactly `rows` of them.
    QStringList TextRows(const char *key, int rows)
    {
        const QString name = QString::fromUtf8(key);
        QStringList out(rows);
        note(name);
        if (!m_object.contains(name) || !m_problem.Ok())
            return out;
        const QJsonValue v = m_object.value(name);
        const SchemeProblem notRows = SchemeProblem::Of(SchemeProblem::Kind::NotRows, name, {}, {}, {}, 0, rows);
        if (!v.isArray() || v.toArray().size() != rows) {
            fail(notRows);
            return out;
        }
        const QJsonArray a = v.toArray();
        for (int i = 0; i < rows; ++i) {
            if (!a.at(i).isString()) {
                fail(notRows);
                return QStringList(rows);
            }
            out[i] = a.at(i).toString();
        }
        return out;
    }

    // A nested object; only `keys` may appear in it.
    QJsonObject Object(const char *key, const QStringList &keys)
    {
        const QString name = QString::fromUtf8(key);
        note(name);
        if (!m_object.contains(name) || !m_problem.Ok())
            return {};
        const QJsonValue v = m_object.value(name);
        if (!v.isObject()) {
            fail(SchemeProblem::Of(SchemeProblem::Kind::NotObject, name));
            return {};
        }
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!keys.contains(it.key())) {
                fail(SchemeProblem::Of(SchemeProblem::Kind::UnknownInner, name, it.key(), {}, keys.join(u", ")));
                return {};
            }
        return o;
    }

    QString TextIn(const QJsonObject &o, const char *outer, const char *key)
    {
        return textOf(o, QString::fromUtf8(key), QString::fromUtf8(outer) + u'.' + QString::fromUtf8(key));
    }

    template <std::size_t N>
    std::bitset<N> DigitsIn(const QJsonObject &o, const char *outer, const char *key, int lowest)
    {
        const QString path = QString::fromUtf8(outer) + u'.' + QString::fromUtf8(key);
        return digitsOf<N>(textOf(o, QString::fromUtf8(key), path), path, lowest);
    }

    template <std::size_t N> std::bitset<N> DigitsOfText(const QString &text, const QString &path, int lowest)
    {
        return digitsOf<N>(text, path, lowest);
    }

    bool FlagIn(const QJsonObject &o, const char *outer, const char *key)
    {
        const QString name = QString::fromUtf8(key);
        if (!o.contains(name) || !m_problem.Ok())
            return false;
        if (!o.value(name).isBool())
            fail(SchemeProblem::Of(SchemeProblem::Kind::NotFlag, QString::fromUtf8(outer) + u'.' + name));
        return o.value(name).toBool();
    }

    // A whole number from 0 to `highest`.
    int CountIn(const QJsonObject &o, const char *outer, const char *key, int highest)
    {
        const QString name = QString::fromUtf8(key);
        if (!o.contains(name) || !m_problem.Ok())
            return 0;
        const QJsonValue v = o.value(name);
        const double d = v.toDouble(-1);
        if (!v.isDouble() || d < 0 || d > highest || d != static_cast<int>(d)) {
            fail(SchemeProblem::Of(SchemeProblem::Kind::NotCount, QString::fromUtf8(outer) + u'.' + name, {}, {}, {}, 0, highest));
            return 0;
        }
        return static_cast<int>(d);
    }

    // Keys the window's reader did not read: another window's or unknown. The
    // message names the key and every key the window takes.
    void CheckAllUsed(const QString &window, const QStringList &otherWindowsKeys)
    {
        if (!m_problem.Ok())
            return;
        for (auto it = m_object.begin(); it != m_object.end(); ++it) {
            if (m_used.contains(it.key()))
                continue;
            using Kind = SchemeProblem::Kind;
            fail(SchemeProblem::Of(otherWindowsKeys.contains(it.key()) ? Kind::NotUsed : Kind::UnknownKey, it.key(), {},
                                   window, m_order.join(QStringLiteral(", "))));
            return;
        }
    }

    void Fail(const SchemeProblem &problem) { fail(problem); }

private:
    // A top-level key the window reads, whether or not the scheme has it.
    void note(const QString &key)
    {
        if (!m_used.contains(key)) {
            m_used.insert(key);
            m_order << key;
        }
    }
    void fail(const SchemeProblem &problem)
    {
        if (m_problem.Ok())
            m_problem = problem;  // a problem of none leaves it none
    }

    QString textOf(const QJsonObject &o, const QString &key, const QString &path)
    {
        if (!o.contains(key) || !m_problem.Ok())
            return {};
        if (!o.value(key).isString()) {
            fail(SchemeProblem::Of(SchemeProblem::Kind::NotString, path));
            return {};
        }
        return o.value(key).toString();
    }

    template <std::size_t N> std::bitset<N> digitsOf(const QString &text, const QString &path, int lowest)
    {
        std::bitset<N> bits;
        const int highest = static_cast<int>(N) - 1;
        for (QChar c : text) {
            const int d = c.unicode() - u'0';
            if (d < lowest || d > highest) {
                fail(SchemeProblem::Of(SchemeProblem::Kind::BadDigits, path, text, {}, {}, lowest, highest));
                return {};
            }
            bits.set(static_cast<std::size_t>(d));
        }
        return bits;
    }

    QJsonObject m_object;
    QSet<QString> m_used;
    QStringList m_order;  // m_used in reading order
    SchemeProblem m_problem;
};

// Every key some window's scheme knows; a key outside this list is unknown.
const QStringList &AllSchemeKeys();

// How the window filled conditions from the newest draws, so that a backtest
// fills them again from the draws before each period. Schemes saved before
// these keys existed have none: their conditions are replayed as written.
//   "positions": "345"                 the window's 位数 toggles (1 万 .. 5 个)
//   "recent_numbers_from": {"periods": 30, "positions": "345"}
//                                      杀最近开出号 came from "加载" of 30 draws
struct HistoryFill {
    std::optional<SlotRules::Positions> positions;
    int recentPeriods = 0;  // 0: the recent numbers were typed or are empty
    SlotRules::Positions recentPositions;

    bool Recorded() const { return positions.has_value() || recentPeriods > 0; }
    bool operator==(const HistoryFill &) const = default;
};
// Reads "positions" (only a window with 位数 toggles has it) and
// "recent_numbers_from"; a problem is left in the reader's Error().
HistoryFill ReadHistoryFill(SchemeReader &s, bool positionToggles);
// A backtest cuts each draw to the recorded positions, so they must give the
// window's width (the count of `fits`, its default positions). The problem, naming
// the key and what the window takes, or empty. A window itself may hold any ticks.
SchemeProblem UnfitPositions(const HistoryFill &fill, const QString &window, const SlotRules::Positions &fits);
void WriteHistoryFill(QJsonObject &scheme, const HistoryFill &fill);
// "345" for 百 十 个; from a text of ascending digits 1..5, or nothing.
QString PositionsText(const SlotRules::Positions &positions);
std::optional<SlotRules::Positions> PositionsOfText(const QString &text);

// "new_draw" that is neither empty nor a number of `width` digits.
SchemeProblem BadDrawProblem(const QString &draw, int width);

// A comma list field against the values it can hold: a piece that is none of
// them, or a text longer than all of them joined can be. Empty pieces read nothing.
SchemeProblem ListProblem(const QString &key, const QString &text, const QStringList &values);

// The star windows' list fields (杀和值 .. 杀形态) and 杀最近开出号, checked
// against what numbers of `width` digits can be; `shapeNames` are the window's.
struct StarLists {
    QString sums, road012, bigSmall, oddEven, edgeMiddle, shapes, recentNumbers;
};
SchemeProblem StarListProblem(const StarLists &lists, int width, const QStringList &shapeNames);
template <typename C> SchemeProblem StarListProblem(const C &c, int width, const QStringList &shapeNames)
{
    return StarListProblem(
        StarLists{c.sums, c.road012, c.bigSmall, c.oddEven, c.edgeMiddle, c.shapes, c.recentNumbers}, width,
        shapeNames);
}

// Writes a scheme's keys in the reader's forms; empty texts and unticked
// toggles are left out, as a missing key means an empty control.
class SchemeWriter
{
public:
    void Text(const char *key, const QString &value);
    template <std::size_t N>
    void Digits(const char *key, const std::bitset<N> &bits, int lowest = 0, bool always = false)
    {
        QString s;
        for (std::size_t i = static_cast<std::size_t>(lowest); i < N; ++i)
            if (bits[i])
                s += QChar(u'0' + static_cast<int>(i));
        if (!s.isEmpty() || always)
            m_object.insert(QString::fromUtf8(key), s);
    }
    template <std::size_t N> static QString DigitText(const std::bitset<N> &bits, int lowest = 0)
    {
        QString s;
        for (std::size_t i = static_cast<std::size_t>(lowest); i < N; ++i)
            if (bits[i])
                s += QChar(u'0' + static_cast<int>(i));
        return s;
    }
    void Rows(const char *key, const QStringList &rows);
    void Object(const char *key, const QJsonObject &object);
    // {"periods": N, "list": ...} of a period field (its numeric value, 0..1000)
    // and a signature list; empty when both are.
    static QJsonObject RecentList(const QString &periods, const QString &signatures);
    QJsonObject Done() const { return m_object; }

private:
    QJsonObject m_object;
};

// "banker" and "banker_groups", which every window's scheme has, into and from
// a conditions struct's banker* fields.
template <typename C> void ReadBankerKeys(SchemeReader &s, C &c)
{
    const QJsonObject banker =
        s.Object("banker", {QStringLiteral("digits"), QStringLiteral("hits"), QStringLiteral("weighted")});
    c.bankerDigits = s.DigitsIn<10>(banker, "banker", "digits", 0);
    c.bankerHits = s.DigitsIn<decltype(c.bankerHits){}.size()>(banker, "banker", "hits", 0);
    c.bankerWeighted = s.FlagIn(banker, "banker", "weighted");
    const QJsonObject groups = s.Object("banker_groups", {QStringLiteral("text"), QStringLiteral("hits")});
    c.bankerGroups = s.TextIn(groups, "banker_groups", "text");
    c.bankerGroupHits = s.DigitsIn<9>(groups, "banker_groups", "hits", 0);
}

template <typename C> void WriteBankerKeys(SchemeWriter &w, const C &c)
{
    if (c.bankerDigits.any() || c.bankerHits.any() || c.bankerWeighted)
        w.Object("banker", {{QStringLiteral("digits"), SchemeWriter::DigitText(c.bankerDigits)},
                            {QStringLiteral("hits"), SchemeWriter::DigitText(c.bankerHits)},
                            {QStringLiteral("weighted"), c.bankerWeighted}});
    if (!c.bankerGroups.isEmpty() || c.bankerGroupHits.any())
        w.Object("banker_groups", {{QStringLiteral("text"), c.bankerGroups},
                                   {QStringLiteral("hits"), SchemeWriter::DigitText(c.bankerGroupHits)}});
}

// The keys the five-, four- and three-star schemes share, read into and written
// from a conditions struct with those windows' fields (killPosition rows,
// banker*, spans, the picked texts, the recent lists, recentNumbers,
// directFall, pairs, newJiangHao, toleranceTicked). `window` and `width` name
// the window and its draw width for the messages and the checks of new_draw
// and the list fields.
template <typename C>
void ReadStarScheme(SchemeReader &s, C &c, const QString &window, int width, const QStringList &shapeNames)
{
    constexpr int rowCount = static_cast<int>(std::tuple_size_v<decltype(c.killPosition)>);
    c.toleranceTicked = s.Digits<10>("tolerance", 0, QStringLiteral("0"));
    c.newJiangHao = s.Text("new_draw");
    c.baseSet = ModFunction::FormatDaDi(s.Text("base_set"));  // the field tidies itself
    const QStringList rows = s.TextRows("kill_position", rowCount);
    for (int i = 0; i < rowCount; ++i)
        c.killPosition[static_cast<std::size_t>(i)] =
            s.DigitsOfText<10>(rows[i], QStringLiteral("kill_position[%1]").arg(i), 0);
    ReadBankerKeys(s, c);
    c.spans = s.Digits<10>("spans", 0);
    c.sums = s.Text("sums");
    c.road012 = s.Text("road012");
    c.bigSmall = s.Text("big_small");
    c.oddEven = s.Text("odd_even");
    c.edgeMiddle = s.Text("edge_middle");
    c.shapes = s.Text("shapes");
    const QStringList listKeys{QStringLiteral("periods"), QStringLiteral("list")};
    const QJsonObject sums = s.Object("recent_sums", listKeys);
    c.sumPeriods = QString::number(s.CountIn(sums, "recent_sums", "periods", 1000));
    c.sumSignatures = s.TextIn(sums, "recent_sums", "list");
    const QJsonObject diffs = s.Object("recent_diffs", listKeys);
    c.diffPeriods = QString::number(s.CountIn(diffs, "recent_diffs", "periods", 1000));
    c.diffSignatures = s.TextIn(diffs, "recent_diffs", "list");
    c.recentNumbers = s.Text("recent_numbers");
    c.directFall = s.Digits<decltype(c.directFall){}.size()>("direct_fall", 1);
    c.pairs = s.Text("pairs");
    s.CheckAllUsed(window, AllSchemeKeys());
    if (!c.newJiangHao.isEmpty() && !(c.newJiangHao.size() == width && modXingTai::IsHaoMa(c.newJiangHao)))
        s.Fail(BadDrawProblem(c.newJiangHao, width));
    s.Fail(StarListProblem(c, width, shapeNames));
}

template <typename C> QJsonObject WriteStarScheme(const C &c)
{
    SchemeWriter w;
    w.Digits("tolerance", c.toleranceTicked, 0, true);
    w.Text("new_draw", c.newJiangHao);
    w.Text("base_set", c.baseSet);
    QStringList rows;
    for (const auto &row : c.killPosition)
        rows << SchemeWriter::DigitText(row);
    w.Rows("kill_position", rows);
    WriteBankerKeys(w, c);
    w.Digits("spans", c.spans);
    w.Text("sums", c.sums);
    w.Text("road012", c.road012);
    w.Text("big_small", c.bigSmall);
    w.Text("odd_even", c.oddEven);
    w.Text("edge_middle", c.edgeMiddle);
    w.Text("shapes", c.shapes);
    w.Object("recent_sums", SchemeWriter::RecentList(c.sumPeriods, c.sumSignatures));
    w.Object("recent_diffs", SchemeWriter::RecentList(c.diffPeriods, c.diffSignatures));
    w.Text("recent_numbers", c.recentNumbers);
    w.Digits("direct_fall", c.directFall, 1);
    w.Text("pairs", c.pairs);
    return w.Done();
}

// The ticked toggles of a row given by their captions joined by "," ("00,12",
// "杀组三,杀2连号"): bit i for captions[i]. A caption the row lacks is a problem.
template <std::size_t N> std::bitset<N> ReadCaptions(SchemeReader &s, const char *key, const QStringList &captions)
{
    std::bitset<N> bits;
    const QString text = s.Text(key);
    if (text.isEmpty())
        return bits;
    for (const QString &piece : text.split(u',')) {
        const qsizetype i = captions.indexOf(piece);
        if (i < 0 || static_cast<std::size_t>(i) >= N) {
            s.Fail(SchemeProblem::Of(SchemeProblem::Kind::BadPiece, QString::fromUtf8(key), piece, {}, captions.join(u' ')));
            return {};
        }
        bits.set(static_cast<std::size_t>(i));
    }
    return bits;
}

template <std::size_t N> QString CaptionsText(const std::bitset<N> &bits, const QStringList &captions)
{
    QStringList out;
    for (std::size_t i = 0; i < N && i < static_cast<std::size_t>(captions.size()); ++i)
        if (bits[i])
            out << captions[static_cast<qsizetype>(i)];
    return out.join(u',');
}
