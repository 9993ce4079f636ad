// Every window on the screens users have: opened as the program opens it, on a
// virtual desktop of four screens (the offscreen platform's configuration), each
// window must lie within the screen's free area with its key buttons in sight.
// On 1366 x 768 (also less a task bar) and 1280 x 1024 the windows keep their own
// size where it fits and nothing scrolls; on a smaller screen the conditions (or
// the whole window) may scroll.

#include "core/generation/kit/condition_records.h"
#include "gui/analysis/analysis_window.h"
#include "core/generation/kit/engine.h"
#include "gui/generation/backtest_window.h"
#include "gui/generation/five_star_window.h"
#include "gui/generation/four_star_window.h"
#include "gui/generation/group_window.h"
#include "gui/generation/pickers/five_star_pickers.h"
#include "gui/generation/pickers/four_star_pickers.h"
#include "gui/generation/pickers/group_pickers.h"
#include "gui/generation/pickers/three_star_pickers.h"
#include "gui/generation/stored_picker_draws.h"
#include "gui/generation/three_star_window.h"
#include "gui/generation/two_star_window.h"
#include "gui/shell/main_window.h"
#include "gui/tools/intersection_window.h"
#include "gui/tools/random_sets_window.h"
#include "gui/tools/splice_window.h"
#include "gui/tools/verification_window.h"
#include "gui/widgets/bring_to_front.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/screen_fit.h"
#include "io/store/data_store.h"
#include "io/store/store_five_digit_lookup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

struct Screen {
    const char *name;
    QRect geometry;
    bool roomy;  // the usual screens: no scrolling, key buttons in sight as they stand
};

// Side by side. "taskbar" is a 1366 x 768 laptop less a 40-pixel task bar; "wide"
// is narrower than the main window's large size.
const Screen kScreens[] = {
    {"laptop", QRect(0, 0, 1366, 768), true},
    {"taskbar", QRect(1366, 0, 1366, 728), true},
    {"wide", QRect(2732, 0, 1280, 1024), true},
    {"small", QRect(4012, 0, 1024, 600), false},
};

QScreen *screenNamed(const QString &name)
{
    for (QScreen *s : QGuiApplication::screens())
        if (s->name() == name)
            return s;
    return nullptr;
}

QAbstractButton *buttonIn(QWidget *w, const QString &caption)
{
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
        if (b->text() == caption && b->isVisibleTo(w))
            return b;
    return nullptr;
}

// The whole button is painted: nothing of it clipped by the window or a scroll area.
bool wholeInSight(QAbstractButton *b)
{
    return b->isVisible() && b->visibleRegion().boundingRect() == b->rect();
}

QScrollArea *scrollingAround(QWidget *w)
{
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(p))
            return area;
    return nullptr;
}

QString describe(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

struct Window {
    QString name;
    std::function<QWidget *()> make;
    QStringList keys;  // key buttons' captions
    bool dialog = false;
};

}  // namespace

