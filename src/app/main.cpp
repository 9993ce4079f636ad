// cuisun: the desktop program.

#include "allocator_setup.h"
#include "data/data_paths.h"
#include "demo_launcher.h"
#include "quit_signals.h"
#include "web_engine_setup.h"
#include "online/http_client.h"
#include "shell/service_settings.h"
#include "shell/shell_app.h"
#include "shell/single_instance.h"
#include "ui/message_box.h"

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

}  // namespace

int main(int argc, char *argv[])
{
    TuneAllocator();
    PrepareWebEngine();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("cuisun"));
    QApplication::setApplicationName(QStringLiteral("cuisun"));
    QApplication::setApplicationVersion(kVersion);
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
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption dataDir(QStringLiteral("data-dir"), QStringLiteral("Folder that holds Data/Data.mdb."),
                                     QStringLiteral("DIR"));
    const QCommandLineOption service(QStringLiteral("service"),
                                     QStringLiteral("Use one service at URL for every base address."), QStringLiteral("URL"));
    parser.addOption(dataDir);
    parser.addOption(service);
    parser.process(app);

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
        // Each value is one whole argument; no shell sees them.
        return QProcess::startDetached(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("UP")),
                                       arguments);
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
