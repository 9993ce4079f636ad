#include "core/generation/search.h"

#include "core/generation/engines/five_star.h"
#include "core/generation/engines/four_star.h"
#include "core/generation/engines/group_selection.h"
#include "core/generation/engines/three_star.h"
#include "core/generation/kit/slot_captions.h"
#include "core/generation/replay.h"
#include "core/model/digit_attributes.h"
#include "core/model/positions.h"

#include <QHash>
#include <QJsonArray>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>

namespace Search {

namespace {

using Generation::Engine;
using Generation::ReplayBasis;

// The slots filled by value, as scheme keys.
constexpr const char16_t *kSearchable[] = {u"kill_position", u"banker",      u"spans",    u"sums",
                                           u"road012",       u"big_small",   u"odd_even", u"edge_middle",
                                           u"shapes",        u"kill_digits", u"pairs"};

int widthOf(const Engine &e)
{
    return e.Form().width;
}

// ---- moves: one kill value more in one slot --------------------------------------

struct Move {
    QString key;
    QJsonValue value;  // the key's new value in the scheme
    QString added;     // what it adds to the slot, the same whatever the slot holds besides
};

QString digitsText(QString digits, QChar more)
{
    digits += more;
    std::sort(digits.begin(), digits.end());
    return digits;
}

// Every pattern of `width` places over the classes a digit falls into under
// `attribute` (大/小, 奇/偶 …), the way the attribute writes them.
QStringList patterns(int width, QString (*attribute)(const QString &))
{
    QStringList classes;
    for (int d = 0; d <= 9; ++d) {
        const QString c = attribute(QString::number(d));
        if (!classes.contains(c))
            classes << c;
    }
    QStringList out{QString()};
    for (int i = 0; i < width; ++i) {
        QStringList longer;
        for (const QString &head : out)
            for (const QString &c : classes)
                longer << head + c;
        out = longer;
    }
    return out;
}

// The values a comma-list slot takes in this window, in a fixed order.
QStringList listValues(const Engine &e, const QString &key)
{
    const int w = widthOf(e);
    const bool group = e.Key() == u"group";
    QStringList out;
    if (key == u"sums") {
        const int lo = group ? 1 : 0, hi = group ? 26 : 9 * w;
        for (int v = lo; v <= hi; ++v)
            out << QString::number(v);
    } else if (key == u"road012") {
        out = patterns(w, modXingTai::Get012Lu);
    } else if (key == u"big_small") {
        out = patterns(w, modXingTai::GetDaXiao);
    } else if (key == u"odd_even") {
        out = patterns(w, modXingTai::GetJiOu);
    } else if (key == u"edge_middle") {
        out = patterns(w, modXingTai::GetBianZhong);
    } else if (key == u"shapes") {
        if (group)
            out = GroupSelection::ShapeCaptions();
        else if (w == 3)
            out = ThreeStar::ShapeNames();
        else if (w == 4)
            out = FourStar::ShapeNames();
        else
            for (const char *c : modXingTai::kShape5Captions)
                out << QString::fromUtf8(c);
    } else if (key == u"pairs") {
        for (int a = 0; a <= 9; ++a)
            for (int b = a + 1; b <= 9; ++b)
                out << QString::number(a) + QString::number(b);
    }
    return out;
}

// The values of the comma-list slots, by key, and the window's searchable slots
// in slot order: made once for a search.
struct ValueList {
    QStringList values;
    QSet<QString> known;
};
struct ValueLists {
    QHash<QString, ValueList> byKey;
    QStringList order;
};

ValueList valueListOf(const Engine &e, const QString &key)
{
    const QStringList values = listValues(e, key);
    return {values, QSet<QString>(values.begin(), values.end())};
}

ValueLists valueListsOf(const Engine &e, const QStringList &slotKeys)
{
    ValueLists out;
    for (const QString &key : slotKeys)
        out.byKey.insert(key, valueListOf(e, key));
    out.order = Slots(e);
    return out;
}

// "a:b" for two single digits, as a place or banker value is named.
QString pairName(int a, int b)
{
    const QChar text[] = {QChar(u'0' + a), QChar(u':'), QChar(u'0' + b)};
    return QString(text, 3);
}

// The moves from a scheme in the listed slots, in slot order and then value order;
// without `values` only what they add (valueOfMove gives the rest); with `only`,
// the move adding it alone where the slot's moves are many. `lists`: the slots'
// values made before.
std::vector<Move> movesOf(const Engine &e, const QJsonObject &scheme, const QStringList &slotKeys,
                          bool withValues = true, const QString *only = nullptr, const ValueLists *lists = nullptr)
{
    const int w = widthOf(e);
    std::vector<Move> out;
    auto wanted = [&](const QString &added) { return withValues && (!only || added == *only); };
    for (const QString &key : lists ? lists->order : Slots(e)) {
        if (!slotKeys.contains(key))
            continue;
        const QJsonValue now = scheme.value(key);
        if (key == u"kill_position") {
            QJsonArray rows = now.toArray();
            while (rows.size() < w)
                rows.append(QString());
            for (int r = 0; r < w; ++r)
                for (int d = 0; d <= 9; ++d) {
                    const QString row = rows.at(r).toString();
                    if (row.contains(QChar(u'0' + d)))
                        continue;
                    const QString added = pairName(r, d);
                    if (only && added != *only)
                        continue;
                    if (!wanted(added)) {
                        out.push_back({key, QJsonValue(), added});
                        continue;
                    }
                    QJsonArray next = rows;
                    next[r] = digitsText(row, QChar(u'0' + d));
                    out.push_back({key, next, added});
                }
        } else if (key == u"spans" || key == u"kill_digits") {
            const QString digits = now.toString();
            for (int d = 0; d <= 9; ++d)
                if (!digits.contains(QChar(u'0' + d)))
                    out.push_back({key, digitsText(digits, QChar(u'0' + d)), QString::number(d)});
        } else if (key == u"banker") {
            // One digit counted by its occurrences, one count of it killed; or,
            // with digits already there, one more hit value killed.
            const QJsonObject b = now.toObject();
            const QString digits = b.value(u"digits").toString();
            const int most = w;
            if (digits.isEmpty()) {
                for (int d = 0; d <= 9; ++d)
                    for (int k = 0; k <= most; ++k) {
                        const QString added = pairName(d, k);
                        if (!wanted(added)) {
                            out.push_back({key, QJsonValue(), added});
                            continue;
                        }
                        QString hits;
                        for (int h = 0; h <= most; ++h)
                            if (h != k)
                                hits += QChar(u'0' + h);
                        out.push_back({key,
                                       QJsonObject{{QStringLiteral("digits"), QString::number(d)},
                                                   {QStringLiteral("hits"), hits},
                                                   {QStringLiteral("weighted"), true}},
                                       added});
                    }
            } else {
                const QString hits = b.value(u"hits").toString();
                if (hits.size() > 1)
                    for (QChar h : hits) {
                        QJsonObject next = b;
                        next[QStringLiteral("hits")] = QString(hits).remove(h);
                        out.push_back({key, next, QStringLiteral("-") + h});
                    }
            }
        } else {
            // The values in the window's order after whatever else the field holds.
            const QString text = now.toString();
            const QStringList pieces = text.isEmpty() ? QStringList() : text.split(u',');
            const ValueList list = lists && lists->byKey.contains(key) ? lists->byKey.value(key) : valueListOf(e, key);
            const QStringList &values = list.values;
            const QSet<QString> &known = list.known;
            const QSet<QString> have(pieces.begin(), pieces.end());
            QStringList others;
            for (const QString &piece : pieces)
                if (!known.contains(piece))
                    others << piece;
            // Which values the field holds, by index: each move is the field with one more.
            std::vector<char> held(static_cast<std::size_t>(values.size()));
            for (qsizetype i = 0; i < values.size(); ++i)
                held[static_cast<std::size_t>(i)] = have.contains(values.at(i));
            for (qsizetype i = 0; i < values.size(); ++i) {
                if (held[static_cast<std::size_t>(i)] || (only && values.at(i) != *only))
                    continue;
                if (!wanted(values.at(i))) {
                    out.push_back({key, QJsonValue(), values.at(i)});
                    continue;
                }
                QStringList next = others;
                for (qsizetype j = 0; j < values.size(); ++j)
                    if (j == i || held[static_cast<std::size_t>(j)])
                        next << values.at(j);
                out.push_back({key, next.join(u','), values.at(i)});
            }
        }
    }
    return out;
}

// The scheme value of a move made without it.
QJsonValue valueOfMove(const Engine &e, const QJsonObject &scheme, const Move &m, const ValueLists *lists = nullptr)
{
    for (const Move &full : movesOf(e, scheme, {m.key}, true, &m.added, lists))
        if (full.added == m.added)
            return full.value;
    return {};
}

// A slot's value as a person reads it.
QString valueText(const Engine &e, const QString &key, const QJsonValue &v)
{
    QString s;
    if (key == u"kill_position") {
        const QJsonArray rows = v.toArray();
        const int w = widthOf(e);
        QStringList parts;
        for (int r = 0; r < rows.size() && r < w; ++r)
            if (!rows.at(r).toString().isEmpty())
                parts << QString::fromUtf8(ModWeiShu::kPositionNames[static_cast<std::size_t>(5 - w + r)]) +
                             QStringLiteral("位") + rows.at(r).toString();
        s = parts.join(u' ');
    } else if (key == u"banker") {
        const QJsonObject b = v.toObject();
        if (!b.value(u"digits").toString().isEmpty())
            s = QStringLiteral("胆码%1 中出%2%3")
                    .arg(b.value(u"digits").toString(), b.value(u"hits").toString(),
                         b.value(u"weighted").toBool() ? QStringLiteral(" 计重") : QString());
    } else {
        s = v.toString();
    }
    return s.isEmpty() ? QStringLiteral("（空）") : s;
}

// ---- figures over a span -------------------------------------------------------

struct Tally {
    int hits = 0;
    qint64 count = 0;
    double balance = 0;
};

Tally tallyOf(int hits, qint64 count, const Options &opt);

Tally tallyOf(const Replay::Outcomes &o, const Options &opt)
{
    int hits = 0;
    qint64 count = 0;
    for (const Replay::Outcome &p : o) {
        hits += p.hit;
        count += p.count;
    }
    return tallyOf(hits, count, opt);
}

// A span's figures as a backtest of the same outcomes gives them.
Span spanOf(const Engine &e, const Replay::Outcomes &o, const Options &opt)
{
    Backtest::Options priced;
    priced.ticketCost = opt.ticketCost;
    priced.prizePerHit = opt.prizePerHit;
    return SpanOf(Backtest::Summarise(e.Form(), o, priced));
}

}  // namespace

Span SpanOf(const Backtest::Result &t)
{
    Span s;
    s.periods = t.Periods();
    s.hits = t.hits;
    s.hitRate = t.hitRate;
    s.averageCount = t.averageCount;
    s.cost = t.totalCost;
    s.prize = t.totalPrize;
    s.balance = t.balance;
    s.chance = t.chance;
    s.expectedBalance = t.expectedBalance;
    return s;
}

namespace {

QList<double> chancesOf(const Engine &e, const Replay::Outcomes &o)
{
    QList<double> out;
    out.reserve(static_cast<qsizetype>(o.size()));
    for (const Replay::Outcome &p : o)
        out << Chance::Of(e.Form(), p.straight);
    return out;
}

Tally tallyOf(int hits, qint64 count, const Options &opt)
{
    Tally t;
    t.hits = hits;
    t.count = count;
    t.balance = t.hits * opt.prizePerHit - static_cast<double>(t.count) * opt.ticketCost;
    return t;
}

struct Judged {
    bool usable = false;
    bool counted = false;  // by the kill sets, not replayed
    Tally tally;
};

// The engine of a scheme, prepared for replaying; nullptr when the window refuses it.
std::unique_ptr<Engine> prepared(const Engine &like, const QJsonObject &scheme, FiveDigitLookup *lookup)
{
    std::unique_ptr<Engine> e = like.Clone();
    if (!e->Load(scheme).isEmpty())
        return nullptr;
    if (!e->Prepare(lookup).Ok())
        return nullptr;
    return e;
}

// The name of a kill value: its slot key and what it adds ("kill_position=2:7").
QString valueName(const QString &key, const QString &added)
{
    return key + u'=' + added;
}

// The value a move adds, by name.
QString addedName(const QJsonObject &scheme, const Move &m)
{
    if (m.key == u"banker" && m.added.startsWith(u'-'))
        return scheme.value(m.key).toObject().value(u"digits").toString() + u':' + m.added.mid(1);
    return m.added;
}

// Every single kill value of the listed slots, each with the numbers it names
// alone, as the window's own engine fails them with that value as the only
// condition. Made once for a search (or a rolling run) on the pool.
}  // namespace

struct KillKit {
    QString window;
    QStringList slotKeys;
    Replay::KillSets sets;
    QHash<QString, int> ids;  // by valueName
    QStringList keys;         // by value id: its slot key
    QSet<QString> additive;   // slot keys whose values each add a failure
};

namespace {

// `meanwhile` runs on the calling thread while the others start on the values.
std::shared_ptr<const KillKit> killKitOf(const Engine &engine, const QStringList &slotKeys, FiveDigitLookup *lookup,
                                         Replay::Pool &pool, const std::function<void()> &meanwhile = {})
{
    auto kit = std::make_shared<KillKit>();
    kit->window = engine.Key();
    kit->slotKeys = slotKeys;
    const std::vector<Move> all = movesOf(engine, QJsonObject(), slotKeys);
    const int space = ModFunction::PowerOfTen(widthOf(engine));
    const std::size_t words = static_cast<std::size_t>(space + 63) / 64;
    kit->sets.space = space;
    kit->sets.named.resize(all.size());  // each made on its thread
    kit->sets.slot.assign(all.size(), -1);
    Replay::Options spread;
    spread.pool = &pool;
    Replay::Options values = spread;
    values.first = meanwhile;
    Replay::Spread(static_cast<int>(all.size()), 1, values, [&](int i) {
        const Move &m = all[static_cast<std::size_t>(i)];
        std::unique_ptr<Engine> e = Generation::MakeEngine(engine.Key());
        if (!e || !e->Load(QJsonObject{{m.key, m.value}}).isEmpty() || !e->Prepare(lookup).Ok())
            return;
        const auto b = e->Basis(lookup);
        if (b->inForce.count() != 1 || static_cast<int>(b->failed.size()) != space)
            return;
        Replay::Bits &named = kit->sets.named[static_cast<std::size_t>(i)];
        named.assign(words, 0);
        for (int n = 0; n < space; ++n) {
            const std::uint8_t f = b->failed[static_cast<std::size_t>(n)];
            if (f != Generation::ReplayBasis::kNever && f > 0)
                named[static_cast<std::size_t>(n) / 64] |= 1ull << (n % 64);
        }
        for (int slot = 0; slot < Generation::kMaxSlots; ++slot)
            if (b->inForce[static_cast<std::size_t>(slot)])
                kit->sets.slot[static_cast<std::size_t>(i)] = slot;
    });
    for (std::size_t i = 0; i < all.size(); ++i) {
        kit->ids.insert(valueName(all[i].key, all[i].added), static_cast<int>(i));
        kit->keys << all[i].key;
    }
    // How a slot's values add up: a number fails once for all of them, or once
    // for each (the pair field of some windows). Two values naming some numbers
    // alike tell, as the engine fails them together; a slot that does neither is
    // left to replays.
    enum class Adds : char { Once, Each, Neither };
    std::vector<Adds> adds(static_cast<std::size_t>(slotKeys.size()), Adds::Once);
    Replay::Spread(static_cast<int>(slotKeys.size()), 1, spread, [&](int k) {
        const QString &key = slotKeys.at(k);
        std::vector<std::size_t> of;
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].key == key && kit->sets.slot[i] >= 0)
                of.push_back(i);
        // Values naming no number alike (sums, patterns) tell nothing and need no check.
        {
            Replay::Bits seen(words, 0);
            bool overlap = false;
            for (std::size_t i : of)
                for (std::size_t w = 0; w < words; ++w) {
                    overlap = overlap || (seen[w] & kit->sets.named[i][w]);
                    seen[w] |= kit->sets.named[i][w];
                }
            if (!overlap)
                return;
        }
        // The first two values, the second a move from the first, naming some numbers alike.
        std::unique_ptr<Engine> e = Generation::MakeEngine(engine.Key());
        std::optional<std::pair<std::size_t, std::size_t>> pair;
        QJsonObject both;
        for (std::size_t a = 0; a < of.size() && !pair && e; ++a) {
            const Move &first = all[of[a]];
            const QJsonObject one{{first.key, first.value}};
            if (!e->Load(one).isEmpty())
                continue;
            for (const Move &m : movesOf(*e, one, {key})) {
                const int id = kit->ids.value(valueName(key, addedName(one, m)), -1);
                if (id < 0 || kit->sets.slot[static_cast<std::size_t>(id)] != kit->sets.slot[of[a]])
                    continue;
                const Replay::Bits &x = kit->sets.named[of[a]], &y = kit->sets.named[static_cast<std::size_t>(id)];
                bool overlap = false;
                for (std::size_t w = 0; w < words && !overlap; ++w)
                    overlap = (x[w] & y[w]) != 0;
                if (overlap) {
                    pair = std::pair{of[a], static_cast<std::size_t>(id)};
                    both = one;
                    both[key] = m.value;
                    break;
                }
            }
        }
        if (!pair)
            return;
        bool additive = true, joined = true;
        bool made = e->Load(both).isEmpty() && e->Prepare(lookup).Ok();
        if (made) {
            const auto b = e->Basis(lookup);
            const Replay::Bits &x = kit->sets.named[pair->first], &y = kit->sets.named[pair->second];
            made = static_cast<int>(b->failed.size()) == space;
            for (int n = 0; n < space && made; ++n) {
                const auto w = static_cast<std::size_t>(n) / 64;
                const int inX = (x[w] >> (n % 64)) & 1, inY = (y[w] >> (n % 64)) & 1;
                const int f = b->failed[static_cast<std::size_t>(n)] == Generation::ReplayBasis::kNever
                                  ? 0
                                  : b->failed[static_cast<std::size_t>(n)];
                additive = additive && f == inX + inY;
                joined = joined && f == (inX | inY);
            }
        }
        adds[static_cast<std::size_t>(k)] = !made || (!additive && !joined) ? Adds::Neither
                                            : additive                      ? Adds::Each
                                                                            : Adds::Once;
    });
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Adds a = adds[static_cast<std::size_t>(slotKeys.indexOf(all[i].key))];
        if (a == Adds::Neither)
            kit->sets.slot[i] = -1;
        else if (a == Adds::Each)
            kit->additive.insert(all[i].key);
    }
    Replay::IndexKillSets(kit->sets, &pool);
    return kit;
}

