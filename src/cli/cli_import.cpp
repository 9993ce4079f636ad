// cuisun-cli import: Chongqing draws from a CSV or text file into the data file,
// checked and sorted as the import dialog does, in one transaction.

#include "cli/cli_commands.h"
#include "cli/json_out.h"
#include "core/draws/draw_import.h"
#include "io/platform/data_paths.h"
#include "io/platform/file_kind.h"
#include "io/store/data_store.h"

#include <QFile>
#include <QFileInfo>
#include <optional>

namespace {

// One object per rejected row, with its line, its text and the reason; no rows give [], so the
// output stays valid JSON.
QString badRowsJson(const QList<DrawImport::BadRow> &rows)
{
    QStringList items;
    for (const DrawImport::BadRow &b : rows)
        items << JsonLine().add("line", b.line).add("text", b.text).add("reason", b.reason).text();
    return u'[' + items.join(u',') + u']';
}

// Sets the two values of a conflict side by side: "stored" is the one held in the data file,
// "file" the one the import brought.
QString conflictsJson(const QList<DrawImport::Conflict> &rows)
{
    QStringList items;
    for (const DrawImport::Conflict &c : rows)
        items << JsonLine().add("qihao", c.draw.qiHao).add("stored", c.stored).add("file", c.draw.kaiJiangHao).text();
    return u'[' + items.join(u',') + u']';
}

// The file's bytes, or nullopt with the line written and `status` set. A pipe
// (`-`, `<(...)`, a FIFO) is read as a stream, up to the size limit.
std::optional<QByteArray> readImportFile(const QString &path, CliIo &io, int &status)
{
    // Set in advance so that each `cannot` return already carries the right status; only the size
    // refusal below replaces it. The caller looks at it only when no bytes come back.
    status = kCliBadInput;
    // Writes the line and yields nullopt, which converts to the function's return type, so each
    // check can end in one return.
    const auto cannot = [&](const QString &why) {
        CliBadInput(io, QStringLiteral("cannot read \"%1\": %2").arg(CliShownPath(path), why));
        return std::nullopt;
    };
    QFile file;
    if (path == u"-") {
        if (io.stdinClosed || !file.open(stdin, QIODevice::ReadOnly))
            return cannot(CliStdinClosed());
    } else {
        const QFileInfo info(path);
        // exists() follows links, so a link whose target is gone also counts as not existing. This
        // test has to come before the next one, or such a link would be reported as a missing
        // file.
        if (info.isSymLink() && !info.exists())
            return cannot(QStringLiteral("it is a link to nothing (%1)").arg(CliShownPath(info.symLinkTarget())));
        if (!info.exists())
            return cannot(QStringLiteral("no such file"));
        if (info.isDir())
            return cannot(QStringLiteral("it is a folder"));
        // The kind is settled before opening. Sockets and devices are turned away here, while a
        // FIFO passes and is read in chunks below.
        const FileKind::Kind kind = FileKind::Of(path);
        if (kind == FileKind::Kind::Socket)
            return cannot(QStringLiteral("it is a socket, not a file"));
        if (kind == FileKind::Kind::Device)
            return cannot(QStringLiteral("it is a device, not a file"));
        file.setFileName(path);
        if (!file.open(QIODevice::ReadOnly))
            return cannot(file.errorString());
        // A regular file's size first, so that a huge one is never read.
        if (kind == FileKind::Kind::Regular && file.size() > DrawImport::kMaxFileBytes) {
            // The size refusal uses the import's own message and kCliRefused, unlike the other
            // failures here, which give kCliBadInput.
            status = CliRefused(io, DrawImport::TooLargeMessage());
            return std::nullopt;
        }
    }
    QByteArray bytes;
    constexpr qint64 kChunk = 1 << 20;
    // At exactly the limit the loop reads once more: an empty part means the input ends there,
    // anything else takes `bytes` over the limit, which is how the later check can tell. At most
    // one chunk of 1 MiB is held beyond the limit.
    while (bytes.size() <= DrawImport::kMaxFileBytes) {
        const QByteArray part = file.read(kChunk);
        // A pipe may deliver less than a full chunk, so only an empty part ends the loop, not a
        // short one.
        if (part.isEmpty())
            break;
        bytes += part;
    }
    if (file.error() != QFileDevice::NoError && bytes.isEmpty())
        return cannot(file.errorString());
    return bytes;  // Read refuses one over the limit
}

}  // namespace

