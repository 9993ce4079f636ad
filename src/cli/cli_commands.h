#pragma once
// The commands of cuisun-cli. Each takes its arguments (after the command words)
// and writes to the given streams; the return value is the exit status.

#include "core/generation/kit/scheme_file.h"

#include <QByteArray>
#include <QDir>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <memory>
#include <optional>

namespace Generation {
class Engine;
}
class StoreFiveDigitLookup;
class DataStore;

struct CliIo {
    QTextStream &out;
    QTextStream &err;
    QString stdinText;  // read lazily by the commands that need it
    bool stdinRead = false;
    QString dataDir;  // --data-dir, when given
    bool stdinClosed = false;  // the process started with no standard input at all
};

// The line for a command that needs standard input when there is none.
inline QString CliStdinClosed()
{
    return QStringLiteral("standard input is closed");
}

// Options each given once: a second --periods (or any other) is refused, as a
// second --data-dir is, rather than silently taking one of them.
class CliOnce
{
public:
    // True the first time `option` is seen.
    bool First(const QString &option)
    {
        if (m_seen.contains(option))
            return false;
        m_seen << option;
        return true;
    }
    static QString TwiceMessage(const QString &option) { return option + QStringLiteral(" given twice"); }

private:
    QStringList m_seen;
};

// Exit statuses.
inline constexpr int kCliOk = 0;
inline constexpr int kCliRefused = 1;   // a check the window would report as a message
inline constexpr int kCliBadInput = 2;  // bad command line or input

// One clear line on standard error; the bad-input status.
inline int CliBadInput(CliIo &io, const QString &message)
{
    io.err << "cuisun-cli: " << message << Qt::endl;
    return kCliBadInput;
}
// A window's own message on standard error; the refused status.
inline int CliRefused(CliIo &io, const QString &message)
{
    io.err << message << Qt::endl;
    return kCliRefused;
}
// A value as a message quotes it (see ShownValue).
enum class CliElide { End, Middle };
QString CliShown(const QString &text, CliElide elide = CliElide::End);
inline QString CliShownPath(const QString &path)
{
    return CliShown(QDir::toNativeSeparators(path), CliElide::Middle);  // C:\… on Windows
}
// Writes a text of any length to a stream piece by piece, so the stream never holds a
// second copy of it.
void CliWrite(QTextStream &out, QStringView text);
// Standard input as UTF-8 text into io.stdinText, read once; a trailing line feed is
// not part of it. The bytes are decoded as they come, never held beside the text.
// False, with its line written, when it is over the input limit.
bool ReadStandardInput(CliIo &io);
// The whole number from lo to hi after the option at args[i] (i moves onto it),
// or nullopt.
inline std::optional<int> CliWholeArg(const QStringList &args, qsizetype &i, int lo, int hi)
{
    bool ok = false;
    const int v = i + 1 < args.size() ? args[++i].toInt(&ok) : 0;
    return ok && v >= lo && v <= hi ? std::optional<int>(v) : std::nullopt;
}

// Inputs (standard input, scheme files) larger than this are refused, not read.
inline constexpr qint64 kCliMaxInputBytes = 64 * 1024 * 1024;
// Reads all of `in`; nullopt, with one line on standard error, when it is larger
// than kCliMaxInputBytes. `what` names the input in that line.
std::optional<QByteArray> ReadCliInput(QIODevice &in, const QString &what, CliIo &io);

QString CliUsage();
int RunCli(const QStringList &args, CliIo &io);
// Set tools (cli_tools.cpp).
int RunSplice(const QStringList &args, CliIo &io);
int RunIntersect(const QStringList &args, CliIo &io);
// Opens the data file for reading (cli_history.cpp); the stored-draw count, or
// nullopt (with the message written) when the file is missing or cannot be read.
std::optional<int> OpenCliStore(DataStore &store, CliIo &io);
// The one line of every command about a data file it cannot use: its path and why.
QString CliDataFileMessage(const QString &file, const QString &reason);
// That line when 五星号 cannot be read from the data file of --data-dir.
QString CliLookupMessage(const CliIo &io, const QString &error);
// backtest --periods N [--csv] SCHEME.json: a scheme replayed over the newest draws.
int RunBacktest(const QStringList &args, CliIo &io);
// evaluate --periods N SCHEME.json: each slot's misfires beside a random kill's.
int RunEvaluate(const QStringList &args, CliIo &io);
// search --train N --test M ... SCHEME.json: kill values searched on older draws, judged on the newest.
int RunSearch(const QStringList &args, CliIo &io);
// Verification against history and the draw analysis views (cli_history.cpp).
int RunVerify(const QStringList &args, CliIo &io);
int RunAnalyse(const QStringList &args, CliIo &io);
// import [--replace-conflicts] FILE: Chongqing draws from a file into the data file.
int RunImport(const QStringList &args, CliIo &io);
// generate [--json] SCHEME.json: a generation window's output for a condition scheme.
int RunGenerate(const QStringList &args, CliIo &io);
// The scheme file at `path` (- for standard input) read for `use` into its
// window's engine; else the problem's line and the bad-input status.
int ReadSchemeEngine(const QString &path, SchemeFile::Use use, CliIo &io, std::unique_ptr<Generation::Engine> &engine);
// The window's checks before generating: its message and the refused status, or
// the unreadable 五星号 and the bad-input status.
int PrepareForCli(Generation::Engine &engine, StoreFiveDigitLookup *lookup, CliIo &io);
// Attributes of one number as one JSON line (the number must be 1..5 digits).
QString AttrsJson(const QString &haoMa);
