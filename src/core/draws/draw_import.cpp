/*
 * Turns the bytes of a file of draws into packed draws, bad rows with reasons and a count of
 * repeats, or one error for the whole file. Check goes over the bytes several times: for control
 * characters, for the encoding, for the field separator, and last for the rows. There takeRecord
 * settles the header and checkRow reads the id with ReadQiHao and looks it up in QiHaoIndex. The
 * index stores positions in the list of draws, so both must change together. Read runs Check and
 * expands its packed draws to full records.
 */
#include "core/draws/draw_import.h"

#include "core/draws/lottery_schedule.h"
#include "core/model/gbk_codec.h"
#include "core/model/csv.h"
#include "core/model/draw_numbers.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QStringView>
#include <algorithm>
#include <optional>

namespace DrawImport {

namespace {

bool looksBinary(const QByteArray &bytes)
{
    for (char b : bytes) {
        // char may be signed; without the cast, bytes from 0x80 up, which Chinese text is made of,
        // would be negative and count as control characters.
        const auto u = static_cast<unsigned char>(b);
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != '\f')
            return true;
    }
    return false;
}

// A piece of the file ends after a line feed at least this far on: the text of one
// piece at a time is held, never the whole file's.
constexpr qsizetype kPieceBytes = 256 * 1024;

// Where the piece starting at `from` ends: after the first LF at least `want` bytes
// on, or at the end. A line starting with a byte-order mark stays inside the piece
// (Csv::Parse would drop it at a piece's start). LF is never inside a character in
// UTF-8 or GBK.
qsizetype pieceEnd(const QByteArray &bytes, qsizetype from, qsizetype want)
{
    qsizetype at = from + want;
    while (at < bytes.size()) {
        const qsizetype lf = bytes.indexOf('\n', at);
        if (lf < 0)
            break;
        at = lf + 1;
        if (!QByteArrayView(bytes).sliced(at).startsWith("\xEF\xBB\xBF"))
            return at;
    }
    return bytes.size();
}

// Line ends as Csv::Parse and the line split count them: LF, CR LF, a lone CR.
int lineEnds(QByteArrayView bytes)
{
    // In CR LF the LF is what counts: "a\r\nb\rc" gives 2. Pieces end after an LF or at the end of
    // the file, so the pair is never cut and the counts of pieces add up.
    int n = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')))
            ++n;
    return n;
}

// UTF-8 first; a spreadsheet saved on a Chinese Windows writes GBK. Pieces decoded
// in order give the text the whole file would.
class PieceDecoder
{
public:
    // A pass needs a decoder of its own, started at the first byte: the UTF-8 one carries its
    // state from piece to piece.
    explicit PieceDecoder(bool gbk)
        : m_gbk(gbk)
    {}
    std::optional<QString> operator()(QByteArrayView piece)
    {
        if (m_gbk)
            return GbkCodec::Decode(piece.toByteArray(), GbkCodec::Charset::Gbk);
        return m_utf8(piece);
    }

private:
    bool m_gbk;
    QStringDecoder m_utf8{QStringDecoder::Utf8};
};

// Spreadsheets rewrite dates in their own forms.
QDate readDate(const QString &text)
{
    for (const char *f : {"yyyy-MM-dd", "yyyy/M/d", "yyyy-M-d", "yyyyMMdd", "yyyy.M.d"}) {
        const QDate d = QDate::fromString(text, QString::fromLatin1(f));
        if (d.isValid())
            return d;
    }
    return {};
}

// A row as the messages quote it: long rows cut.
QString shownRow(const QString &text)
{
    constexpr qsizetype kShown = 30;
    return text.size() <= kShown ? text : text.left(kShown) + QStringLiteral("…");
}

}  // namespace