// The kill values a slot holds, by name; nullopt when it holds something else.
std::optional<QStringList> heldValues(const Engine &e, const QJsonObject &scheme, const QString &key)
{
    const QJsonValue now = scheme.value(key);
    QStringList out;
    if (key == u"kill_position") {
        const QJsonArray rows = now.toArray();
        for (int r = 0; r < rows.size(); ++r)
            for (QChar c : rows.at(r).toString())
                out << QStringLiteral("%1:%2").arg(r).arg(c);
    } else if (key == u"spans" || key == u"kill_digits") {
        for (QChar c : now.toString())
            out << QString(c);
    } else if (key == u"banker") {
        const QJsonObject b = now.toObject();
        const QString digits = b.value(u"digits").toString();
        if (digits.isEmpty())
            return out;
        if (digits.size() != 1 || !b.value(u"weighted").toBool())
            return std::nullopt;
        const QString hits = b.value(u"hits").toString();
        for (int k = 0; k <= widthOf(e); ++k)
            if (!hits.contains(QChar(u'0' + k)))
                out << digits + u':' + QString::number(k);
    } else {
        const QString text = now.toString();
        if (!text.isEmpty())
            out = text.split(u',');
    }
    return out;
}

// What the values one slot key holds fail, by slot, and the slots left to replays
// because the key holds something the kit does not name.
struct KeyFails {
    std::vector<std::pair<int, Replay::Bits>> fails;
    std::vector<int> unknown;
};

