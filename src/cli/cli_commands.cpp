/*
 * Sends a cuisun-cli command line to its handler, carries out attrs and dadi itself, and holds
 * helpers that other commands share for messages, size-limited input and output in pieces. RunCli
 * takes the first argument as the command, hands the rest on and returns the handler's status.
 * Arguments are checked before input is read or results are written, and a problem goes through
 * CliBadInput. Standard input is kept in the CliIo object, so ReadStandardInput must have
 * succeeded before a command uses io.stdinText.
 */
#include "cli/cli_commands.h"

#include "cli/json_out.h"
#include "core/model/base_set_text.h"
#include "core/model/digit_attributes.h"
#include "core/model/shown_value.h"
#include "io/platform/data_paths.h"

#include <QFile>
#include <optional>

namespace {

// Reads "--width W" (W in 1..5) from args; nullopt with a message on error.
std::optional<int> widthOption(const QStringList &args, CliIo &io)
{
    // 0 marks a width not given yet. The option may be repeated, and the last value counts.
    int width = 0;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == u"--width" && i + 1 < args.size()) {
            bool ok = false;
            width = args[++i].toInt(&ok);
            if (!ok || width < 1 || width > 5) {
                CliBadInput(io,
                            QStringLiteral("--width takes a number from 1 to 5, not \"%1\"").arg(CliShown(args[i])));
                // The message has already gone out through CliBadInput, so the caller has only to
                // return kCliBadInput.
                return std::nullopt;
            }
        } else {
            CliBadInput(io, QStringLiteral("unknown option \"%1\"").arg(CliShown(args[i])));
            return std::nullopt;
        }
    }
    // The loop refuses values below 1, so a 0 here can only mean that the option was absent.
    if (width == 0) {
        CliBadInput(io, QStringLiteral("--width W is required"));
        return std::nullopt;
    }
    return width;
}

// Gives the captions of the shapes that h has. Only lengths 3, 4 and 5 have a caption table; other
// lengths give an empty list.
QStringList shapeNames(const QString &h)
{
    QStringList names;
    // Bit i of flags belongs to captions[i], so each caption table must keep the bit order of the
    // function it is paired with. Flags of 5 (binary 101) pick captions 0 and 2.
    auto collect = [&names](auto flags, const auto &captions) {
        for (std::size_t i = 0; i < captions.size(); ++i)
            if (flags & (1u << i))
                names << QString::fromUtf8(captions[i]);
    };
    switch (h.size()) {
    case 3:
        collect(modXingTai::Families3(h), modXingTai::kFamily3Names);
        break;
    case 4:
        collect(Mod4Xing::Shapes4(h), Mod4Xing::kShape4Captions);
        break;
    case 5:
        collect(modXingTai::Shapes5(h), modXingTai::kShape5Captions);
        break;
    default:
        break;
    }
    return names;
}

int runAttrs(const QStringList &args, CliIo &io)
{
    if (args.isEmpty())
        return CliBadInput(io, QStringLiteral("attrs needs at least one number"));
    // All numbers are checked before the first line is written, so a bad one at the end of the
    // list leaves no partial output behind.
    for (const QString &a : args)
        if (!modXingTai::IsHaoMa(a))
            return CliBadInput(io, QStringLiteral("\"%1\" is not a number of 1 to 5 digits").arg(CliShown(a)));
    for (const QString &a : args)
        io.out << AttrsJson(a) << '\n';
    return kCliOk;
}

