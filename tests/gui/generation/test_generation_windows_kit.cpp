// What every generation window does the same way, one row per window: opened
// once and hidden on close, its check run from the program's registry,
// "清除所有条件" keeping the pair field and the tolerance, a scheme of another
// window refused, and a saved scheme that cuisun-cli turns into the same numbers.

#include "core/draws/draw_list_model.h"
#include "core/generation/engines/five_digit_lookup.h"
#include "core/generation/engines/group_selection.h"
#include "core/generation/engines/two_star.h"
#include "core/generation/kit/engine.h"
#include "core/generation/kit/slot_captions.h"
#include "core/generation/kit/slot_rules.h"
#include "gui/generation/five_star_window.h"
#include "gui/generation/four_star_window.h"
#include "gui/generation/group_window.h"
#include "gui/generation/three_star_window.h"
#include "gui/generation/two_star_window.h"
#include "gui/widgets/base_set_field.h"
#include "gui/widgets/bring_to_front.h"
#include "gui/widgets/count_label.h"
#include "gui/widgets/dialog_host.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/toggle_button.h"
#include "gui/widgets/winning_check_registry.h"
#include "io/store/data_store.h"
#include "io/store/store_five_digit_lookup.h"
#include "support/cli_process.h"
#include "support/widget_helpers.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <cmath>

namespace {

// One row of the window table. Each test looks its row up by the data tag and reads from it what
// to open and what to expect, so a new window joins the shared tests through one more row in
// kinds(). The exceptions are listFieldsAsMeant, which names its rows itself, and
// slotCaptionsAsShown, which also lists engine keys.
struct Kind
{
    QString name;   // the object name, the row's name
    QString title;
    int width;
    // Index given to GenerationWindow::group(). The two-star and group windows take it from their
    // own enumerations, so it is stored per row.
    int spanSlot;       // 杀跨度
    QString pairField;  // the field "清除所有条件" keeps; none: the window has none
    bool ownerToNormal; // closing also restores a maximised owner
    // Must differ from the window's own key, or the scheme would belong to it and the refusal test
    // would have nothing to refuse.
    QString otherWindow;// the "window" of another window's scheme
    std::function<GenerationWindow *(const GenerationEnv &, QWidget *)> make;
};

// Wraps a window's constructor in one common function type, so that kinds() can hold different
// classes in one list. W cannot be deduced from arguments and has to be named, as in
// maker<Frm5Xing>().
template <typename W>
std::function<GenerationWindow *(const GenerationEnv &, QWidget *)> maker()
{
    return [](const GenerationEnv &env, QWidget *owner) { return new W(env, owner); };
}

// The list is built on the first call and lives until the program ends, so references and pointers
// to its rows stay valid; kind() and schemeOfAnotherWindowRefused() rely on that.
const QList<Kind> &kinds()
{
    static const QList<Kind> list{
        {"Frm5Xing", "五星做号", 5, SlotRules::ShaKuaDu, "FlatEdit15", false, "4", maker<Frm5Xing>()},
        {"Frm4Xing", "四星做号", 4, SlotRules::ShaKuaDu, "FlatEdit15", false, "5", maker<Frm4Xing>()},
        {"Frm3Xing", "三星做号", 3, SlotRules::ShaKuaDu, "FlatEdit15", true, "group", maker<Frm3Xing>()},
        {"Frm2Xing", "二星做号", 2, TwoStar::ShaKuaDu, {}, true, "3", maker<Frm2Xing>()},
        {"FrmZhuXuan", "组选做号", 3, GroupSelection::ShaKuaDu, {}, true, "3", maker<FrmZhuXuan>()},
    };
    return list;
}

}  // namespace

