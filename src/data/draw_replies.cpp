/*
 * Turns the texts of the draw services into draws, with no network or store access of its own.
 * Comma and pipe replies are split directly, while the two chart pages are parsed into a Gumbo
 * tree, searched by element id and read row by row through their TD cells. ToRecord makes a dated
 * record from an item, and ParseAwardPage finds one day's draws by plain text search. Tree nodes
 * belong to the GumboDoc of the function that parsed them and must not outlive it.
 */
#include "data/draw_replies.h"

#include <gumbo.h>

#include <memory>

namespace DrawReplies {

bool IsNumeric(QStringView s)
{
    if (s.isEmpty())
        return false;
    // Compares with '0' to '9' because QChar::isDigit would also accept the digits of other
    // scripts.
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

QList<FeedItem> ParseSyncReply(const QString &reply)
{
    QList<FeedItem> out;
    // The views point into reply, so whatever leaves this function has to be copied with toString.
    for (QStringView item : QStringView(reply).split(u',')) {
        item = item.trimmed();
        if (item.isEmpty())
            continue;
        const auto fields = item.split(u'|');
        if (fields.size() < 2)
            continue;
        // The date is optional: "250101001|12345" gives an empty date, and ToRecord then makes one
        // from the id.
        FeedItem f{fields[0].trimmed().toString(), fields[1].trimmed().toString(),
                   fields.size() > 2 ? fields[2].trimmed().toString() : QString()};
        if (IsNumeric(f.number))
            out.append(std::move(f));
    }
    return out;
}

QList<FeedItem> ParseListReply(const QString &reply)
{
    QList<FeedItem> out;
    for (QStringView item : QStringView(reply).split(u',')) {
        if (item.isEmpty())
            continue;
        const auto fields = item.split(u'|');
        // Nothing is trimmed here, so a number such as " 12345" fails the digit test, while
        // ParseSyncReply would accept it.
        if (fields.size() < 2 || !IsNumeric(fields[1]))
            continue;
        out.append({fields[0].toString(), fields[1].toString(), {}});
    }
    return out;
}

namespace {

struct GumboDeleter
{
    // The tree must be freed with the options it was parsed with, because they hold the allocator.
    void operator()(GumboOutput *o) const { gumbo_destroy_output(&kGumboDefaultOptions, o); }
};
using GumboDoc = std::unique_ptr<GumboOutput, GumboDeleter>;

GumboDoc parse(const QByteArray &utf8)
{
    // The original_text pieces of the tree point into utf8, which the callers pass as a temporary.
    // After the parse only the tree's own copies, such as node text and attribute values, may be
    // read.
    return GumboDoc(gumbo_parse_with_options(&kGumboDefaultOptions, utf8.constData(), size_t(utf8.size())));
}

const GumboNode *findById(const GumboNode *node, const char *id)
{
    // The document node is let through because the search starts there; it has children but no
    // attributes.
    if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_DOCUMENT)
        return nullptr;
    if (node->type == GUMBO_NODE_ELEMENT) {
        const GumboAttribute *a = gumbo_get_attribute(&node->v.element.attributes, "id");
        if (a && qstrcmp(a->value, id) == 0)
            return node;
    }
    const GumboVector &children = node->type == GUMBO_NODE_ELEMENT ? node->v.element.children
                                                                  : node->v.document.children;
    for (unsigned i = 0; i < children.length; ++i)
        if (const GumboNode *hit = findById(static_cast<const GumboNode *>(children.data[i]), id))
            return hit;
    return nullptr;
}

// Elements of a tag below node, in document order (node itself excluded).
void collectTags(const GumboNode *node, GumboTag tag, QList<const GumboNode *> &out, bool firstOnly = false)
{
    if (node->type != GUMBO_NODE_ELEMENT)
        return;
    const GumboVector &children = node->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
        const auto *child = static_cast<const GumboNode *>(children.data[i]);
        if (child->type != GUMBO_NODE_ELEMENT)
            continue;
        // A child is tested before its descendants, which gives document order. The descent goes
        // on below a match, so rows of nested tables are collected too.
        if (child->v.element.tag == tag) {
            out.append(child);
            if (firstOnly)
                return;
        }
        collectTags(child, tag, out, firstOnly);
        // This test reads a filled list as a hit, so with firstOnly the caller must pass an empty
        // list.
        if (firstOnly && !out.isEmpty())
            return;
    }
}

void appendText(const GumboNode *node, QByteArray &out)
{
    if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE || node->type == GUMBO_NODE_CDATA) {
        out.append(node->v.text.text);
        return;
    }
    if (node->type != GUMBO_NODE_ELEMENT)
        return;
    const GumboVector &children = node->v.element.children;
    for (unsigned i = 0; i < children.length; ++i)
        appendText(static_cast<const GumboNode *>(children.data[i]), out);
}

