// Every generation window against the command line on random schemes: the
// output after "开始做号" is what `cuisun-cli generate` makes of the scheme the
// window saves, and its count is the count of a one-period backtest. The
// five-star window runs a share of them with 五星号 unreadable, where the window
// and the command line refuse together. Most schemes go through the command
// line's path in this process (the engine behind a scheme file); the first few of
// each window through the real cuisun-cli.

#include "core/draws/draw_list_model.h"
#include "core/generation/backtest.h"
#include "core/generation/engines/five_star.h"
#include "core/generation/engines/four_star.h"
#include "core/generation/engines/group_selection.h"
#include "core/generation/engines/three_star.h"
#include "core/generation/engines/two_star.h"
#include "core/generation/kit/engine.h"
#include "core/generation/kit/scheme_file.h"
#include "gui/generation/five_star_window.h"
#include "gui/generation/four_star_window.h"
#include "gui/generation/group_window.h"
#include "gui/generation/three_star_window.h"
#include "gui/generation/two_star_window.h"
#include "gui/widgets/message_box.h"
#include "io/store/data_store.h"
#include "io/store/store_five_digit_lookup.h"
#include "support/cli_process.h"
#include "support/random_schemes.h"
#include "support/store_fixtures.h"
#include "support/stored_draws.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

constexpr int kSchemesPerWindow = 200;
constexpr int kThroughTheProcess = 3;  // the first schemes of each window

using Make = std::function<GenerationWindow *(const GenerationEnv &)>;
using Fill = std::function<void(Generation::Engine &, QRandomGenerator &)>;

struct Kind {
    QString key;
    int width;  // positions a scheme may record; 0: the window has no 位数 toggles
    Make make;
    Fill fill;
};

template <typename W> Make maker()
{
    return [](const GenerationEnv &env) { return new W(env); };
}

template <typename C> C &conditionsOf(Generation::Engine &e)
{
    return Generation::ConditionsOf<C>(e)->Values();
}

const QStringList &fiveStarShapes()
{
    static const QStringList names{"上山", "下山", "不连", "2连", "3连", "组120", "组60", "豹子"};
    return names;
}

const QHash<QString, Kind> &kinds()
{
    static const QHash<QString, Kind> list{
        {"5",
         {"5", 0, maker<Frm5Xing>(),
          [](Generation::Engine &e, QRandomGenerator &rng) {
              conditionsOf<FiveStar::Conditions>(e) =
                  TestSupport::RandomStarConditions<5, FiveStar::Conditions>(rng, {40, fiveStarShapes()});
          }}},
        {"4",
         {"4", 4, maker<Frm4Xing>(),
          [](Generation::Engine &e, QRandomGenerator &rng) {
              conditionsOf<FourStar::Conditions>(e) =
                  TestSupport::RandomStarConditions<4, FourStar::Conditions>(rng, {60, FourStar::ShapeNames()});
          }}},
        {"3",
         {"3", 3, maker<Frm3Xing>(),
          [](Generation::Engine &e, QRandomGenerator &rng) {
              conditionsOf<ThreeStar::Conditions>(e) =
                  TestSupport::RandomStarConditions<3, ThreeStar::Conditions>(rng, {40, ThreeStar::ShapeNames()});
          }}},
        {"2",
         {"2", 2, maker<Frm2Xing>(),
          [](Generation::Engine &e, QRandomGenerator &rng) {
              conditionsOf<TwoStar::Conditions>(e) = TestSupport::RandomTwoStarConditions<TwoStar::Conditions>(rng);
          }}},
        {"group",
         {"group", 3, maker<FrmZhuXuan>(),
          [](Generation::Engine &e, QRandomGenerator &rng) {
              conditionsOf<GroupSelection::Conditions>(e) =
                  TestSupport::RandomGroupConditions<GroupSelection::Conditions>(rng);
          }}},
    };
    return list;
}

// `count` of the five positions, as a scheme writes them ("345").
QString randomPositions(QRandomGenerator &rng, int count)
{
    QList<int> all{1, 2, 3, 4, 5};
    while (all.size() > count)
        all.removeAt(static_cast<int>(rng.bounded(static_cast<int>(all.size()))));
    QString s;
    for (int p : all)
        s += QString::number(p);
    return s;
}