// A known value's numbers added to what its slot fails.
void addKill(KeyFails &out, const KillKit &kit, int id)
{
    const int slot = kit.sets.slot[static_cast<std::size_t>(id)];
    auto at = std::find_if(out.fails.begin(), out.fails.end(), [&](const auto &f) { return f.first == slot; });
    if (at == out.fails.end())
        at = out.fails.insert(out.fails.end(), {slot, Replay::Bits()});
    Replay::Bits &f = at->second;
    if (f.empty())
        f.assign(kit.sets.named[static_cast<std::size_t>(id)].size(), 0);
    // Only the words the value names.
    for (int k = kit.sets.wordFirst[static_cast<std::size_t>(id)]; k < kit.sets.wordFirst[static_cast<std::size_t>(id) + 1];
         ++k)
        f[kit.sets.wordAt[static_cast<std::size_t>(k)]] |= kit.sets.wordBits[static_cast<std::size_t>(k)];
}

KeyFails keyFailsOf(const KillKit &kit, const Engine &e, const QJsonObject &scheme, const QString &key)
{
    KeyFails out;
    auto unknown = [&] {
        for (qsizetype v = 0; v < kit.keys.size(); ++v)
            if (kit.keys.at(v) == key && kit.sets.slot[static_cast<std::size_t>(v)] >= 0)
                out.unknown.push_back(kit.sets.slot[static_cast<std::size_t>(v)]);
    };
    const std::optional<QStringList> held = heldValues(e, scheme, key);
    for (const QString &value : held ? *held : QStringList()) {
        const int id = kit.ids.value(valueName(key, value), -1);
        const int slot = id < 0 ? -1 : kit.sets.slot[static_cast<std::size_t>(id)];
        if (slot < 0) {
            unknown();
            continue;
        }
        // Each value of an additive slot fails its numbers once more, whatever else it holds.
        if (!kit.additive.contains(key))
            addKill(out, kit, id);
    }
    if (!held)
        unknown();
    return out;
}

