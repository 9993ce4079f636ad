#pragma once
// What a draw number and a period id look like: shared by the reply parsers, the
// data file and the import of history.

#include <QDate>
#include <QStringView>

namespace DrawNumbers {

// True for a non-empty text of ASCII digits only.
bool IsNumeric(QStringView s);

// A draw number: exactly five decimal digits once blanks, CR and LF around it are
// trimmed. Anything else is never shown as a draw nor stored.
bool IsDrawNumber(QStringView s);
// A period id of a stored lottery: yyMMdd of a real day followed by an index of
// indexDigits digits from 1 (3 for Chongqing, 4 for Hanoi).
bool IsPeriodId(QStringView id, int indexDigits);
// The day of six digits yyMMdd (20yy), read from the digits themselves (a format
// parse per row was most of an import's time); invalid when there is no such day.
QDate DayOfDigits(QStringView yyMMdd);

}  // namespace DrawNumbers