// The first argument picks the subcommand. Without one, value(0) is an empty string that matches
// no branch and ends in the message at the bottom.
int runDaDi(const QStringList &args, CliIo &io)
{
    const QString sub = args.value(0);
    const QStringList rest = args.mid(1);
    if (sub == u"tidy") {
        if (!rest.isEmpty())
            return CliBadInput(io, QStringLiteral("dadi tidy takes no options"));
        if (!ReadStandardInput(io))
            return kCliBadInput;
        // Tidied in place and written in pieces: one copy of the text at any time.
        CliWrite(io.out, ModFunction::FormatDaDi(std::move(io.stdinText)));
        // The text was offered to FormatDaDi as an rvalue and may be in a moved-from state;
        // clear() makes it empty for certain. stdinRead stays true, so a later ReadStandardInput
        // on the same io would succeed with an empty text.
        io.stdinText.clear();
        io.out << '\n';
        return kCliOk;
    }
    if (sub == u"count" || sub == u"complement") {
        // The width is settled before standard input is read, so a wrong option is reported
        // without waiting for the input to end.
        const auto width = widthOption(rest, io);
        if (!width)
            return kCliBadInput;
        if (!ReadStandardInput(io))
            return kCliBadInput;
        const QString &text = io.stdinText;
        // GetZhuShu takes a 16-bit width; the cast loses nothing, as widthOption lets only 1 to 5
        // through.
        if (sub == u"count")
            io.out << ModFunction::GetZhuShu(text, static_cast<std::int16_t>(*width)) << '\n';
        else
            io.out << ModFunction::FanJi(text, *width) << '\n';
        return kCliOk;
    }
    return CliBadInput(io,
                       QStringLiteral("unknown dadi command \"%1\" (count, tidy or complement)").arg(CliShown(sub)));
}

}  // namespace

namespace {

// Bytes at the end of a piece that begin a UTF-8 sequence the piece does not finish.
qsizetype unfinishedUtf8(QByteArrayView bytes)
{
    // Looks backwards for the last lead byte and compares the length it announces with the bytes
    // present. For a piece ending in E4 B8, B8 is a continuation byte, E4 is found at back = 2 and
    // needs 3, so 2 is returned. Had the third byte been there, need would equal back and the
    // result would be 0.
    const qsizetype n = bytes.size();
    // No UTF-8 sequence is longer than four bytes, so the lead is at most four back; the second
    // test keeps short pieces from being read before their start.
    for (qsizetype back = 1; back <= 4 && back <= n; ++back) {
        const auto b = static_cast<unsigned char>(bytes[n - back]);
        if ((b & 0xC0) == 0x80)
            continue;  // a continuation byte: its lead stands further back
        // An ASCII byte needs 1 and is therefore complete by itself. As need is at most 4 and must
        // exceed back, no more than three bytes are ever held back.
        const qsizetype need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        return need > back ? back : 0;
    }
    // The piece is empty or ends in continuation bytes without a lead in reach: there is nothing
    // to wait for, and the decoder gets them as they are.
    return 0;
}

}  // namespace

// A value other than Middle is treated as End.
QString CliShown(const QString &text, CliElide elide)
{
    return ShownValue(text, elide == CliElide::Middle ? ShownElide::Middle : ShownElide::End);
}

// CliLookupMessage builds its own text on this sentence, so a change of wording here shows in both
// messages.
QString CliDataFileMessage(const QString &file, const QString &reason)
{
    return QStringLiteral("the data file \"%1\" cannot be used: %2").arg(CliShownPath(file), reason);
}

// Resolves the folder from io.dataDir just as runReplay does for its lookup, so the message names
// the file in that same folder.
QString CliLookupMessage(const CliIo &io, const QString &error)
{
    return CliDataFileMessage(DataPaths::DataFile(DataPaths::ResolveDataDir(io.dataDir)),
                              QStringLiteral("cannot read the lookup table 五星号: ") + error);
}

void CliWrite(QTextStream &out, QStringView text)
{
    // A piece is 65536 UTF-16 units, so a large text is never handed to the stream in a single
    // call.
    constexpr qsizetype kPiece = 1 << 16;
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype n = qMin(kPiece, text.size() - at);
        // If the last unit of a full piece is a high surrogate, n drops from 65536 to 65535 and
        // the pair opens the next piece. The test can pass only when more text follows, and then n
        // was a full piece, so it never reaches 0 and the loop always advances.
        if (at + n < text.size() && text.at(at + n - 1).isHighSurrogate())
            --n;  // a pair is written whole
        out << text.sliced(at, n);
        at += n;
    }
}