class TestScreenFit : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    DataStore m_store;
    FiveDigitTable m_table;
    std::unique_ptr<FixedFiveDigitLookup> m_lookup;
    ConditionRecords m_records;
    struct {
        TiaoJian5Xing five;
        TiaoJian4Xing four;
        TiaoJian3Xing three;
        TiaoJianZhuXuan group;
    } m_pickerRecords;
    StoredPickerDraws m_drawSource{&m_store.draws(), &m_store.lookups()};
    std::vector<Window> m_windows;

    GenerationEnv env() { return {&m_store.draws(), &m_store.lookups(), nullptr, m_dir.path(), m_lookup.get(), {}, &m_records}; }

    const Window *window(const QString &name) const
    {
        for (const Window &w : m_windows)
            if (w.name == name)
                return &w;
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_store.Open(m_dir.path()));
        m_table = BuildShippedFiveDigitTable();
        m_lookup = std::make_unique<FixedFiveDigitLookup>(&m_table);
        const QStringList generation{QStringLiteral("开始做号"), QStringLiteral("清空号码"), QStringLiteral("关闭")};
        m_windows = {
            {QStringLiteral("FrmMain"),
             [] { return new FrmMain(QStringLiteral("2.4.0")); },
             {QStringLiteral("随机大底统计"), QStringLiteral(" 注册")}},
            {QStringLiteral("Frm2Xing"), [this] { return new Frm2Xing(env(), nullptr); }, generation},
            {QStringLiteral("Frm3Xing"), [this] { return new Frm3Xing(env(), nullptr); }, generation},
            {QStringLiteral("Frm4Xing"), [this] { return new Frm4Xing(env(), nullptr); }, generation},
            {QStringLiteral("Frm5Xing"), [this] { return new Frm5Xing(env(), nullptr); }, generation},
            {QStringLiteral("FrmZhuXuan"), [this] { return new FrmZhuXuan(env(), nullptr); }, generation},
            {QStringLiteral("FrmJiangHao"), [this] { return new FrmJiangHao(m_store.draws()); }, {QStringLiteral("刷新")}},
            {QStringLiteral("BacktestWindow"),
             [this] { return new BacktestWindow(Generation::MakeEngine(QStringLiteral("5")), &m_store.draws(), nullptr); },
             {QStringLiteral("开始回测"), QStringLiteral("保存图片…")}},
            {QStringLiteral("FrmPingJie"),
             [] { return new FrmPingJie; },
             {QStringLiteral("开始拼接"), QStringLiteral("全部清空"), QStringLiteral("关闭")}},
            {QStringLiteral("FrmJiaoJi"),
             [] { return new FrmJiaoJi; },
             {QStringLiteral("开始交集"), QStringLiteral("关闭")}},
            {QStringLiteral("FrmCheckHaoMa"),
             [this] { return new FrmCheckHaoMa(m_store.draws()); },
             {QStringLiteral("开始验证")}},
            {QStringLiteral("FrmRnd"),
             [this] {
                 return new FrmRnd({&m_store.randomSets(), [] { return QStringList(); }});
             },
             {QStringLiteral("生成大底"), QStringLiteral("刷新")}},
        };
        // Every picker of the four generation windows that have them.
        const auto picker = [this](const QString &name, std::function<std::unique_ptr<QDialog>()> make) {
            m_windows.push_back({name, [make] { return make().release(); }, {}, true});
        };
        const QDate today(2026, 12, 14);
        for (int k = 0; k <= static_cast<int>(FiveStarPickers::Kind::LookRiMa); ++k)
            picker(QStringLiteral("Frm5Xing picker %1").arg(k), [this, k, today] {
                return FiveStarPickers::Make(static_cast<FiveStarPickers::Kind>(k),
                                             {&m_drawSource, today, &m_pickerRecords.five}, nullptr);
            });
        for (int k = 0; k <= static_cast<int>(FourStarPickers::Kind::LookRiMa); ++k)
            picker(QStringLiteral("Frm4Xing picker %1").arg(k), [this, k] {
                return FourStarPickers::Make(static_cast<FourStarPickers::Kind>(k),
                                             {&m_drawSource, &m_pickerRecords.four}, nullptr);
            });
        for (int k = 0; k <= static_cast<int>(ThreeStarPickers::Kind::LookRiMa); ++k)
            picker(QStringLiteral("Frm3Xing picker %1").arg(k), [this, k] {
                return ThreeStarPickers::Make(static_cast<ThreeStarPickers::Kind>(k),
                                              {&m_drawSource, &m_pickerRecords.three}, nullptr);
            });
        for (int k = 0; k <= static_cast<int>(GroupPickers::Kind::RiMaCha); ++k)
            picker(QStringLiteral("FrmZhuXuan picker %1").arg(k), [this, k] {
                return GroupPickers::Make(static_cast<GroupPickers::Kind>(k), &m_drawSource, m_pickerRecords.group,
                                          nullptr);
            });
        for (const Screen &s : kScreens)
            QVERIFY2(screenNamed(QString::fromUtf8(s.name)), s.name);
    }

    void fitsEveryScreen_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("roomy");
        for (const Window &w : m_windows)
            for (const Screen &s : kScreens)
                QTest::addRow("%s on %s", qPrintable(w.name), s.name) << w.name << QString::fromUtf8(s.name) << s.roomy;
    }

    void fitsEveryScreen()
    {
        QFETCH(QString, window);
        QFETCH(QString, screen);
        QFETCH(bool, roomy);
        const Window *kind = this->window(window);
        QScreen *s = screenNamed(screen);
        QVERIFY(kind && s);
        MsgBox::Capture boxes;  // an empty data file is said by some windows
        std::unique_ptr<QWidget> w(kind->make());
        w->setScreen(s);
        // As the program opens them: one-instance windows and pickers are fitted
        // on their first showing, the main window when it is first shown.
        if (kind->dialog)
            ScreenFit::Fit(w.get());
        if (qobject_cast<FrmMain *>(w.get()))
            w->show();
        else
            BringToFront(w.get());
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));

        const QRect free = s->availableGeometry();
        QVERIFY2(free.contains(w->frameGeometry()),
                 qPrintable(describe(w->frameGeometry()) + QStringLiteral(" outside ") + describe(free)));
        QCOMPARE(w->screen(), s);
        // Nothing is squeezed below what its layout needs.
        if (QLayout *l = w->layout())
            QVERIFY2(w->width() >= l->totalMinimumSize().width() && w->height() >= l->totalMinimumSize().height(),
                     qPrintable(describe(w->geometry())));
        const bool scrolls = w->findChild<QScrollArea *>(QStringLiteral("ScreenFitScroll")) != nullptr;
        if (roomy)
            QVERIFY2(!scrolls, "scrolls on a screen from 1366 x 768 up");
        for (const QString &caption : kind->keys) {
            QAbstractButton *b = buttonIn(w.get(), caption);
            QVERIFY2(b, qPrintable(caption));
            if (!roomy)
                if (QScrollArea *area = scrollingAround(b))
                    area->ensureWidgetVisible(b);
            QVERIFY2(wholeInSight(b), qPrintable(caption + QStringLiteral(" at ") + describe(b->geometry()) +
                                                 QStringLiteral(" in ") + describe(w->geometry())));
        }
    }

    void keepsItsOwnSizeWhereItFits()
    {
        // The main window's size rule stands where the screen has room for it: the
        // small size on a 768-pixel screen, the large one's height on a 1024-pixel one
        // whose width is narrower than the large size.
        FrmMain laptop(QStringLiteral("2.4.0"));
        laptop.setScreen(screenNamed(QStringLiteral("laptop")));
        laptop.show();
        QCOMPARE(laptop.size(), FrmMain::SizeForScreenHeight(768));
        FrmMain wide(QStringLiteral("2.4.0"));
        wide.setScreen(screenNamed(QStringLiteral("wide")));
        wide.show();
        QCOMPARE(wide.height(), FrmMain::SizeForScreenHeight(1024).height());
        QCOMPARE(wide.width(), ScreenFit::Room(&wide).width());
        QCOMPARE(wide.minimumSize(), wide.maximumSize());

        // A generation window keeps its fixed size where it fits; where it does not,
        // the conditions scroll and the output column keeps its place.
        Frm5Xing fits(env(), nullptr);
        fits.setScreen(screenNamed(QStringLiteral("wide")));
        const QSize natural = fits.sizeHint();
        BringToFront(&fits);
        QCOMPARE(fits.size(), natural);
        Frm5Xing small(env(), nullptr);
        small.setScreen(screenNamed(QStringLiteral("small")));
        BringToFront(&small);
        auto *area = small.findChild<QScrollArea *>(QStringLiteral("ScreenFitScroll"));
        QVERIFY(area);
        QCOMPARE(area->widget()->objectName(), QStringLiteral("Conditions"));
        QVERIFY(!scrollingAround(small.outputField()));
    }
};

int main(int argc, char **argv)
{
    // The offscreen platform takes its screens from a configuration file, named relative to
    // the working folder: the platform's options split at ':', which a Windows drive has.
    QTemporaryFile config(QStringLiteral("cuisun-screens-XXXXXX.json"));
    if (!config.open())
        return 2;
    QJsonArray screens;
    for (const Screen &s : kScreens)
        screens.append(QJsonObject{{QStringLiteral("name"), QString::fromUtf8(s.name)},
                                   {QStringLiteral("x"), s.geometry.x()},
                                   {QStringLiteral("y"), s.geometry.y()},
                                   {QStringLiteral("width"), s.geometry.width()},
                                   {QStringLiteral("height"), s.geometry.height()},
                                   {QStringLiteral("logicalDpi"), 96}});
    config.write(QJsonDocument(QJsonObject{{QStringLiteral("screens"), screens}}).toJson());
    config.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QDir::current().relativeFilePath(config.fileName()).toLocal8Bit());
    QApplication app(argc, argv);
    // As the program does: the family for Chinese text, the size kept.
    QFont font = QApplication::font();
    font.setFamily(QStringLiteral("Noto Sans CJK SC"));
    QApplication::setFont(font);
    TestScreenFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_screen_fit.moc"
