#pragma once
// Writes and reads of the data file that only tests and benchmarks need: filling
// 开奖表 and 随机大底 directly, and queries that check the lookup tables' contents.

#include "io/store/data_file.h"
#include "io/store/draw_table.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <cstdint>

namespace StoreFixtures {

using Signature = DrawTable::Signature;

bool ClearDay(DataFile &file, const QDate &day);
// Rows holding this period id; -1 on failure.
int CountPeriod(DataFile &file, const QString &qiHao);
// Duplicate-checked insert: true only when the row was added.
bool StoreFedDraw(DataFile &file, const KaiJiangRecord &r);
// Duplicate-checked inserts in one transaction; the number added, or -1 when the
// batch failed (nothing is kept then).
int StoreFedDraws(DataFile &file, const QList<KaiJiangRecord> &draws);
// Deletes every draw and stores these, in one transaction.
bool ReplaceAllDraws(DataFile &file, const QList<KaiJiangRecord> &draws);
// Deletes the day's draws and stores these, in one transaction.
bool ReplaceDay(DataFile &file, const QDate &day, const QList<KaiJiangRecord> &draws);
struct DayDraws
{
    QDate day;
    QList<KaiJiangRecord> draws;
};
// Several days at once, all in one transaction.
bool ReplaceDays(DataFile &file, const QList<DayDraws> &days);

// A full disk as the program's connection sees it: no page beyond the file's
// present size (on), or the usual limit again (off).
bool SetDiskFull(DataFile &file, bool full);

bool DeleteRandomSets(DataFile &file, const QString &type);
bool AddRandomSets(DataFile &file, const QString &type, const QStringList &sets);

// Numbers of 四星号 having none of the shapes in the mask (bit i: Mod4Xing::Shape4(i)).
QStringList FourDigitWithoutShapes(DataFile &file, std::uint16_t shapeMask);
struct FiveDigitFilter
{
    std::uint8_t shapesAbsent = 0;  // these flag columns must be 0
    QStringList excludedZuXuan;     // stored forms ("组60", "豹子", ...)
    QString haoMa;                  // when set, only this number
};
QStringList FiveDigitSurvivors(DataFile &file, const FiveDigitFilter &filter);
QStringList FiveDigitNumbersOfIds(DataFile &file, Signature kind, const QList<int> &ids);
// The id of a combination in bracket form; -1 when none.
int IdOfCombination(DataFile &file, Signature kind, const QString &combination);

}  // namespace StoreFixtures
