// Runs the program's shell against a demo service until it waits in a given state,
// then closes the window a user would close there. Prints "closing" just before.
// usage: shell_quit_child DATA_DIR ADDRESS_LINES STATE
//   STATE: start-up (the first sync waits), list (the first list load waits),
//          minute (the minute lottery waits for its draw)

#include "core/draws/service_addresses.h"
#include "io/net/http_client.h"
#include "gui/shell/shell_app.h"
#include "gui/widgets/message_box.h"

#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    const QString state = args[3];
    MsgBox::Capture capture;
    HttpClient http;
    ShellEnvironment env;
    env.version = QStringLiteral(CUISUN_VERSION);
    env.dataDir = args[1];
    env.addresses = ServiceAddresses::FromLines(args[2]);
    env.fetcher = &http;
    ShellApp shell(env);

    const auto closeSoon = [](QWidget *w) {
        QTimer::singleShot(1500, w, [w] {
            std::puts("closing");
            std::fflush(stdout);
            w->close();
        });
    };
    if (state == u"start-up") {
        shell.Start();
        closeSoon(shell.StartupWindow());
        return app.exec();
    }
    QObject::connect(&shell, &ShellApp::started, &shell, [&] {
        FrmMain *w = shell.MainWindow();
        if (state == u"list") {
            closeSoon(w);
            return;
        }
        // The minute lottery, with the program's clock two minutes on: every tick asks
        // for a draw that the service does not have yet.
        w->LotteryList()->setCurrentIndex(1);
        shell.NowClock().SetOffsetMs(shell.NowClock().OffsetMs() + 120000);
        auto *poll = new QTimer(w);
        QObject::connect(poll, &QTimer::timeout, w, [&shell, poll, w, closeSoon] {
            if (w->NewestQiHao().size() == 4 && shell.Feeds().IsBusy()) {
                poll->stop();
                closeSoon(w);
            }
        });
        poll->start(50);
    });
    shell.Start();
    return app.exec();
}
