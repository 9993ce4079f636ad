/*
 * Helpers that turn typed text into number flags, sorted values or digit masks, and test numbers
 * against them. Number lists are read by two scanners, one taking every number that occurs inside
 * a run of digits, the other only whole separated entries, and both feed the same collectors.
 * Groups and pairs become masks with one bit per digit, which the hit tests combine with AND. The
 * rest settles the tolerance, tidies typed text and builds the list of recent numbers from draws.
 * No state is kept between calls.
 */
#include "core/generation/kit/slot_rules.h"
#include "core/model/positions.h"

#include "core/model/base_set_text.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace SlotRules {

// With three conditions in force the toggles 0 to 3 are shown, since from none to all of them may
// fail. A count of zero or less shows every toggle, and more than nine still stops at 9.
DigitToggles ShownTolerance(int inForceCount)
{
    if (inForceCount <= 0)
        return DigitToggles().set();
    DigitToggles shown;
    for (int i = 0; i <= std::min(inForceCount, 9); ++i)
        shown.set(static_cast<std::size_t>(i));
    return shown;
}

// `used` is never empty on return. With 5 ticked and 0 to 3 shown, TickedShownOrNot uses 5; the
// other rules find nothing in common and use 0. Except under ShownAndTickedNoTick, a 0 used this
// way is also ticked, and `tickedZero` reports it.
Tolerance ChooseTolerance(const DigitToggles &ticked, const DigitToggles &shown, ToleranceRule rule)
{
    Tolerance t;
    t.ticked = ticked;
    t.used = rule == ToleranceRule::TickedShownOrNot ? ticked : ticked & shown;
    if (t.used.none()) {
        t.used.set(0);
        if (rule != ToleranceRule::ShownAndTickedNoTick) {
            t.ticked.set(0);
            t.tickedZero = true;
        }
    }
    return t;
}

// "1,12" becomes "[1][12]", so that HoldsWhole, searching for "[1]", cannot match the 1 inside 12.
QString Bracketed(const QString &commaList)
{
    QString s = commaList;
    s.replace(u',', QStringLiteral("]["));
    return u'[' + s + u']';
}

bool HoldsWhole(const QString &bracketedList, const QString &value)
{
    return bracketedList.contains(u'[' + value + u']');
}

namespace {

// Every number of `width` digits whose text occurs in the text, as put(value)
// (a value may come more than once).
template <typename Put> void forOccurring(QStringView text, int width, Put put)
{
    // The remainder drops the oldest digit, so the window slides: "1234" at width 2 puts 12, 23
    // and 34. Any other character resets both counters, and no number spans a gap.
    int run = 0;    // digits just read
    int value = 0;  // the last `width` of them
    const int top = ModFunction::PowerOfTen(width);
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < u'0' || u > u'9') {
            run = 0;
            value = 0;
            continue;
        }
        value = (value * 10 + (u - u'0')) % top;
        if (++run >= width)
            put(value);
    }
}

// Every entry that names a number of `width` digits, as put(value). One pass
// without building the entries: base sets run to 100 000 of them.
template <typename Put> void forListed(QStringView text, int width, Put put)
{
    int value = 0, length = 0;
    bool digits = true;
    // Ends an entry and puts it if it had 1 to `width` characters, all digits. A shorter entry
    // counts by its value, so "7" and "007" are the same at width 3; longer ones are dropped, and
    // so are the empty ones between adjacent separators.
    const auto close = [&] {
        if (length > 0 && length <= width && digits)
            put(value);
        value = 0;
        length = 0;
        digits = true;
    };
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (ModFunction::IsEntrySeparator(u)) {
            close();
            continue;
        }
        ++length;
        if (u >= u'0' && u <= u'9')
            value = length <= width ? value * 10 + (u - u'0') : value;
        else
            digits = false;
    }
    // The last entry has no separator after it and would be lost without this call.
    close();
}

// One flag for each number below ten to the power of `width`, indexed by value. Both scanners put
// only values of at most `width` digits, which keeps the index in range.
template <typename For> std::vector<std::uint8_t> flagsOf(QStringView text, int width, For each)
{
    std::vector<std::uint8_t> flags(static_cast<std::size_t>(ModFunction::PowerOfTen(width)), 0);
    each(text, width, [&](int v) { flags[static_cast<std::size_t>(v)] = 1; });
    return flags;
}

