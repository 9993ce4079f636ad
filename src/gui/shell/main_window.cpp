/*
 * Builds the main window: a navigation bar on top, a left column with the latest draw, the draw
 * grid and the account box, and a stack holding the home and plan pages. Menu entries and buttons
 * either emit a signal for the owner to handle or go through pressNav, which switches pages or
 * runs the action registered with SetNavAction. The grid itself is the store of the draws:
 * SetDraws and InsertNewestDraw write the draw number and digits into it, and TongJiJiangHao reads
 * them back, computes the statistics for the pressed positions and writes the remaining columns.
 * That recount must therefore follow any change to the rows or the position buttons.
 */
#include "gui/shell/main_window.h"

#include "core/online/account.h"
#include "gui/online/plan_page.h"
#include "gui/widgets/digit_pictures.h"
#include "core/analysis/draw_statistics.h"
#include "gui/widgets/centre_window.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/web_pane.h"
#include "gui/widgets/screen_fit.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QUrlQuery>
#include <QVBoxLayout>

// The position in this list is the identity of an entry: pressNav, the menus, the separators and
// m_navActions all use the same numbers, so reordering the captions means changing those too.
const std::array<const char *, FrmMain::kNavCount> FrmMain::kNavCaptions{
    "翠隼首页", "排名计划", "二星做号", "三星做号", "四星做号", "五星做号",
    "组选做号", "开奖列表", "大底拼接", "交集容错", "号码验证", "随机大底统计"};

