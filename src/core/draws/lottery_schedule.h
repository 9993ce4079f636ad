#pragma once
// The three lotteries, their timetables and period ids, and the draw timer's tick
// as a pure function of the state it reads.

#include <QDateTime>
#include <QString>
#include <QTime>
#include <array>

enum class LotteryKind { ChongQing = 0, TengXun = 1, HaNei = 2 };

// "重庆时时彩", "腾讯分分彩", "河内5分彩"
QString LotteryName(LotteryKind kind);

// Time of day of each draw index, from 1. Entries a lottery does not write keep
// what an earlier lottery wrote.
class KaiJiangTime
{
public:
    static constexpr int kSize = 288;
    // The entry as "HH:mm:ss"; empty for an index never written or out of range.
    QString Text(int index) const;
    QTime At(int index) const;
    void Set(int index, const QTime &t);

private:
    std::array<QTime, kSize + 1> m_times{};
};

void InitKaiJiangTime(KaiJiangTime &table, LotteryKind kind);

// Draws a day: 59, 1440, 288.
int DrawsPerDay(LotteryKind kind);

// The period id that follows a newest id. Empty when the id is not of its lottery's form.
QString NextQiHaoCQ(const QString &newestId, const QDateTime &now);
QString NextQiHaoHN(const QString &newestId, const QDateTime &now);

// The minute lottery's current index: minutes since midnight, 0 read as 1440.
int TxCurrentIndex(const QDateTime &now);

// Seconds as a time of day, "HH:mm:ss".
QString SecondsAsTime(qint64 seconds);

// Date of a draw made from its id: "20" + yyMMdd.
QDate DateOfQiHao(const QString &qiHao);

enum class TickAction {
    None,
    LoadList,     // Chongqing: LoadCQ_List
    FetchNewest,  // GetCQ_HaoMa, UpdateTX_HaoMa, or the Hanoi page fetch
};

struct TickResult
{
    bool labelChanged = false;
    QString label;             // the countdown label's new text when labelChanged
    TickAction action = TickAction::None;
    int intervalMs = 0;        // 0: keep the timer's interval
    QString nextQiHao;         // NextQiHao after the tick
};

// One tick of the draw timer. gridNewestId is the period id of the grid's first data
// row, empty when the grid holds no draw.
TickResult DrawTick(LotteryKind kind, const QString &nextQiHao, const QString &gridNewestId,
                    const KaiJiangTime &table, const QDateTime &now);