// What the command line makes of a scheme file: refused (with its reason), or
// the numbers and their count.
struct Answer {
    bool refused = false;
    QString why;
    QString numbers;
    int count = 0;
};

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TestGenerationAgreement : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QTemporaryDir m_broken;  // a data folder whose file holds no 五星号
    DataStore m_store;
    DrawListModel m_draws;
    ConditionRecords m_records;
    QList<Backtest::Draw> m_history;  // newest first
    // 五星号 as the command line reads it, read once per folder for the whole run.
    std::unique_ptr<StoreFiveDigitLookup> m_lookup, m_brokenLookup;

    StoreFiveDigitLookup *lookupFor(const QString &dataDir) const
    {
        return dataDir == m_broken.path() ? m_brokenLookup.get() : m_lookup.get();
    }

    GenerationEnv env(const QString &dataDir)
    {
        GenerationEnv e;
        e.storedDraws = &m_store.draws();
        e.lookups = &m_store.lookups();
        e.draws = &m_draws;
        e.dataDir = dataDir;
        e.now = [] { return QDateTime(QDate(2026, 12, 14), QTime(9, 30, 5)); };
        e.records = &m_records;
        return e;
    }

    // The command line's path: the scheme file through SchemeFile and the engine.
    Answer inProcess(const QString &path, const QString &dataDir) const
    {
        Answer a;
        SchemeFile::Loaded loaded = SchemeFile::Read(readAll(path), SchemeFile::Use::Generate);
        if (!loaded.Ok())
            return {true, QStringLiteral("not a scheme"), {}, 0};
        std::unique_ptr<Generation::Engine> engine = std::move(loaded.engine);
        StoreFiveDigitLookup *lookup = lookupFor(dataDir);
        const Generation::Prepared p = engine->Prepare(lookup);
        if (!p.Ok())
            return {true,
                    p.refusal == Generation::Prepared::Refusal::Message ? p.message : QStringLiteral("五星号"),
                    {},
                    0};
        const Generation::Generated g = engine->Generate(lookup, {});
        a.numbers = g.numbers;
        a.count = g.count;
        return a;
    }

    static Answer throughProcess(const QString &path, const QString &dataDir)
    {
        const Run r = cli({"--data-dir", dataDir, "generate", "--json", path});
        if (r.status != 0)
            return {true, r.err, {}, 0};
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
        return {false, {}, o.value("numbers").toString(), o.value("count").toInt()};
    }

    // The count of a one-period backtest of the scheme, at the newest stored draw.
    Backtest::Result backtest(const QString &path, const QString &dataDir) const
    {
        SchemeFile::Loaded loaded = SchemeFile::Read(readAll(path), SchemeFile::Use::Backtest);
        if (!loaded.Ok())
            return {};
        std::unique_ptr<Generation::Engine> engine = std::move(loaded.engine);
        Backtest::Options options;
        options.periods = 1;
        options.threads = 1;
        return Backtest::Run(*engine, m_history, options, lookupFor(dataDir));
    }

    // One window over its random schemes; every `brokenEvery`-th one (when above
    // 0) in a second window that reads 五星号 from the broken folder.
    void agree(const Kind &kind, quint32 seed, int brokenEvery)
    {
        std::unique_ptr<GenerationWindow> w(kind.make(env(m_dir.path())));
        std::unique_ptr<GenerationWindow> broken(brokenEvery > 0 ? kind.make(env(m_broken.path())) : nullptr);
        QRandomGenerator rng(seed);
        const QString in = m_dir.filePath("in.json");
        const QString out = m_dir.filePath("out.json");
        int generated = 0, refused = 0;
        for (int i = 0; i < kSchemesPerWindow; ++i) {
            const bool unreadable = brokenEvery > 0 && i % brokenEvery == brokenEvery - 1;
            GenerationWindow *window = unreadable ? broken.get() : w.get();
            const QString dataDir = unreadable ? m_broken.path() : m_dir.path();
            std::unique_ptr<Generation::Engine> e = Generation::MakeEngine(kind.key);
            kind.fill(*e, rng);
            QJsonObject scheme = e->Save();
            if (kind.width > 0)
                scheme.insert("positions", randomPositions(rng, kind.width));
            {
                QFile f(in);
                QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(SchemeFile::Write(scheme, kind.key));
            }
            const QString tag = QStringLiteral("scheme %1: %2").arg(i).arg(QString::fromUtf8(readAll(in)));

            MsgBox::Capture boxes;
            QVERIFY2(window->LoadScheme(in), qPrintable(boxes.last().text + '\n' + tag));
            window->outputField()->clear();
            window->startButton()->click();
            const bool windowRefused = !boxes.shown().isEmpty();
            const QString shown = window->outputField()->text();
            QVERIFY2(window->SaveScheme(out), qPrintable(tag));

            const Answer cliAnswer = i < kThroughTheProcess ? throughProcess(out, dataDir) : inProcess(out, dataDir);
            QVERIFY2(windowRefused == cliAnswer.refused,
                     qPrintable(QStringLiteral("window: %1, command line: %2\n").arg(boxes.last().text, cliAnswer.why) +
                                tag));
            const Backtest::Result b = backtest(out, dataDir);
            if (windowRefused) {
                ++refused;
                QVERIFY2(!b.refusal.isEmpty(), qPrintable(tag));
                QVERIFY2(shown.isEmpty(), qPrintable(tag));
                continue;
            }
            ++generated;
            QVERIFY2(shown == cliAnswer.numbers, qPrintable(tag));
            QVERIFY2(b.refusal.isEmpty() && b.rows.size() == 1, qPrintable(b.refusal + '\n' + tag));
            QVERIFY2(b.rows[0].count == cliAnswer.count,
                     qPrintable(QStringLiteral("backtest %1, generate %2\n").arg(b.rows[0].count).arg(cliAnswer.count) +
                                tag));
        }
        // Both kinds of outcome took part.
        QVERIFY(generated > kSchemesPerWindow / 2);
        if (brokenEvery > 0)
            QVERIFY(refused > 0);
    }

