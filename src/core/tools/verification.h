#pragma once
// Verification of a base set against past draws (大底验证): every draw is a hit
// ("中") when its 统计号 is one of the base set's numbers, else a miss ("挂"); the
// longest runs of hits and misses are reported.

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace ModCheckHaoMa {

inline constexpr std::array<const char *, 4> kPeriodItems{"1000期", "5000期", "10000期", "20000期"};
// "5000期" -> 5000; -1 for anything that is not a positive count with "期".
int PeriodsOf(const QString &item);

// The base-set box's tidy-up on every change: trim, line breaks, "$" and "^" to
// blanks, runs of blanks to one. Done in the text's own buffer: a text handed over
// with std::move is not copied.
QString NormaliseDaDi(QString text);
// What the count label shows after a change of the (normalised) text; nullopt
// when some item has another length than the width (the label stays as it was).
std::optional<int> CountAfterChange(const QString &normalised, int width);

QString StoredCountText(int storedDraws);     // "当前数据库包含" N "条开奖记录"
QString NoPositionMessage();                  // "请选择要验证的位数。"
QString EmptyDaDiMessage();                   // "请粘贴大底再进行验证。"
QString WidthMismatchMessage(int width);
QString ShortageMessage(int storedDraws);     // fewer stored draws than the period count

enum class Status {
    Ok,
    EmptyDaDi,      // information message
    NoRows,         // nothing loaded: stop without a message
    NoPosition,     // error message
    WidthMismatch,  // error message
};

struct Runs
{
    int longestHit = 0;
    int longestMiss = 0;
    int hitStartRow = -1;   // 0-based row where the longest hit run begins, -1 for none
    int missStartRow = -1;  // likewise for the longest miss run
};
// Runs over verdicts listed newest first; of equal runs the newer one is kept.
Runs WalkRuns(const std::vector<bool> &hits);

struct CheckResult
{
    Status status = Status::Ok;
    QString message;  // for the statuses that show one
    std::vector<bool> hits;
    Runs runs;
};
// The check of "开始验证": the normalised base set against the rows' 统计号 (newest
// first), width = the number of positions selected.
CheckResult Check(const QString &normalisedDaDi, const QStringList &tongJiHaos, int width);
// "当前验证结果：" with the two runs.
QString ResultText(const Runs &runs);

}  // namespace ModCheckHaoMa