// Sorting comes first because std::unique only removes equal neighbours.
template <typename For> std::vector<int> valuesOf(QStringView text, int width, For each)
{
    std::vector<int> values;
    each(text, width, [&](int v) { values.push_back(v); });
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

}  // namespace

std::vector<std::uint8_t> OccurringNumbers(QStringView text, int width)
{
    return flagsOf(text, width, [](QStringView t, int w, auto put) { forOccurring(t, w, put); });
}

// Unlike OccurringNumbers, this does not look inside longer entries: "123" at width 2 sets nothing
// here, but sets 12 and 23 there.
std::vector<std::uint8_t> ListedNumbers(QStringView text, int width)
{
    return flagsOf(text, width, [](QStringView t, int w, auto put) { forListed(t, w, put); });
}

std::vector<int> OccurringValues(QStringView text, int width)
{
    return valuesOf(text, width, [](QStringView t, int w, auto put) { forOccurring(t, w, put); });
}

std::vector<int> ListedValues(QStringView text, int width)
{
    return valuesOf(text, width, [](QStringView t, int w, auto put) { forListed(t, w, put); });
}

// Collects each "(…)" with its parentheses. A second "(" restarts the token and a ")" without an
// open one is ignored, so "(a(b)c)" yields only "(b)".
QSet<QString> SignatureTokens(const QString &list)
{
    QSet<QString> out;
    qsizetype open = -1;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QChar c = list.at(i);
        if (c == u'(') {
            open = i;
        } else if (c == u')') {
            if (open >= 0)
                out.insert(list.mid(open, i - open + 1));
            open = -1;
        }
    }
    return out;
}

// Weighted counting takes every place, the other each distinct digit once: for the digits 1, 1, 2
// and a mask of 1 alone the results are 2 and 1.
int BankerHits(const int *digits, int width, std::uint16_t bankerMask, bool weighted)
{
    if (weighted) {
        int k = 0;
        for (int i = 0; i < width; ++i)
            k += (bankerMask >> digits[i]) & 1;
        return k;
    }
    std::uint16_t mask = 0;
    for (int i = 0; i < width; ++i)
        mask |= Bit(digits[i]);
    return std::popcount(static_cast<unsigned>(mask & bankerMask));
}

// Without Separators only single spaces divide the text. Empty pieces are kept as zero masks, for
// example from a leading space; GroupsHit never counts them, but they do add to the size of the
// result.
std::vector<std::uint16_t> GroupMasks(const QString &text, GroupSplit split)
{
    QString s = text;
    if (split == GroupSplit::Separators) {
        for (QChar c : {QChar(u','), QChar(u'　'), QChar(u'|'), QChar(u'，'), QChar(u'$'), QChar(u'*')})
            s.replace(c, u' ');
        while (s.contains(QStringLiteral("  ")))
            s.replace(QStringLiteral("  "), QStringLiteral(" "));
    }
    std::vector<std::uint16_t> groups;
    for (QStringView g : QStringView(s).split(u' ')) {
        std::uint16_t m = 0;
        for (QChar ch : g)
            if (ch >= u'0' && ch <= u'9')
                m |= Bit(ch.unicode() - u'0');
        groups.push_back(m);
    }
    return groups;
}

int GroupsHit(std::uint16_t digitMask, const std::vector<std::uint16_t> &groups)
{
    int hit = 0;
    for (std::uint16_t g : groups)
        hit += (g & digitMask) != 0;
    return hit;
}

// For the digits 2, 5 and 9 the lowest bit is 2 and the highest 15 - 6 = 9, a span of 7. The 15
// relies on the mask being 16 bits wide, and at least one bit must be set, as an empty mask has no
// span.
int SpanOfMask(std::uint16_t digitMask)
{
    const int lo = std::countr_zero(static_cast<unsigned>(digitMask));
    const int hi = 15 - std::countl_zero(digitMask);
    return hi - lo;
}

// Only the first two characters of a piece are read, and pieces that are shorter or start with
// anything but two digits are skipped without notice.
std::vector<std::uint16_t> PairMasks(const QString &text)
{
    std::vector<std::uint16_t> pairs;
    for (QStringView piece : QStringView(text).split(u',')) {
        if (piece.size() < 2)
            continue;
        std::uint16_t m = 0;
        bool digits = true;
        for (int i = 0; i < 2; ++i) {
            const char16_t ch = piece[i].unicode();
            if (ch < u'0' || ch > u'9')
                digits = false;
            else
                m |= Bit(ch - u'0');
        }
        if (digits)
            pairs.push_back(m);
    }
    return pairs;
}

