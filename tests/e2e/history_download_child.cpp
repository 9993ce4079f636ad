// Runs one history download into a data folder, so that a test can kill it part-way.
// usage: history_download_child DATA_DIR AWARD_BASE NOW(ISO) ENTRY

#include "io/store/data_store.h"
#include "io/feeds/history_download.h"
#include "io/net/http_client.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5)
        return 2;
    DataStore store;
    if (!store.Open(args[1]))
        return 3;
    HttpClient http;
    Clock clock;
    clock.SetFixed(QDateTime::fromString(args[3], Qt::ISODate));
    ServiceAddresses addresses;
    addresses.award = args[2];
    HistoryDownload download(store.draws(), http, clock, addresses);
    QObject::connect(&download, &HistoryDownload::finished, &app,
                     [](const HistoryDownload::Result &r) { QCoreApplication::exit(r.ok ? 0 : 1); });
    download.Start(args[4]);
    return app.exec();
}