// The first successful call fills io.stdinText and later ones return true without reading again.
// On false the message has already been given, so callers just return their status.
bool ReadStandardInput(CliIo &io)
{
    // A closed standard input is refused here instead of passing for an empty base set.
    if (io.stdinClosed) {
        CliBadInput(io, CliStdinClosed());
        return false;
    }
    // A caller that has set stdinRead beforehand is served from the text already in io.stdinText,
    // which is then left exactly as it is.
    if (!io.stdinRead) {
        QFile in;
        if (in.open(stdin, QIODevice::ReadOnly)) {
            QString text;
            QByteArray carry;  // the start of a character the last piece cut
            qint64 total = 0;
            constexpr qint64 chunk = 1 << 20;
            for (;;) {
                QByteArray part = in.read(chunk);
                if (part.isEmpty())
                    break;
                // Counted before the carried bytes are put in front, so that those are not counted
                // twice. Input of exactly kCliMaxInputBytes still passes. The shift by 20 in the
                // message turns bytes into MB: 67108864 becomes 64.
                total += part.size();
                if (total > kCliMaxInputBytes) {
                    CliBadInput(
                        io,
                        QStringLiteral("standard input is larger than %1 MB; refused").arg(kCliMaxInputBytes >> 20));
                    return false;
                }
                // The held-back start goes in front of the next piece. If one read ends in E4 B8
                // and the next begins with AD, the three bytes are decoded together as one
                // character; decoded apart they would turn into replacement characters.
                if (!carry.isEmpty())
                    part.prepend(carry);
                // The held-back bytes go to carry and only the rest is decoded, so each byte is
                // decoded exactly once.
                const qsizetype keep = unfinishedUtf8(part);
                carry = part.right(keep);
                text += QString::fromUtf8(QByteArrayView(part).chopped(keep));
            }
            // What is left in carry belongs to a character that the input never finished. Decoding
            // it leaves a visible replacement in the text, where skipping it would drop the bytes
            // silently.
            text += QString::fromUtf8(carry);
            io.stdinText = std::move(text);
        }
        // Only one closing line feed is removed, the one a shell's echo adds; a text ending in two
        // keeps the first.
        if (io.stdinText.endsWith(u'\n'))
            io.stdinText.chop(1);
        // Set last, so input refused for its size is not marked as read.
        io.stdinRead = true;
    }
    return true;
}

// Expects h to have passed modXingTai::IsHaoMa, as runAttrs makes sure; nothing is checked again
// here.
QString AttrsJson(const QString &h)
{
    JsonLine j;
    // Each length from 2 to 5 has a function of its own. A single digit has none, so zuxuan stays
    // empty, yet the field is still added.
    QString zuxuan;
    switch (h.size()) {
    case 2:
        zuxuan = modXingTai::GetZuXuan2(h);
        break;
    case 3:
        zuxuan = modXingTai::GetZuXuan3(h);
        break;
    case 4:
        zuxuan = modXingTai::GetZuXuan4(h);
        break;
    case 5:
        zuxuan = modXingTai::GetZuXuan5(h);
        break;
    default:
        break;
    }
    j.add("number", h)
        .add("hezhi", modXingTai::GetHeZhi(h))
        .add("kuadu", modXingTai::GetKuaDu(h))
        .add("lu012", modXingTai::Get012Lu(h))
        .add("daxiao", modXingTai::GetDaXiao(h))
        .add("jiou", modXingTai::GetJiOu(h))
        .add("bianzhong", modXingTai::GetBianZhong(h))
        .add("zuxuan", zuxuan)
        .add("rimahe", modXingTai::GetRiMaHe(h))
        .add("rimacha", modXingTai::GetRiMaCha(h))
        .add("huanlianchang", modXingTai::HuanLianChang(h))
        .add("shapes", shapeNames(h));
    // Only three-digit numbers get this field, so a reader of the output must not count on it for
    // other lengths.
    if (h.size() == 3)
        j.add("lianhaoshu", ModZX::GetLianHaoShu(h));
    return j.text();
}

// Reads the device to its end as raw bytes, under the same size limit as standard input. Empty
// input gives an empty array, which differs from nullopt: that one means the input was refused and
// the message, with `what` as the name of the source, has been given.
std::optional<QByteArray> ReadCliInput(QIODevice &in, const QString &what, CliIo &io)
{
    QByteArray bytes;
    constexpr qint64 chunk = 1 << 20;
    for (;;) {
        const QByteArray part = in.read(chunk);
        if (part.isEmpty())
            break;
        // Tested before the piece is appended, so the buffer itself never grows past the limit.
        if (bytes.size() + part.size() > kCliMaxInputBytes) {
            CliBadInput(io, QStringLiteral("%1 is larger than %2 MB; refused").arg(what).arg(kCliMaxInputBytes >> 20));
            return std::nullopt;
        }
        bytes += part;
    }
    return bytes;
}

