// cuisun-cli import: Chongqing draws from a CSV or text file into the data file,
// checked and sorted as the import dialog does, in one transaction.

#include "cli/cli_commands.h"
#include "cli/json_out.h"
#include "core/draws/draw_import.h"
#include "io/platform/data_paths.h"
#include "io/store/data_store.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString badRowsJson(const QList<DrawImport::BadRow> &rows)
{
    QStringList items;
    for (const DrawImport::BadRow &b : rows)
        items << JsonLine().add("line", b.line).add("text", b.text).add("reason", b.reason).text();
    return u'[' + items.join(u',') + u']';
}

QString conflictsJson(const QList<DrawImport::Conflict> &rows)
{
    QStringList items;
    for (const DrawImport::Conflict &c : rows)
        items << JsonLine().add("qihao", c.draw.qiHao).add("stored", c.stored).add("file", c.draw.kaiJiangHao).text();
    return u'[' + items.join(u',') + u']';
}

}  // namespace

int RunImport(const QStringList &args, CliIo &io)
{
    bool replace = false;
    QString path;
    for (const QString &a : args) {
        if (a == u"--replace-conflicts" && !replace)
            replace = true;
        else if (a.startsWith(u"--") || !path.isEmpty())
            return CliBadInput(io, QStringLiteral("unknown option \"%1\"").arg(CliShown(a)));
        else
            path = a;
    }
    if (path.isEmpty())
        return CliBadInput(io, QStringLiteral("import needs a file (import [--replace-conflicts] FILE)"));
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return CliBadInput(io, QStringLiteral("cannot read \"%1\"").arg(CliShown(path)));
    if (file.size() > DrawImport::kMaxFileBytes)
        return CliRefused(io, DrawImport::TooLargeMessage());
    const QByteArray bytes = file.read(DrawImport::kMaxFileBytes + 1);
    const DrawImport::FileRows rows = DrawImport::Read(bytes);
    if (!rows.error.isEmpty())
        return CliRefused(io, rows.error);

    DataStore store;
    const QString dataDir = DataPaths::ResolveDataDir(io.dataDir);
    if (!store.Open(dataDir))
        return CliBadInput(io, QStringLiteral("cannot open the data file \"%1\": %2")
                                   .arg(DataPaths::DataFile(dataDir), store.file().LastError()));
    if (store.file().State() != DataFile::FileState::Ready)
        return CliBadInput(io, QStringLiteral("the data file \"%1\" cannot be written; nothing imported")
                                   .arg(DataPaths::DataFile(dataDir)));
    // The conflicts as they stand before the import, for the listing.
    QStringList ids;
    for (const KaiJiangRecord &d : rows.draws)
        ids << d.qiHao;
    const auto stored = store.draws().StoredNumbers(ids);
    const DrawTable::ImportResult result =
        stored ? store.draws().ImportDraws(rows.draws, replace) : DrawTable::ImportResult{};
    if (!result.ok)
        return CliBadInput(io, QStringLiteral("import failed, nothing changed: %1").arg(store.file().LastError()));
    const DrawImport::Sorted sorted = DrawImport::Sort(rows.draws, *stored);
    io.out << "{\"valid\":" << rows.draws.size() << ",\"added\":" << result.added
           << ",\"identical\":" << result.identical << ",\"conflicts\":" << result.conflicts
           << ",\"replaced\":" << result.replaced << ",\"repeated\":" << rows.repeated << ",\"bad\":" << rows.bad.size()
           << ",\"bad_rows\":" << badRowsJson(rows.bad) << ",\"conflict_rows\":" << conflictsJson(sorted.conflicts)
           << "}\n";
    return kCliOk;
}
