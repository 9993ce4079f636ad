// cuisun-cli generate: one generation window's "开始做号" on a condition scheme.

#include "cli/cli_commands.h"
#include "cli/json_out.h"
#include "core/generation/kit/engine.h"
#include "core/generation/kit/scheme_file.h"
#include "io/platform/data_paths.h"
#include "io/store/store_five_digit_lookup.h"

#include <QFile>

namespace {

// Writes one prefixed line to standard error and hands `status` back, so a caller can report and
// return in a single statement. A window's own refusal goes through CliRefused instead, which adds
// no prefix.
int report(CliIo &io, int status, const QString &message)
{
    io.err << "cuisun-cli: " << message << Qt::endl;
    return status;
}

// Gives the indexes of the set bits in ascending order, counted from 0: bits 0 and 3 set give 0,
// 3.
template <std::size_t N> QList<int> setBits(const std::bitset<N> &bits)
{
    QList<int> out;
    for (std::size_t i = 0; i < bits.size(); ++i)
        if (bits[i])
            out << static_cast<int>(i);
    return out;
}

// Joins the values into a JSON array without spaces, such as [0,3]; an empty list gives [].
QString intList(const QList<int> &values)
{
    QStringList parts;
    for (int v : values)
        parts << QString::number(v);
    return u'[' + parts.join(u',') + u']';
}

}  // namespace

// `engine` is assigned only on success; on each failure a line has been written and the caller's
// pointer is left as it was.
int ReadSchemeEngine(const QString &path, SchemeFile::Use use, CliIo &io, std::unique_ptr<Generation::Engine> &engine)
{
    if (path == u"-" && io.stdinClosed)
        return report(io, kCliBadInput, QStringLiteral("cannot read \"-\": ") + CliStdinClosed());
    QFile in;
    // setFileName returns nothing, so the comma expression takes its value from open; `in` must
    // have its name before that call.
    const bool opened =
        path == u"-" ? in.open(stdin, QIODevice::ReadOnly) : (in.setFileName(path), in.open(QIODevice::ReadOnly));
    if (!opened)
        return report(io, kCliBadInput,
                      QStringLiteral("cannot read \"%1\": %2").arg(CliShownPath(path), in.errorString()));
    SchemeFile::Loaded loaded;
    {
        // The bytes go as soon as they are read.
        const auto read =
            ReadCliInput(in, path == u"-" ? QStringLiteral("standard input") : u'"' + CliShownPath(path) + u'"', io);
        // ReadCliInput has already written its line, so a second message here would report the
        // same problem twice.
        if (!read)
            return kCliBadInput;
        loaded = SchemeFile::Read(*read, use);
    }
    if (!loaded.Ok()) {
        loaded.window = CliShown(loaded.window);
        return report(io, kCliBadInput, SchemeFile::CommandLineMessage(loaded));
    }
    engine = std::move(loaded.engine);
    return kCliOk;
}

// Turns the outcome of Prepare into an exit status: a window message gives kCliRefused, an
// unreadable lookup gives kCliBadInput. Call it before Generate, as RunGenerate does, and stop on
// anything but kCliOk.
int PrepareForCli(Generation::Engine &engine, StoreFiveDigitLookup *lookup, CliIo &io)
{
    const Generation::Prepared p = engine.Prepare(lookup);
    switch (p.refusal) {
    case Generation::Prepared::Refusal::None:
        return kCliOk;
    case Generation::Prepared::Refusal::Message:
        return CliRefused(io, p.message);
    // The reason is read from `lookup` itself, so it must not be null when Prepare can end this
    // way.
    case Generation::Prepared::Refusal::LookupUnreadable:
        return report(io, kCliBadInput, CliLookupMessage(io, lookup->LastError()));
    }
    return kCliOk;
}

int RunGenerate(const QStringList &args, CliIo &io)
{
    bool json = false;
    QString path;
    for (const QString &a : args) {
        // Repeating --json changes nothing. A lone - does not start with -- and so is taken as the
        // path.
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
        return report(io, kCliBadInput,
                      QStringLiteral("usage: cuisun-cli generate [--json] SCHEME.json (- for standard input)"));

    std::unique_ptr<Generation::Engine> engine;
    if (const int status = ReadSchemeEngine(path, SchemeFile::Use::Generate, io, engine); status != kCliOk)
        return status;

    // 五星号 is opened lazily: only a five-star slot in force reads it.
    const QString dataDir = DataPaths::ResolveDataDir(io.dataDir);
    // One lookup serves both Prepare and Generate, so it has to outlive the two calls.
    StoreFiveDigitLookup lookup(dataDir);
    if (const int status = PrepareForCli(*engine, &lookup, io); status != kCliOk)
        return status;
    const Generation::Generated g = engine->Generate(&lookup, {});
    // The JSON form is one object on one line, with in_force and tolerance as zero-based indexes;
    // the plain form prints only the numbers.
    if (json)
        io.out << "{\"in_force\":" << intList(setBits(g.inForce))
               << ",\"tolerance\":" << intList(setBits(g.tolerance.used)) << ",\"count\":" << g.count
               << ",\"numbers\":" << JsonLine::quote(g.numbers) << "}\n";
    else
        io.out << g.numbers << '\n';
    return kCliOk;
}