private slots:
    void initTestCase()
    {
        QApplication::setQuitOnLastWindowClosed(false);
        QVERIFY(m_store.Open(m_dir.path()));
        QStringList numbers;
        for (int i = 0; i < 12; ++i)
            numbers << QStringLiteral("%1").arg((i * 48271 + 13579) % 100000, 5, 10, QChar(u'0'));
        const QList<KaiJiangRecord> stored = StoredDraws(numbers);
        QVERIFY(StoreFixtures::ReplaceAllDraws(m_store.file(), stored));
        for (const KaiJiangRecord &r : stored)
            m_history.append({r.qiHao, r.kaiJiangHao});
        // The windows' newest draw is the one before the backtest's period.
        m_draws.SetDraws({{stored[1].qiHao, stored[1].kaiJiangHao}, {stored[2].qiHao, stored[2].kaiJiangHao}});
        QVERIFY(QDir(m_broken.path()).mkpath("Data"));
        QFile f(m_broken.filePath("Data/Data.mdb"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
        f.close();
        m_lookup = std::make_unique<StoreFiveDigitLookup>(m_dir.path());
        m_brokenLookup = std::make_unique<StoreFiveDigitLookup>(m_broken.path());
    }

    void windowsAgreeWithTheCommandLine_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("brokenEvery");
        QTest::addColumn<quint32>("seed");
        QTest::newRow("five-star") << "5" << 4 << 51u;
        QTest::newRow("four-star") << "4" << 0 << 41u;
        QTest::newRow("three-star") << "3" << 0 << 31u;
        QTest::newRow("two-star") << "2" << 0 << 21u;
        QTest::newRow("group") << "group" << 0 << 11u;
    }

    void windowsAgreeWithTheCommandLine()
    {
        QFETCH(QString, key);
        QFETCH(int, brokenEvery);
        QFETCH(quint32, seed);
        agree(kinds().value(key), seed, brokenEvery);
    }
};

QTEST_MAIN(TestGenerationAgreement)
#include "test_generation_agreement.moc"