// By slot: the numbers each slot fails in the scheme, from what each key's values fail.
std::vector<Replay::Bits> slotFailsOf(const std::vector<const KeyFails *> &keys, std::vector<bool> &known)
{
    std::vector<Replay::Bits> fails(Generation::kMaxSlots);
    known.assign(Generation::kMaxSlots, true);
    for (const KeyFails *k : keys) {
        for (const auto &[slot, bits] : k->fails) {
            Replay::Bits &f = fails[static_cast<std::size_t>(slot)];
            if (f.empty())
                f = bits;
            else
                for (std::size_t w = 0; w < bits.size(); ++w)
                    f[w] |= bits[w];
        }
        for (int slot : k->unknown)
            known[static_cast<std::size_t>(slot)] = false;
    }
    return fails;
}

// The kit's value id of each move, -1 for none.
std::vector<int> killIdsOf(const KillKit &kit, const QJsonObject &scheme, const std::vector<Move> &moves)
{
    std::vector<int> out(moves.size(), -1);
    for (std::size_t i = 0; i < moves.size(); ++i)
        out[i] = kit.ids.value(valueName(moves[i].key, addedName(scheme, moves[i])), -1);
    return out;
}

std::vector<Replay::KillMove> killMovesOf(const KillKit &kit, const Generation::ReplayBasis &basis,
                                          const std::vector<int> &ids, const std::vector<bool> &known)
{
    std::vector<Replay::KillMove> out(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const int id = ids[i];
        const int slot = id < 0 ? -1 : kit.sets.slot[static_cast<std::size_t>(id)];
        if (slot < 0 || !known[static_cast<std::size_t>(slot)])
            continue;
        out[i].value = id;
        out[i].entersInForce = !basis.inForce[static_cast<std::size_t>(slot)];
    }
    return out;
}

}  // namespace