bool PairFree(std::uint16_t digitMask, const std::vector<std::uint16_t> &pairs)
{
    // Both digits of a pair must be present to refuse: a number with 1, 2 and 5 fails on "12" but
    // passes "13". An empty list refuses nothing.
    for (std::uint16_t p : pairs)
        if ((digitMask & p) == p)
            return false;
    return true;
}

// Reads leading spaces, one optional sign and then digits up to the first other character: " -12x"
// gives -12, and text without digits gives 0.
int PeriodValue(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i) == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-'))
        negative = text.at(i++) == u'-';
    qint64 v = 0;
    while (i < n && text.at(i) >= u'0' && text.at(i) <= u'9') {
        // Capping at each step keeps the next product far inside 64 bits and lets the result,
        // negated or not, fit an int.
        v = std::min<qint64>(v * 10 + (text.at(i).unicode() - u'0'), std::numeric_limits<int>::max());
        ++i;
    }
    return static_cast<int>(negative ? -v : v);
}

int NumberValue(const QString &text, int width)
{
    // The length is compared first, so "7" is not taken for "007" at width 3.
    return text.size() == width ? ModFunction::DigitsValue(text) : -1;
}

bool IsWhollyNumeric(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Stricter than PairMasks: once spaces are removed and wide commas made plain, each piece must be
// exactly two digits. "12, 56" passes, while "12,,56" or a trailing comma fails.
bool IsPairFieldValid(const QString &text)
{
    if (text.isEmpty())
        return true;
    QString s = text;
    s.remove(u' ');
    s.replace(u'，', u',');
    for (QStringView piece : QStringView(s).split(u',')) {
        if (piece.size() != 2)
            return false;
        for (QChar ch : piece)
            if (ch < u'0' || ch > u'9')
                return false;
    }
    return true;
}

QString PairFieldMessage()
{
    return QStringLiteral("输入二码组合，格式为：12,56,89\n\n每二码之间请用逗号分隔。");
}

// Runs of separators shrink to one comma and none stays at either end: " 1 2，，3" becomes "1,2,3".
QString CommaList(const QString &typed)
{
    QString s = typed;
    for (QChar &c : s)
        if (c.isSpace() || c == u'，' || c == u'、')
            c = u',';
    return s.split(u',', Qt::SkipEmptyParts).join(u',');
}

QString TrimSpaces(const QString &s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b) == u' ')
        ++b;
    while (e > b && s.at(e - 1) == u' ')
        --e;
    return s.mid(b, e - b);
}

// With empty `text` the joined string starts with a space; trimming removes it, which also spares
// GroupMasks an empty group.
QString AddBankerGroup(const QString &text, const QString &group)
{
    return TrimSpaces(text.contains(group) ? text : text + u' ' + group);
}

QString TongJiHao(const QString &draw, const Positions &positions)
{
    // Anything but five digits gives an empty string, which RecentNumbersText then passes over by
    // its length.
    if (draw.size() != 5 || ModFunction::DigitsValue(draw) < 0)
        return {};
    return ModWeiShu::TongJiHao(draw, ModWeiShu::Selection(positions));
}

}  // namespace SlotRules

namespace SlotRules {

std::optional<QString> RecentNumbersText(const QStringList &drawNumbers, const Positions &positions, int width,
                                         bool groupForm)
{
    // No value means the number of positions does not match the width; an empty string means they
    // match but no draw gave a number.
    if (static_cast<int>(positions.count()) != width)
        return std::nullopt;
    QString list;
    for (const QString &draw : drawNumbers) {
        QString n = TongJiHao(draw, positions);
        if (n.size() != width)
            continue;
        // Sorting the digits makes 321 and 213 both 123, so they are listed once.
        if (groupForm)
            std::sort(n.begin(), n.end());
        // Entries all have `width` characters with spaces between them, so a match here is a whole
        // entry and not a part of two.
        if (list.contains(n))
            continue;
        if (!list.isEmpty())
            list += u' ';
        list += n;
    }
    return list;
}

// Passing through flags indexed by value drops duplicates and the order in which the numbers were
// typed.
QString SortedNumbers(const QString &text, int width)
{
    return ModFunction::JoinFlagged(OccurringNumbers(text, width), width);
}

}  // namespace SlotRules
