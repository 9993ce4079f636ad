/*
 * Builds the controls the generation windows share and drives the engine behind them through hooks
 * that derived windows fill in. Before the engine prepares or marks, syncEngine brings the
 * controls' values into it; generating then works on what was prepared. A winning check refreshes
 * the two winning numbers, has the slots marked, looks for the number in the output and may renew
 * the lists. Schemes leave as JSON from schemeObject plus the history fill, and come back through
 * loadScheme and showScheme. The build methods must run first, since later methods use their
 * widgets without a null check.
 */
#include "gui/generation/generation_window.h"

#include "core/draws/draw_list_model.h"
#include "core/generation/kit/engine.h"
#include "core/generation/kit/scheme_file.h"
#include "core/generation/kit/winning_check.h"
#include "gui/generation/backtest_window.h"
#include "gui/widgets/base_set_field.h"
#include "gui/widgets/dialog_host.h"
#include "gui/widgets/file_folder.h"
#include "gui/widgets/layout_helpers.h"
#include "gui/widgets/mark_pictures.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/position_row.h"
#include "gui/widgets/winning_check_registry.h"
#include "io/store/draw_table.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// ---- GenerationWindow --------------------------------------------------------

GenerationWindow::GenerationWindow(const GenerationEnv &env, const Spec &spec, QWidget *owner)
    : QWidget(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_env(env)
    , m_spec(spec)
    , m_records(env.records ? env.records : &m_ownRecords)
    , m_pickerDraws(env.storedDraws, env.lookups)
    , m_owner(owner)
    , m_groups(static_cast<std::size_t>(spec.slotCount), nullptr)
    , m_marks(static_cast<std::size_t>(spec.slotCount), nullptr)
{
    setObjectName(spec.objectName);
    setWindowTitle(spec.title);
    // The registry gets a callback for the whole winning check; without a registry the check runs
    // only when called directly.
    if (env.registry)
        env.registry->Register(this, [this] { CheckZhongJiang(); });
}

GenerationWindow::~GenerationWindow() = default;

QString GenerationWindow::GetHaoMa() const
{
    return m_output->text();
}

QString GenerationWindow::ZhuoHao_HaoMa() const
{
    return m_output->text();
}

QDateTime GenerationWindow::now() const
{
    // A clock given in the environment replaces the system's; today() goes through here, so date
    // and time come from the same clock.
    return m_env.now ? m_env.now() : QDateTime::currentDateTime();
}

QDate GenerationWindow::today() const
{
    return now().date();
}

// Button index and digit are the same, 0 to 9, which the tolerance methods below rely on. Digit 0
// starts ticked.
ToggleRow *GenerationWindow::toleranceRowWidget()
{
    m_tolerance = new ToggleRow(digitCaptions(0, 9), false, QStringLiteral("容错："), this);
    m_tolerance->setObjectName(QStringLiteral("RongCuo"));
    m_tolerance->setChecked(0, true);
    return m_tolerance;
}

// Makes m_output, m_result and m_start for every window, but m_progress and m_autoRenew only where
// the spec asks for them, so those two have to be tested before use.
void GenerationWindow::buildOutputColumn(QVBoxLayout *right, int minHeight)
{
    m_output = makeBaseSetField({QStringLiteral("反选"), QStringLiteral("复制")}, m_spec.outputName, 0, this);
    m_output->edit()->setMinimumSize(250, minHeight);
    // Results are replaced whole; an undo history would keep old 600 000-character
    // texts alive (a select-all and delete alone stores the whole text).
    m_output->edit()->setUndoRedoEnabled(false);
    {
        // The found entry stays visible when the field has no focus.
        QPalette p = m_output->edit()->palette();
        p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
        p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
        m_output->edit()->setPalette(p);
    }
    connectComplement(m_output->button(QStringLiteral("反选")), m_output, static_cast<bool>(m_spec.complement));
    right->addWidget(m_output, 1);
    m_result = new QLabel(this);
    m_result->setObjectName(QStringLiteral("LabResult"));
    QFont big = m_result->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    m_result->setFont(big);
    KeepPlaceWhenHidden(m_result);
    m_result->hide();
    right->addWidget(m_result);
    if (m_spec.progress) {
        m_progress = new QProgressBar(this);
        m_progress->setRange(0, 100);
        m_progress->setTextVisible(false);
        m_progress->setFixedHeight(12);
        KeepPlaceWhenHidden(m_progress);
        m_progress->hide();
        right->addWidget(m_progress);
    }
    m_start = new QToolButton(this);
    m_start->setObjectName(QStringLiteral("ButStartZhuoHao"));
    m_start->setText(QStringLiteral("开始做号"));
    // In this mode a click on the button itself starts the generation, and only the arrow beside
    // it opens the menu.
    m_start->setPopupMode(QToolButton::MenuButtonPopup);
    m_start->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_menu = new QMenu(m_start);
    if (m_spec.autoRenewItem) {
        m_autoRenew = m_menu->addAction(QStringLiteral("开奖后自动更新二码和（差）"));
        m_autoRenew->setCheckable(true);
        if (m_spec.menuSeparator)
            m_menu->addSeparator();
    }
    m_clearAll = m_menu->addAction(m_spec.clearAllCaption.isEmpty() ? QStringLiteral("清除所有条件")
                                                                    : m_spec.clearAllCaption);
    connect(m_clearAll, &QAction::triggered, this, [this] { clearAllConditions(); });
    m_menu->addSeparator();
    m_saveScheme = m_menu->addAction(QStringLiteral("保存条件方案…"));
    m_loadScheme = m_menu->addAction(QStringLiteral("载入条件方案…"));
    connect(m_saveScheme, &QAction::triggered, this, [this] { askScheme(true); });
    connect(m_loadScheme, &QAction::triggered, this, [this] { askScheme(false); });
    m_menu->addSeparator();
    m_backtest = m_menu->addAction(QStringLiteral("回测条件方案…"));
    connect(m_backtest, &QAction::triggered, this, [this] { OpenBacktest(); });
    m_start->setMenu(m_menu);
    // The button takes no focus, so the pair field's own check on leaving may not have run.
    connect(m_start, &QToolButton::clicked, this, [this] {
        // An invalid pair field stops the start here, with its message shown and the focus back in
        // the field.
        if (checkPairFieldNow())
            StartZhuoHao();
    });
    auto *clearOutput = new QPushButton(QStringLiteral("清空号码"), this);
    clearOutput->setObjectName(QStringLiteral("ButClearHaoMa"));
    clearOutput->setAutoDefault(false);
    connect(clearOutput, &QPushButton::clicked, this, [this] {
        m_output->clear();
        // Without this setting only the numbers go; marks and result keep describing the last
        // check. The time label stays in either case.
        if (m_spec.clearHidesMarks) {
            hideMarks();
            m_result->hide();
        }
    });
    // A tool button has a fixed size by default. With the expanding policy, this minimum height
    // and equal stretch it shares the row evenly with the push button beside it.
    m_start->setMinimumHeight(clearOutput->sizeHint().height());
    m_start->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *actions = new QHBoxLayout;
    actions->addWidget(m_start, 1);
    actions->addWidget(clearOutput, 1);
    right->addLayout(actions);
}

// Makes m_time, which hideCheckResult and CheckZhongJiang need. An empty note adds no label.
void GenerationWindow::buildBottomRow(QVBoxLayout *root, const QString &note)
{
    if (!note.isEmpty()) {
        auto *n = new QLabel(note, this);
        n->setObjectName(QStringLiteral("LabNote"));
        root->addWidget(n);
    }
    auto *bottom = new QHBoxLayout;
    m_time = new QLabel(QString::fromUtf16(WinningCheck::kTimeCaption), this);
    m_time->setObjectName(QStringLiteral("LabTime"));
    KeepPlaceWhenHidden(m_time);
    m_time->hide();
    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("ButClose"));
    close->setAutoDefault(false);
    // Closing runs through closeEvent, so the window is hidden and its settings stay.
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    bottom->addWidget(m_time);
    bottom->addStretch(1);
    bottom->addWidget(close);
    root->addLayout(bottom);
}

