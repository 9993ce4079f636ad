/*
 * Turns draw replies and web pages into lists of draws, dropping items whose id or number does not
 * pass the checks. Comma-separated replies are split directly; the trend and Hanoi pages are
 * measured by PageRefusal, parsed by Gumbo, searched by element id and read cell by cell; the
 * one-day award page is measured too but searched as plain text. Feed items become stored records
 * through ToRecord. The functions share no state, and the page parsers make their own refusal
 * check, so callers need no set order.
 */
#include "core/draws/draw_replies.h"

#include <gumbo.h>

#include <algorithm>
#include <initializer_list>
#include <memory>

namespace DrawReplies {

using DrawNumbers::IsDrawNumber;
using DrawNumbers::IsNumeric;
using DrawNumbers::IsPeriodId;

namespace {

bool isTagNameChar(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-'
        || c == u':';
}

bool isOneOf(QStringView name, std::initializer_list<const char16_t *> names)
{
    for (const char16_t *n : names)
        if (name.compare(QStringView(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}  // namespace

int EstimatedNesting(QStringView html, int stopAbove)
{
    // A browser-like count of open elements: void and self-closed tags open nothing,
    // an element that ends implicitly (li, td, p ...) closes an open one of its name,
    // an end tag closes back to its element, raw-text elements are skipped whole.
    QList<QStringView> open;
    int deepest = 0;
    const qsizetype n = html.size();
    qsizetype i = 0;
    while (i < n) {
        if (html[i] != u'<') {
            ++i;
            continue;
        }
        if (html.mid(i, 4) == u"<!--") {
            const qsizetype end = html.indexOf(u"-->", i + 4);
            // An unterminated comment swallows the rest of the page, so the scan ends here.
            i = end < 0 ? n : end + 3;
            continue;
        }
        if (i + 1 < n && (html[i + 1] == u'!' || html[i + 1] == u'?')) {
            const qsizetype end = html.indexOf(u'>', i + 2);
            i = end < 0 ? n : end + 1;
            continue;
        }
        const bool closing = i + 1 < n && html[i + 1] == u'/';
        qsizetype j = i + (closing ? 2 : 1);
        const qsizetype nameStart = j;
        while (j < n && isTagNameChar(html[j]))
            ++j;
        const QStringView name = html.mid(nameStart, j - nameStart);
        // A less-than sign with no tag name after it, as in "a < b", is plain text; moving on by
        // one character keeps the loop advancing.
        if (name.isEmpty()) {
            i = i + 1;
            continue;
        }
        // The end of the tag, past quoted attribute values.
        QChar quote;
        // A greater-than sign inside quotes does not end the tag, and a quoted value closes only
        // on the kind of mark that opened it.
        while (j < n && (html[j] != u'>' || !quote.isNull())) {
            if (quote.isNull() && (html[j] == u'"' || html[j] == u'\''))
                quote = html[j];
            else if (html[j] == quote)
                quote = QChar();
            ++j;
        }
        const bool selfClosed = j > 0 && j < n && html[j - 1] == u'/';
        i = j < n ? j + 1 : n;
        const auto closeBackTo = [&open](QStringView tag) {
            for (qsizetype k = open.size() - 1; k >= 0; --k)
                if (open[k].compare(tag, Qt::CaseInsensitive) == 0) {
                    // Drops the match and everything opened inside it: with div, p, b open, an end
                    // tag for p leaves div. A name that is not open changes nothing.
                    open.resize(k);
                    return;
                }
        };
        if (closing) {
            closeBackTo(name);
            continue;
        }
        if (isOneOf(name, {u"script", u"style", u"textarea", u"title", u"xmp", u"iframe", u"noembed", u"noframes"})) {
            // Text in these elements may look like tags, so the scan jumps to the end tag. That
            // tag then finds nothing to close, because the element was never put on the stack.
            const qsizetype end = html.indexOf(QString(u"</" + name.toString()), i, Qt::CaseInsensitive);
            i = end < 0 ? n : end;
            continue;
        }
        if (selfClosed
            || isOneOf(name, {u"area", u"base", u"br", u"col", u"embed", u"hr", u"img", u"input", u"link", u"meta",
                              u"param", u"source", u"track", u"wbr", u"keygen"}))
            continue;
        // For the start tags div, p, p, b the second p replaces the first, so the depth is 3 and
        // not 4.
        if (isOneOf(name, {u"p", u"li", u"dt", u"dd", u"tr", u"td", u"th", u"option", u"optgroup", u"tbody",
                           u"thead", u"tfoot", u"rb", u"rt", u"rp", u"colgroup"}))
            closeBackTo(name);
        open.append(name);
        deepest = std::max(deepest, int(open.size()));
        // Past the limit the exact depth no longer matters, so a result above stopAbove means at
        // least that deep.
        if (deepest > stopAbove)
            return deepest;
    }
    return deepest;
}

QString PageRefusal(QStringView html)
{
    if (html.size() > kMaxPageChars)
        return QStringLiteral("页面过大。");
    // The cheap size check comes first and bounds this scan. A depth of exactly 256 still passes;
    // counting stops at 257.
    if (EstimatedNesting(html, kMaxPageDepth) > kMaxPageDepth)
        return QStringLiteral("页面嵌套过深。");
    return {};
}

QList<FeedItem> ParseSyncReply(const QString &reply)
{
    QList<FeedItem> out;
    for (QStringView item : QStringView(reply).split(u',')) {
        item = item.trimmed();
        if (item.isEmpty())
            continue;
        const auto fields = item.split(u'|');
        if (fields.size() < 2)
            continue;
        // The item "261124001|12345|2026-11-24" fills all three fields; without the third the date
        // stays empty and ToRecord takes it from the id.
        FeedItem f{fields[0].trimmed().toString(), fields[1].trimmed().toString(),
                   fields.size() > 2 ? fields[2].trimmed().toString() : QString()};
        if (!f.id.isEmpty() && IsDrawNumber(f.number))
            out.append(std::move(f));
    }
    return out;
}

QList<FeedItem> ParseListReply(const QString &reply)
{
    QList<FeedItem> out;
    for (QStringView item : QStringView(reply).split(u',')) {
        if (item.trimmed().isEmpty())
            continue;
        const auto fields = item.split(u'|');
        if (fields.size() < 2 || fields[0].trimmed().isEmpty() || !IsDrawNumber(fields[1]))
            continue;
        // Fields after the second are ignored and the date is left empty, so ToRecord has to date
        // these draws from the id.
        out.append({fields[0].trimmed().toString(), fields[1].trimmed().toString(), {}});
    }
    return out;
}

namespace {

struct GumboDeleter
{
    // The options must be those used for parsing, since they carry the allocator that made the
    // tree.
    void operator()(GumboOutput *o) const { gumbo_destroy_output(&kGumboDefaultOptions, o); }
};
using GumboDoc = std::unique_ptr<GumboOutput, GumboDeleter>;

// The returned handle owns the whole tree, so node pointers are valid only while it lives. Gumbo's
// original_text pieces point into utf8, a temporary in the callers, so later code may read only
// the copied text and attribute values.
GumboDoc parse(const QByteArray &utf8)
{
    return GumboDoc(gumbo_parse_with_options(&kGumboDefaultOptions, utf8.constData(), size_t(utf8.size())));
}

// Leaf nodes such as text and comments have no child list and give null. The union v may be read
// only through the member that matches the node type.
const GumboVector *childrenOf(const GumboNode *node)
{
    if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE)
        return &node->v.element.children;
    if (node->type == GUMBO_NODE_DOCUMENT)
        return &node->v.document.children;
    return nullptr;
}

// Visits the nodes below `root` (and root itself when withRoot) in document order
// with an explicit stack: a page's depth must not become the call stack's. The
// visitor returns false to stop.
template <typename Visit>
void walk(const GumboNode *root, bool withRoot, Visit visit)
{
    QList<const GumboNode *> stack;
    const auto pushChildren = [&stack](const GumboNode *node) {
        // Children go on in reverse, so the first child is taken off first and its whole subtree
        // is visited before its sibling.
        if (const GumboVector *c = childrenOf(node))
            for (unsigned i = c->length; i > 0; --i)
                stack.append(static_cast<const GumboNode *>(c->data[i - 1]));
    };
    if (withRoot)
        stack.append(root);
    else
        pushChildren(root);
    while (!stack.isEmpty()) {
        const GumboNode *node = stack.takeLast();
        if (!visit(node))
            return;
        pushChildren(node);
    }
}

// Returns the first element in document order whose id matches exactly, including case, or null
// when there is none.
const GumboNode *findById(const GumboNode *root, const char *id)
{
    const GumboNode *hit = nullptr;
    walk(root, true, [&](const GumboNode *node) {
        if (node->type == GUMBO_NODE_ELEMENT) {
            const GumboAttribute *a = gumbo_get_attribute(&node->v.element.attributes, "id");
            if (a && qstrcmp(a->value, id) == 0)
                hit = node;
        }
        return hit == nullptr;
    });
    return hit;
}

// Elements of a tag below node, in document order (node itself excluded).
void collectTags(const GumboNode *node, GumboTag tag, QList<const GumboNode *> &out, bool firstOnly = false)
{
    // Without firstOnly the walk goes on below a hit, so rows of a table nested inside another are
    // collected too.
    walk(node, false, [&](const GumboNode *n) {
        if (n->type == GUMBO_NODE_ELEMENT && n->v.element.tag == tag) {
            out.append(n);
            if (firstOnly)
                return false;
        }
        return true;
    });
}

void appendText(const GumboNode *root, QByteArray &out)
{
    // Joins the text of nested elements without separators, so a number split into 12 in one tag
    // and 345 in another reads 12345.
    walk(root, true, [&out](const GumboNode *node) {
        if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE || node->type == GUMBO_NODE_CDATA)
            out.append(node->v.text.text);
        return true;
    });
}

QString innerText(const GumboNode *node)
{
    QByteArray text;
    appendText(node, text);
    return QString::fromUtf8(text).trimmed();
}

// The TD cells that are children of a row.
QList<const GumboNode *> cells(const GumboNode *row)
{
    QList<const GumboNode *> out;
    const GumboVector &children = row->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
        const auto *child = static_cast<const GumboNode *>(children.data[i]);
        // Header cells and cells of nested tables are left out; counting them would shift the
        // fixed column positions the page parsers use.
        if (child->type == GUMBO_NODE_ELEMENT && child->v.element.tag == GUMBO_TAG_TD)
            out.append(child);
    }
    return out;
}

}  // namespace

QList<FeedItem> ParseTrendPage(const QString &html)
{
    QList<FeedItem> out;
    if (!PageRefusal(html).isEmpty())
        return out;
    const GumboDoc doc = parse(html.toUtf8());
    const GumboNode *table = findById(doc->document, "chartsTable");
    if (!table)
        return out;
    QList<const GumboNode *> bodies;
    // HTML parsing puts rows written directly in a table into a TBODY of its own, so a page
    // without that tag still works.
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
        FeedItem item{innerText(tds[0]), innerText(tds[2]), {}};
        if (IsPeriodId(item.id, 3) && IsDrawNumber(item.number))
            out.append(std::move(item));
    }
    return out;
}

QList<FeedItem> ParseHanoiPage(const QString &html)
{
    QList<FeedItem> out;
    if (!PageRefusal(html).isEmpty())
        return out;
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
        const QString number = innerText(tds[2]);
        // For the period 202611240288 the tested id is 2611240288, with a four-digit index. The
        // check must come before the slicing below, which relies on fixed positions.
        if (!period.startsWith(u"20") || !IsPeriodId(QStringView(period).mid(2), 4) || !IsDrawNumber(number))
            continue;
        const QString date = period.left(4) + u'-' + period.mid(4, 2) + u'-' + period.mid(6, 2);
        out.append({period.mid(2), number, date});
    }
    return out;
}