QString innerText(const GumboNode *node)
{
    QByteArray text;
    appendText(node, text);
    // The bytes of all text nodes are joined before decoding, then the blanks around the cell's
    // text are cut.
    return QString::fromUtf8(text).trimmed();
}

// The TD cells that are children of a row.
QList<const GumboNode *> cells(const GumboNode *row)
{
    QList<const GumboNode *> out;
    const GumboVector &children = row->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
        const auto *child = static_cast<const GumboNode *>(children.data[i]);
        if (child->type == GUMBO_NODE_ELEMENT && child->v.element.tag == GUMBO_TAG_TD)
            out.append(child);
    }
    return out;
}

}  // namespace

QList<FeedItem> ParseTrendPage(const QString &html)
{
    QList<FeedItem> out;
    const GumboDoc doc = parse(html.toUtf8());
    const GumboNode *table = findById(doc->document, "chartsTable");
    if (!table)
        return out;
    QList<const GumboNode *> bodies;
    // An HTML5 parser adds a TBODY where the markup leaves it out, so a plain table is found as
    // well.
    collectTags(table, GUMBO_TAG_TBODY, bodies, true);
    if (bodies.isEmpty())
        return out;
    const GumboVector &rows = bodies.first()->v.element.children;
    for (unsigned i = 0; i < rows.length; ++i) {
        const auto *row = static_cast<const GumboNode *>(rows.data[i]);
        if (row->type != GUMBO_NODE_ELEMENT || row->v.element.tag != GUMBO_TAG_TR)
            continue;
        const auto tds = cells(row);
        if (tds.size() < 3)
            continue;
        // The number is taken as the cell reads, without the digit test of the reply parsers.
        out.append({innerText(tds[0]), innerText(tds[2]), {}});
    }
    return out;
}

QList<FeedItem> ParseHanoiPage(const QString &html)
{
    QList<FeedItem> out;
    const GumboDoc doc = parse(html.toUtf8());
    const GumboNode *data = findById(doc->document, "pagedata");
    if (!data)
        return out;
    QList<const GumboNode *> rows;
    collectTags(data, GUMBO_TAG_TR, rows);
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        const auto tds = cells(*it);
        if (tds.size() < 3)
            continue;
        const QString period = innerText(tds[1]);
        // Eight date digits and at least one index digit are needed, which also drops rows with a
        // short caption there. "20250101037" gives the date 2025-01-01 and the id "250101037".
        if (period.size() < 9)
            continue;
        const QString date = period.left(4) + u'-' + period.mid(4, 2) + u'-' + period.mid(6, 2);
        out.append({period.mid(2), innerText(tds[2]), date});
    }
    return out;
}

KaiJiangRecord ToRecord(const FeedItem &item, int indexDigits)
{
    KaiJiangRecord r;
    r.riQi = QDate::fromString(item.date, QStringLiteral("yyyy-MM-dd"));
    // An empty or malformed date falls back to the id: "250101037" becomes 20250101. If its first
    // six characters are not digits, the date stays invalid.
    if (!r.riQi.isValid()) {
        const QString ymd = item.id.left(6);
        r.riQi = IsNumeric(ymd) && ymd.size() == 6 ? QDate::fromString(u"20" + ymd, QStringLiteral("yyyyMMdd"))
                                                   : QDate();
    }
    r.qiHao = item.id;
    // With three index digits "250101037" gives 37; characters that form no number give 0.
    r.qiShu = item.id.right(indexDigits).toInt();
    r.kaiJiangHao = item.number;
    return r;
}

DayPage ParseAwardPage(const QString &page, const QDate &day)
{
    DayPage out;
    out.isResultPage = page.contains(u"<div class=\"lottery-results\">");
    // An empty error with isResultPage false tells the caller that this was some other page.
    if (!out.isResultPage)
        return out;
    const QString prefix = day.toString(QStringLiteral("yyMMdd"));
    for (int i = 1; i <= 59; ++i) {
        const QString id = prefix + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
        // The quotes and the bracket are part of the search, so only a complete id can match.
        const qsizetype at = page.indexOf(u"data-period=\"" + id + u"\">");
        if (at < 0) {
            // Draws found before the gap stay in the result beside the error.
            out.error = QStringLiteral("第%1期的开奖号未找到。").arg(id);
            return out;
        }
        // The five digits stand blank-separated just before the attribute.
        QString digits = page.mid(qMax<qsizetype>(0, at - 11), 11 + 20);
        // The cut starts 11 characters before the attribute. Without blanks, "1 2 3 4 5" followed
        // by markup starts with "12345", and the first five characters are kept.
        digits.remove(u' ');
        digits.truncate(5);
        // An index whose five characters are not all digits is left out without an error, unlike a
        // missing attribute.
        if (digits.size() == 5 && IsNumeric(digits))
            out.draws.append({day, id, i, digits});
    }
    return out;
}

}  // namespace DrawReplies