void GenerationWindow::hideMarks()
{
    // Entries start as null and stay so for a slot whose mark label was not made.
    for (QLabel *m : m_marks)
        if (m)
            m->hide();
}

void GenerationWindow::hideCheckResult()
{
    m_result->hide();
    m_time->hide();
    hideMarks();
}

// Both lists are indexed by slot, and the loop ends at the shorter one. A slot with a hit or a
// miss must already have its mark label, as only None is skipped before the label is used.
void GenerationWindow::showMarks(const std::vector<SlotRules::Mark> &marks)
{
    for (std::size_t slot = 0; slot < marks.size() && slot < m_marks.size(); ++slot) {
        if (marks[slot] == SlotRules::Mark::None)
            continue;  // a slot not in force keeps its mark as it is
        const bool hit = marks[slot] == SlotRules::Mark::Hit;
        QLabel *m = m_marks[slot];
        m->setPixmap(hit ? MarkPictures::Dui() : MarkPictures::Err());
        // The property states in words which picture is shown, so the mark can be read without
        // comparing pixmaps.
        m->setProperty("mark", hit ? QStringLiteral("dui") : QStringLiteral("err"));
        m->show();
    }
}

// The count is capped at 9, the last button's index: 12 conditions in force are treated as 9.
// Buttons are only hidden, not unticked, so a tick on a hidden one is still reported by
// tickedTolerance.
void GenerationWindow::showToleranceFor(int inForceCount)
{
    const SlotRules::DigitToggles shown = SlotRules::ShownTolerance(std::min(inForceCount, 9));
    for (int i = 0; i < 10; ++i)
        m_tolerance->button(i)->setVisible(shown.test(static_cast<std::size_t>(i)));
}