// Brings the accepted forms down to nine digits, then tests from coarse to fine so that the reason
// names the first thing wrong. One part of the result is filled, the other empty.
QiHaoField ReadQiHao(const QString &field)
{
    // yyyy-MM-dd-NNN, yyyyMMdd-NNN, yyyyMMddNNN and yyMMdd-NNN: one draw each.
    static const QRegularExpression longForm(QStringLiteral("^20(\\d{2})-?(\\d{2})-?(\\d{2})-?(\\d{3})$"));
    static const QRegularExpression dashed(QStringLiteral("^(\\d{6})-(\\d{3})$"));
    QString id = field;
    // "20261124-001" becomes "261124001". A plain nine-digit id such as "201124001" is two digits
    // short of the long form and stays as it is, though it starts with 20.
    if (const auto m = longForm.match(field); m.hasMatch())
        id = m.captured(1) + m.captured(2) + m.captured(3) + m.captured(4);
    else if (const auto d = dashed.match(field); d.hasMatch())
        id = d.captured(1) + d.captured(2);
    if (id.isEmpty())
        return {{}, QStringLiteral("期号是空的")};
    if (!DrawNumbers::IsNumeric(id))
        return {{}, QStringLiteral("期号含有数字以外的字符")};
    if (id.size() != 9)
        return {{}, QStringLiteral("期号有 %1 位数字，应为 9 位（yyMMdd加三位序号）").arg(id.size())};
    if (!DrawNumbers::DayOfDigits(QStringView(id).left(6)).isValid())
        return {{}, QStringLiteral("期号中的日期 %1 不存在").arg(id.left(6))};
    const int index = QStringView(id).mid(6).toInt();
    if (index < 1)
        return {{}, QStringLiteral("期号序号为000，应从001起")};
    if (index > DrawsPerDay(LotteryKind::ChongQing))
        return {{}, QStringLiteral("期号序号超过%1").arg(DrawsPerDay(LotteryKind::ChongQing), 3, 10, QLatin1Char('0'))};
    if (!DrawNumbers::IsPeriodId(id, 3))
        return {{}, QStringLiteral("期号不对")};
    return {id, {}};
}

QString AcceptedForms()
{
    return QStringLiteral(
               "重庆时时彩开奖数据，CSV 或文本文件（UTF-8 或 GBK，不超过 %1 MB）。每行：期号、开奖号，日期可有可无；"
               "第一行可为列名“期号”“开奖号”“日期”。期号为 yyMMdd 加三位序号 001–059（如 261124001），"
               "也可写作 2026-11-24-001、20261124-001 或 20261124001；开奖号为五位数字。")
        .arg(kMaxFileBytes >> 20);
}

QString TooLargeMessage()
{
    return QStringLiteral("文件超过 %1 MB，未导入。").arg(kMaxFileBytes >> 20);
}

QString NotTextMessage()
{
    return QStringLiteral("这不是文本或 CSV 文件，未导入。");
}

QString NoValidRowMessage()
{
    return QStringLiteral("文件中没有可导入的开奖数据，未导入。");
}

QString NoValidRowMessage(const QList<BadRow> &bad, qsizetype count)
{
    // count is the full number of bad rows, which may be more than the list holds when Check was
    // told to keep a few; a negative count means the list is complete.
    if (count < 0)
        count = bad.size();
    if (bad.isEmpty())
        return NoValidRowMessage() + QStringLiteral("\n文件里没有数据行。");
    constexpr qsizetype kListed = 5;
    QString text = NoValidRowMessage();
    for (qsizetype i = 0; i < qMin(kListed, bad.size()); ++i)
        text += QStringLiteral("\n第 %1 行（%2）：%3").arg(bad[i].line).arg(shownRow(bad[i].text), bad[i].reason);
    if (count > kListed)
        text += QStringLiteral("\n另有 %1 行无效。").arg(count - qMin(kListed, bad.size()));
    return text;
}

namespace {

// Nine digits to a string without a format: the write makes three per row.
QString digits(quint32 value, int width)
{
    // Filled from the right with leading zeros, so 123 at width 5 is "00123". width may be at most
    // 9, the size of the buffer.
    QChar text[9];
    for (int i = width - 1; i >= 0; --i, value /= 10)
        text[i] = QChar(u'0' + value % 10);
    return QString(text, width);
}

}  // namespace

QString CheckedDraw::QiHaoText() const
{
    return digits(qiHao, 9);
}

QString CheckedDraw::NumberText() const
{
    return digits(number, 5);
}

KaiJiangRecord CheckedDraw::Record() const
{
    const QString id = QiHaoText();
    return {DrawNumbers::DayOfDigits(QStringView(id).left(6)), id, static_cast<int>(qiHao % 1000), NumberText()};
}

std::optional<quint32> QiHaoIndex::Key(QStringView qiHao)
{
    if (qiHao.size() != 9 || !DrawNumbers::IsNumeric(qiHao))
        return std::nullopt;
    return qiHao.toUInt();
}

