// Runs one history download into a data folder, so that a test can kill it part-way.
// usage: history_download_child DATA_DIR AWARD_BASE NOW(ISO) ENTRY

#include "data/data_store.h"
#include "data/history_download.h"
#include "online/http_client.h"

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
    HistoryDownload download(store, http, clock, addresses);
    return download.Run(args[4]).ok ? 0 : 1;
}