SlotRules::DigitToggles GenerationWindow::tickedTolerance() const
{
    SlotRules::DigitToggles t;
    for (int i = 0; i < 10; ++i)
        t.set(static_cast<std::size_t>(i), m_tolerance->isChecked(i));
    return t;
}

SlotRules::DigitToggles GenerationWindow::shownTolerance() const
{
    SlotRules::DigitToggles t;
    // isHidden reports only the button's own state. isVisible would be false for all ten while the
    // window itself is not shown.
    for (int i = 0; i < 10; ++i)
        t.set(static_cast<std::size_t>(i), !m_tolerance->button(i)->isHidden());
    return t;
}

// The winning numbers are refreshed first, because the marks and the output check are both made
// against them.
void GenerationWindow::CheckZhongJiang()
{
    UpdateJiangHao();
    MarkTiaoJian();

    BaseSetEdit *out = m_output->edit();
    const WinningCheck::Outcome o = WinningCheck::CheckOutput(out->toPlainText(), m_newJiangHao, m_spec.width);
    if (o.hit) {
        // The offsets count from the start of the plain text, and the cursor uses the same
        // positions. Start 12 with length 5 puts the anchor at 12 and the cursor at 17, which
        // selects the five characters between.
        QTextCursor cursor = out->textCursor();
        cursor.setPosition(static_cast<int>(o.start));
        cursor.setPosition(static_cast<int>(o.start + o.length), QTextCursor::KeepAnchor);
        out->setTextCursor(cursor);
        out->ensureCursorVisible();
    }
    m_result->setText(o.text);
    QPalette p = m_result->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgb(static_cast<QRgb>(o.rgb)));
    m_result->setPalette(p);
    m_result->show();
    m_time->setText(WinningCheck::TimeText(now().time()));
    m_time->show();

    // Renewal comes last, after MarkTiaoJian has run, so the marks are asked for while the lists
    // are still those from before this draw. m_autoRenew is null in windows without the menu item.
    if (m_autoRenew && m_autoRenew->isChecked())
        renewLists();
}

// Entry 0 of the draw list becomes m_newJiangHao and entry 1 m_firstJiangHao. Without a draw list
// both keep their values.
void GenerationWindow::UpdateJiangHao()
{
    if (!m_env.draws)
        return;
    const QList<DrawRow> &draws = m_env.draws->Draws();
    const auto at = [&](qsizetype i) {
        if (i >= draws.size())
            return QString();
        if (!m_positions)
            return draws[i].kaiJiangHao;
        // In a window with a position row the number is first reduced by the chosen positions; the
        // spec's own form is applied only if something is left.
        const QString n = SlotRules::TongJiHao(draws[i].kaiJiangHao, positions());
        return m_spec.jiangHaoForm && !n.isEmpty() ? m_spec.jiangHaoForm(n) : n;
    };
    for (QString *value : {&m_newJiangHao, &m_firstJiangHao}) {
        const QString n = at(value == &m_newJiangHao ? 0 : 1);
        // An empty number normally overwrites the old one: with a single draw in the list,
        // m_firstJiangHao is cleared. With keepUnreadJiangHao set, it would keep its earlier
        // value.
        if (!n.isEmpty() || !m_spec.keepUnreadJiangHao)
            *value = n;
    }
}

SlotRules::Positions GenerationWindow::positions() const
{
    // A window without a position row counts as having every position chosen.
    return m_positions ? m_positions->Positions() : SlotRules::Positions().set();
}