class TestGenerationKit : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after m_dir and so destroyed before it: the store goes first, then the folder its
    // file lies in.
    DataStore m_store;
    // m_lookup is given this table's address, so the table is declared first and outlives it.
    FiveDigitTable m_table;
    std::unique_ptr<FixedFiveDigitLookup> m_lookup;
    DrawListModel m_draws;
    ConditionRecords m_records;
    WinningCheckRegistry m_registry;
    QWidget m_owner;
    // Becomes null by itself when the window is deleted, which lets the next open() build a fresh
    // one.
    QPointer<GenerationWindow> m_w;  // held as the program holds its windows

    // Bundles pointers to the fixture's members, so whatever is built from it must not outlive the
    // test object. Call it only after initTestCase(), since m_lookup is null until then.
    GenerationEnv env()
    {
        GenerationEnv e;
        e.storedDraws = &m_store.draws();
        e.lookups = &m_store.lookups();
        e.draws = &m_draws;
        e.dataDir = m_dir.path();
        e.lookup = m_lookup.get();
        // A fixed clock on the day of the draws set in init(), so results do not depend on when
        // the test runs.
        e.now = [] { return QDateTime(QDate(2026, 12, 14), QTime(9, 30, 5)); };
        e.records = &m_records;
        e.registry = &m_registry;
        return e;
    }

    // Finds the row whose name equals the current data tag exactly. A tag that matches none falls
    // back to the first row, so data functions have to use the names from kinds() unchanged.
    const Kind &kind() const
    {
        for (const Kind &k : kinds())
            if (k.name == QLatin1String(QTest::currentDataTag()))
                return k;
        return kinds().first();
    }

    // Used for the first opening and for reopening alike: while m_w still holds a window the
    // factory is not needed, and OnClose::Keep makes closing hide the window instead of destroying
    // it.
    GenerationWindow *open()
    {
        const Kind &k = kind();
        return OpenOnce(m_w, [&] { return k.make(env(), &m_owner); }, OnClose::Keep);
    }

    // The toggle row inside the window's 杀跨度 group. It reads m_w, so a window has to be open
    // first.
    ToggleRow *spans() const { return m_w->group(kind().spanSlot)->findChild<ToggleRow *>(); }

    // Reuses one path for every row; truncating keeps the tail of a longer earlier scheme out of a
    // shorter one.
    QString writeFile(const QByteArray &content) const
    {
        const QString path = m_dir.filePath(QStringLiteral("scheme.json"));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(content);
        return path;
    }

    // Shared by the _data slots below. It stands outside the private slots, so Qt Test does not
    // run it as a test.
    static void windows_data()
    {
        // Qt Test needs a column before it accepts rows; the tests read only the tag.
        QTest::addColumn<int>("unused");
        for (const Kind &k : kinds())
            QTest::newRow(qPrintable(k.name)) << 0;
    }

