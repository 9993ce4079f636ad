// cuisun-cli verify and analyse: verification against history and the draw
// analysis views, over the stored draws, as the windows run them.

#include "cli/cli_commands.h"
#include "cli/json_out.h"
#include "core/analysis/draw_analysis.h"
#include "core/model/positions.h"
#include "core/tools/verification.h"
#include "io/platform/data_paths.h"
#include "io/store/data_store.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <optional>

namespace {

// "--name VALUE" pairs; every name must be one of `names` and given once.
std::optional<QHash<QString, QString>> options(const QStringList &args, const QStringList &names, CliIo &io)
{
    QHash<QString, QString> out;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (!names.contains(a)) {
            CliBadInput(io, QStringLiteral("unknown option \"%1\"").arg(CliShown(a)));
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            CliBadInput(io, QStringLiteral("%1 needs a value").arg(CliShown(a)));
            return std::nullopt;
        }
        if (out.contains(a)) {
            CliBadInput(io, QStringLiteral("%1 given twice").arg(CliShown(a)));
            return std::nullopt;
        }
        out.insert(a, args[++i]);
    }
    for (const QString &n : names)
        if (!out.contains(n)) {
            CliBadInput(io, QStringLiteral("%1 is required").arg(n));
            return std::nullopt;
        }
    return out;
}

bool selectionOption(const QString &value, CliIo &io)
{
    if (ModWeiShu::IsSelection(value))
        return true;
    CliBadInput(io, QStringLiteral("--positions takes ascending position digits 1 to 5 (1 = 万 ... 5 = 个), not \"%1\"")
                        .arg(CliShown(value)));
    return false;
}

}  // namespace

// Opens the data file for reading; the stored-draw count, or nullopt (with the
// message written) when the file is missing or cannot be read. A missing file is
// not created here: these commands only read.
std::optional<int> OpenCliStore(DataStore &store, CliIo &io)
{
    const QString file = DataPaths::DataFile(DataPaths::ResolveDataDir(io.dataDir));
    const QFileInfo info(file);
    // A link to nothing is not "no file": the data file's own check names it.
    if (!info.exists() && !info.isSymLink()) {
        CliBadInput(io, QStringLiteral("no data file at \"%1\"").arg(CliShownPath(file)));
        return std::nullopt;
    }
    // Opened for reading: another program's pending write does not hold a reader up.
    const int count = store.file().OpenFile(file, DataFile::Access::Read) ? store.draws().DrawCount() : -1;
    if (count < 0) {
        const QString reason = store.file().IsOpen() ? store.file().LastReason() : store.file().Problem();
        CliBadInput(io, CliDataFileMessage(file, reason));
        return std::nullopt;
    }
    return count;
}

int RunVerify(const QStringList &args, CliIo &io)
{
    const auto opts = options(args, {QStringLiteral("--positions"), QStringLiteral("--periods")}, io);
    if (!opts)
        return kCliBadInput;
    const QString selection = opts->value(QStringLiteral("--positions"));
    if (!selectionOption(selection, io))
        return kCliBadInput;
    bool ok = false;
    const int periods = opts->value(QStringLiteral("--periods")).toInt(&ok);
    if (!ok || periods < 1)
        return CliBadInput(io, QStringLiteral("--periods takes a positive whole number, not \"%1\"")
                                   .arg(CliShown(opts->value(QStringLiteral("--periods")))));
    // As the window: the positions are checked when the draws load, the base set at the start.
    if (selection.isEmpty())
        return CliRefused(io, ModCheckHaoMa::NoPositionMessage());
    DataStore store;
    const std::optional<int> stored = OpenCliStore(store, io);
    if (!stored)
        return kCliBadInput;
    QStringList numbers;
    for (const KaiJiangRecord &r : store.draws().RecentDraws(periods, DrawTable::DrawOrder::ByQiShu))
        numbers << r.kaiJiangHao;
    if (periods > *stored)
        io.err << ModCheckHaoMa::ShortageMessage(*stored) << Qt::endl;

    if (!ReadStandardInput(io))
        return kCliBadInput;
    const QString daDi = ModCheckHaoMa::NormaliseDaDi(std::move(io.stdinText));
    io.stdinText.clear();
    const ModCheckHaoMa::CheckResult res =
        ModCheckHaoMa::Check(daDi, ModWeiShu::TongJiHaos(numbers, selection), static_cast<int>(selection.size()));
    if (!res.message.isEmpty())
        return CliRefused(io, res.message);
    QStringList hits;
    for (bool h : res.hits)
        hits << (h ? QStringLiteral("true") : QStringLiteral("false"));
    io.out << "{\"rows\":" << numbers.size() << ",\"hits\":[" << hits.join(u',')
           << "],\"longest_hit\":" << res.runs.longestHit << ",\"longest_miss\":" << res.runs.longestMiss
           << ",\"miss_start_row\":" << res.runs.missStartRow + 1 << "}\n";
    return kCliOk;
}

int RunAnalyse(const QStringList &args, CliIo &io)
{
    const auto opts = options(args, {QStringLiteral("--view"), QStringLiteral("--positions")}, io);
    if (!opts)
        return kCliBadInput;
    const int view = DrawAnalysis::ViewIndex(opts->value(QStringLiteral("--view")));
    if (view < 0) {
        QStringList names;
        for (const char *c : DrawAnalysis::kViewCaptions)
            names << QString::fromUtf8(c);
        return CliBadInput(io, QStringLiteral("unknown view \"%1\" (one of %2)")
                                   .arg(CliShown(opts->value(QStringLiteral("--view"))), names.join(u' ')));
    }
    const QString selection = opts->value(QStringLiteral("--positions"));
    if (!selectionOption(selection, io))
        return kCliBadInput;
    DataStore store;
    if (!OpenCliStore(store, io))
        return kCliBadInput;
    QList<DrawAnalysis::Draw> draws;
    for (const KaiJiangRecord &r : store.draws().RecentDraws(DrawAnalysis::kLoadedDraws, DrawTable::DrawOrder::ByQiShu))
        draws.append({r.qiHao, r.kaiJiangHao});
    const DrawAnalysis::Table t = DrawAnalysis::Build(static_cast<DrawAnalysis::View>(view), draws, selection);
    for (int r = 0; r < t.Rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < t.columns; ++c)
            cells << JsonLine::quote(t.TextAt(r, c));
        io.out << "[" << cells.join(u',') << "]\n";
    }
    return kCliOk;
}
