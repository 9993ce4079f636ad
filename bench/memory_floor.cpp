// The floor of the program's memory, for bench/memory_tree.py: one web view in the
// program's own engine settings (single process where the sandbox is off) beside a
// table of 1 000 draws, in the program's font, and nothing else.
//
// usage: memory_floor URL

#include "app/allocator_setup.h"
#include "app/web_engine_setup.h"

#include <QApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QUrl>
#include <QWebEngineView>
#include <QWidget>

int main(int argc, char **argv)
{
    TuneAllocator();
    PrepareWebEngine();
    QApplication app(argc, argv);
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Microsoft YaHei")});
    QApplication::setFont(font);
    if (argc < 2)
        return 2;

    QWidget window;
    window.setWindowTitle(QStringLiteral("floor"));
    auto *layout = new QHBoxLayout(&window);
    auto *table = new QTableWidget(1000, 4, &window);
    table->setHorizontalHeaderLabels(
        {QStringLiteral("日期"), QStringLiteral("期号"), QStringLiteral("期数"), QStringLiteral("开奖号")});
    for (int r = 0; r < 1000; ++r) {
        table->setItem(r, 0,
                       new QTableWidgetItem(QStringLiteral("2026-12-%1").arg(1 + r / 59, 2, 10, QLatin1Char('0'))));
        table->setItem(r, 1,
                       new QTableWidgetItem(QStringLiteral("2612%1%2")
                                                .arg(1 + r / 59, 2, 10, QLatin1Char('0'))
                                                .arg(1 + r % 59, 3, 10, QLatin1Char('0'))));
        table->setItem(r, 2, new QTableWidgetItem(QString::number(1 + r % 59)));
        table->setItem(r, 3,
                       new QTableWidgetItem(QStringLiteral("%1").arg(r * 7919 % 100000, 5, 10, QLatin1Char('0'))));
    }
    table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(table, 1);
    auto *view = new QWebEngineView(&window);
    view->load(QUrl(QString::fromLocal8Bit(argv[1])));
    layout->addWidget(view, 2);
    window.resize(1264, 816);
    window.show();
    return app.exec();
}