QStringList Slots(const Engine &engine)
{
    QStringList out;
    for (int s = 0; s < engine.SlotCount(); ++s) {
        const QString key = engine.SlotKey(s);
        if (!SlotCaption(engine, key).isEmpty() && !out.contains(key))
            out << key;
    }
    return out;
}

QString SlotCaption(const Engine &engine, const QString &slot)
{
    if (std::none_of(std::begin(kSearchable), std::end(kSearchable),
                     [&](const char16_t *key) { return slot == QStringView(key); }))
        return {};
    for (int s = 0; s < engine.SlotCount(); ++s)
        if (engine.SlotKey(s) == slot)
            return Generation::SlotCaption(engine, s);
    return {};
}

QString SlotsProblem(const Engine &engine, const QStringList &slotKeys)
{
    for (const QString &s : slotKeys)
        if (SlotCaption(engine, s).isEmpty())
            return QStringLiteral("%1无法搜索“%2”，可搜索：%3").arg(engine.Title(), s, Slots(engine).join(u','));
    return {};
}

QList<QJsonObject> StepVariants(const Engine &engine, const QJsonObject &scheme, const QStringList &slotKeys)
{
    QList<QJsonObject> out;
    for (const Move &m : movesOf(engine, scheme, slotKeys)) {
        QJsonObject v = scheme;
        v[m.key] = m.value;
        out << v;
    }
    return out;
}

int DrawsNeeded(const Engine &engine, const Options &options)
{
    return options.trainPeriods + options.testPeriods + 1 + std::max(0, engine.History().recentPeriods);
}

Result Run(const Engine &engine, const QList<Backtest::Draw> &draws, const Options &options, FiveDigitLookup *lookup,
           const Progress &progress, const std::atomic_bool *cancel)
{
    Replay::Pool pool(options.threads);
    return Run(engine, draws, options, lookup, pool, progress, cancel);
}

std::shared_ptr<const KillKit> MakeKillKit(const Engine &engine, const Options &options, FiveDigitLookup *lookup,
                                           Replay::Pool &pool)
{
    const QStringList slotKeys = options.slotKeys.isEmpty() ? Slots(engine) : options.slotKeys;
    if (!SlotsProblem(engine, slotKeys).isEmpty())
        return nullptr;
    const FiveDigitTable *table = engine.Key() == u"5" && lookup ? lookup->Table() : nullptr;
    FixedFiveDigitLookup fixed(table);
    return killKitOf(engine, slotKeys, &fixed, pool);
}

