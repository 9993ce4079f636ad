#pragma once
// Pure parsers of the draw replies and pages: texts in, draws out.

#include "data/kaijiang_record.h"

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

// True for a non-empty text of ASCII digits only.
bool IsNumeric(QStringView s);

// Start-up sync: "id|number|date" items, blanks around items and fields trimmed;
// items without a number or with a number that is not numeric are left out.
QList<FeedItem> ParseSyncReply(const QString &reply);

// Lists and newest-draw replies: "id|number" items taken as they come; items without
// a number field, and numbers that are not numeric, are left out.
QList<FeedItem> ParseListReply(const QString &reply);

// Trend chart: #chartsTable, its first TBODY, that body's TR rows in page order; the
// first TD holds the id, the third the number. Rows without three cells are left out.
QList<FeedItem> ParseTrendPage(const QString &html);

// Hanoi chart: every TR of #pagedata from the last to the first; the second TD holds
// yyyyMMdd + index, the third the number. The id is the period text from its third
// character on and the date comes from its first eight.
QList<FeedItem> ParseHanoiPage(const QString &html);

// A stored draw from an item: the item's date when it reads as yyyy-MM-dd, else the
// date made from the id; 期数 from the id's last indexDigits characters.
KaiJiangRecord ToRecord(const FeedItem &item, int indexDigits);

// History download of one day.
struct DayPage
{
    bool isResultPage = false;
    QList<KaiJiangRecord> draws;  // numeric draws only
    QString error;                // set when an index's attribute is missing
};
DayPage ParseAwardPage(const QString &page, const QDate &day);

}  // namespace DrawReplies
