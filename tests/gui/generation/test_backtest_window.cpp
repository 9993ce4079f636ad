// The backtest window opened from a generation window's menu and from a scheme
// file: its rows and summary against cuisun-cli, refusals, saving, stopping.

#include "core/generation/engines/three_star.h"
#include "core/model/csv.h"
#include "gui/generation/backtest_window.h"
#include "gui/generation/three_star_window.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/message_box.h"
#include "support/cli_process.h"
#include "support/generation_window_fixture.h"
#include "support/store_fixtures.h"
#include "support/stored_draws.h"

#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

using namespace ThreeStar;

class TestBacktestWindow : public QObject, TestSupport::GenerationWindowFixture<Frm3Xing>
{
    Q_OBJECT

    QStringList m_numbers;

    BacktestWindow *openFromMenu()
    {
        m_w->backtestAction()->trigger();
        const auto windows = m_w->findChildren<BacktestWindow *>();
        return windows.isEmpty() ? nullptr : windows.last();
    }

    static bool runAndWait(BacktestWindow *b)
    {
        QSignalSpy done(b, &BacktestWindow::finished);
        b->StartButton()->click();
        return done.wait(60000);
    }

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

private slots:
    void initTestCase()
    {
        QApplication::setQuitOnLastWindowClosed(false);
        QVERIFY(m_store.Open(m_dir.path()));
        for (int i = 0; i < 80; ++i)
            m_numbers << QStringLiteral("%1").arg((i * 7919 + 12345) % 100000, 5, 10, QChar(u'0'));
        QVERIFY(StoreFixtures::ReplaceAllDraws(m_store.file(), StoredDraws(m_numbers)));
    }

    void init()
    {
        m_w = std::make_unique<Frm3Xing>(env());
        m_w->show();
    }

    void cleanup() { m_w.reset(); }

    // The window's current conditions with 杀最近开出号 from "加载" and 直落: the rows
    // agree with cuisun-cli on the scheme the window saves.
    void agreesWithCommandLine()
    {
        for (int span : {0, 1, 9})
            row(ShaKuaDu)->button(span)->click();
        m_w->recentPeriods()->setValue(3);
        in(ShaKaiChuHao, QStringLiteral("加载"))->click();
        QVERIFY(!m_w->recentNumbersField()->text().isEmpty());
        row(ShaZhiLuoMa)->button(0)->click();
        m_w->toleranceRow()->button(1)->click();

        BacktestWindow *b = openFromMenu();
        QVERIFY(b);
        QVERIFY(b->isVisible());
        QCOMPARE(b->PeriodBox()->maximum(), 79);
        b->PeriodBox()->setValue(40);
        QVERIFY(runAndWait(b));
        QCOMPARE(b->Grid()->rows(), 40);
        QVERIFY(b->NoteLabel()->text().isEmpty());

        const QString scheme = m_dir.filePath("window.json");
        QVERIFY(m_w->SaveScheme(scheme));
        const QJsonObject saved = QJsonDocument::fromJson([&] {
                                      QFile f(scheme);
                                      f.open(QIODevice::ReadOnly);
                                      return f.readAll();
                                  }())
                                      .object();
        QCOMPARE(saved.value("recent_numbers_from").toObject().value("periods").toInt(), 3);
        QCOMPARE(saved.value("positions").toString(), QStringLiteral("345"));

        const Run r = cli({"--data-dir", m_dir.path(), "backtest", "--periods", "40", scheme});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
        const QJsonArray rows = o.value("rows").toArray();
        QCOMPARE(rows.size(), 40);
        for (int i = 0; i < rows.size(); ++i) {
            const QJsonObject row = rows[i].toObject();
            QCOMPARE(b->Grid()->text(i, BacktestWindow::ColQiHao), row.value("period").toString());
            QCOMPARE(b->Grid()->text(i, BacktestWindow::ColKaiJiangHao), row.value("draw").toString());
            QCOMPARE(b->Grid()->text(i, BacktestWindow::ColZhuShu), QString::number(row.value("count").toInt()));
            QCOMPARE(b->Grid()->text(i, BacktestWindow::ColZhongGua),
                     row.value("hit").toBool() ? QStringLiteral("中") : QStringLiteral("挂"));
        }
        const int hits = o.value("hits").toInt();
        QVERIFY(b->SummaryLabel()->text().startsWith(QStringLiteral("回测 40 期，中 %1 期").arg(hits)));
        QCOMPARE(b->LastResult().longestMiss, o.value("longest_miss").toInt());

        // A new price reprices in place: cost of every number, prize per hit.
        b->CostBox()->setValue(1);
        b->PrizeBox()->setValue(100);
        int numbers = 0;
        for (const QJsonValue &v : rows)
            numbers += v.toObject().value("count").toInt();
        QCOMPARE(b->LastResult().totalCost, double(numbers));
        QCOMPARE(b->LastResult().balance, 100.0 * hits - numbers);
    }

