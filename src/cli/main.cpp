// cuisun-cli: the engines of the desktop program for scripts and batch work.

#include "cli/cli_commands.h"
#include "io/platform/data_paths.h"
#include "io/platform/std_streams.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

int main(int argc, char *argv[])
{
    // Before anything opens a file: a closed standard input's number goes to the
    // next file opened (one of Qt's own), and reading that would say nothing useful.
    struct stat in {};
    const bool stdinClosed = fstat(0, &in) != 0 && errno == EBADF;
    StdStreams::UseBytes();
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("cuisun"));
    QCoreApplication::setApplicationName(QStringLiteral("cuisun"));
    DataPaths::UseSettingsFile();

    QTextStream out(stdout), err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);
    CliIo io{out, err, {}, false, {}, stdinClosed};

    QStringList args = app.arguments().mid(1);
    if (args.value(0) == u"--help" || args.value(0) == u"-h") {
        out << CliUsage();
        return kCliOk;
    }
    if (args.value(0) == u"--version") {
        out << "cuisun-cli " CUISUN_VERSION "\n";
        return kCliOk;
    }
    bool dataDirGiven = false;
    while (args.value(0) == u"--data-dir") {
        if (args.size() < 2) {
            err << "cuisun-cli: --data-dir needs a folder" << Qt::endl;
            return kCliBadInput;
        }
        if (dataDirGiven) {
            err << "cuisun-cli: --data-dir given twice" << Qt::endl;
            return kCliBadInput;
        }
        dataDirGiven = true;
        io.dataDir = args[1];
        args = args.mid(2);
    }
    const int status = RunCli(args, io);
    out.flush();
    err.flush();
    return status;
}