// yy, MM, dd and the draw's index as a slot of its year: 12 months of 31 days of 59 draws.
qsizetype QiHaoIndex::slot(quint32 qiHao)
{
    // 261124059 splits into month 11, day 24 and index 59, so its slot is (10*31 + 23)*59 + 58 =
    // 19705 of 21948. Each month gets 31 days, which leaves some slots unused but needs no
    // calendar.
    const quint32 index = qiHao % 1000, day = qiHao / 1000 % 100, month = qiHao / 100000 % 100;
    if (index < 1 || index > 59 || day < 1 || day > 31 || month < 1 || month > 12)
        return -1;
    return ((month - 1) * 31 + (day - 1)) * 59 + (index - 1);
}

// -1 covers an id out of range, a year without a table and an empty slot alike: slots hold the row
// plus one, so the 0 they start with turns into -1.
qsizetype QiHaoIndex::Find(quint32 qiHao) const
{
    const quint32 year = qiHao / 10000000;
    const qsizetype at = slot(qiHao);
    if (at < 0 || year >= m_years.size() || m_years[year].empty())
        return -1;
    return qsizetype(m_years[year][at]) - 1;
}

// An id without a slot is dropped without notice, and a second insert for an id replaces the
// first.
void QiHaoIndex::Insert(quint32 qiHao, qsizetype row)
{
    const quint32 year = qiHao / 10000000;
    const qsizetype at = slot(qiHao);
    if (at < 0 || year >= 100)
        return;
    if (m_years.size() <= year)
        m_years.resize(year + 1);
    // A year's table of 21948 entries is made when its first draw comes, so a file of one year
    // pays for one.
    if (m_years[year].empty())
        m_years[year].assign(12 * 31 * 59, 0);
    m_years[year][at] = static_cast<qint32>(row + 1);
}