// The arguments, the reading and the check of the file all come before the store is opened, so an
// input refused as a whole never touches the data file.
int RunImport(const QStringList &args, CliIo &io)
{
    bool replace = false;
    QStringList files;
    for (const QString &a : args) {
        if (a == u"--replace-conflicts")
            replace = true;  // given twice means the same
        else if (a.startsWith(u"--"))
            return CliBadInput(
                io, QStringLiteral("unknown option \"%1\" for import (only --replace-conflicts)").arg(CliShown(a)));
        else
            files << a;
    }
    if (files.isEmpty())
        return CliBadInput(
            io, QStringLiteral("import needs a file (import [--replace-conflicts] FILE; - reads standard input)"));
    // The three strings go in through one arg call, so a percent sign and digit inside a path are
    // not taken as a place marker. With files a and b the line ends: not 2 ("a", "b"); a third
    // file adds the dots.
    if (files.size() > 1)
        return CliBadInput(io, QStringLiteral("import takes one file, not %1 (\"%2\", \"%3\"%4)")
                                   .arg(files.size())
                                   .arg(CliShownPath(files[0]), CliShownPath(files[1]),
                                        files.size() > 2 ? QStringLiteral(", ...") : QString()));
    int status = kCliOk;
    const std::optional<QByteArray> bytes = readImportFile(files.first(), io, status);
    if (!bytes)
        return status;
    const DrawImport::CheckedFile rows = DrawImport::Check(*bytes);
    // Only an error about the file as a whole stops the import. Single bad rows are kept in
    // rows.bad and reported in the output, while the valid draws go on.
    if (!rows.error.isEmpty())
        return CliRefused(io, rows.error);

    DataStore store;
    const QString dataDir = DataPaths::ResolveDataDir(io.dataDir);
    const QString dataFile = DataPaths::DataFile(dataDir);
    if (!store.Open(dataDir))
        return CliBadInput(io, CliDataFileMessage(dataFile, store.file().Problem()));
    // Open can succeed with the file in a state other than Ready. Reading might do with that, but
    // an import writes, so it stops before ImportDraws.
    if (store.file().State() != DataFile::FileState::Ready)
        return CliBadInput(io, QStringLiteral("the data file \"%1\" cannot be written: %2; nothing imported")
                                   .arg(CliShownPath(dataFile), store.file().Problem()));
    // The conflicts are listed as they stood before the import.
    const DrawTable::ImportResult result = store.draws().ImportDraws(rows, replace);
    // The file is open by now, so the reason comes from LastReason, not from Problem as for a
    // failed opening.
    if (!result.ok)
        return CliBadInput(io, QStringLiteral("import failed, nothing changed: the data file \"%1\": %2")
                                   .arg(CliShownPath(dataFile), store.file().LastReason()));
    // Bad rows and conflicts left unreplaced still end with kCliOk, so a script has to look at
    // these counts to learn of them.
    io.out << "{\"valid\":" << rows.draws.size() << ",\"added\":" << result.added
           << ",\"identical\":" << result.identical << ",\"conflicts\":" << result.conflicts
           << ",\"replaced\":" << result.replaced << ",\"repeated\":" << rows.repeated << ",\"bad\":" << rows.bad.size()
           << ",\"bad_rows\":" << badRowsJson(rows.bad) << ",\"conflict_rows\":" << conflictsJson(result.conflictRows)
           << "}\n";
    return kCliOk;
}