Result Run(const Engine &engine, const QList<Backtest::Draw> &draws, const Options &options, FiveDigitLookup *lookup,
           Replay::Pool &pool, const Progress &progress, const std::atomic_bool *cancel,
           std::shared_ptr<const KillKit> given)
{
    Result r;
    const QStringList slotKeys = options.slotKeys.isEmpty() ? Slots(engine) : options.slotKeys;
    if (const QString problem = SlotsProblem(engine, slotKeys); !problem.isEmpty()) {
        r.refusal = problem;
        return r;
    }
    if (options.objective == Objective::Balance && !(options.prizePerHit > 0)) {
        r.refusal = QStringLiteral("按最佳盈亏搜索需要填写奖金。");
        return r;
    }
    const int train = options.trainPeriods, test = options.testPeriods;
    if (train < 1 || test < 1) {
        r.refusal = QStringLiteral("训练期数和测试期数都至少为1期。");
        return r;
    }
    // Every period needs the draw before it; the test span is the newest.
    const int stored = std::max<int>(0, static_cast<int>(draws.size()) - 1);
    if (!SpansFit(train, test, stored)) {
        r.refusal = ShortOfDrawsMessage(train, test, stored);
        return r;
    }
    const QList<Backtest::Draw> older = draws.mid(test);
    // 五星号 is read here, on the caller's thread, when a five-star variant may need it.
    const bool five = engine.Key() == u"5";
    const FiveDigitTable *table = five && lookup ? lookup->Table() : nullptr;
    const bool noTable = five && !table && slotKeys.contains(QStringLiteral("shapes"));
    FixedFiveDigitLookup fixed(table);

    const QJsonObject start = engine.Save();
    QJsonObject current = start;
    Replay::Options single;
    single.threads = 1;
    single.slotVerdicts = false;  // only counts and hits are compared
    Replay::Options onPool = single;
    onPool.pool = &pool;
    // The start scheme over the training span, on the caller's thread (it reads
    // 五星号 through `lookup`); while the other threads make the kill kit when one is made.
    Backtest::Replayable ready;
    std::unique_ptr<Engine> now;
    Replay::Outcomes outcomes;
    auto prepareStart = [&](const Replay::Options &o) {
        ready = Backtest::PrepareReplay(engine, older, train, lookup);
        if (!ready.refusal.isEmpty() || noTable)
            return;
        now = prepared(engine, current, &fixed);
        if (now)
            outcomes = *Replay::Evaluator(ready.basis, ready.periods).Base(o);
    };
    std::shared_ptr<const KillKit> kit;
    if (options.countKills && given && given->window == engine.Key() && given->slotKeys == slotKeys)
        kit = given;
    if (options.countKills && !kit && !noTable)
        kit = killKitOf(engine, slotKeys, &fixed, pool, [&] { prepareStart(single); });
    else
        prepareStart(onPool);
    if (!ready.refusal.isEmpty()) {
        r.refusal = ready.refusal;
        r.lookupUnreadable = ready.lookupUnreadable;
        return r;
    }
    r.replayedAsWritten = ready.replayedAsWritten;
    if (noTable) {
        r.refusal = QStringLiteral("无法读取五星号，搜索未进行。");
        r.lookupUnreadable = true;
        return r;
    }
    if (!now) {
        r.refusal = QStringLiteral("条件方案无法做号，搜索未进行。");
        return r;
    }
    std::shared_ptr<const ReplayBasis> basis = ready.basis;
    auto outcomesOf = [&](const std::shared_ptr<const ReplayBasis> &b) {
        return *Replay::Evaluator(b, ready.periods).Base(onPool);
    };
    r.start = spanOf(engine, outcomes, options);

    r.minHitRate = options.minHitRate < 0 ? AutoHitRate(r.start.hitRate) : std::clamp(options.minHitRate, 0.0, 1.0);
    const int needed = static_cast<int>(std::ceil(r.minHitRate * train - 1e-9));
    const bool fewest = options.objective == Objective::FewestCount;
    // When only numbers with no failure are kept, every move only kills more, and
    // the scheme only grows: a move that keeps too few hits, or saves nothing,
    // does so at every later step too, and is not tried again.
    const bool onlyClean =
        options.skipSpent && std::all_of(basis->used.begin(), basis->used.end(), [](const SlotRules::DigitToggles &u) {
            return u == SlotRules::DigitToggles(1);
        });
    QSet<QString> spent;  // moves (slot and what they add) no later step can take
    auto moveKey = [](const Move &m) -> QString { return m.key + u'=' + m.added; };
    std::vector<Replay::Evaluator::Scratch> scratch(static_cast<std::size_t>(pool.Threads()));
    Replay::Evaluator::KillMemory killMemory;
    const ValueLists lists = valueListsOf(engine, slotKeys);
    // Each listed slot's moves from the scheme as it last stood, and their kill values.
    struct SlotMoves {
        QString key;
        bool made = false;
        QJsonValue value;
        std::vector<Move> moves;
        std::vector<int> ids;
        KeyFails fails;
        std::vector<char> spent;  // by move: in the search's spent set
    };
    std::vector<SlotMoves> bySlot;
    for (const QString &key : Slots(engine))
        if (slotKeys.contains(key)) {
            bySlot.emplace_back();
            bySlot.back().key = key;
        }
    // The share of the whole search: each step takes half of what is left, as
    // long as the search goes on.
    auto shareAt = [](int step, double within) { return 1.0 - std::pow(0.5, (step - 1 + within) / 4.0); };
    std::unique_ptr<const Replay::Evaluator> next;  // the next step's, made beside the step's last work
    for (int step = 1; step <= options.maxSteps; ++step) {
        const Tally was = tallyOf(outcomes, options);
        // A slot's moves change only when its value does.
        std::vector<const Move *> moves;  // into bySlot, which stands until the next step
        std::vector<int> ids;
        std::vector<std::pair<std::size_t, std::size_t>> origin;  // by move: its slot's entry and index there
        for (std::size_t k = 0; k < bySlot.size(); ++k) {
            SlotMoves &c = bySlot[k];
            const QJsonValue value = current.value(c.key);
            if (!c.made || value != c.value) {
                c.moves = movesOf(engine, current, {c.key}, !kit, nullptr, &lists);
                c.ids = kit ? killIdsOf(*kit, current, c.moves) : std::vector<int>(c.moves.size(), -1);
                c.fails = kit ? keyFailsOf(*kit, engine, current, c.key) : KeyFails();
                c.spent.assign(c.moves.size(), 0);
                if (fewest && onlyClean)
                    for (std::size_t i = 0; i < c.moves.size(); ++i)
                        c.spent[i] = spent.contains(moveKey(c.moves[i]));
                c.value = value;
                c.made = true;
            }
            for (std::size_t i = 0; i < c.moves.size(); ++i)
                if (!c.spent[i]) {
                    moves.push_back(&c.moves[i]);
                    ids.push_back(c.ids[i]);
                    origin.emplace_back(k, i);
                }
        }
        if (moves.empty())
            break;
        if (!next)
            next = std::make_unique<const Replay::Evaluator>(basis, ready.periods);
        const std::unique_ptr<const Replay::Evaluator> held = std::move(next);
        const Replay::Evaluator &evaluator = *held;
        std::vector<Judged> judged(moves.size());
        const int total = static_cast<int>(moves.size());
        // Kill moves counted together from the base; the rest each replayed.
        std::vector<Replay::Bits> fails;
        std::vector<Replay::KillMove> kills;
        if (kit) {
            std::vector<bool> known;
            std::vector<const KeyFails *> keyFails;
            for (const SlotMoves &c : bySlot)
                keyFails.push_back(&c.fails);
            fails = slotFailsOf(keyFails, known);
            kills = killMovesOf(*kit, *basis, ids, known);
            const std::vector<Replay::KillTotals> counted =
                evaluator.Kills(outcomes, kit->sets, fails, kills, onPool, &killMemory);
            for (std::size_t i = 0; i < counted.size(); ++i)
                if (counted[i].counted) {
                    ++r.counted;
                    judged[i].usable = true;
                    judged[i].counted = true;
                    judged[i].tally = tallyOf(counted[i].hits, counted[i].count, options);
                }
        }
        Replay::Options spreadOver;
        spreadOver.pool = &pool;
        spreadOver.cancel = cancel;
        if (progress)
            spreadOver.progress = [&](int done, int all) {
                progress(step, shareAt(step, static_cast<double>(done) / std::max(1, all)));
            };
        // Only the moves not counted are replayed, on the threads when there are any.
        if (std::all_of(judged.begin(), judged.end(), [](const Judged &j) { return j.counted; })) {
            spreadOver.pool = nullptr;
            spreadOver.threads = 1;
        }
        const bool went = Replay::SpreadOver(total, 1, spreadOver, [&](int i, int worker) {
            if (judged[static_cast<std::size_t>(i)].counted)
                return;
            const Move &m = *moves[static_cast<std::size_t>(i)];
            QJsonObject scheme = current;
            scheme[m.key] = kit ? valueOfMove(engine, current, m, &lists) : m.value;
            const std::unique_ptr<Engine> e = prepared(*now, scheme, &fixed);
            if (!e)
                return;
            const auto b = e->Basis(&fixed);
            Judged &j = judged[static_cast<std::size_t>(i)];
            j.tally =
                tallyOf(evaluator.Variant(*b, outcomes, false, &scratch[static_cast<std::size_t>(worker)]), options);
            j.usable = true;
        });
        r.variants += total;
        if (!went) {
            // The steps taken so far are the result.
            r.cancelled = true;
            break;
        }
        if (options.keepMoveFigures) {
            QList<QPair<int, qint64>> figures;
            for (const Judged &j : judged)
                figures.append({j.usable ? j.tally.hits : -1, j.usable ? j.tally.count : 0});
            r.moveFigures << figures;
        }
        auto markSpent = [&](int i) {
            spent.insert(moveKey(*moves[static_cast<std::size_t>(i)]));
            const auto [k, at] = origin[static_cast<std::size_t>(i)];
            bySlot[k].spent[at] = 1;
        };
        // The first best move in move order, so the same input finds the same scheme.
        int best = -1;
        for (int i = 0; i < total; ++i) {
            const Judged &j = judged[static_cast<std::size_t>(i)];
            if (!j.usable)
                continue;
            if (j.tally.hits == 0) {
                if (fewest && onlyClean)
                    markSpent(i);
                continue;
            }
            if (fewest) {
                // The most 注 saved per hit given up, among the moves that keep the rate.
                if (j.tally.hits < needed || j.tally.count >= was.count) {
                    if (onlyClean)
                        markSpent(i);
                    continue;
                }
                const qint64 saved = was.count - j.tally.count, lost = std::max(0, was.hits - j.tally.hits);
                if (best >= 0) {
                    const Tally &b = judged[static_cast<std::size_t>(best)].tally;
                    const qint64 bSaved = was.count - b.count, bLost = std::max(0, was.hits - b.hits);
                    if (saved * (1 + bLost) <= bSaved * (1 + lost))
                        continue;
                }
                best = i;
            } else {
                if (j.tally.balance <= was.balance)
                    continue;
                if (best >= 0 && j.tally.balance <= judged[static_cast<std::size_t>(best)].tally.balance)
                    continue;
                best = i;
            }
        }
        if (best < 0)
            break;
        const Move &m = *moves[static_cast<std::size_t>(best)];
        auto take = [&] {
            current[m.key] = kit ? valueOfMove(engine, current, m, &lists) : m.value;
            // Taking a kill value leaves the slot's other moves as they were: only
            // the taken one goes, and its numbers join what the slot fails.
            const auto [k, at] = origin[static_cast<std::size_t>(best)];
            SlotMoves &c = bySlot[k];
            const int id = kit ? c.ids[at] : -1;
            if (id < 0 || kit->sets.slot[static_cast<std::size_t>(id)] < 0 || c.key == u"banker")
                return;
            c.moves.erase(c.moves.begin() + static_cast<std::ptrdiff_t>(at));
            c.ids.erase(c.ids.begin() + static_cast<std::ptrdiff_t>(at));
            c.spent.erase(c.spent.begin() + static_cast<std::ptrdiff_t>(at));
            if (!kit->additive.contains(c.key))
                addKill(c.fails, *kit, id);
            c.value = current.value(c.key);
        };
        if (judged[static_cast<std::size_t>(best)].counted) {
            // A counted move's numbers are known: the next base follows from this
            // one, and its outcomes from the numbers it changed, which the kill
            // memory is told too, beside the new slot value on a second thread.
            Replay::Spread(2, 1, onPool, [&](int job) {
                if (job == 0) {
                    take();
                    return;
                }
                std::vector<int> changed;
                const std::shared_ptr<const ReplayBasis> was = basis;
                basis = Replay::AfterKill(*was, kit->sets, fails, kills[static_cast<std::size_t>(best)], &changed);
                killMemory.Changed(was, basis, changed);
                outcomes = evaluator.Variant(*basis, outcomes, false, &scratch.front(), &changed);
                next = std::make_unique<const Replay::Evaluator>(basis, ready.periods);
            });
        } else {
            take();
            now = prepared(*now, current, &fixed);
            basis = now->Basis(&fixed);
            outcomes = outcomesOf(basis);
        }
        r.steps = step;
    }
    // The found scheme as the windows save it, and what changed.
    std::unique_ptr<Engine> found = engine.Clone();
    found->Load(current);
    const QJsonObject saved = found->Save();
    for (const QString &key : Slots(engine))
        if (saved.value(key) != start.value(key))
            r.changes << Change{key, SlotCaption(engine, key), valueText(engine, key, start.value(key)),
                                valueText(engine, key, saved.value(key))};
    r.scheme = saved;
    r.scheme.insert(QStringLiteral("window"), engine.Key());

    // The training span as the window itself replays the found scheme, beside the
    // newest draws, which the search never judged on: one thread each. 五星号 was
    // read before, and the found scheme needs it only where the start did.
    bool trainRefused = false;
    Backtest::Replayable judged;
    Replay::Spread(2, 1, onPool, [&](int job) {
        if (job == 0) {
            if (r.steps == 0)
                return;
            now = prepared(*now, current, &fixed);
            if (!now) {
                trainRefused = true;
                return;
            }
            outcomes = *Replay::Evaluator(now->Basis(&fixed), ready.periods).Base(single);
            return;
        }
        judged = Backtest::PrepareReplay(*found, draws, test, &fixed);
        if (judged.refusal.isEmpty())
            r.testOutcomes = *Replay::Evaluator(judged.basis, judged.periods).Base(single);
    });
    if (trainRefused) {
        r = Result();
        r.refusal = QStringLiteral("条件方案无法做号，搜索未进行。");
        return r;
    }
    if (!judged.refusal.isEmpty()) {
        r = Result();
        r.refusal = judged.refusal;
        r.lookupUnreadable = judged.lookupUnreadable;
        return r;
    }
    r.train = spanOf(engine, outcomes, options);
    r.test = spanOf(engine, r.testOutcomes, options);
    r.testChances = chancesOf(engine, r.testOutcomes);
    if (progress)
        progress(r.steps, 1.0);
    return r;
}