// This text is kept by hand, so a change to a command, an option or a range has to be repeated
// here. The 64 MB near the end, for one, is written out, while the refusal messages work it out
// from kCliMaxInputBytes.
QString CliUsage()
{
    return QStringLiteral(
        "usage: cuisun-cli [--data-dir DIR] COMMAND ...\n"
        "       cuisun-cli --help | --version\n"
        "\n"
        "commands:\n"
        "  attrs NUMBER...                 attributes of each number, one JSON object a line\n"
        "  dadi count --width W            entry count of the base set on standard input\n"
        "  dadi tidy                       the tidied base set on standard input\n"
        "  dadi complement --width W       every number of the width not in the base set\n"
        "  splice --mode MODE --box LABEL=TEXT ...\n"
        "                                  splice of a mode (\"二星转三星\" ... \"四星转五星\"), boxes by label\n"
        "  intersect [--tolerance DIGITS] --set TEXT [--set TEXT ...]\n"
        "                                  intersection of up to eight sets, tolerance digits 0..8 (default 0)\n"
        "  generate [--json] SCHEME.json   a generation window's output for a condition scheme\n"
        "                                  (- reads the scheme from standard input)\n"
        "  backtest --periods N [--csv] SCHEME.json\n"
        "                                  replays the scheme at each of the newest N stored draws as if\n"
        "                                  run just before it (NewJiangHao, 杀直落码 and a 杀最近开出号 loaded\n"
        "                                  by \"加载\" filled again from the older draws only); one JSON\n"
        "                                  object: rows (oldest first: period, draw, count, hit, chance:\n"
        "                                  the chance a random set of that count holds the draw), hits,\n"
        "                                  hit_rate, longest_hit, longest_miss, current_miss, expected_hits\n"
        "                                  (the sum of the chances) and p_value (the exact chance that\n"
        "                                  random play hits at least as often); --csv: rows\n"
        "  evaluate --periods N SCHEME.json\n"
        "                                  each slot of the scheme over the same periods: one JSON object,\n"
        "                                  slots (slot: its scheme key, misfires: periods it failed the draw,\n"
        "                                  kill_share: its average share of the numbers killed,\n"
        "                                  expected_misfires: what a random kill of that share would fail)\n"
        "  search --train N --test M [--min-hit-rate R | --objective balance --cost C --prize P]\n"
        "         [--slots LIST] SCHEME.json\n"
        "                                  adds kill values to the scheme, one at a time, while they improve\n"
        "                                  it over the N draws before the newest M (the fewest average count\n"
        "                                  at a hit rate of at least R, by default the start scheme's own\n"
        "                                  training hit rate less 5 points; or the best balance at cost C,\n"
        "                                  default 2, and prize P per hit), then judges the found scheme on\n"
        "                                  the newest M draws, which it never saw; LIST: scheme keys\n"
        "                                  (default every slot filled by value); one JSON object: scheme,\n"
        "                                  train and test (periods, hits, hit_rate, average_count,\n"
        "                                  expected_hits, p_value), changed (the scheme keys it changed).\n"
        "                                  Each step takes the value that saves the most count per training\n"
        "                                  hit given up (saved / (1 + hits lost)) among those keeping the\n"
        "                                  rate, or the best balance; ties go to the first in the window's\n"
        "                                  slot order, then value order\n"
        "  search --rolling K --periods P --train N [objective options] [--slots LIST] SCHEME.json\n"
        "                                  rolling walk-forward: the newest P draws in folds of K, oldest\n"
        "                                  first, each searched on the N draws before it and judged on its\n"
        "                                  own draws; one JSON object: record (the folds together) and\n"
        "                                  unsearched (the scheme's own backtest over the same draws), each\n"
        "                                  with the fields of test, and folds (first_period, last_period,\n"
        "                                  scheme, changed, hits, expected_hits)\n"
        "  verify --positions P --periods N\n"
        "                                  checks the base set on standard input against the newest N\n"
        "                                  stored draws at positions P (1 = 万 ... 5 = 个, ascending, e.g.\n"
        "                                  345); one JSON object: rows, hits (newest first), longest_hit,\n"
        "                                  longest_miss, miss_start_row (from 1; 0 when nothing missed)\n"
        "  analyse --view NAME --positions P\n"
        "                                  one view of the draw analysis over the newest 1000 stored draws\n"
        "                                  (基本号统计 号码分布图 二码组合遗漏 012路遗漏 大小遗漏 奇偶遗漏\n"
        "                                  边中遗漏; P empty for no position): each grid row as a JSON array\n"
        "  import [--replace-conflicts] FILE\n"
        "                                  adds the Chongqing draws of a CSV or text file (期号 and 开奖号\n"
        "                                  columns, 日期 optional) in one transaction; a stored 期号 with\n"
        "                                  another number is listed and kept unless --replace-conflicts;\n"
        "                                  one JSON object with the counts, bad rows and conflicts\n"
        "\n"
        "A scheme may record how the window filled conditions from the draws: \"positions\": \"345\"\n"
        "(its 位数 toggles, 1 = 万 ... 5 = 个; window \"5\" has none) and \"recent_numbers_from\":\n"
        "{\"periods\": N, \"positions\": \"345\"} (杀最近开出号 loaded from N draws); without them a scheme is\n"
        "replayed as written. generate takes any positions, as a window holds any ticks; backtest cuts the\n"
        "draws to them, so they must give the window's width (4 positions for \"4\", 3 for \"3\" and \"group\",\n"
        "2 for \"2\", 12345 for \"5\"), else it exits with status 2. A key the window does not have exits\n"
        "with status 2 in both, naming the keys the window takes.\n"
        "\n"
        "verify, analyse, import, backtest, evaluate and search read Data/Data.mdb in the data folder (--data-dir DIR, "
        "else "
        "$CUISUN_DATA_DIR);\n"
        "a check the window reports as a message prints it on standard error and exits with status 1.\n"
        "\n"
        "Standard input and scheme files larger than 64 MB are refused (exit status 2).\n"
        "A data file that cannot be used is named with the reason (exit status 2).\n");
}