private slots:
    void initTestCase()
    {
        // The tests hide and close windows all the time; without this, closing the last visible
        // one would ask the application to quit in the middle of a run.
        QApplication::setQuitOnLastWindowClosed(false);
        QVERIFY(m_store.Open(m_dir.path()));
        m_table = BuildShippedFiveDigitTable();
        m_lookup = std::make_unique<FixedFiveDigitLookup>(&m_table);
    }

    // Runs before every row. Records and draws are reset in place, so the pointers handed out by
    // env() stay valid.
    void init()
    {
        m_records = {};
        m_draws.SetDraws({{"20261214-050", "12345"}, {"20261214-049", "19949"}});
    }

    void cleanup()
    {
        // Clears m_w as well, so each row starts with a new window. If a test stopped before
        // opening one, this deletes null, which does nothing.
        delete m_w;
        // Drops the minimised or maximised state a test left on the owner, so that it does not
        // leak into the next row.
        m_owner.showNormal();
        m_owner.hide();
    }

    void opensOnceAndHidesOnClose_data() { windows_data(); }
    void opensOnceAndHidesOnClose()
    {
        const Kind &k = kind();
        GenerationWindow *w = open();
        QVERIFY(w->isVisible());
        QCOMPARE(w->objectName(), k.name);
        QCOMPARE(w->windowTitle(), k.title);
        QCOMPARE(m_registry.Count(), 1);
        spans()->button(3)->click();
        // Takes as many digits as the window's numbers have: width 2 gives "45", width 3 gives
        // "345".
        w->outputField()->setText(QStringLiteral("12345").right(k.width));
        QCOMPARE(w->GetHaoMa(), w->outputField()->text());

        // Closing hides the window and brings a minimised owner back.
        m_owner.showMinimized();
        TestSupport::ButtonIn(w, QStringLiteral("关闭"))->click();
        QVERIFY(w->isHidden());
        QVERIFY(!m_owner.isMinimized());
        // A maximised owner is restored by the windows that do so.
        open();
        m_owner.showMaximized();
        // Closes by the window's own close(), while the step before went through the 关闭 button;
        // both ways have to treat the owner alike.
        w->close();
        QCOMPARE(m_owner.isMaximized(), !k.ownerToNormal);

        // Hidden, it still takes part in the winning check.
        m_registry.RunAll();
        // The number put into the output field before closing is still there, so the check has
        // something to report on.
        QVERIFY(!w->resultLabel()->text().isEmpty());
        QVERIFY(!w->resultLabel()->isHidden());

        // Opened again: the same window, as it was left.
        QCOMPARE(open(), w);
        QVERIFY(w->isVisible());
        QCOMPARE(spans()->checkedIndexes(), QList<int>{3});
        // Still one entry: hiding did not remove the window from the registry, and reopening did
        // not add it twice.
        QCOMPARE(m_registry.Count(), 1);
    }

    // What names a slot outside its window (the backtest's condition evaluation)
    // names it as the window's group does.
    void slotCaptionsAsShown_data() { windows_data(); }
    // Kind has no engine key, so the engine is found by comparing titles. Then every slot the
    // engine counts must have a group in the window, with the same caption.
    void slotCaptionsAsShown()
    {
        GenerationWindow *w = open();
        std::unique_ptr<Generation::Engine> engine;
        for (const char *key : {"5", "4", "3", "2", "group"})
            if (auto e = Generation::MakeEngine(QString::fromLatin1(key)); e->Title() == kind().title)
                engine = std::move(e);
        QVERIFY(engine);
        for (int slot = 0; slot < engine->SlotCount(); ++slot) {
            QVERIFY(w->group(slot));
            QCOMPARE(Generation::SlotCaption(*engine, slot), w->group(slot)->title());
        }
    }

    void clearAllKeepsPairFieldAndTolerance_data() { windows_data(); }
    void clearAllKeepsPairFieldAndTolerance()
    {
        const Kind &k = kind();
        GenerationWindow *w = open();
        QLineEdit *pairs = k.pairField.isEmpty() ? nullptr : w->findChild<QLineEdit *>(k.pairField);
        // A row that names a pair field must find it; a row without one goes on with a null
        // pointer, which the later steps check.
        QVERIFY(k.pairField.isEmpty() || pairs);
        spans()->button(3)->click();
        if (pairs)
            pairs->setText(QStringLiteral("12"));
        w->toleranceRow()->button(1)->click();
        w->clearAllAction()->trigger();
        QVERIFY(spans()->checkedIndexes().isEmpty());
        if (pairs)
            QCOMPARE(pairs->text(), QStringLiteral("12"));
        // Index 0 was ticked when the window opened and the click added index 1; both have to
        // survive the clearing.
        QCOMPARE(w->toleranceRow()->checkedIndexes(), QList<int>({0, 1}));
    }

    void schemeOfAnotherWindowRefused_data()
    {
        QTest::addColumn<bool>("malformed");
        for (const Kind &k : kinds()) {
            QTest::newRow(qPrintable(k.name)) << false;
            QTest::addRow("%s", qPrintable(k.name + QStringLiteral(" not JSON"))) << true;
        }
    }

    void schemeOfAnotherWindowRefused()
    {
        QFETCH(bool, malformed);
        // The window's name is the tag's first word: "Frm4Xing not JSON" gives "Frm4Xing". kind()
        // compares whole tags, so the row is looked up here instead.
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).section(u' ', 0, 0);
        const Kind *k = nullptr;
        for (const Kind &x : kinds())
            if (x.name == tag)
                k = &x;
        QVERIFY(k);
        GenerationWindow *w = OpenOnce(m_w, [&] { return k->make(env(), &m_owner); }, OnClose::Keep);
        // A mark to recognise the old state by. The foreign scheme carries spans "1", so loading
        // it even partly would show as something other than {5}.
        spans()->button(5)->click();
        const QString path = writeFile(
            malformed ? QByteArray("{spans")
                      : QJsonDocument(QJsonObject{{"window", k->otherWindow}, {"spans", "1"}}).toJson());
        // Through the menu item and its file question.
        MsgBox::Capture messages;
        // Has to exist before the menu item is triggered, as it answers the file question in place
        // of a real dialog. chooseNext() supplies one answer, so the second trigger below counts
        // as cancelled.
        DialogHost::Capture dialogs;
        dialogs.chooseNext(path);
        w->loadSchemeAction()->trigger();
        QCOMPARE(dialogs.fileQuestions().size(), 1);
        QVERIFY(!dialogs.fileQuestions().first().saving);
        QCOMPARE(messages.shown().size(), 1);
        QCOMPARE(messages.last().text, malformed ? QStringLiteral("该文件不是条件方案。")
                                                 : QStringLiteral("该条件方案不属于") + k->title + QStringLiteral("，未载入。"));
        QCOMPARE(spans()->checkedIndexes(), QList<int>{5});
        // A cancelled question loads nothing and says nothing.
        w->loadSchemeAction()->trigger();
        QCOMPARE(messages.shown().size(), 1);
    }

    // 和值 typed with blanks, "，" and "、" is the comma list that leaving the field
    // shows, and kills what the commas kill; a value no number has is refused
    // before generating, naming its field, in every star window.
    void listFieldsAsMeant_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("Frm5Xing") << "5";
        QTest::newRow("Frm4Xing") << "4";
        QTest::newRow("Frm3Xing") << "3";
    }
    void listFieldsAsMeant()
    {
        QFETCH(QString, key);
        GenerationWindow *w = open();
        QLineEdit *sums = w->group(SlotRules::ShaHeZhi)->findChild<QLineEdit *>();
        TestSupport::TypeText(sums, "0 1，2、 3  ");
        // Return ends the editing, which is when the field rewrites its text as a comma list.
        QTest::keyClick(sums, Qt::Key_Return);
        QCOMPARE(sums->text(), QStringLiteral("0,1,2,3"));
        MsgBox::Capture messages;
        w->startButton()->click();
        QVERIFY(messages.shown().isEmpty());
        // A separate engine, fed the plain comma list without any window, gives the count to
        // compare with.
        const std::unique_ptr<Generation::Engine> e = Generation::MakeEngine(key);
        QCOMPARE(e->Load(QJsonObject{{"sums", "0,1,2,3"}}), QString());
        QVERIFY(e->Prepare(m_lookup.get()).Ok());
        const int count = w->outputField()->countLabel()->count();
        QCOMPARE(count, e->Generate(m_lookup.get()).count);
        // Equal counts alone would also pass if neither side killed anything. With three digits, 1
        // + 3 + 6 + 10 = 20 of the 1000 numbers have a sum from 0 to 3, so the count must be below
        // 1000.
        QVERIFY(count < static_cast<int>(std::pow(10, kind().width)));

        QLineEdit *bigSmall = w->group(SlotRules::ShaDaXiao)->findChild<QLineEdit *>();
        // Only the separator is rewritten on leaving the field; words it does not know stay as
        // typed and are refused at the start button.
        TestSupport::TypeText(bigSmall, "大，小,xyz");
        QTest::keyClick(bigSmall, Qt::Key_Return);
        QCOMPARE(bigSmall->text(), QStringLiteral("大,小,xyz"));
        w->startButton()->click();
        QCOMPARE(messages.shown().size(), 1);
        QVERIFY2(messages.last().text.startsWith(QStringLiteral("杀大小无法识别“大”")), qPrintable(messages.last().text));
        // The refused run leaves the earlier result in the output field.
        QCOMPARE(w->outputField()->countLabel()->count(), count);
    }

    void savedSchemeAgreesWithCli_data() { windows_data(); }
    void savedSchemeAgreesWithCli()
    {
        GenerationWindow *w = open();
        spans()->button(0)->click();
        spans()->button(2)->click();
        w->toleranceRow()->button(1)->click();
        w->startButton()->click();
        const QString expected = w->outputField()->text();
        // Keeps the comparison at the end from passing on two empty texts.
        QVERIFY(!expected.isEmpty());
        const QString path = m_dir.filePath(QStringLiteral("saved.json"));
        // The rows share this path, so an earlier row's file must go, or the existence check below
        // would prove nothing.
        QFile::remove(path);
        {
            DialogHost::Capture dialogs;
            dialogs.chooseNext(path);
            w->saveSchemeAction()->trigger();
            QVERIFY(dialogs.fileQuestions().first().saving);
            // The dialog proposes a name: the window, what it writes, the day.
            QCOMPARE(dialogs.fileQuestions().first().suggestedName,
                     kind().title + QStringLiteral("-条件方案-") + QDate::currentDate().toString("yyyy-MM-dd") + ".json");
        }
        QVERIFY(QFile::exists(path));
        // Runs on the same data folder as the window. The numbers must match as one text, so order
        // and separators count too.
        const Run r = cli({"--data-dir", m_dir.path(), "generate", "--json", path});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(QJsonDocument::fromJson(r.out.toUtf8()).object().value("numbers").toString(), expected);
    }
};

QTEST_MAIN(TestGenerationKit)
#include "test_generation_windows_kit.moc"
