#include "core/draws/draw_import.h"

#include "core/draws/lottery_schedule.h"
#include "core/model/gbk_codec.h"
#include "core/model/csv.h"
#include "core/model/draw_numbers.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>
#include <optional>

namespace DrawImport {

namespace {

bool looksBinary(const QByteArray &bytes)
{
    for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != '\f')
            return true;
    }
    return false;
}

// UTF-8 first; a spreadsheet saved on a Chinese Windows writes GBK.
std::optional<QString> decode(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return GbkCodec::Decode(bytes, GbkCodec::Charset::Gbk);
}

QList<QStringList> splitLines(const QString &text, QList<int> &lines, int &badLine)
{
    QStringView firstLine = QStringView(text).trimmed();
    firstLine = firstLine.left(firstLine.indexOf(u'\n'));
    if (firstLine.contains(u',') || firstLine.contains(u'"')) {
        Csv::ParseResult r = Csv::Parse(text);
        lines = r.lines;
        badLine = r.badLine;
        return r.records;
    }
    QList<QStringList> out;
    static const QRegularExpression blanks(QStringLiteral("[\\t ]+"));
    const bool tabs = firstLine.contains(u'\t');
    const QStringList all = text.split(QRegularExpression(QStringLiteral("\\r\\n|\\r|\\n")));
    for (qsizetype i = 0; i < all.size(); ++i) {
        QString l = all[i];
        if (i == 0 && l.startsWith(QChar(0xFEFF)))
            l.remove(0, 1);
        if (l.trimmed().isEmpty())
            continue;
        out << (tabs ? l.split(u'\t') : l.trimmed().split(blanks));
        lines << static_cast<int>(i + 1);
    }
    return out;
}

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

QiHaoField ReadQiHao(const QString &field)
{
    // yyyy-MM-dd-NNN, yyyyMMdd-NNN, yyyyMMddNNN and yyMMdd-NNN: one draw each.
    static const QRegularExpression longForm(QStringLiteral("^20(\\d{2})-?(\\d{2})-?(\\d{2})-?(\\d{3})$"));
    static const QRegularExpression dashed(QStringLiteral("^(\\d{6})-(\\d{3})$"));
    QString id = field;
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

FileRows Read(const QByteArray &bytes, const Progress &progress, int keepBad)
{
    FileRows out;
    if (bytes.size() > kMaxFileBytes) {
        out.error = TooLargeMessage();
        return out;
    }
    const std::optional<QString> text = looksBinary(bytes) ? std::nullopt : decode(bytes);
    if (!text) {
        out.error = NotTextMessage();
        return out;
    }
    QList<int> lines;
    int badLine = 0;
    const QList<QStringList> records = splitLines(*text, lines, badLine);
    if (badLine > 0) {
        out.error = QStringLiteral("第 %1 行的引号没有结束，未导入。").arg(badLine);
        return out;
    }

    int idCol = 0, numberCol = 1, dateCol = -1;
    qsizetype first = 0;
    const auto trimmedAll = [](QStringList r) {
        for (QString &f : r)
            f = f.trimmed();
        return r;
    };
    if (!records.isEmpty() && trimmedAll(records.first()).contains(QStringLiteral("期号"))) {
        const QStringList head = trimmedAll(records.first());
        idCol = static_cast<int>(head.indexOf(QStringLiteral("期号")));
        numberCol = static_cast<int>(head.indexOf(QStringLiteral("开奖号")));
        dateCol = static_cast<int>(head.indexOf(QStringLiteral("日期")));
        if (numberCol < 0) {
            out.error = QStringLiteral("第一行有“期号”列，却没有“开奖号”列，未导入。");
            return out;
        }
        first = 1;
    }

    QHash<QString, qsizetype> seen;  // 期号 -> index in out.draws
    QSet<QString> disputed;
    QList<int> drawLines;
    constexpr qsizetype kProgressStep = 4096;
    for (qsizetype i = first; i < records.size(); ++i) {
        if (progress && i % kProgressStep == 0 && !progress(i, records.size()))
            return {};
        const QStringList r = trimmedAll(records[i]);
        const int line = lines.value(i);
        const auto bad = [&](const QString &reason) {
            ++out.badCount;
            if (keepBad < 0 || out.bad.size() < keepBad)
                out.bad.append({line, r.join(u','), reason});
        };
        int id = idCol, number = numberCol, date = dateCol;
        if (first == 0 && r.size() == 3) {
            date = 0;
            id = 1;
            number = 2;
        } else if (first == 0 && r.size() != 2) {
            bad(QStringLiteral("应为“期号 开奖号”或“日期 期号 开奖号”"));
            continue;
        }
        const QiHaoField field = ReadQiHao(r.value(id));
        const QString &qiHao = field.qiHao;
        const QString haoMa = r.value(number);
        if (qiHao.isEmpty()) {
            bad(field.reason);
            continue;
        }
        if (haoMa.size() != 5 || !DrawNumbers::IsNumeric(haoMa)) {
            bad(QStringLiteral("开奖号不是五位数字"));
            continue;
        }
        const QDate day = DateOfQiHao(qiHao);
        const QString dateText = date >= 0 ? r.value(date) : QString();
        if (!dateText.isEmpty() && !readDate(dateText).isValid()) {
            bad(QStringLiteral("日期不对"));
            continue;
        }
        if (!dateText.isEmpty() && readDate(dateText) != day) {
            bad(QStringLiteral("日期与期号不符"));
            continue;
        }
        const auto at = seen.constFind(qiHao);
        if (at != seen.cend()) {
            if (out.draws[*at].kaiJiangHao == haoMa) {
                ++out.repeated;
            } else {
                disputed.insert(qiHao);
                bad(QStringLiteral("同一期号在文件中有两个开奖号"));
            }
            continue;
        }
        seen.insert(qiHao, out.draws.size());
        out.draws.append({day, qiHao, QStringView(qiHao).mid(6).toInt(), haoMa});
        drawLines << line;
    }
    // Neither number of a disputed id is trusted.
    if (!disputed.isEmpty()) {
        QList<KaiJiangRecord> kept;
        for (qsizetype i = 0; i < out.draws.size(); ++i) {
            const KaiJiangRecord &d = out.draws[i];
            if (disputed.contains(d.qiHao)) {
                ++out.badCount;
                out.bad.append(
                    {drawLines[i], d.qiHao + u',' + d.kaiJiangHao, QStringLiteral("同一期号在文件中有两个开奖号")});
            } else {
                kept << d;
            }
        }
        out.draws = kept;
        std::stable_sort(out.bad.begin(), out.bad.end(),
                         [](const BadRow &a, const BadRow &b) { return a.line < b.line; });
        // The loop's first bad rows with the disputed ones: still the file's first.
        if (keepBad >= 0 && out.bad.size() > keepBad)
            out.bad.resize(keepBad);
    }
    if (out.draws.isEmpty())
        out.error = NoValidRowMessage(out.bad, out.badCount);
    if (progress)
        progress(records.size(), records.size());
    return out;
}

Sorted Sort(const QList<KaiJiangRecord> &draws, const QHash<QString, QString> &stored)
{
    Sorted out;
    for (const KaiJiangRecord &d : draws) {
        const auto at = stored.constFind(d.qiHao);
        if (at == stored.cend())
            out.fresh << d;
        else if (*at == d.kaiJiangHao)
            out.identical << d;
        else
            out.conflicts.append({d, *at});
    }
    return out;
}

}  // namespace DrawImport
