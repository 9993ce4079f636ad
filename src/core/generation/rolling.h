#pragma once
// Rolling walk-forward (滚动检验): the search judged as a habit. Over the newest
// N stored draws, in folds of K periods, oldest first, the search runs on the
// T draws before each fold and its scheme is replayed on the fold, as a
// backtest replays. The folds together are a record on draws no search saw,
// beside the start scheme's own backtest over the same periods and beside
// chance. Deterministic; pure: QtCore only; the searches run on worker threads.

#include "core/generation/search.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <atomic>
#include <functional>

namespace Rolling {

inline constexpr int kDefaultFold = 50;
inline constexpr int kDefaultPeriods = 1000;

struct Options {
    int foldPeriods = kDefaultFold;  // K: each fold's periods
    int periods = kDefaultPeriods;   // N: the newest periods judged
    Search::Options search;          // T is search.trainPeriods; testPeriods is each fold's
};

struct Fold {
    QString firstPeriod, lastPeriod;  // 期号, oldest and newest of the fold
    QJsonObject scheme;               // the scheme searched for it, with "window"
    QList<Search::Change> changes;    // against the start scheme
    Search::Span train;               // the scheme over the T draws it was searched on
    Search::Span span;                // the scheme over the fold
};

// One period of the record, oldest first.
struct Period {
    QString period, draw;
    bool hit = false, startHit = false;  // the searched scheme, the start scheme
    double chance = 0, startChance = 0;  // random play of their counts
    int count = 0, startCount = 0;
};

struct Result {
    // Empty when the run went; else why not (the search's refusals, the spans
    // against the stored draws). Nothing else is set then.
    QString refusal;
    bool lookupUnreadable = false;
    bool cancelled = false;  // stopped: the folds done until then are the record
    bool replayedAsWritten = false;
    int foldsPlanned = 0;

    QList<Fold> folds;
    Search::Span record;      // the searched schemes over their folds together
    Search::Span unsearched;  // the start scheme over the same periods
    QList<Period> periods;
};

// Progress: folds done of all, and the share of the whole run, 0 .. 1. From worker threads.
using Progress = std::function<void(int foldsDone, int folds, double share)>;

// The draws a run needs (newest first).
int DrawsNeeded(const Generation::Engine &engine, const Options &options);
// The refusal when the stored draws cannot hold the periods and the training span before them.
QString ShortOfDrawsMessage(const Options &options, int stored);

Result Run(const Generation::Engine &engine, const QList<Backtest::Draw> &drawsNewestFirst, const Options &options,
           FiveDigitLookup *lookup, const Progress &progress = {}, const std::atomic_bool *cancel = nullptr);

// The verdicts: the record and the start scheme beside chance, and what searching added.
QString RecordSentence(const Result &result);
QString UnsearchedSentence(const Result &result);
QString Comparison(const Result &result);
// Said when stopped: how many folds the record holds.
QString StoppedMessage(const Result &result);

// The folds under their header (段 期号 改动的条件 命中期数 期数 随机期望命中 新条件),
// as the tab shows, copies and saves them.
QList<QStringList> Table(const Result &result);

// Cumulative hits minus what random play expects, and two standard deviations
// of random play, per period: the chart's lines.
struct Excess {
    QList<double> excess;
    QList<double> band;
};
Excess ExcessOf(const QList<bool> &hits, const QList<double> &chances);

}  // namespace Rolling