// A negative keepBad keeps all bad rows; otherwise the list is cut to that many while badCount
// goes on counting. A false from progress stops the run.
CheckedFile Check(const QByteArray &bytes, const Progress &progress, int keepBad)
{
    CheckedFile out;
    if (bytes.size() > kMaxFileBytes) {
        out.error = TooLargeMessage();
        return out;
    }
    const auto pieces = [&bytes](const std::function<bool(QByteArrayView)> &each) {
        for (qsizetype at = 0; at < bytes.size();) {
            const qsizetype end = pieceEnd(bytes, at, kPieceBytes);
            if (!each(QByteArrayView(bytes).sliced(at, end - at)))
                return;
            at = end;
        }
    };
    bool gbk = false;
    if (looksBinary(bytes)) {
        out.error = NotTextMessage();
        return out;
    }
    {
        QStringDecoder utf8(QStringDecoder::Utf8);
        pieces([&utf8](QByteArrayView piece) {
            utf8(piece);
            return !utf8.hasError();
        });
        gbk = utf8.hasError();
    }
    if (gbk) {
        bool text = true;
        pieces([&text](QByteArrayView piece) {
            // The whole file has to decode before a row is read, so the row pass on GBK no longer
            // has to expect a failed piece.
            text = GbkCodec::Decode(piece.toByteArray(), GbkCodec::Charset::Gbk).has_value();
            return text;
        });
        if (!text) {
            out.error = NotTextMessage();
            return out;
        }
    }
    // The first line with anything on it says how the fields are separated.
    bool csv = false, tabs = false;
    {
        PieceDecoder decode(gbk);
        pieces([&](QByteArrayView piece) {
            const QString text = decode(piece).value_or(QString());
            qsizetype from = 0;
            while (from < text.size() && text[from].isSpace())
                ++from;
            if (from == text.size())
                return true;
            const qsizetype lf = text.indexOf(u'\n', from);
            const QStringView line =
                lf < 0 ? QStringView(text).sliced(from).trimmed() : QStringView(text).sliced(from, lf - from);
            // Comma or quote wins over tab; a line with none of the three has its fields split at
            // blanks.
            csv = line.contains(u',') || line.contains(u'"');
            tabs = line.contains(u'\t');
            return false;
        });
    }

    // A last line without a line end counts as well. The total serves only progress, which counts
    // records, so blank lines and quoted line ends leave it short until the closing call.
    const qsizetype total = lineEnds(bytes) + (bytes.isEmpty() || bytes.endsWith('\n') || bytes.endsWith('\r') ? 0 : 1);
    int idCol = 0, numberCol = 1, dateCol = -1;
    bool header = false;
    QString headerError;
    int quoteLine = 0;
    qsizetype record = 0;  // records met, the header among them
    bool stopped = false;
    QSet<quint32> disputed;
    constexpr qsizetype kProgressStep = 4096;
    const auto trimmedAll = [](QStringList r) {
        for (QString &f : r)
            f = f.trimmed();
        return r;
    };
    const auto checkRow = [&](const QStringList &fields, int line) {
        const QStringList r = trimmedAll(fields);
        const auto bad = [&](const QString &reason) {
            ++out.badCount;
            if (keepBad < 0 || out.bad.size() < keepBad)
                out.bad.append({line, r.join(u','), reason});
        };
        // Copies, because without a header a row of three fields is read as date, id, number on
        // its own account; two- and three-field rows may be mixed. With a header, value() gives an
        // empty field for a column the row lacks.
        int id = idCol, number = numberCol, date = dateCol;
        if (!header && r.size() == 3) {
            date = 0;
            id = 1;
            number = 2;
        } else if (!header && r.size() != 2) {
            bad(QStringLiteral("应为“期号 开奖号”或“日期 期号 开奖号”"));
            return;
        }
        const QiHaoField field = ReadQiHao(r.value(id));
        const QString &qiHao = field.qiHao;
        const QString haoMa = r.value(number);
        if (qiHao.isEmpty()) {
            bad(field.reason);
            return;
        }
        // Nothing is padded: "123", as a spreadsheet leaves 00123, is refused.
        if (haoMa.size() != 5 || !DrawNumbers::IsNumeric(haoMa)) {
            bad(QStringLiteral("开奖号不是五位数字"));
            return;
        }
        const QString dateText = date >= 0 ? r.value(date) : QString();
        // A blank or missing date is accepted, as the id holds the day itself.
        if (!dateText.isEmpty()) {
            const QDate read = readDate(dateText);
            if (!read.isValid()) {
                bad(QStringLiteral("日期不对"));
                return;
            }
            if (read != DateOfQiHao(qiHao)) {
                bad(QStringLiteral("日期与期号不符"));
                return;
            }
        }
        const quint32 key = qiHao.toUInt();
        const quint32 value = haoMa.toUInt();
        // The same number again counts as a repeat, not as bad. A different one is bad and marks
        // the id as disputed; the id's first row is already in out.draws and is taken out after
        // the loop.
        if (const qsizetype at = out.index.Find(key); at >= 0) {
            if (out.draws[at].number == value) {
                ++out.repeated;
            } else {
                disputed.insert(key);
                bad(QStringLiteral("同一期号在文件中有两个开奖号"));
            }
            return;
        }
        // The size is read before the push, so it is the position the new draw is about to take.
        out.index.Insert(key, static_cast<qsizetype>(out.draws.size()));
        out.draws.push_back({key, value, line});
    };
    const auto takeRecord = [&](const QStringList &fields, int line) {
        const qsizetype i = record++;
        // Only the first record can be the header, and it counts as one when a field is exactly
        // 期号. Returning true means go on.
        if (i == 0 && trimmedAll(fields).contains(QStringLiteral("期号"))) {
            const QStringList head = trimmedAll(fields);
            header = true;
            idCol = static_cast<int>(head.indexOf(QStringLiteral("期号")));
            numberCol = static_cast<int>(head.indexOf(QStringLiteral("开奖号")));
            dateCol = static_cast<int>(head.indexOf(QStringLiteral("日期")));
            if (numberCol < 0)
                headerError = QStringLiteral("第一行有“期号”列，却没有“开奖号”列，未导入。");
            return true;
        }
        if (!headerError.isEmpty())
            return true;  // only an open quote later can still say more
        if (progress && i % kProgressStep == 0 && !progress(i, total))
            return false;
        checkRow(fields, line);
        return true;
    };

    PieceDecoder decode(gbk);
    static const QRegularExpression blanks(QStringLiteral("[\\t ]+"));
    static const QRegularExpression lineBreaks(QStringLiteral("\\r\\n|\\r|\\n"));
    int lineBase = 0;  // lines before the piece
    for (qsizetype at = 0; at < bytes.size() && !stopped;) {
        qsizetype end = pieceEnd(bytes, at, kPieceBytes);
        QString text = decode(QByteArrayView(bytes).sliced(at, end - at)).value_or(QString());
        if (csv) {
            Csv::ParseResult r = Csv::Parse(text);
            // A quoted field may hold line ends: the piece grows until its quotes close.
            while (r.badLine > 0 && end < bytes.size()) {
                // Asking for as many bytes again as the piece has doubles it at least, 256 KB to
                // 512 KB to 1 MB, so a long quoted field is not parsed anew for each small step.
                const qsizetype more = pieceEnd(bytes, end, end - at);
                text += decode(QByteArrayView(bytes).sliced(end, more - end)).value_or(QString());
                end = more;
                r = Csv::Parse(text);
            }
            if (r.badLine > 0) {
                quoteLine = lineBase + r.badLine;
                break;
            }
            for (qsizetype k = 0; k < r.records.size() && !stopped; ++k)
                stopped = !takeRecord(r.records[k], lineBase + r.lines[k]);
        } else {
            const QStringList all = text.split(lineBreaks);
            for (qsizetype i = 0; i < all.size() && !stopped; ++i) {
                QString l = all[i];
                if (at == 0 && i == 0 && l.startsWith(QChar(0xFEFF)))
                    l.remove(0, 1);
                if (l.trimmed().isEmpty())
                    continue;
                // At tabs an empty field stays, so columns keep their places; a run of blanks
                // counts as one separator.
                stopped = !takeRecord(tabs ? l.split(u'\t') : l.trimmed().split(blanks), lineBase + int(i) + 1);
            }
        }
        // Counted from the bytes up to end, so lines taken in while the piece grew are included.
        lineBase += lineEnds(QByteArrayView(bytes).sliced(at, end - at));
        at = end;
    }
    // A stopped run returns neither draws nor an error.
    if (stopped)
        return {};
    // A fresh result, so that draws from earlier pieces do not go out with the error. The open
    // quote is reported ahead of the header.
    if (quoteLine > 0) {
        CheckedFile refused;
        refused.error = QStringLiteral("第 %1 行的引号没有结束，未导入。").arg(quoteLine);
        return refused;
    }
    if (!headerError.isEmpty()) {
        CheckedFile refused;
        refused.error = headerError;
        return refused;
    }
    // Neither number of a disputed id is trusted.
    if (!disputed.isEmpty()) {
        std::vector<CheckedDraw> kept;
        kept.reserve(out.draws.size());
        for (const CheckedDraw &d : out.draws) {
            if (disputed.contains(d.qiHao)) {
                // The conflicting later rows of the id were counted in the loop; this adds its
                // first row, so two conflicting rows make two bad ones.
                ++out.badCount;
                out.bad.append(
                    {d.line, d.QiHaoText() + u',' + d.NumberText(), QStringLiteral("同一期号在文件中有两个开奖号")});
            } else {
                kept.push_back(d);
            }
        }
        out.draws = std::move(kept);
        // Removal moves the rows that follow, so the old positions no longer hold and the index is
        // built anew.
        out.index.Clear();
        for (std::size_t i = 0; i < out.draws.size(); ++i)
            out.index.Insert(out.draws[i].qiHao, static_cast<qsizetype>(i));
        std::stable_sort(out.bad.begin(), out.bad.end(),
                         [](const BadRow &a, const BadRow &b) { return a.line < b.line; });
        // The loop's first bad rows with the disputed ones: still the file's first.
        if (keepBad >= 0 && out.bad.size() > keepBad)
            out.bad.resize(keepBad);
    }
    // Bad rows next to good ones are no error; only a file with no usable draw is refused.
    if (out.draws.empty())
        out.error = NoValidRowMessage(out.bad, out.badCount);
    if (progress)
        progress(total, total);
    return out;
}

FileRows Read(const QByteArray &bytes, const Progress &progress, int keepBad)
{
    // A refused file has no draws, so the result carries either an error or rows, and neither
    // after a stop.
    CheckedFile checked = Check(bytes, progress, keepBad);
    FileRows out;
    out.error = checked.error;
    out.draws.reserve(static_cast<qsizetype>(checked.draws.size()));
    for (const CheckedDraw &d : checked.draws)
        out.draws.append(d.Record());
    out.bad = std::move(checked.bad);
    out.badCount = checked.badCount;
    out.repeated = checked.repeated;
    return out;
}

}  // namespace DrawImport
