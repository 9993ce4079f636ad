#include "core/generation/search.h"

#include "core/generation/engines/five_star.h"
#include "core/generation/engines/four_star.h"
#include "core/generation/engines/group_selection.h"
#include "core/generation/engines/three_star.h"
#include "core/generation/kit/slot_captions.h"
#include "core/generation/replay.h"
#include "core/model/digit_attributes.h"
#include "core/model/positions.h"

#include <QJsonArray>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <cmath>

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

// The moves from a scheme in the listed slots, in slot order and then value order.
std::vector<Move> movesOf(const Engine &e, const QJsonObject &scheme, const QStringList &slotKeys)
{
    const int w = widthOf(e);
    std::vector<Move> out;
    for (const QString &key : Slots(e)) {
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
                    QJsonArray next = rows;
                    next[r] = digitsText(row, QChar(u'0' + d));
                    out.push_back({key, next, QStringLiteral("%1:%2").arg(r).arg(d)});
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
                        QString hits;
                        for (int h = 0; h <= most; ++h)
                            if (h != k)
                                hits += QChar(u'0' + h);
                        out.push_back({key,
                                       QJsonObject{{QStringLiteral("digits"), QString::number(d)},
                                                   {QStringLiteral("hits"), hits},
                                                   {QStringLiteral("weighted"), true}},
                                       QStringLiteral("%1:%2").arg(d).arg(k)});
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
            const QStringList values = listValues(e, key);
            const QSet<QString> have(pieces.begin(), pieces.end()), known(values.begin(), values.end());
            QStringList others;
            for (const QString &piece : pieces)
                if (!known.contains(piece))
                    others << piece;
            // Which values the field holds, by index: each move is the field with one more.
            std::vector<char> held(static_cast<std::size_t>(values.size()));
            for (qsizetype i = 0; i < values.size(); ++i)
                held[static_cast<std::size_t>(i)] = have.contains(values.at(i));
            for (qsizetype i = 0; i < values.size(); ++i) {
                if (held[static_cast<std::size_t>(i)])
                    continue;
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

Tally tallyOf(const Replay::Outcomes &o, const Options &opt)
{
    Tally t;
    for (const Replay::Outcome &p : o) {
        t.hits += p.hit;
        t.count += p.count;
    }
    t.balance = t.hits * opt.prizePerHit - static_cast<double>(t.count) * opt.ticketCost;
    return t;
}

// A span's figures as a backtest of the same outcomes gives them.
Span spanOf(const Engine &e, const Replay::Outcomes &o, const Options &opt)
{
    Backtest::Options priced;
    priced.ticketCost = opt.ticketCost;
    priced.prizePerHit = opt.prizePerHit;
    const Backtest::Result t = Backtest::Summarise(e.Form(), o, priced);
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

QList<double> chancesOf(const Engine &e, const Replay::Outcomes &o)
{
    QList<double> out;
    out.reserve(static_cast<qsizetype>(o.size()));
    for (const Replay::Outcome &p : o)
        out << Chance::Of(e.Form(), p.straight);
    return out;
}

struct Judged {
    bool usable = false;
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

Result Run(const Engine &engine, const QList<Backtest::Draw> &draws, const Options &options, FiveDigitLookup *lookup,
           Replay::Pool &pool, const Progress &progress, const std::atomic_bool *cancel)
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
    const Backtest::Replayable ready = Backtest::PrepareReplay(engine, older, train, lookup);
    if (!ready.refusal.isEmpty()) {
        r.refusal = ready.refusal;
        r.lookupUnreadable = ready.lookupUnreadable;
        return r;
    }
    r.replayedAsWritten = ready.replayedAsWritten;

    // 五星号 is read here, on the caller's thread, when a five-star variant may need it.
    const FiveDigitTable *table = nullptr;
    if (engine.Key() == u"5") {
        table = lookup ? lookup->Table() : nullptr;
        if (!table && slotKeys.contains(QStringLiteral("shapes"))) {
            r.refusal = QStringLiteral("无法读取五星号，搜索未进行。");
            r.lookupUnreadable = true;
            return r;
        }
    }
    FixedFiveDigitLookup fixed(table);

    const QJsonObject start = engine.Save();
    QJsonObject current = start;
    std::unique_ptr<Engine> now = prepared(engine, current, &fixed);
    if (!now) {
        r.refusal = QStringLiteral("条件方案无法做号，搜索未进行。");
        return r;
    }
    std::shared_ptr<const ReplayBasis> basis = ready.basis;
    Replay::Options single;
    single.threads = 1;
    single.slotVerdicts = false;  // only counts and hits are compared
    auto outcomesOf = [&](const std::shared_ptr<const ReplayBasis> &b) {
        return *Replay::Evaluator(b, ready.periods).Base(single);
    };
    Replay::Outcomes outcomes = outcomesOf(basis);
    r.start = spanOf(engine, outcomes, options);

    const int needed = static_cast<int>(std::ceil(std::clamp(options.minHitRate, 0.0, 1.0) * train - 1e-9));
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
    // The share of the whole search: each step takes half of what is left, as
    // long as the search goes on.
    auto shareAt = [](int step, double within) { return 1.0 - std::pow(0.5, (step - 1 + within) / 4.0); };
    for (int step = 1; step <= options.maxSteps; ++step) {
        const Tally was = tallyOf(outcomes, options);
        std::vector<Move> moves = movesOf(engine, current, slotKeys);
        if (fewest && onlyClean)
            std::erase_if(moves, [&](const Move &m) { return spent.contains(moveKey(m)); });
        if (moves.empty())
            break;
        const Replay::Evaluator evaluator(basis, ready.periods);
        std::vector<Judged> judged(moves.size());
        const int total = static_cast<int>(moves.size());
        Replay::Options spreadOver;
        spreadOver.pool = &pool;
        spreadOver.cancel = cancel;
        if (progress)
            spreadOver.progress = [&](int done, int all) {
                progress(step, shareAt(step, static_cast<double>(done) / std::max(1, all)));
            };
        const bool went = Replay::SpreadOver(total, 1, spreadOver, [&](int i, int worker) {
            const Move &m = moves[static_cast<std::size_t>(i)];
            QJsonObject scheme = current;
            scheme[m.key] = m.value;
            const std::unique_ptr<Engine> e = prepared(*now, scheme, &fixed);
            if (!e)
                return;
            const auto b = e->Basis(&fixed);
            Judged &j = judged[static_cast<std::size_t>(i)];
            j.tally = tallyOf(evaluator.Variant(*b, outcomes, false, &scratch[static_cast<std::size_t>(worker)]), options);
            j.usable = true;
        });
        r.variants += total;
        if (!went) {
            // The steps taken so far are the result.
            r.cancelled = true;
            break;
        }
        // The first best move in move order, so the same input finds the same scheme.
        int best = -1;
        for (int i = 0; i < total; ++i) {
            const Judged &j = judged[static_cast<std::size_t>(i)];
            if (!j.usable)
                continue;
            if (j.tally.hits == 0) {
                if (fewest && onlyClean)
                    spent.insert(moveKey(moves[static_cast<std::size_t>(i)]));
                continue;
            }
            if (fewest) {
                // The most 注 saved per hit given up, among the moves that keep the rate.
                if (j.tally.hits < needed || j.tally.count >= was.count) {
                    if (onlyClean)
                        spent.insert(moveKey(moves[static_cast<std::size_t>(i)]));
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
        const Move &m = moves[static_cast<std::size_t>(best)];
        current[m.key] = m.value;
        now = prepared(*now, current, &fixed);
        basis = now->Basis(&fixed);
        outcomes = outcomesOf(basis);
        r.steps = step;
    }
    r.train = spanOf(engine, outcomes, options);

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

    // The newest draws, which the search never judged on.
    const Backtest::Replayable judged = Backtest::PrepareReplay(*found, draws, test, lookup);
    if (!judged.refusal.isEmpty()) {
        r = Result();
        r.refusal = judged.refusal;
        r.lookupUnreadable = judged.lookupUnreadable;
        return r;
    }
    r.testOutcomes = *Replay::Evaluator(judged.basis, judged.periods).Base(single);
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

QString UnchangedMessage(const Result &result, const Options &options)
{
    if (!result.changes.isEmpty())
        return {};
    if (options.objective == Objective::FewestCount && result.start.hitRate < options.minHitRate)
        return QStringLiteral("起始方案训练期命中率%1%已低于目标%2%，没有可加的杀号，方案未变。")
            .arg(QString::number(result.start.hitRate * 100, 'f', 1),
                 QString::number(options.minHitRate * 100, 'g', 4));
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