bool SpansFit(int trainPeriods, int testPeriods, int storedPeriods)
{
    return storedPeriods >= trainPeriods + testPeriods;
}

QString ShortOfDrawsMessage(int train, int test, int stored)
{
    return QStringLiteral(
               "已存开奖数据仅够回测%1期，不够训练%2期加测试%3期，搜索未进行。更早的开奖可从【奖号】菜单下载，"
               "或从【文件】->>【导入开奖数据…】导入。")
        .arg(stored)
        .arg(train)
        .arg(test);
}

double AutoHitRate(double startHitRate)
{
    return std::max(0.0, std::floor(startHitRate * 100 + 1e-9) - kAutoMarginPoints) / 100;
}

QString TargetText(const Result &result, const Options &options)
{
    if (options.objective != Objective::FewestCount)
        return {};
    const QString target = QString::number(result.minHitRate * 100, 'g', 4);
    if (options.minHitRate >= 0)
        return QStringLiteral("目标命中率 %1%（自定）。").arg(target);
    return QStringLiteral("目标命中率 %1%：起始方案训练期命中率 %2% 减 %3 个百分点，只让出少量命中来省注数。")
        .arg(target, QString::number(result.start.hitRate * 100, 'f', 1))
        .arg(kAutoMarginPoints);
}

QString UnchangedMessage(const Result &result, const Options &options)
{
    if (!result.changes.isEmpty())
        return {};
    if (options.objective == Objective::FewestCount && result.start.hitRate < result.minHitRate)
        return QStringLiteral("起始方案训练期命中率%1%已低于目标%2%，没有可加的杀号，方案未变。")
            .arg(QString::number(result.start.hitRate * 100, 'f', 1), QString::number(result.minHitRate * 100, 'g', 4));
    return QStringLiteral("没有能改进训练期的杀号，方案未变。");
}

QString Contrast(const Result &result)
{
    if (Chance::Judge(result.train.chance) != Chance::Verdict::Better)
        return {};
    if (Chance::Judge(result.test.chance) == Chance::Verdict::Better)
        return QStringLiteral("测试期同样明显好于随机选号：这些杀号在搜索未见的开奖上也站得住。");
    return QStringLiteral("训练期的优势没有延续到测试期：这些杀号拟合了较早的开奖，并非规律。");
}

QString Sentence(const Span &span, const QString &subject)
{
    return Chance::Sentence(subject, span.chance);
}

}  // namespace Search