void GenerationWindow::loadRecentNumbers()
{
    if (!canLoadRecentNumbers())
        return;
    // An unreadable data file leaves the field as the user had it.
    if (!m_env.storedDraws || !m_env.storedDraws->IsOpen())
        return;
    QPushButton *load = m_recent->button(QStringLiteral("加载"));
    // Disabled while the draws are read, and enabled again before the text is made.
    load->setEnabled(false);
    QStringList numbers;
    const auto order = m_spec.recentByQiShu ? DrawTable::DrawOrder::ByQiShu : DrawTable::DrawOrder::ByQiHao;
    for (const KaiJiangRecord &r : m_env.storedDraws->RecentDraws(m_recentPeriods->text(), order))
        numbers << r.kaiJiangHao;
    load->setEnabled(true);
    // No text from the hook leaves both the field and the memory of the last load alone.
    if (const std::optional<QString> text = recentNumbersText(numbers)) {
        m_recent->setText(*text);
        m_loadedPeriods = m_recentPeriods->value();
        m_loadedPositions = positions();
        // Read back from the field rather than copied from the text passed in, so the comparison
        // in historyFill still holds if the field changes what it is given.
        m_loadedText = m_recent->text();
    }
}

// Tells a scheme or a backtest how the recent numbers came about, so that they can be loaded anew
// instead of being taken as fixed text. The load counts only while the field still reads exactly
// as it left it: after loading 10 periods, one digit typed in is enough to leave the periods out.
HistoryFill GenerationWindow::historyFill() const
{
    HistoryFill fill;
    if (m_positions)
        fill.positions = positions();
    // A field typed over after "加载" is replayed as written.
    if (m_recent && m_loadedPeriods > 0 && !m_loadedText.isEmpty() && m_recent->text() == m_loadedText) {
        fill.recentPeriods = m_loadedPeriods;
        // The positions at the time of loading, which may differ from those chosen now.
        fill.recentPositions = m_loadedPositions;
    }
    return fill;
}

// The controls must already show the scheme, as showScheme sees to, because the field's present
// text is remembered here as the loaded one.
void GenerationWindow::takeHistoryFill(const HistoryFill &fill)
{
    if (m_positions && fill.positions)
        m_positions->SetPositions(*fill.positions);
    // The earlier load is forgotten first; otherwise its periods could be credited to a scheme
    // that carries none.
    m_loadedPeriods = 0;
    m_loadedText.clear();
    if (m_recent && fill.recentPeriods > 0) {
        if (m_recentPeriods)
            m_recentPeriods->setValue(fill.recentPeriods);
        m_loadedPeriods = fill.recentPeriods;
        m_loadedPositions = fill.recentPositions;
        m_loadedText = m_recent->text();
    }
}

// Gives a new engine, separate from the window's own, so a replay cannot alter the conditions
// shown. Null means that the scheme was refused and the user has been told.
std::unique_ptr<Generation::Engine> GenerationWindow::backtestEngine()
{
    // Through the scheme form, so a backtest replays what a saved scheme would.
    QJsonObject scheme = schemeObject();
    // BoundWindow saves its scheme with an empty history, so the fill is added here, as SaveScheme
    // does too.
    WriteHistoryFill(scheme, historyFill());
    std::unique_ptr<Generation::Engine> engine = Generation::MakeEngine(m_spec.window);
    const SchemeProblem problem = engine->ReadScheme(scheme);
    if (!problem.Ok()) {
        // The window's own fields: named as the window shows them.
        MsgBox::Information(this, problem.Chinese(false) + QStringLiteral("回测未进行。"));
        return nullptr;
    }
    return engine;
}

BacktestWindow *GenerationWindow::OpenBacktest()
{
    // One backtest window per generation window; it follows the conditions.
    if (m_backtestWindow) {
        BringToFront(m_backtestWindow);
        return m_backtestWindow;
    }
    // Built before the window, so refused conditions open no backtest window.
    std::unique_ptr<Generation::Engine> engine = backtestEngine();
    if (!engine)
        return nullptr;
    auto *w = new BacktestWindow(std::move(engine), m_env.storedDraws, backtestLookup(), this);
    w->SetSource(m_spec.title + QStringLiteral("　当前条件"));
    // Each call builds a fresh engine from the controls as they stand then, and may give null
    // after a message.
    w->FollowConditions([this] { return backtestEngine(); });
    // False tells the backtest window that the scheme was not taken, either because the user
    // declined or because it failed to load. Only a scheme taken brings this window to the front.
    w->ApplyTo([this](const QJsonObject &scheme) {
        if (!ApplyFoundScheme(scheme))
            return false;
        BringToFront(this);
        return true;
    });
    m_backtestWindow = w;
    BringToFront(w);  // fitted to its screen on its first showing
    return w;
}

