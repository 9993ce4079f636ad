// cuisun: the desktop program.

#include "io/platform/data_paths.h"
#include "allocator_setup.h"
#include "demo_launcher.h"
#include "quit_signals.h"
#include "web_engine_setup.h"
#include "io/net/http_client.h"
#include "gui/shell/service_settings_dialog.h"
#include "io/platform/service_settings.h"
#include "gui/shell/shell_app.h"
#include "io/platform/single_instance.h"
#include "io/platform/updater_launch.h"
#include "gui/widgets/message_box.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>
#include <QProcess>
#include <cstdlib>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

namespace {

const QString kVersion = QStringLiteral(CUISUN_VERSION);

struct Options {
    QCommandLineOption dataDir{QStringLiteral("data-dir"), QStringLiteral("Folder that holds Data/Data.mdb."),
                               QStringLiteral("DIR")};
    QCommandLineOption service{QStringLiteral("service"),
                               QStringLiteral("Use one service at URL for every base address."), QStringLiteral("URL")};
};

void AddOptions(QCommandLineParser &parser, const Options &options)
{
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(options.dataDir);
    parser.addOption(options.service);
}

void Describe()
{
    QCoreApplication::setOrganizationName(QStringLiteral("cuisun"));
    QCoreApplication::setApplicationName(QStringLiteral("cuisun"));
    QCoreApplication::setApplicationVersion(kVersion);
}

// --help and --version only print: they must work without a display (scripts, packaging).
// --help-all lists the toolkit's window options too, which the windowed start knows.
bool OnlyPrints(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArrayView a(argv[i]);
        if (a == "--help" || a == "-h" || a == "-?" || a == "--version" || a == "-v")
            return true;
    }
    return false;
}

}  // namespace

int main(int argc, char *argv[])
{
    const Options options;
    if (OnlyPrints(argc, argv)) {
        QCoreApplication app(argc, argv);
        Describe();
        QCommandLineParser parser;
        AddOptions(parser, options);
        parser.process(app);  // prints and ends the program
        return 0;
    }

    TuneAllocator();
    PrepareWebEngine();
    QApplication app(argc, argv);
    Describe();
    DataPaths::UseSettingsFile();
    QGuiApplication::setDesktopFileName(QStringLiteral("cuisun"));  // Wayland finds the menu entry and icon by it
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/cuisun.png")));
    // Keep the size, change the family: with a C locale Qt would pick the Japanese forms.
    QFont font = QApplication::font();
    font.setFamily(QStringLiteral("Noto Sans CJK SC"));
    QApplication::setFont(font);
    // Standard buttons and dialogs speak the program's language ("确定", "是", "否").
    QTranslator qtText;
    if (qtText.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtText);

    QCommandLineParser parser;
    AddOptions(parser, options);
    parser.process(app);
    const QCommandLineOption &dataDir = options.dataDir;
    const QCommandLineOption &service = options.service;

    SingleInstance instance;
    if (!instance.TryAcquire()) {
        MsgBox::Warning(nullptr, QStringLiteral("程序已经在运行！"));
        return 0;
    }

    // SIGTERM, SIGINT and SIGHUP quit as "退出(&X)" does: every window closes, then the
    // loop ends and pending requests are dropped.
    bool quitting = false;
    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::received, &app, [&quitting] {
        if (quitting)
            return;
        quitting = true;
        QApplication::closeAllWindows();
        QCoreApplication::quit();  // should this not come round in time, QuitSignals' watchdog ends the program
    });

    DemoLauncher demo;
    ShellEnvironment env;
    env.version = kVersion;
    env.dataDir = DataPaths::ResolveDataDir(parser.value(dataDir));
    if (parser.isSet(service)) {
        env.addresses = ServiceAddresses::AllAt(parser.value(service));
    } else if (const auto configured = ServiceSettings::Load()) {
        env.addresses = *configured;
    } else if (const auto local = demo.Start(QCoreApplication::applicationDirPath())) {
        env.addresses = *local;
        env.demo = true;
    }

    HttpClient http;
    env.fetcher = &http;
    env.fetchVersion = [&http](const QString &url, QObject *context, std::function<void(const VersionFetch &)> done) {
        http.GetAsync(url, context, [done = std::move(done)](const HttpReply &r) { done({r.Text(), r.headers}); });
    };
    env.startUpdater = [](const QStringList &arguments) {
        return UpdaterLaunch::Start(QCoreApplication::applicationDirPath(), arguments);
    };
    env.openServiceSettings = [&env] {
        ServiceSettingsDialog dialog(env.addresses, QApplication::activeWindow());
        if (dialog.exec() == QDialog::Accepted)
            ServiceSettings::Save(dialog.Addresses());
    };

    ShellApp shell(env);
    QObject::connect(&shell, &ShellApp::quitRequested, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    if (quitting)
        return 0;
    shell.Start();
    return app.exec();
}