namespace {

// These must match the order of the captions set in InitJiangHaoList.
constexpr int kColQiHao = 0, kColHaoMa = 1, kColTongJi = 2, kColZuXuan = 3, kColYiLou = 4;

// Unpacks a colour written as 0xRRGGBB: 0xFF8000 gives red 255, green 128, blue 0.
QColor rgb(std::uint32_t v)
{
    return QColor((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

QFrame *etchedLine(QFrame::Shape shape)
{
    auto *f = new QFrame;
    f->setFrameShape(shape);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

// Clock value for the `r` parameter of page addresses, so that a later request has a different
// address and is not answered from a cache. The mask keeps 31 bits, so the number is never
// negative and starts again from 0 after about 24.8 days.
QString tick()
{
    return QString::number(QDateTime::currentMSecsSinceEpoch() & 0x7FFFFFFF);
}

}  // namespace

FrmMain::FrmMain(const QString &version, QWidget *parent)
    : QMainWindow(parent)
    , m_version(version)
{
    setObjectName(QStringLiteral("FrmMain"));
    SetDemoMode(false);
    buildMenus();

    auto *central = new QWidget;
    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->setSpacing(2);
    outer->addWidget(buildNavigation());
    outer->addWidget(etchedLine(QFrame::HLine));

    auto *body = new QHBoxLayout;
    body->setSpacing(4);
    // Built before the plan page because that page's lottery handler uses m_grid, which is created
    // here.
    body->addWidget(buildLeftColumn());

    auto *right = new QVBoxLayout;
    right->setSpacing(2);
    m_banner = new WebPane;
    m_banner->setObjectName(QStringLiteral("banner"));
    m_banner->setFixedHeight(70);
    // The banner only ever shows pages of the service.
    m_banner->setNavigationFilter([this](const QUrl &url) {
        return !m_mainAddress.isEmpty() && url.toString().contains(m_mainAddress.toString());
    });
    right->addWidget(m_banner);
    // The order of adding fixes the indexes: the home page is 0 and the plan page 1, as
    // ShowHomePage and ShowPlanPage expect.
    m_pages = new QStackedWidget;
    m_home = new WebPane;
    m_home->setObjectName(QStringLiteral("home"));
    m_pages->addWidget(m_home);
    m_pages->addWidget(buildPlanPage());
    right->addWidget(m_pages, 1);
    body->addLayout(right, 1);
    outer->addLayout(body, 1);
    setCentralWidget(central);

    const QScreen *screen = this->screen();
    // A first size from the screen known now, with 900 assumed if there is none; setVisible works
    // it out again when the window is first shown.
    setFixedSize(SizeForScreenHeight(screen ? screen->geometry().height() : 900));
    InitJiangHaoList();
}

FrmMain::~FrmMain() = default;

void FrmMain::closeEvent(QCloseEvent *e)
{
    QMainWindow::closeEvent(e);
    // Sent before the loop, so receivers still find the other windows open.
    emit closing();
    // Closing the main window ends the program with every window it opened.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible())
            w->close();
}

// The size is settled on the first show only, when the window's screen may differ from the one at
// construction. It happens before the base call so that the window appears at its final size, and
// later hiding and showing leaves it alone.
void FrmMain::setVisible(bool visible)
{
    if (visible && !m_sized) {
        m_sized = true;
        if (const QScreen *s = screen())
            setFixedSize(SizeForScreenHeight(s->geometry().height()));
        ScreenFit::Fit(this);
    }
    QMainWindow::setVisible(visible);
}

// Integer division gives 1304 x 816 from a screen height of 900 upwards and 1166 x 700 below it,
// so a screen 899 high already gets the small window.
QSize FrmMain::SizeForScreenHeight(int screenHeight)
{
    return screenHeight >= 900 ? QSize(19560 / 15, 12240 / 15) : QSize(17500 / 15, 10500 / 15);
}

void FrmMain::SetDemoMode(bool demo)
{
    m_demo = demo;
    setWindowTitle(QStringLiteral("翠隼做号PC版 - ") + m_version + (demo ? QStringLiteral("（演示数据）") : QString()));
}

void FrmMain::buildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
    file->addAction(QStringLiteral("用户登录...(&L)"), this, &FrmMain::loginRequested);
    file->addAction(QStringLiteral("注册新账号...(&R)"), this, &FrmMain::signUpRequested);
    file->addSeparator();
    file->addAction(QStringLiteral("导入开奖数据…"), this, &FrmMain::importRequested);
    file->addSeparator();
    file->addAction(QStringLiteral("服务设置…"), this, &FrmMain::serviceSettingsRequested);
    file->addSeparator();
    file->addAction(QStringLiteral("退出(&X)"), this, &QWidget::close);

    QMenu *make = menuBar()->addMenu(QStringLiteral("做号(&A)"));
    const char *makeEntries[] = {"二号做号", "三星做号", "四星做号", "五星做号", "组选做号"};
    // Entry i stands for navigation button 2 + i, so the five entries cover 2 to 6 and must keep
    // the order of kNavCaptions.
    for (int i = 0; i < 5; ++i)
        make->addAction(QString::fromUtf8(makeEntries[i]), this, [this, i] { pressNav(2 + i); });

    QMenu *tools = menuBar()->addMenu(QStringLiteral("工具(&T)"));
    // Buttons 8 to 10 appear here under their own captions; button 11 has no menu entry.
    for (int i = 8; i <= 10; ++i)
        tools->addAction(QString::fromUtf8(kNavCaptions[static_cast<std::size_t>(i)]), this, [this, i] { pressNav(i); });
    tools->addSeparator();
    tools->addAction(QStringLiteral("方案回测…"), this, &FrmMain::backtestRequested);

    QMenu *draws = menuBar()->addMenu(QStringLiteral("奖号(&J)"));
    draws->addAction(QStringLiteral("开奖列表"), this, [this] { pressNav(7); });
    draws->addSeparator();
    draws->addAction(QStringLiteral("下载历史奖号"), this, &FrmMain::downloadRequested);
    draws->addSeparator();
    draws->addAction(QStringLiteral("清空所有开奖号"), this, &FrmMain::clearAllRequested);

    QMenu *help = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    help->addAction(QStringLiteral("帮助"), this, [this] {
        // Opens in the system's browser, not in a pane of this window; without a service address
        // the entry does nothing.
        if (!m_mainAddress.isEmpty())
            QDesktopServices::openUrl(QUrl(m_mainAddress.toString() + QStringLiteral("/pc/help.asp?r=") + tick()));
    });
}

QWidget *FrmMain::buildNavigation()
{
    auto *bar = new QWidget;
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(3);
    for (int i = 0; i < kNavCount; ++i) {
        auto *b = new QPushButton(QString::fromUtf8(kNavCaptions[static_cast<std::size_t>(i)]));
        b->setObjectName(QStringLiteral("nav%1").arg(i));
        b->setMinimumHeight(34);
        b->setCheckable(i <= 1);  // the two page buttons stay pressed
        // A click on a checkable button that is already pressed releases it first. ShowHomePage
        // and ShowPlanPage set the state again, so the button of the current page ends up pressed.
        connect(b, &QPushButton::clicked, this, [this, i] { pressNav(i); });
        m_nav[static_cast<std::size_t>(i)] = b;
        row->addWidget(b);
        // The lines split the bar into home, plans, buttons 2 to 6, the draw list, buttons 8 to 10
        // and the last button.
        if (i == 0 || i == 1 || i == 6 || i == 7 || i == 10)
            row->addWidget(etchedLine(QFrame::VLine));
    }
    row->addStretch();
    m_nav[0]->setChecked(true);
    return bar;
}

QWidget *FrmMain::buildLeftColumn()
{
    auto *left = new QWidget;
    left->setFixedWidth(330);
    auto *col = new QVBoxLayout(left);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);

    m_drawPanel = new QGroupBox(QStringLiteral("重庆时时彩"));
    auto *panel = new QVBoxLayout(m_drawPanel);
    auto *balls = new QHBoxLayout;
    balls->addStretch();
    for (int i = 0; i < 5; ++i) {
        auto *l = new QLabel;
        l->setFixedSize(42, 42);
        m_digits[static_cast<std::size_t>(i)] = l;
        balls->addWidget(l);
    }
    balls->addStretch();
    panel->addLayout(balls);
    m_countdown = new QLabel;
    m_countdown->setObjectName(QStringLiteral("countdown"));
    m_countdown->setAlignment(Qt::AlignCenter);
    panel->addWidget(m_countdown);
    col->addWidget(m_drawPanel);

    auto *posBar = new QHBoxLayout;
    posBar->addWidget(new QLabel(QStringLiteral("位数：")));
    const char *names[] = {"万", "千", "百", "十", "个"};
    for (int i = 0; i < 5; ++i) {
        auto *b = new QPushButton(QString::fromUtf8(names[i]));
        b->setCheckable(true);
        b->setChecked(true);
        b->setFixedWidth(30);
        m_positions[static_cast<std::size_t>(i)] = b;
        applyPositionStyle(i);
        // `clicked` reacts to the user but not to setChecked, so SetWeiShu can change all five
        // buttons and recount once instead of five times. The colour is not tied to the checked
        // state and has to be refreshed by hand.
        connect(b, &QPushButton::clicked, this, [this, i] {
            applyPositionStyle(i);
            m_grid->setFocus();
            TongJiJiangHao();
        });
        posBar->addWidget(b);
    }
    m_countList = new QComboBox;
    for (int n = 100; n <= 1000; n += 100)
        m_countList->addItem(QString::number(n));
    m_countList->setCurrentIndex(0);
    // Connected after the list is filled and its first entry selected, so building the window
    // emits no countListChanged.
    connect(m_countList, &QComboBox::currentTextChanged, this, [this](const QString &t) {
        emit countListChanged(t);
        m_grid->setFocus();
    });
    posBar->addWidget(m_countList);
    col->addLayout(posBar);

    m_grid = new DataGrid;
    m_grid->setObjectName(QStringLiteral("JiangHaoList"));
    col->addWidget(m_grid, 1);

    auto *account = new QGroupBox;
    auto *acc = new QGridLayout(account);
    m_userLabel = new QLabel(QStringLiteral("登录用户：未登录"));
    m_userInfo = new QLabel(QStringLiteral("用户信息：无"));
    m_login = new QPushButton(QStringLiteral(" 登录"));
    m_signUp = new QPushButton(QStringLiteral(" 注册"));
    m_logout = new QPushButton(QStringLiteral(" 注销"));
    // Hidden until ShowAccount is given a user name.
    m_logout->hide();
    connect(m_login, &QPushButton::clicked, this, &FrmMain::loginRequested);
    connect(m_signUp, &QPushButton::clicked, this, &FrmMain::signUpRequested);
    connect(m_logout, &QPushButton::clicked, this, &FrmMain::logoutRequested);
    acc->addWidget(m_userLabel, 0, 0);
    acc->addWidget(m_userInfo, 1, 0);
    acc->addWidget(m_login, 0, 1);
    acc->addWidget(m_signUp, 1, 1);
    acc->addWidget(m_logout, 0, 2);
    col->addWidget(account);
    return left;
}

QWidget *FrmMain::buildPlanPage()
{
    m_planPage = new PlanPage;
    m_lotteryList = m_planPage->LotteryList();
    m_planSelector = m_planPage->PlanSelector();
    // The cast relies on the list having the same order as LotteryKind. An emptied combo box
    // reports -1, which the clamp turns into 0 for the page, while lotteryChanged passes the index
    // on unchanged. The page has switched by the time that signal goes out.
    connect(m_lotteryList, &QComboBox::currentIndexChanged, this, [this](int i) {
        m_planPage->SetLottery(static_cast<LotteryKind>(std::clamp(i, 0, 2)));
        emit lotteryChanged(i);
        m_grid->setFocus();
    });
    return m_planPage;
}

// An empty user name means logged out: the validity text is then ignored, and the login and
// sign-up buttons take the place of the logout button.
void FrmMain::ShowAccount(const QString &user, const QString &validity)
{
    m_userLabel->setText(Account::UserLabel(user));
    m_userInfo->setText(Account::ValidityLabel(user.isEmpty() ? QString() : validity));
    m_login->setVisible(user.isEmpty());
    m_signUp->setVisible(user.isEmpty());
    m_logout->setVisible(!user.isEmpty());
}

// A second call for the same index replaces the first action, and an index out of range is
// ignored. An action for 0 would never run, since pressNav returns after showing the home page;
// the one for 1 is run by ShowPlanPage.
void FrmMain::SetNavAction(int index, std::function<void()> action)
{
    if (index >= 0 && index < kNavCount)
        m_navActions[static_cast<std::size_t>(index)] = std::move(action);
}

// Callers must pass 0 up to kNavCount - 1, as the index goes into m_navActions unchecked. Buttons
// with no registered action only move the focus to the grid, apart from 5.
void FrmMain::pressNav(int index)
{
    m_grid->setFocus();
    if (index == 0) {
        ShowHomePage();
        return;
    }
    if (index == 1) {
        ShowPlanPage();
        return;
    }
    // All five positions are switched on, and the grid recounted, before the action runs.
    if (index == 5)
        SetWeiShu(QStringLiteral("11111"));
    if (const auto &action = m_navActions[static_cast<std::size_t>(index)])
        action();
}

void FrmMain::ShowBanner()
{
    if (!m_mainAddress.isEmpty())
        m_banner->navigate(QUrl(m_mainAddress.toString() + QStringLiteral("/pc/ad1/index.asp?r=") + tick()));
}

void FrmMain::ShowHomePage()
{
    // m_curPage is one more than the stack index: 1 for home, 2 for plans.
    m_curPage = 1;
    // The two page buttons are in no exclusive group, so the other one has to be released
    // explicitly.
    m_nav[1]->setChecked(false);
    m_nav[0]->setChecked(true);
    m_pages->setCurrentIndex(0);
    // The page is loaded afresh on each visit; without an address the pane keeps what it has.
    if (!m_mainAddress.isEmpty())
        m_home->navigate(QUrl(m_mainAddress.toString() + QStringLiteral("/pc/index.asp?ver=") + m_version
                              + QStringLiteral("&r=") + tick()));
}

void FrmMain::ShowPlanPage()
{
    m_curPage = 2;
    m_nav[0]->setChecked(false);
    m_nav[1]->setChecked(true);
    m_pages->setCurrentIndex(1);
    // Runs after the switch, so the action finds the plan page in front. The test is needed
    // because calling an empty std::function throws.
    if (m_navActions[1])
        m_navActions[1]();
}

void FrmMain::applyPositionStyle(int i)
{
    QPushButton *b = m_positions[static_cast<std::size_t>(i)];
    QPalette p = b->palette();
    // The normal colour comes from the window's palette, because the button's own may still hold
    // the red set earlier.
    p.setColor(QPalette::ButtonText, b->isChecked() ? QColor(255, 0, 0) : palette().color(QPalette::ButtonText));
    b->setPalette(p);
}

// Character i stands for position i from the left, and '1' means on: "00111" leaves 百, 十 and 个
// pressed. Positions beyond the end of a short pattern are switched off, so "11" keeps just the
// first two.
void FrmMain::SetWeiShu(const QString &pattern)
{
    for (int i = 0; i < 5; ++i) {
        m_positions[static_cast<std::size_t>(i)]->setChecked((i < pattern.size() && pattern.at(i) == u'1'));
        applyPositionStyle(i);
    }
    m_grid->setFocus();
    TongJiJiangHao();
}

std::array<bool, 5> FrmMain::Positions() const
{
    std::array<bool, 5> on{};
    for (int i = 0; i < 5; ++i)
        on[static_cast<std::size_t>(i)] = m_positions[static_cast<std::size_t>(i)]->isChecked();
    return on;
}

void FrmMain::InitJiangHaoList()
{
    m_grid->setRows(0);
    m_grid->setHeaderRows({{QStringLiteral("期号"), QStringLiteral("开奖号"), QStringLiteral("统计号"),
                            QStringLiteral("组选"), QStringLiteral("组选"), QString()},
                           {QStringLiteral("期号"), QStringLiteral("开奖号"), QStringLiteral("统计号"),
                            QStringLiteral("组选"), QStringLiteral("遗漏"), QString()}},
                          {true, false});
    // The widths come to 69, 46, 46, 46 and 43 pixels after integer division. The sixth,
    // captionless column gets none and takes up the rest through the stretch below.
    m_grid->setColumnWidths({1040 / 15, 700 / 15, 700 / 15, 700 / 15, 650 / 15});
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void FrmMain::SetDraws(const QList<KaiJiangRecord> &newestFirst)
{
    // Going through zero rows keeps cells of the previous list from carrying over; their 组选 text
    // and colour would otherwise be read by the recount as input.
    m_grid->setRows(0);
    m_grid->setRows(static_cast<int>(newestFirst.size()));
    for (int r = 0; r < newestFirst.size(); ++r) {
        m_grid->grid()->cellRef(r, kColQiHao).text = newestFirst[r].qiHao;
        m_grid->grid()->cellRef(r, kColHaoMa).text = newestFirst[r].kaiJiangHao;
    }
    TongJiJiangHao();
}

// Adds a row on top without comparing the draw with the one already there or dropping the oldest
// row; a caller can check NewestQiHao first.
void FrmMain::InsertNewestDraw(const KaiJiangRecord &draw)
{
    GridModel *g = m_grid->grid();
    const int n = g->rowCount();
    m_grid->setRows(n + 1);
    // Runs from the bottom up so that no row is overwritten before it is copied. With 3 rows, row
    // 3 takes row 2, then 2 takes 1 and 1 takes 0; the other direction would repeat row 0 all the
    // way down.
    for (int r = n; r > 0; --r)
        for (int c = 0; c < g->columns(); ++c)
            g->cellRef(r, c) = g->cell(r - 1, c);
    // Row 0 still holds the previous newest draw after the shift, so its text, colours and bold
    // are cleared before the new one is written.
    for (int c = 0; c < g->columns(); ++c)
        g->cellRef(0, c) = GridModel::Cell{};
    g->cellRef(0, kColQiHao).text = draw.qiHao;
    g->cellRef(0, kColHaoMa).text = draw.kaiJiangHao;
    TongJiJiangHao();
}

// Returns an empty string while the grid has no rows.
QString FrmMain::NewestQiHao() const
{
    return m_grid->rows() > 0 ? m_grid->text(0, kColQiHao) : QString();
}

// Copies the grid into plain rows, lets DrawStatistics fill them in place for the pressed
// positions, then writes text and colours back. The current 组选 text, colour and bold go in as
// input, so the state of those cells matters to the call.
void FrmMain::TongJiJiangHao()
{
    GridModel *g = m_grid->grid();
    const int n = g->rowCount();
    QList<DrawStatistics::Row> rows;
    rows.reserve(n);
    for (int r = 0; r < n; ++r) {
        // QRgb carries alpha in its top byte, so the mask turns opaque red 0xFFFF0000 into
        // 0xFF0000, the form rgb() unpacks again. A cell without a colour of its own travels as
        // kNoColour and comes back as an invalid QColor.
        const auto &z = g->cell(r, kColZuXuan);
        rows.append({g->cell(r, kColHaoMa).text, {}, z.text,
                     z.foreground.isValid() ? static_cast<std::uint32_t>(z.foreground.rgb() & 0xFFFFFF)
                                            : DrawStatistics::kNoColour,
                     z.bold, 0});
    }
    DrawStatistics::TongJiJiangHao(rows, Positions());
    if (n == 0)
        return;
    static const QColor qiHaoColour(90, 114, 52), haoMaColour(218, 146, 28), tongJiColour(214, 28, 28),
        yiLouColour(190, 200, 190);
    for (int r = 0; r < n; ++r) {
        const auto &s = rows[r];
        g->cellRef(r, kColTongJi).text = s.tongJiHao;
        auto &z = g->cellRef(r, kColZuXuan);
        z.text = s.zuXuan;
        z.foreground = s.zuXuanColour == DrawStatistics::kNoColour ? QColor() : rgb(s.zuXuanColour);
        z.bold = s.zuXuanBold;
        g->cellRef(r, kColYiLou).text = QString::number(s.yiLou);
        g->cellRef(r, kColQiHao).foreground = qiHaoColour;
        g->cellRef(r, kColHaoMa).foreground = haoMaColour;
        g->cellRef(r, kColTongJi).foreground = tongJiColour;
        g->cellRef(r, kColYiLou).foreground = yiLouColour;
    }
    // The cells were changed directly through cellRef, here and in the callers; this one call
    // announces all of it.
    g->cellsChanged();
}

void FrmMain::ShowLatestDraw(const QString &caption, const QString &number)
{
    m_drawPanel->setTitle(caption);
    // A missing or non-digit character clears its label: "12" shows two pictures and three blanks,
    // and an empty number blanks all five, so no digit of an earlier draw remains.
    for (int i = 0; i < 5; ++i) {
        const QChar c = i < number.size() ? number.at(i) : QChar();
        m_digits[static_cast<std::size_t>(i)]->setPixmap(
            c.isDigit() ? DigitPictures::Picture(c.digitValue(), 40) : QPixmap());
    }
}

void FrmMain::SetCountdownText(const QString &text)
{
    m_countdown->setText(text);
}

QString FrmMain::CountdownText() const
{
    return m_countdown->text();
}

QString FrmMain::LatestCaption() const
{
    return m_drawPanel->title();
}