// True only when the engine raised no refusal; in the other cases the reason has been shown and
// the caller must not generate.
bool GenerationWindow::prepareEngine()
{
    syncEngine();
    const Generation::Prepared p = generationEngine().Prepare(engineLookup());
    switch (p.refusal) {
    case Generation::Prepared::Refusal::None:
        return true;
    case Generation::Prepared::Refusal::Message:
        MsgBox::Show(this, MsgBox::Icon::Information, MsgBox::TiShi(), p.message);
        break;
    case Generation::Prepared::Refusal::LookupUnreadable: {
        // A slot that needs the table is never dropped silently.
        const QString why = lookupProblem();
        // The lookup's own reason goes on a second line, and is left out when there is none.
        MsgBox::Information(this,
                            QStringLiteral("无法读取五星号，做号未进行。") + (why.isEmpty() ? QString() : u'\n' + why));
        break;
    }
    }
    return false;
}

// Neither reads the controls nor prepares the engine, so prepareEngine must have returned true
// just before.
Generation::Generated GenerationWindow::generateByEngine(const std::function<void(int)> &progress)
{
    return generationEngine().Generate(engineLookup(), progress);
}

std::vector<SlotRules::Mark> GenerationWindow::marksByEngine()
{
    // Marks follow the winning check on their own: a refusal shows no message
    // here, and a slot the engine cannot judge keeps its mark.
    syncEngine();
    generationEngine().Prepare(engineLookup());
    // Both numbers come from the last UpdateJiangHao, which therefore has to run before the marks
    // are made.
    return generationEngine().Mark(m_newJiangHao, m_firstJiangHao, engineLookup());
}

void GenerationWindow::setTolerance(const SlotRules::DigitToggles &ticked)
{
    // All ten buttons are written, hidden ones included, so no earlier tick survives.
    for (int i = 0; i < 10; ++i)
        m_tolerance->setChecked(i, ticked.test(static_cast<std::size_t>(i)));
}

void GenerationWindow::setGroupCaption(QGroupBox *box, const QString &caption, const QColor &color)
{
    box->setTitle(caption);
    box->setProperty("captionColor", color);
    // Black clears the style sheet, which returns the title to its normal look. Red, QColor(255,
    // 0, 0), gives "color: #ff0000".
    box->setStyleSheet(color == QColor(0, 0, 0) ? QString()
                                                : QStringLiteral("QGroupBox::title { color: %1; }").arg(color.name()));
}

// Both list groups must exist even if only one list is renewed, since the restoring step writes
// both captions.
void GenerationWindow::showListsRenewing(bool sum, bool difference, int pauseMs)
{
    QGroupBox *sumBox = group(SlotRules::ShaRiMaHe);
    QGroupBox *diffBox = group(SlotRules::ShaRiMaCha);
    const QString updating = QStringLiteral("正在更新...");
    if (sum)
        setGroupCaption(sumBox, updating, QColor(255, 0, 0));
    if (difference)
        setGroupCaption(diffBox, updating, QColor(255, 0, 0));
    const auto restore = [this, sumBox, diffBox] {
        // These captions are fixed here, so a window that names its two groups differently would
        // lose its names after a renewal.
        setGroupCaption(sumBox, QStringLiteral("杀最近二码和"), QColor(0, 0, 0));
        setGroupCaption(diffBox, QStringLiteral("杀最近二码差"), QColor(0, 0, 0));
    };
    // Without a pause the captions return at once, before the event loop can paint the red text.
    // Otherwise the timer is tied to this window and is dropped if the window is destroyed first.
    if (pauseMs <= 0)
        restore();
    else
        QTimer::singleShot(pauseMs, this, restore);
}

bool GenerationWindow::checkPairFieldNow()
{
    // A window without a pair field, and a field left empty, both pass.
    if (!m_pairField || m_pairField->text().isEmpty() || SlotRules::IsPairFieldValid(m_pairField->text()))
        return true;
    MsgBox::Show(this, MsgBox::Icon::Information, MsgBox::TiShi(), SlotRules::PairFieldMessage());
    m_pairField->setFocus(Qt::OtherFocusReason);
    return false;
}

