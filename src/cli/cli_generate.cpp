// cuisun-cli generate: one generation window's "开始做号" on a condition scheme.

#include "cli/cli_commands.h"
#include "cli/json_out.h"
#include "io/platform/data_paths.h"
#include "core/generation/engines/five_star.h"
#include "core/generation/engines/three_star.h"
#include "core/generation/engines/four_star.h"
#include "core/generation/engines/two_star.h"
#include "core/generation/engines/group_selection.h"
#include "core/generation/kit/scheme.h"
#include "io/store/store_five_digit_lookup.h"
#include "core/model/base_set_text.h"
#include "core/model/digit_attributes.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <functional>

namespace {

// What a window's generation hands back for printing.
struct Generated
{
    QList<int> inForce, tolerance;
    int count = 0;
    QString numbers;
};

struct GenerateContext
{
    CliIo &io;
    SchemeReader &scheme;
};

// A window's runner: nullopt after it has reported a problem (status in `status`).
using WindowRunner = std::function<std::optional<Generated>(GenerateContext &, int &status)>;

int report(CliIo &io, int status, const QString &message)
{
    io.err << "cuisun-cli: " << message << Qt::endl;
    return status;
}

template <std::size_t N>
QList<int> setBits(const std::bitset<N> &bits)
{
    QList<int> out;
    for (std::size_t i = 0; i < N; ++i)
        if (bits[i])
            out << static_cast<int>(i);
    return out;
}

std::optional<Generated> runFiveStar(GenerateContext &ctx, int &status)
{
    SchemeReader &s = ctx.scheme;
    FiveStar::Conditions c = FiveStar::FromScheme(s);
    if (!s.Error().isEmpty()) {
        status = report(ctx.io, kCliBadInput, s.Error());
        return std::nullopt;
    }
    // The field's own check, which the window shows as a message.
    if (!FiveStar::IsPairFieldValid(c.pairs)) {
        ctx.io.err << FiveStar::PairFieldMessage() << Qt::endl;
        status = kCliRefused;
        return std::nullopt;
    }

    const FiveStar::SlotSet inForce = FiveStar::InForce(c);
    // The tolerance row as its refresh after the last condition change leaves it.
    c.toleranceShown = FiveStar::ShownTolerance(static_cast<int>(inForce.count()));

    // 五星号 is read only when a slot in force needs it.
    const QString dataDir = DataPaths::ResolveDataDir(ctx.io.dataDir);
    StoreFiveDigitLookup lookup(dataDir);
    const bool needTable = inForce[FiveStar::ShaXingTai]
                           || (inForce[FiveStar::ShaRiMaHe] && !c.sumSignatures.isEmpty())
                           || (inForce[FiveStar::ShaRiMaCha] && !c.diffSignatures.isEmpty());
    if (needTable && !lookup.Table()) {
        status = report(ctx.io, kCliBadInput,
                        QStringLiteral("cannot read the lookup table 五星号 in \"%1\": %2")
                            .arg(DataPaths::DataFile(dataDir), lookup.LastError()));
        return std::nullopt;
    }
    if (inForce[FiveStar::ShaRiMaHe])
        c.sumIds = FiveStar::SignatureIds(c.sumSignatures, false, &lookup);
    if (inForce[FiveStar::ShaRiMaCha])
        c.diffIds = FiveStar::SignatureIds(c.diffSignatures, true, &lookup);

    const FiveStar::Result r = FiveStar::Generate(c, &lookup);
    return Generated{setBits(r.inForce), setBits(r.tolerance.used), r.count, r.numbers};
}

std::optional<Generated> runThreeStar(GenerateContext &ctx, int &status)
{
    SchemeReader &s = ctx.scheme;
    ThreeStar::Conditions c = ThreeStar::FromScheme(s);
    if (!s.Error().isEmpty()) {
        status = report(ctx.io, kCliBadInput, s.Error());
        return std::nullopt;
    }
    if (!SlotRules::IsPairFieldValid(c.pairs)) {
        ctx.io.err << SlotRules::PairFieldMessage() << Qt::endl;
        status = kCliRefused;
        return std::nullopt;
    }
    // The tolerance row as its refresh after the last condition change leaves it.
    c.toleranceShown = SlotRules::ShownTolerance(static_cast<int>(ThreeStar::InForce(c).count()));
    const ThreeStar::Result r = ThreeStar::Generate(c);
    return Generated{setBits(r.inForce), setBits(r.tolerance.used), r.count, r.numbers};
}

// A window whose engine needs no lookup table: read, check the pair field, generate.
template <typename Engine>
std::optional<Generated> runPureEngine(GenerateContext &ctx, int &status)
{
    SchemeReader &s = ctx.scheme;
    auto c = Engine::FromScheme(s);
    if (!s.Error().isEmpty()) {
        status = report(ctx.io, kCliBadInput, s.Error());
        return std::nullopt;
    }
    if (!SlotRules::IsPairFieldValid(c.pairs)) {
        ctx.io.err << SlotRules::PairFieldMessage() << Qt::endl;
        status = kCliRefused;
        return std::nullopt;
    }
    c.toleranceShown = SlotRules::ShownTolerance(static_cast<int>(Engine::InForce(c).count()));
    const auto r = Engine::Generate(c);
    return Generated{setBits(r.inForce), setBits(r.tolerance.used), r.count, r.numbers};
}

struct FourStarEngine
{
    static FourStar::Conditions FromScheme(SchemeReader &s) { return FourStar::FromScheme(s); }
    static FourStar::SlotSet InForce(const FourStar::Conditions &c) { return FourStar::InForce(c); }
    static FourStar::Result Generate(const FourStar::Conditions &c) { return FourStar::Generate(c); }
};

std::optional<Generated> runTwoStar(GenerateContext &ctx, int &status)
{
    SchemeReader &s = ctx.scheme;
    TwoStar::Conditions c = TwoStar::FromScheme(s);
    if (!s.Error().isEmpty()) {
        status = report(ctx.io, kCliBadInput, s.Error());
        return std::nullopt;
    }
    // The tolerance row as its refresh after the last condition change leaves it.
    c.toleranceShown = SlotRules::ShownTolerance(static_cast<int>(TwoStar::InForce(c).count()));
    const TwoStar::Result r = TwoStar::Generate(c);
    return Generated{setBits(r.inForce), setBits(r.tolerance.used), r.count, r.numbers};
}

std::optional<Generated> runGroupSelection(GenerateContext &ctx, int &status)
{
    SchemeReader &s = ctx.scheme;
    const GroupSelection::Conditions c = GroupSelection::FromScheme(s);
    if (!s.Error().isEmpty()) {
        status = report(ctx.io, kCliBadInput, s.Error());
        return std::nullopt;
    }
    const GroupSelection::Result r = GroupSelection::Generate(c);
    return Generated{setBits(r.inForce), setBits(r.tolerance.used), r.count, r.numbers};
}

const QList<std::pair<QString, WindowRunner>> &windows()
{
    static const QList<std::pair<QString, WindowRunner>> table{
        {QStringLiteral("5"), runFiveStar},
        {QStringLiteral("3"), runThreeStar},
        {QStringLiteral("4"), runPureEngine<FourStarEngine>},
        {QStringLiteral("2"), runTwoStar},
        {QStringLiteral("group"), runGroupSelection},
    };
    return table;
}

QString intList(const QList<int> &values)
{
    QStringList parts;
    for (int v : values)
        parts << QString::number(v);
    return u'[' + parts.join(u',') + u']';
}

}  // namespace

