// Scheme files in the windows, one table for every window: "载入条件方案…" of a
// generation window refuses keys the window does not have and takes any
// positions (they are the window's own ticks); "方案回测…" refuses those too,
// since a backtest cuts the draws to them.

#include "core/draws/draw_list_model.h"
#include "gui/generation/backtest_window.h"
#include "gui/generation/five_star_window.h"
#include "gui/generation/four_star_window.h"
#include "gui/generation/group_window.h"
#include "gui/generation/three_star_window.h"
#include "gui/generation/two_star_window.h"
#include "gui/widgets/dialog_host.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/position_row.h"
#include "gui/widgets/winning_check_registry.h"
#include "io/store/data_store.h"
#include "support/generation_window_fixture.h"
#include "support/scheme_refusals.h"

#include "core/generation/kit/engine.h"
#include "core/generation/kit/scheme.h"

#include <QAction>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QtTest>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

// The shared window-test fixture gives the data file, draws, records and env().
class TestSchemeFilesWindow : public QObject, TestSupport::GenerationWindowFixture<GenerationWindow>
{
    Q_OBJECT

    std::unique_ptr<GenerationWindow> make(const QString &window)
    {
        if (window == u"5")
            return std::make_unique<Frm5Xing>(env(), nullptr);
        if (window == u"4")
            return std::make_unique<Frm4Xing>(env(), nullptr);
        if (window == u"3")
            return std::make_unique<Frm3Xing>(env(), nullptr);
        if (window == u"2")
            return std::make_unique<Frm2Xing>(env(), nullptr);
        return std::make_unique<FrmZhuXuan>(env(), nullptr);
    }

    // The window's words: Chinese, naming the key; once the quoted values and the
    // scheme's key names are taken out, no English is left.
    static bool chineseNaming(const QString &text, const QString &key)
    {
        if (!text.contains(key) || !text.contains(QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]"))))
            return false;
        QString rest = text;
        rest.remove(QRegularExpression(QStringLiteral("“[^”]*”")));
        QStringList names = AllSchemeKeys();
        names << QStringLiteral("window");
        std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
        for (const QString &name : names)
            rest.remove(name);
        return !rest.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2,}")));
    }
    static QString firstKey(const QByteArray &keys)
    {
        return QJsonDocument::fromJson("{" + keys + "}").object().keys().value(0);
    }
    void writeScheme(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    static QString ticked(const PositionRow *row)
    {
        QString s;
        for (int i = 0; row && i < 5; ++i)
            if (row->isChecked(i))
                s += QChar(u'1' + i);
        return s;
    }

private slots:
    void initTestCase() { QVERIFY(m_store.Open(m_dir.path())); }

    void refusals_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QByteArray>("scheme");
        QTest::addColumn<bool>("loadRefuses");
        QTest::addColumn<QString>("key");
        for (const TestSupport::SchemeRefusal &r : TestSupport::SchemeRefusals())
            QTest::newRow(r.name) << r.window << TestSupport::SchemeBytes(r) << r.loadRefuses << firstKey(r.keys);
    }
    void refusals()
    {
        QFETCH(QString, window);
        QFETCH(QByteArray, scheme);
        QFETCH(bool, loadRefuses);
        QFETCH(QString, key);
        const QString path = m_dir.filePath(QStringLiteral("scheme.json"));
        writeScheme(path, scheme);
        const QString bad = QStringLiteral("条件方案有误，未载入：");

        // Through the window's menu item and its file question.
        std::unique_ptr<GenerationWindow> w = make(window);
        const QString before = ticked(w->positionToggles());
        {
            MsgBox::Capture messages;
            DialogHost::Capture dialogs;
            dialogs.chooseNext(path);
            w->loadSchemeAction()->trigger();
            QCOMPARE(dialogs.fileQuestions().size(), 1);
            if (loadRefuses) {
                QCOMPARE(messages.shown().size(), 1);
                QVERIFY2(messages.last().text.startsWith(bad), qPrintable(messages.last().text));
                QVERIFY2(chineseNaming(messages.last().text, key), qPrintable(messages.last().text));
                QCOMPARE(ticked(w->positionToggles()), before);
            } else {
                QVERIFY(messages.shown().isEmpty());
                // The window holds the positions as its own ticks.
                const QString given = QJsonDocument::fromJson(scheme).object().value("positions").toString();
                if (!given.isEmpty())
                    QCOMPARE(ticked(w->positionToggles()), given);
            }
        }

        // The backtest window refuses the file either way.
        MsgBox::Capture messages;
        QWidget parent;
        QVERIFY(!BacktestWindow::OpenFile(path, &m_store.draws(), m_dir.path(), &parent));
        QCOMPARE(messages.shown().size(), 1);
        QVERIFY2(messages.last().text.startsWith(bad), qPrintable(messages.last().text));
        QVERIFY2(chineseNaming(messages.last().text, key), qPrintable(messages.last().text));
    }

    // A FIFO or a folder chosen by name is refused before it is opened, so no
    // window waits on a read that has no writer.
    void notRegularFiles()
    {
        QStringList paths{m_dir.path()};
#ifdef Q_OS_UNIX
        const QString fifo = m_dir.filePath(QStringLiteral("fifo.json"));
        QFile::remove(fifo);
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        paths << fifo;
#endif
        for (const QString &path : paths) {
            const QString message = QStringLiteral("无法读取条件方案：%1不是普通文件。").arg(QFileInfo(path).fileName());
            std::unique_ptr<GenerationWindow> w = make(QStringLiteral("5"));
            MsgBox::Capture messages;
            QVERIFY(!w->LoadScheme(path));
            QCOMPARE(messages.last().text, message);
            QWidget parent;
            QVERIFY(!BacktestWindow::OpenFile(path, &m_store.draws(), m_dir.path(), &parent));
            QCOMPARE(messages.last().text, message);
            QCOMPARE(messages.shown().size(), 2);
        }
    }

    // Files that are no scheme at all, or another window's: said so in every
    // window, in Chinese.
    void notSchemes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");  // %1: the window's title
        const QString notScheme = QStringLiteral("该文件不是条件方案。");
        QTest::newRow("not json") << QByteArray("\x89PNG\r\n\x1a\n") << notScheme;
        QTest::newRow("an array") << QByteArray("[1, 2]") << notScheme;
        QTest::newRow("json without a window") << QByteArray(R"({"name": "cuisun", "version": "1.0"})") << notScheme;
        QTest::newRow("an unknown window") << QByteArray(R"({"window": "7"})")
                                           << QStringLiteral("该条件方案不属于%1，未载入。");
    }
    void notSchemes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const QString path = m_dir.filePath(QStringLiteral("other.json"));
        writeScheme(path, bytes);
        for (const QString &window : Generation::EngineKeys()) {
            std::unique_ptr<GenerationWindow> w = make(window);
            MsgBox::Capture messages;
            QVERIFY(!w->LoadScheme(path));
            QCOMPARE(messages.shown().size(), 1);
            QCOMPARE(messages.last().text, message.contains(u'%') ? message.arg(w->windowTitle()) : message);
        }
        MsgBox::Capture messages;
        QWidget parent;
        QVERIFY(!BacktestWindow::OpenFile(path, &m_store.draws(), m_dir.path(), &parent));
        QCOMPARE(messages.last().text, message.contains(u'%') ? QStringLiteral("该条件方案不属于任何做号窗口，未载入。")
                                                               : message);
    }
};

QTEST_MAIN(TestSchemeFilesWindow)
#include "test_scheme_files_window.moc"
