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

#include <QAction>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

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
        QTest::addColumn<QString>("detail");
        for (const TestSupport::SchemeRefusal &r : TestSupport::SchemeRefusals())
            QTest::newRow(r.name) << r.window << TestSupport::SchemeBytes(r) << r.loadRefuses << r.detail;
    }
    void refusals()
    {
        QFETCH(QString, window);
        QFETCH(QByteArray, scheme);
        QFETCH(bool, loadRefuses);
        QFETCH(QString, detail);
        const QString path = m_dir.filePath(QStringLiteral("scheme.json"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(scheme);
        f.close();
        const QString bad = QStringLiteral("条件方案有误，未载入：") + detail;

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
    }
};

QTEST_MAIN(TestSchemeFilesWindow)
#include "test_scheme_files_window.moc"