int RunGenerate(const QStringList &args, CliIo &io)
{
    bool json = false;
    QString path;
    for (const QString &a : args) {
        if (a == u"--json")
            json = true;
        else if (a.startsWith(u"--"))
            return report(io, kCliBadInput, QStringLiteral("unknown option \"%1\" for generate").arg(CliShown(a)));
        else if (path.isEmpty())
            path = a;
        else
            return report(io, kCliBadInput, QStringLiteral("generate takes one scheme file"));
    }
    if (path.isEmpty())
        return report(io, kCliBadInput, QStringLiteral("usage: cuisun-cli generate [--json] SCHEME.json (- for standard input)"));

    QFile in;
    const bool opened = path == u"-" ? in.open(stdin, QIODevice::ReadOnly) : (in.setFileName(path), in.open(QIODevice::ReadOnly));
    if (!opened)
        return report(io, kCliBadInput, QStringLiteral("cannot read \"%1\": %2").arg(path, in.errorString()));
    QJsonParseError parseError;
    QJsonDocument doc;
    {
        // The bytes go as soon as they are parsed.
        const auto read = ReadCliInput(in, path == u"-" ? QStringLiteral("standard input") : u'"' + path + u'"', io);
        if (!read)
            return kCliBadInput;
        doc = QJsonDocument::fromJson(*read, &parseError);
    }
    if (parseError.error != QJsonParseError::NoError)
        return report(io, kCliBadInput,
                      QStringLiteral("the scheme is not valid JSON: %1 at offset %2")
                          .arg(parseError.errorString())
                          .arg(parseError.offset));
    if (!doc.isObject())
        return report(io, kCliBadInput, QStringLiteral("the scheme must be a JSON object"));
    const QJsonObject object = doc.object();
    if (!object.value(QStringLiteral("window")).isString())
        return report(io, kCliBadInput, QStringLiteral("the scheme needs \"window\": \"5\", \"4\", \"3\", \"2\" or \"group\""));
    const QString window = object.value(QStringLiteral("window")).toString();

    WindowRunner runner;
    for (const auto &[name, run] : windows())
        if (name == window)
            runner = run;
    if (!runner) {
        static const QStringList later{QStringLiteral("2"),
                                       QStringLiteral("group")};
        if (later.contains(window))
            return report(io, kCliBadInput,
                          QStringLiteral("generation for window \"%1\" is not available yet").arg(CliShown(window)));
        return report(
            io, kCliBadInput,
            QStringLiteral("unknown window \"%1\" (\"5\", \"4\", \"3\", \"2\" or \"group\")").arg(CliShown(window)));
    }

    SchemeReader scheme(object);
    GenerateContext ctx{io, scheme};
    int status = kCliOk;
    const std::optional<Generated> g = runner(ctx, status);
    if (!g)
        return status;
    if (json)
        io.out << "{\"in_force\":" << intList(g->inForce) << ",\"tolerance\":" << intList(g->tolerance)
               << ",\"count\":" << g->count << ",\"numbers\":" << JsonLine::quote(g->numbers) << "}\n";
    else
        io.out << g->numbers << '\n';
    return kCliOk;
}
