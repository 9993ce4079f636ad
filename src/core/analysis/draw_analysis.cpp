/*
 * Turns a list of draws, newest first, into a filled Table of texts and colours. Build picks the
 * builder: jiBen, fenBu and erMa give one row per draw and share drawTable, while pattern gives
 * one row per possible pattern. A builder turns texts and colour pairs into numbers with AddText,
 * Number and Style and places these with Set; columns has to be set before SetRows, which sizes
 * the cells from it. The draw lists count omissions and gaps from the oldest row up, so each count
 * continues from the rows below it.
 */
#include "core/analysis/draw_analysis.h"

#include "core/model/base_set_text.h"
#include "core/model/digit_attributes.h"
#include "core/model/positions.h"

#include <QHash>
#include <algorithm>

namespace DrawAnalysis {

// The index equals the View value, as the captions stand in the enum's order: "012路遗漏" gives 3,
// which is View::Lu012. The match is exact.
int ViewIndex(const QString &caption)
{
    for (int i = 0; i < kViews; ++i)
        if (caption == QString::fromUtf8(kViewCaptions[static_cast<std::size_t>(i)]))
            return i;
    return -1;
}

// Build sends whatever is not one of its three named views to pattern, so a new view needs a case
// there as well as a decision here.
bool IsPatternView(View view)
{
    return view == View::Lu012 || view == View::DaXiao || view == View::JiOu || view == View::BianZhong;
}

namespace {

QString attributeName(View view)
{
    switch (view) {
    case View::Lu012: return QStringLiteral("012路");
    case View::DaXiao: return QStringLiteral("大小");
    case View::JiOu: return QStringLiteral("奇偶");
    case View::BianZhong: return QStringLiteral("边中");
    default: return {};
    }
}

// Pattern of a 统计号 as an index into Patterns(view, width).
int patternIndex(View view, QStringView tongJiHao)
{
    // Reads the digits as a number in base 3 or 2, first position highest. "507" by 012路 gives 2,
    // 0, 1 and so 2*9 + 0*3 + 1 = 19, where Patterns holds "201".
    int index = 0;
    for (QChar c : tongJiHao) {
        const int d = c.digitValue();
        switch (view) {
        case View::Lu012: index = index * 3 + d % 3; break;
        // In the two-letter views 0 stands for the first letter in Patterns (大, 奇, 边) and 1 for
        // the second; both places must agree or counts land on the wrong row.
        case View::DaXiao: index = index * 2 + (d >= 5 ? 0 : 1); break;
        case View::JiOu: index = index * 2 + (d % 2 == 1 ? 0 : 1); break;
        default: index = index * 2 + (QStringView(u"01789").contains(c) ? 0 : 1); break;
        }
    }
    return index;
}

// 序号, 期号 and 开奖号 of every row.
void fillDraws(Table &t, const QList<Draw> &draws)
{
    const std::uint8_t qiHao = t.Style(kQiHaoText, kNoColour), haoMa = t.Style(kKaiJiangHaoText, kNoColour);
    for (int r = 0; r < draws.size(); ++r) {
        t.Set(r, 0, t.Number(r + 1));
        t.Set(r, 1, t.AddText(draws[r].qiHao), qiHao);
        t.Set(r, 2, t.AddText(draws[r].kaiJiangHao), haoMa);
    }
}

// Omission counted from the oldest row upward: a row where `hit` holds shows "0"
// in the hit colours, any other the rows in a row up to it without a hit.
template <typename Hit>
void fillOmission(Table &t, int column, int rows, Hit hit, std::uint32_t hitText, std::uint32_t hitBack,
                  std::uint32_t background = kNoColour)
{
    const std::uint8_t hitStyle = t.Style(hitText, hitBack), missStyle = t.Style(kGreyText, background);
    const int zero = t.Number(0);
    // With six rows and hits in rows 1 and 4, the rows from 5 up to 0 show 1, 0, 1, 2, 0, 1. A
    // column without a hit reaches the number of rows at the top.
    int run = 0;
    for (int r = rows - 1; r >= 0; --r) {
        if (hit(r)) {
            run = 0;
            t.Set(r, column, zero, hitStyle);
        } else {
            t.Set(r, column, t.Number(++run), missStyle);
        }
    }
}

// Value and gap columns of one attribute: the gap is the count of older rows
// passed before the nearest one with the same value, or of all older rows.
void fillAttribute(Table &t, int column, const QStringList &values, std::uint32_t background)
{
    // Each value once among the texts, with the nearest row below that holds it.
    struct Seen {
        int text = 0, row = 0;
    };
    QHash<QString, Seen> nearestBelow;
    const std::uint8_t value = t.Style(kValueText, background), gapStyle = t.Style(kGreyText, background);
    const int n = static_cast<int>(values.size());
    for (int r = n - 1; r >= 0; --r) {
        auto it = nearestBelow.find(values[r]);
        // For values A, B, A, A from newest to oldest, the gaps from the bottom up are 0, 0, 2, 1:
        // B has no older match and counts both rows under it, the top A passes over B alone.
        const int gap = it == nearestBelow.end() ? n - 1 - r : it->row - r - 1;
        // AddText does not look for a text it already has, so the map does. An empty value counts
        // as a value too: it gets text 0 and a gap like the others.
        if (it == nearestBelow.end())
            it = nearestBelow.insert(values[r], {t.AddText(values[r]), r});
        t.Set(r, column, it->text, value);
        t.Set(r, column + 1, t.Number(gap), gapStyle);
        it->row = r;
    }
}

QStringList repeated(const QString &text, int times)
{
    return QStringList(times, text);
}

QStringList digitCaptions()
{
    QStringList out;
    for (int d = 0; d <= 9; ++d)
        out << QString::number(d);
    return out;
}

QStringList pairCaptions()
{
    QStringList out;
    for (int i = 0; i <= 9; ++i)
        for (int j = i + 1; j <= 9; ++j)
            out << QString::number(i) + QString::number(j);
    return out;
}

QStringList drawHeader()
{
    return {QStringLiteral("序号"), QStringLiteral("期号"), QStringLiteral("开奖号")};
}

// A view listing the draws: its two header rows, widths (the last one repeated
// for the remaining columns), and 序号, 期号 and 开奖号 filled in.
Table drawTable(const QStringList &top, const QStringList &bottom, QList<int> widths, const QList<Draw> &draws)
{
    Table t;
    t.header = {top, bottom};
    t.mergeAcross = {true, false};
    // SetRows multiplies by columns, so this comes first. widths must hold at least one value, as
    // the last one fills the rest: fenBu's four widths cover 53 columns, 50 of them 20 wide.
    t.columns = static_cast<int>(top.size());
    while (widths.size() < t.columns)
        widths << widths.last();
    t.columnWidths = widths;
    t.SetRows(static_cast<int>(draws.size()));
    fillDraws(t, draws);
    return t;
}

// Columns 0 to 3 hold the draw and its 统计号, 4 to 17 the seven attributes with their gaps, 18 to 27
// the ten digits. The attribute names fix the header order, and the list of value columns further
// down must follow it.
Table jiBen(const QList<Draw> &draws, const QString &selection)
{
    const QStringList attributes{QStringLiteral("组选"), QStringLiteral("和值"), QStringLiteral("跨度"),
                                 QStringLiteral("012路"), QStringLiteral("大小"), QStringLiteral("奇偶"),
                                 QStringLiteral("边中")};
    QStringList top = drawHeader() + QStringList{QStringLiteral("统计号")};
    QStringList bottom = top;
    for (const QString &a : attributes) {
        top << a << a;
        bottom << a << QStringLiteral("遗");
    }
    top << repeated(QStringLiteral("0-9遗漏"), 10);
    bottom << digitCaptions();
    Table t = drawTable(top, bottom, {40, 80, 55, 55, 45, 30, 35, 30, 35, 30, 45, 30, 66, 30, 66, 30, 66, 30, 24}, draws);
    const int n = static_cast<int>(draws.size());
    if (selection.isEmpty())
        return t;

    QStringList tongJi, zuXuan, heZhi, kuaDu, lu, daXiao, jiOu, bianZhong;
    std::vector<std::uint16_t> masks;
    masks.reserve(static_cast<std::size_t>(n));
    for (const Draw &d : draws) {
        // Entry r of each list belongs to row r, so a damaged number has to add an entry too or
        // the rows after it would shift.
        const QString h = ModWeiShu::TongJiHao(d.kaiJiangHao, selection);
        tongJi << h;
        // A damaged stored number shows itself and no attributes.
        const bool digits = modXingTai::IsHaoMa(h);
        zuXuan << GroupValue(h);
        heZhi << (digits ? QString::number(modXingTai::GetHeZhi(h)) : QString());
        kuaDu << (digits ? QString::number(modXingTai::GetKuaDu(h)) : QString());
        lu << (digits ? modXingTai::Get012Lu(h) : QString());
        daXiao << (digits ? modXingTai::GetDaXiao(h) : QString());
        jiOu << (digits ? modXingTai::GetJiOu(h) : QString());
        bianZhong << (digits ? modXingTai::GetBianZhong(h) : QString());
        // Bit d is tested for digit d below. A mask of 0 makes a damaged number a miss for all ten
        // digits.
        masks.push_back(digits ? modXingTai::DigitMask(h) : 0);
    }
    const std::uint8_t tongJiStyle = t.Style(kTongJiHaoText, kNoColour);
    for (int r = 0; r < n; ++r)
        t.Set(r, 3, t.AddText(tongJi[r]), tongJiStyle);
    const QList<const QStringList *> columns{&zuXuan, &heZhi, &kuaDu, &lu, &daXiao, &jiOu, &bianZhong};
    for (int a = 0; a < columns.size(); ++a)
        fillAttribute(t, 4 + 2 * a, *columns[a], a % 2 == 0 ? kLavender : kPaleGreen);
    for (int d = 0; d < 10; ++d)
        fillOmission(
            t, 18 + d, n, [&](int r) { return (masks[static_cast<std::size_t>(r)] >> d) & 1u; }, kHitText, kHitBack);
    return t;
}

// Takes no selection: all five positions are shown, ten columns each, so digit d of position p is
// in column 3 + 10p + d.
Table fenBu(const QList<Draw> &draws)
{
    QStringList top = drawHeader(), bottom = drawHeader();
    for (int p = 0; p < 5; ++p) {
        top << repeated(QString::fromUtf8(ModWeiShu::kPositionNames[static_cast<std::size_t>(p)]) + u'位', 10);
        bottom << digitCaptions();
    }
    Table t = drawTable(top, bottom, {40, 80, 55, 20}, draws);
    const int n = static_cast<int>(draws.size());
    for (int p = 0; p < 5; ++p) {
        const bool alt = p % 2 == 1;  // 千 and 十
        for (int d = 0; d < 10; ++d) {
            const QChar digit(u'0' + d);
            fillOmission(
                t, 3 + p * 10 + d, n,
                [&](int r) {
                    const QString &h = draws[r].kaiJiangHao;
                    // A stored number shorter than five characters counts as a miss at the
                    // positions it lacks, without an index out of range.
                    return p < h.size() && h.at(p) == digit;
                },
                alt ? kAltHitText : kHitText, alt ? kAltHitBack : kHitBack, alt ? kPaleGreen : kLavender);
        }
    }
    return t;
}

Table erMa(const QList<Draw> &draws, const QString &selection)
{
    QStringList top = drawHeader() + QStringList{QStringLiteral("统计号")};
    QStringList bottom = top;
    top << repeated(QStringLiteral("二码组合遗漏"), 45);
    bottom << pairCaptions();
    Table t = drawTable(top, bottom, {40, 80, 55, 55, 21}, draws);
    const int n = static_cast<int>(draws.size());
    // With fewer than two positions on, only the draws are listed.
    if (selection.size() < 2)
        return t;
    std::vector<std::uint16_t> masks;
    masks.reserve(static_cast<std::size_t>(n));
    const std::uint8_t tongJiStyle = t.Style(kTongJiHaoText, kNoColour);
    for (int r = 0; r < n; ++r) {
        const QString h = ModWeiShu::TongJiHao(draws[r].kaiJiangHao, selection);
        t.Set(r, 3, t.AddText(h), tongJiStyle);
        masks.push_back(modXingTai::IsHaoMa(h) ? modXingTai::DigitMask(h) : 0);
    }
    // Steps on with the pairs from column 4 to 48; the two loops must run in the order of
    // pairCaptions for the counts to stand under their captions.
    int column = 4;
    for (int i = 0; i <= 9; ++i)
        for (int j = i + 1; j <= 9; ++j, ++column) {
            // For 2 and 5 the mask is 4 + 32 = 36; a row hits when it has both bits, whatever the
            // order of the two digits in the draw.
            const std::uint16_t both = static_cast<std::uint16_t>((1u << i) | (1u << j));
            fillOmission(
                t, column, n, [&](int r) { return (masks[static_cast<std::size_t>(r)] & both) == both; }, kHitText,
                kHitBack);
        }
    return t;
}

Table pattern(View view, const QList<Draw> &draws, const QString &selection)
{
    Table t;
    const QStringList h{QStringLiteral("序号"), attributeName(view), QStringLiteral("出现次数"),
                        QStringLiteral("当前遗漏")};
    t.header = {h, h};
    t.mergeAcross = {true, false};
    t.columns = static_cast<int>(h.size());
    t.columnWidths = {60, 120, 100, 100};
    t.sortable = true;
    if (selection.isEmpty())
        return t;
    const QStringList patterns = Patterns(view, static_cast<int>(selection.size()));
    const int n = static_cast<int>(draws.size());
    std::vector<int> counts(static_cast<std::size_t>(patterns.size()), 0);
    // Starts at n, so a pattern that never came up shows the number of loaded draws as its
    // omission.
    std::vector<int> firstSeen(static_cast<std::size_t>(patterns.size()), n);
    for (int r = 0; r < n; ++r) {
        const QString tongJi = ModWeiShu::TongJiHao(draws[r].kaiJiangHao, selection);
        // Skipped before patternIndex, whose result must stay within counts. The draw still takes
        // up its row, so it counts towards the omission of patterns first seen further down.
        if (tongJi.size() != selection.size() || ModFunction::DigitsValue(tongJi) < 0)
            continue;
        const auto p = static_cast<std::size_t>(patternIndex(view, tongJi));
        // Rows run from the newest, so the first row with a pattern is its latest appearance and
        // that row's index is the number of draws since.
        if (counts[p]++ == 0)
            firstSeen[p] = r;
    }
    t.SetRows(static_cast<int>(patterns.size()));
    const std::uint8_t value = t.Style(kValueText, kNoColour);
    for (int p = 0; p < patterns.size(); ++p) {
        t.Set(p, 0, t.Number(p + 1));
        t.Set(p, 1, t.AddText(patterns[p]), value);
        t.Set(p, 2, t.Number(counts[static_cast<std::size_t>(p)]));
        t.Set(p, 3, t.Number(firstSeen[static_cast<std::size_t>(p)]));
    }
    return t;
}

}  // namespace

void Table::SetRows(int rows)
{
    // Clears all cells: text 0 is the empty text and style 0 the pair without colours. Texts,
    // numbers and styles already added are kept.
    m_rows = std::max(rows, 0);
    m_textOf.assign(static_cast<std::size_t>(m_rows) * static_cast<std::size_t>(columns), 0);
    m_styleOf.assign(m_textOf.size(), 0);
}

int Table::AddText(const QString &text)
{
    // 0 is kept for the empty text. Other texts are appended even when already present.
    if (text.isEmpty())
        return 0;
    m_texts.append(text);
    return static_cast<int>(m_texts.size() - 1);
}

int Table::Number(int n)
{
    // n indexes the list, so it must not be negative. The list at least doubles when it grows:
    // asking for 0, 1, 2 makes its size 1, 2, 4.
    const auto at = static_cast<std::size_t>(n);
    if (at >= m_numbers.size())
        m_numbers.resize(std::max(at + 1, 2 * m_numbers.size()), -1);
    int &text = m_numbers[at];
    if (text < 0) {
        m_texts.append(QString::number(n));
        text = static_cast<int>(m_texts.size() - 1);
    }
    return text;
}

std::uint8_t Table::Style(std::uint32_t foreground, std::uint32_t background)
{
    // A new pair takes the next number, and the number has to fit in a byte, so a table has room
    // for 256 pairs.
    const std::pair<std::uint32_t, std::uint32_t> style{foreground, background};
    const auto it = std::find(m_styles.cbegin(), m_styles.cend(), style);
    if (it != m_styles.cend())
        return static_cast<std::uint8_t>(it - m_styles.cbegin());
    m_styles.push_back(style);
    return static_cast<std::uint8_t>(m_styles.size() - 1);
}

QString HintText(View view)
{
    if (!IsPatternView(view))
        return {};
    return QStringLiteral("提示：单击表格列头，可对") + attributeName(view) + QStringLiteral("次数或遗漏进行排序显示。");
}

QString GroupValue(const QString &tongJiHao)
{
    if (!modXingTai::IsHaoMa(tongJiHao))
        return {};
    switch (tongJiHao.size()) {
    case 1: return modXingTai::GetDaXiao(tongJiHao);
    case 2: return modXingTai::GetZuXuan2(tongJiHao);
    case 3: return modXingTai::GetZuXuan3(tongJiHao);
    case 4: return modXingTai::GetZuXuan4(tongJiHao);
    default: return modXingTai::GetZuXuan5(tongJiHao);
    }
}

QStringList Patterns(View view, int width)
{
    QStringList out;
    if (!IsPatternView(view) || width < 1 || width > 5)
        return out;
    QString letters;
    switch (view) {
    case View::Lu012: letters = QStringLiteral("012"); break;
    case View::DaXiao: letters = QStringLiteral("大小"); break;
    case View::JiOu: letters = QStringLiteral("奇偶"); break;
    default: letters = QStringLiteral("边中"); break;
    }
    const int base = static_cast<int>(letters.size());
    int total = 1;
    for (int i = 0; i < width; ++i)
        total *= base;
    for (int index = 0; index < total; ++index) {
        QString p(width, u' ');
        // Writes index in the base of the letters from the last place back, the reverse of
        // patternIndex: 5 for 大小 at width 3 is 1, 0, 1, which gives "小大小".
        for (int i = width - 1, v = index; i >= 0; --i, v /= base)
            p[i] = letters.at(v % base);
        out << p;
    }
    return out;
}

Table Build(View view, const QList<Draw> &newestFirst, const QString &selection)
{
    switch (view) {
    case View::JiBen: return jiBen(newestFirst, selection);
    case View::FenBu: return fenBu(newestFirst);
    case View::ErMa: return erMa(newestFirst, selection);
    default: return pattern(view, newestFirst, selection);
    }
}

}  // namespace DrawAnalysis
