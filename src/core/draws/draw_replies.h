#pragma once
// Pure parsers of the draw replies and pages: texts in, draws out.

#include "core/draws/kaijiang_record.h"
#include "core/model/draw_numbers.h"

#include <QList>
#include <QString>

// One draw as a reply gives it; date is empty when the reply has none.
struct FeedItem
{
    QString id;
    QString number;
    QString date;

    bool operator==(const FeedItem &) const = default;
};

namespace DrawReplies {


// Pages are refused before they are parsed when they are larger or nested deeper
// than any real draw page: the parser's time grows with the square of the depth.
inline constexpr qsizetype kMaxPageChars = 2 * 1024 * 1024;
inline constexpr int kMaxPageDepth = 256;
// Why a page is refused; empty when it may be parsed.
QString PageRefusal(QStringView html);
// Depth of element nesting a browser would build, estimated from the tags without
// parsing; stops counting once it passes `stopAbove`.
int EstimatedNesting(QStringView html, int stopAbove);

// Start-up sync: "id|number|date" items, blanks around items and fields trimmed;
// items without an id, without a number or with a number that is not a draw number
// are left out.
QList<FeedItem> ParseSyncReply(const QString &reply);

// Lists and newest-draw replies: "id|number" items; items without an id or a number
// field, and numbers that are not draw numbers, are left out. Fields are trimmed.
QList<FeedItem> ParseListReply(const QString &reply);

// Trend chart: #chartsTable, its first TBODY, that body's TR rows in page order; the
// first TD holds the id, the third the number. Rows without three cells, without a
// Chongqing id or without a draw number are left out; a refused page gives none.
QList<FeedItem> ParseTrendPage(const QString &html);

// Hanoi chart: every TR of #pagedata from the last to the first; the second TD holds
// yyyyMMdd + index, the third the number. The id is the period text from its third
// character on and the date comes from its first eight. Rows without a Hanoi id or a
// draw number are left out; a refused page gives none.
QList<FeedItem> ParseHanoiPage(const QString &html);

// A stored draw from an item: the item's date when it reads as yyyy-MM-dd, else the
// date made from the id; 期数 from the id's last indexDigits characters.
KaiJiangRecord ToRecord(const FeedItem &item, int indexDigits);

// History download of one day. A page counts only when it is a result page of that
// day with all 59 attributes and at least one draw; anything else sets `error`.
struct DayPage
{
    bool isResultPage = false;
    QList<KaiJiangRecord> draws;  // draw numbers only
    QStringList pending;          // ids the page shows no number for (not drawn yet)
    QString error;                // why the page is not usable; names the day or the id
};
// Today's page may show no draw yet (`today`); any earlier day must show one.
DayPage ParseAwardPage(const QString &page, const QDate &day, bool today = false);

}  // namespace DrawReplies