// Expects args to begin with the command itself, without the program name or a leading --data-dir.
// Names are compared exactly, upper and lower case included.
int RunCli(const QStringList &args, CliIo &io)
{
    const QString command = args.value(0);
    const QStringList rest = args.mid(1);
    // Looked for ahead of the handlers, so that a misplaced --data-dir gets advice on where it
    // belongs, whatever the command, instead of a handler's own complaint. Only an argument that
    // is exactly this word matches.
    if (rest.contains(QStringLiteral("--data-dir")))
        return CliBadInput(io, QStringLiteral("--data-dir goes before the command (cuisun-cli --data-dir DIR %1 ...)")
                                   .arg(CliShown(command)));
    // From here on each branch passes the arguments without the command name, and the handler's
    // status is returned unchanged as the result.
    if (command == u"attrs")
        return runAttrs(rest, io);
    if (command == u"dadi")
        return runDaDi(rest, io);
    if (command == u"splice")
        return RunSplice(rest, io);
    if (command == u"intersect")
        return RunIntersect(rest, io);
    if (command == u"generate")
        return RunGenerate(rest, io);
    if (command == u"backtest")
        return RunBacktest(rest, io);
    if (command == u"evaluate")
        return RunEvaluate(rest, io);
    if (command == u"search")
        return RunSearch(rest, io);
    if (command == u"verify")
        return RunVerify(rest, io);
    if (command == u"analyse")
        return RunAnalyse(rest, io);
    if (command == u"import")
        return RunImport(rest, io);
    // value(0) of an empty list is an empty string, so a call without arguments gets this message
    // and not the one below, which would name an empty command.
    if (command.isEmpty())
        return CliBadInput(io, QStringLiteral("no command given (see cuisun-cli --help)"));
    return CliBadInput(io, QStringLiteral("unknown command \"%1\" (see cuisun-cli --help)").arg(CliShown(command)));
}