bool GenerationWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pairField && event->type() == QEvent::FocusOut) {
        // Only a move to another control checks the field, not a window switch.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Deferred to the event loop, because the focus change is still under way here; the
        // message box and the return of the focus have to wait until it is over.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            QTimer::singleShot(0, this, [this] { checkPairFieldNow(); });
    }
    // The event is passed on in every case, so the field still handles its own loss of focus.
    return QWidget::eventFilter(watched, event);
}

void GenerationWindow::closeEvent(QCloseEvent *event)
{
    // Hidden, not destroyed: every setting and the output stay for the next opening.
    event->accept();
    // A minimized owner is always restored; a maximized one only where the spec asks for it.
    if (m_owner && (m_owner->isMinimized() || (m_spec.ownerToNormal && m_owner->isMaximized())))
        m_owner->showNormal();
    // Its native window goes, though: hidden, it would keep a backing store of the
    // window's whole size (3 MB and more) for nothing. Showing it again makes a new one.
    QTimer::singleShot(0, this, [this] {
        // By the time this runs the window may have been opened again, or its native window may
        // already be gone; there is nothing to release in either case.
        if (isVisible() || !testAttribute(Qt::WA_WState_Created))
            return;
        // The search covers all descendants, the backtest window among them, which must not lose
        // the native window it belongs to while it is on screen.
        for (const QWidget *child : findChildren<QWidget *>())
            if (child->isWindow() && child->isVisible())
                return;  // a window of its own still shown stands on this one
        destroy();
    });
}

// ---- condition schemes ---------------------------------------------------------

void GenerationWindow::askScheme(bool saving)
{
    const std::optional<QString> path = DialogHost::ChooseFile(
        this, {saving ? QStringLiteral("保存条件方案") : QStringLiteral("载入条件方案"), saving,
               QStringLiteral("条件方案 (*.json)"), QStringLiteral("json"),
               FileFolder::SuggestedName(m_spec.title, QStringLiteral("条件方案"), QStringLiteral("json"))});
    if (!path)
        return;
    if (saving)
        SaveScheme(*path);
    else
        LoadScheme(*path);
}

bool GenerationWindow::SaveScheme(const QString &path)
{
    QJsonObject o = schemeObject();
    WriteHistoryFill(o, historyFill());
    QSaveFile f(path);
    // The steps stop at the first failure, so the error text belongs to that step. QSaveFile
    // replaces the target only on commit, so a failed save leaves an earlier file as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(SchemeFile::Write(o, m_spec.window)) < 0 || !f.commit()) {
        MsgBox::Information(this, QStringLiteral("无法保存条件方案：") + f.errorString());
        return false;
    }
    return true;
}

bool GenerationWindow::LoadScheme(const QString &path)
{
    const SchemeFile::FileBytes file = SchemeFile::ReadFile(path);
    // Only problems in reading the file are reported here; those in its content are reported by
    // loadScheme.
    if (!file.error.isEmpty()) {
        MsgBox::Information(this, file.error);
        return false;
    }
    return loadScheme(file.bytes);
}

bool GenerationWindow::ApplyFoundScheme(const QJsonObject &scheme)
{
    const QString question = QStringLiteral("用找到的条件替换%1现有的条件吗？替换后可用“载入条件方案…”载入先前保存的方案。")
                                 .arg(m_spec.title);
    // Nothing is loaded without a yes. False covers both a refusal by the user and a scheme that
    // could not be loaded.
    return MsgBox::Question(this, question) && LoadScheme(scheme);
}

bool GenerationWindow::LoadScheme(const QJsonObject &scheme)
{
    // Through the file's bytes: the same checks and messages as "载入条件方案…".
    return loadScheme(QJsonDocument(scheme).toJson(QJsonDocument::Compact));
}

// The bytes are read into a complete engine before any control is touched, so a scheme that fails
// leaves the present conditions in place. The engine belongs to the local result and ends with it,
// which is why BoundWindow clones it in showScheme.
bool GenerationWindow::loadScheme(const QByteArray &bytes)
{
    const SchemeFile::Loaded loaded = SchemeFile::Read(bytes, SchemeFile::Use::Generate, m_spec.window);
    if (!loaded.Ok()) {
        MsgBox::Information(this, SchemeFile::WindowMessage(loaded, m_spec.title));
        return false;
    }
    showScheme(*loaded.engine);
    return true;
}