KaiJiangRecord ToRecord(const FeedItem &item, int indexDigits)
{
    KaiJiangRecord r;
    r.riQi = QDate::fromString(item.date, QStringLiteral("yyyy-MM-dd"));
    // An empty or unreadable date falls back to the first six id characters: 261124001 gives
    // 2026-11-24. If those form no date either, riQi stays invalid and the record is returned all
    // the same.
    if (!r.riQi.isValid()) {
        const QString ymd = item.id.left(6);
        r.riQi = IsNumeric(ymd) && ymd.size() == 6 ? QDate::fromString(u"20" + ymd, QStringLiteral("yyyyMMdd"))
                                                   : QDate();
    }
    r.qiHao = item.id;
    // With three index digits 261124001 gives 1; text that is not a number gives 0.
    r.qiShu = item.id.right(indexDigits).toInt();
    r.kaiJiangHao = item.number;
    return r;
}

DayPage ParseAwardPage(const QString &page, const QDate &day, bool today)
{
    DayPage out;
    const QString dayText = day.toString(QStringLiteral("yyyy-MM-dd"));
    const QString refusal = PageRefusal(page);
    if (!refusal.isEmpty()) {
        out.error = dayText + QStringLiteral(" 的开奖页面无法使用：") + refusal;
        return out;
    }
    // Set before the ids are checked, so it can be true while error is set; a caller must look at
    // error as well.
    out.isResultPage = page.contains(u"<div class=\"lottery-results\">");
    if (!out.isResultPage) {
        out.error = dayText + QStringLiteral(" 的开奖页面没有开奖号。");
        return out;
    }
    const QString prefix = day.toString(QStringLiteral("yyMMdd"));
    for (int i = 1; i <= 59; ++i) {
        const QString id = prefix + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
        const qsizetype at = page.indexOf(u"data-period=\"" + id + u"\">");
        if (at < 0) {
            // One missing id voids the whole day: what was gathered so far is cleared, so that no
            // partial day goes out with the error.
            out.error = QStringLiteral("第%1期的开奖号未找到。").arg(id);
            out.draws.clear();
            out.pending.clear();
            return out;
        }
        // The five digits stand blank-separated just before the attribute. A digit
        // just outside them means a number of another length: no draw.
        const qsizetype from = qMax<qsizetype>(0, at - 11);
        QString digits = page.mid(from, 11 + 20);
        digits.remove(u' ');
        qsizetype before = from - 1;
        // In "9 1 2 3 4 5" the window starts at the 1, and the 9 found here marks the number as
        // longer. The bound covers a window that starts at the page's first character.
        while (before >= 0 && page[before] == u' ')
            --before;
        const bool longer = (before >= 0 && page[before].isDigit()) || (digits.size() > 5 && digits[5].isDigit());
        digits.truncate(5);
        if (!longer && IsDrawNumber(digits))
            out.draws.append({day, id, i, digits});
        else
            out.pending.append(id);
    }
    // A past day on which no id has a number is an error, although pending keeps its ids.
    if (out.draws.isEmpty() && !today)
        out.error = dayText + QStringLiteral(" 的开奖页面没有开奖号。");
    return out;
}

}  // namespace DrawReplies