    // One backtest window per generation window, and each "开始回测" replays the
    // conditions as they stand then.
    void followsItsWindow()
    {
        BacktestWindow *b = openFromMenu();
        QVERIFY(b);
        b->PeriodBox()->setValue(1);
        QVERIFY(runAndWait(b));
        QCOMPARE(b->Grid()->text(0, BacktestWindow::ColZhuShu), QStringLiteral("1000"));
        m_w->killRow(0)->button(0)->click();
        QVERIFY(runAndWait(b));
        QCOMPARE(b->Grid()->text(0, BacktestWindow::ColZhuShu), QStringLiteral("900"));
        b->hide();
        QCOMPARE(openFromMenu(), b);
        QCOMPARE(m_w->findChildren<BacktestWindow *>().size(), 1);
        QVERIFY(b->isVisible());
        // Closed, it goes; the next opening is a new window on the conditions then.
        b->close();
        QTRY_VERIFY(m_w->findChildren<BacktestWindow *>().isEmpty());
        BacktestWindow *again = openFromMenu();
        QVERIFY(again);
        again->PeriodBox()->setValue(1);
        QVERIFY(runAndWait(again));
        QCOMPARE(again->Grid()->text(0, BacktestWindow::ColZhuShu), QStringLiteral("900"));
    }

    // The window's own check refuses: said, no rows. A field typed over after
    // "加载" is replayed as written.
    void refusalsAndAsWritten()
    {
        MsgBox::Capture boxes;
        m_w->findChild<QLineEdit *>("FlatEdit15")->setText(QStringLiteral("1"));
        BacktestWindow *b = openFromMenu();
        QVERIFY(runAndWait(b));
        QCOMPARE(b->Grid()->rows(), 0);
        QCOMPARE(boxes.last().text, SlotRules::PairFieldMessage());
        m_w->findChild<QLineEdit *>("FlatEdit15")->clear();

        m_w->recentPeriods()->setValue(2);
        in(ShaKaiChuHao, QStringLiteral("加载"))->click();
        m_w->recentNumbersField()->setText(QStringLiteral("123"));
        QVERIFY(m_w->SaveScheme(m_dir.filePath("typed.json")));
        QFile f(m_dir.filePath("typed.json"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(!QJsonDocument::fromJson(f.readAll()).object().contains("recent_numbers_from"));
    }

    // Rows leave as CSV with a byte-order mark and the chart as PNG; the file
    // question goes through the dialog host.
    void savesCsvAndChart()
    {
        BacktestWindow *b = openFromMenu();
        b->PeriodBox()->setValue(12);
        QVERIFY(runAndWait(b));
        const QString csv = m_dir.filePath("rows.csv");
        QVERIFY(b->SaveCsv(csv));
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const Csv::ParseResult parsed = Csv::Parse(QString::fromUtf8(bytes));
        QCOMPARE(parsed.records.size(), 13);
        QCOMPARE(parsed.records[0], (QStringList{"期号", "开奖号", "注数", "中/挂"}));
        QCOMPARE(parsed.records[12][0], b->Grid()->text(11, BacktestWindow::ColQiHao));
        QVERIFY(b->RowsText().startsWith(QStringLiteral("期号\t开奖号\t注数\t中/挂\n")));

        const QString png = m_dir.filePath("chart.png");
        QVERIFY(b->SaveChart(png));
        QVERIFY(QImage(png).width() > 100);
    }

    // "停止" and closing end a run: nothing is shown from it afterwards.
    void stopAndClose()
    {
        m_w->baseSetField()->setText(QStringLiteral("123 456 789"));
        BacktestWindow *b = openFromMenu();
        b->PeriodBox()->setValue(79);
        QSignalSpy done(b, &BacktestWindow::finished);
        b->StartButton()->click();
        QVERIFY(b->Running());
        b->StopButton()->click();
        QVERIFY(!b->Running());
        QCOMPARE(b->NoteLabel()->text(), QStringLiteral("回测已停止。"));
        QVERIFY(!done.wait(300));
        QCOMPARE(b->Grid()->rows(), 0);

        // A newer run supersedes one still going.
        b->StartButton()->click();
        b->StartButton()->click();
        QVERIFY(done.wait(60000));
        QCOMPARE(done.size(), 1);
        QCOMPARE(b->Grid()->rows(), 79);

        b->StartButton()->click();
        QPointer<BacktestWindow> gone(b);
        b->close();
        QTRY_VERIFY(gone.isNull());
    }

    // "方案回测…" reads a file: refusals are said, a good file opens its window.
    void openFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("not json") << QByteArray("{") << QStringLiteral("该文件不是条件方案。");
        QTest::newRow("unknown window") << QByteArray(R"({"window": "7"})")
                                        << QStringLiteral("该条件方案不属于任何做号窗口，未载入。");
        QTest::newRow("bad key") << QByteArray(R"({"window": "3", "spans": 5})") << QString();
        QTest::newRow("good") << QByteArray(R"({"window": "group"})") << QString();
    }

    void openFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        MsgBox::Capture boxes;
        QWidget parent;
        BacktestWindow *b = BacktestWindow::OpenFile(writeFile("scheme.json", bytes), &m_store.draws(), m_dir.path(), &parent);
        if (QByteArray(QTest::currentDataTag()) == "good") {
            QVERIFY(b);
            QVERIFY(boxes.shown().isEmpty());
            QVERIFY(runAndWait(b));
            QCOMPARE(b->Grid()->rows(), 79);
            return;
        }
        QVERIFY(!b);
        QCOMPARE(boxes.shown().size(), 1);
        if (!message.isEmpty())
            QCOMPARE(boxes.last().text, message);
        else
            QVERIFY(boxes.last().text.startsWith(QStringLiteral("条件方案有误，未载入：")));
    }
};

QTEST_MAIN(TestBacktestWindow)
#include "test_backtest_window.moc"
