// Pictures of several parts written one after another, with small parts.

#include "gui/widgets/picture_file.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

QImage part(int i)
{
    QImage image(8 + i, 6, QImage::Format_RGB32);
    image.fill(QColor(40 * i, 90, 200));
    return image;
}

}  // namespace

class TestPictureFile : public QObject
{
    Q_OBJECT

private slots:
    // Every part under its name once all are written; a stop after a part, or a
    // part that cannot be written, leaves no part and no temporary file, and an
    // older file of the first part's name as it was.
    void partsAllOrNone_data()
    {
        QTest::addColumn<int>("stopAfter");  // parts written before 停止; -1: none
        QTest::addColumn<bool>("lastRefused");
        QTest::addColumn<QString>("problem");
        QTest::newRow("written") << -1 << false << QString();
        QTest::newRow("stopped after a part")
            << 1 << false << QStringLiteral("已停止，图片没有保存：p.png、p-2.png、p-3.png");
        QTest::newRow("stopped before any")
            << 0 << false << QStringLiteral("已停止，图片没有保存：p.png、p-2.png、p-3.png");
        QTest::newRow("last part refused") << -1 << true << QStringLiteral("图片没有保存：");
    }

    void partsAllOrNone()
    {
        QFETCH(int, stopAfter);
        QFETCH(bool, lastRefused);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        const QString first = dir.filePath("p.png");
        QFile older(first);
        QVERIFY(older.open(QIODevice::WriteOnly) && older.write("older") == 5);
        older.close();
        QStringList files{first, dir.filePath("p-2.png"), dir.filePath(lastRefused ? "gone/p-3.png" : "p-3.png")};
        PictureExport job(files, part);
        QSignalSpy done(&job, &PictureExport::finished);
        QList<int> counted;
        connect(&job, &PictureExport::progress, &job, [&](int written, int total) {
            QCOMPARE(total, 3);
            counted << written;
            if (written == stopAfter)
                job.Stop();
        });
        job.Start();
        if (stopAfter == 0)
            job.Stop();
        QVERIFY(done.wait(10000));
        const QString said = done.first().value(0).toString();
        QVERIFY2(problem.isEmpty() ? said.isEmpty() : said.startsWith(problem), qPrintable(said));
        const QStringList left = QDir(dir.path()).entryList(QDir::Files);
        if (problem.isEmpty()) {
            QCOMPARE(counted, (QList<int>{1, 2, 3}));
            QCOMPARE(left, (QStringList{"p-2.png", "p-3.png", "p.png"}));
            for (int i = 0; i < 3; ++i)
                QCOMPARE(QImage(files[i]).size(), part(i).size());
            return;
        }
        QCOMPARE(left, QStringList{"p.png"});
        QVERIFY(older.open(QIODevice::ReadOnly));
        QCOMPARE(older.readAll(), QByteArray("older"));
        if (lastRefused)
            QVERIFY(said.contains(QDir::toNativeSeparators(files[2])));
    }

    // A window closed while a part is written takes every part with it.
    void closedWindowLeavesNoPart()
    {
        QTemporaryDir dir;
        auto *job = new PictureExport({dir.filePath("p.png"), dir.filePath("p-2.png")}, part);
        bool deleted = false;
        connect(job, &PictureExport::progress, job, [&] {
            // After the second part is on its way.
            QTimer::singleShot(0, [&] {
                QTimer::singleShot(0, [&] {
                    delete job;
                    deleted = true;
                });
            });
        });
        job->Start();
        QTRY_VERIFY(deleted);
        QTRY_COMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
};

QTEST_MAIN(TestPictureFile)
#include "test_picture_file.moc"
