/*
 * Shows betting plans from the service: a lottery, plan and mode pick a list of names, and a click
 * on a name loads its text. Both kinds of request run asynchronously, each with its own counter,
 * so a late reply cannot overwrite a newer one and a list never cancels a text. Changes of lottery
 * or plan meet in onPlanSelected(), which issues the matching list request. The countdown repeats
 * the click on the grid's current cell. Each text shown is also cut by the automatic extraction
 * while that is switched on.
 */
#include "gui/online/plan_page.h"

#include "io/net/account_session.h"
#include "gui/online/auto_extract_windows.h"
#include "io/net/http_client.h"
#include "gui/widgets/message_box.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Red marks the pressed mode button and the clicked cell, black the others.
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);

void setTextColour(QPushButton *b, const QColor &c)
{
    QPalette p = b->palette();
    p.setColor(QPalette::ButtonText, c);
    b->setPalette(p);
}

}  // namespace

PlanPage::PlanPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("planPage"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("彩种：")));
    m_lotteryList = new QComboBox;
    for (LotteryKind k : {LotteryKind::ChongQing, LotteryKind::TengXun, LotteryKind::HaNei})
        m_lotteryList->addItem(LotteryName(k));
    top->addWidget(m_lotteryList);
    top->addWidget(new QLabel(QStringLiteral("计划：")));
    m_planSelector = new QComboBox;
    m_planSelector->setObjectName(QStringLiteral("planSelector"));
    m_planSelector->setMinimumWidth(130);
    top->addWidget(m_planSelector);
    top->addSpacing(8);
    const char *modes[] = {"翠隼计划（固定顺序）", "计划排名（按计划中奖率排序）", "玩法排名（按玩法中奖率排序）"};
    for (int i = 0; i < 3; ++i) {
        auto *b = new QPushButton(QString::fromUtf8(modes[i]));
        b->setObjectName(QStringLiteral("mode%1").arg(i));
        m_modes[static_cast<std::size_t>(i)] = b;
        connect(b, &QPushButton::clicked, this, [this, i] { PressMode(i); });
        // Stretch factors 1, 2 and 3 from left to right: the third button gets the largest share
        // of spare width, and its caption is later replaced by the chosen play type.
        top->addWidget(b, i == 2 ? 3 : i == 0 ? 1 : 2);
    }
    m_wfDrop = new QToolButton;
    m_wfDrop->setObjectName(QStringLiteral("playTypeDrop"));
    m_wfDrop->setArrowType(Qt::DownArrow);
    m_wfDrop->hide();
    connect(m_wfDrop, &QToolButton::clicked, this, &PlanPage::TogglePlayTypeList);
    top->addWidget(m_wfDrop);
    v->addLayout(top);

    auto *body = new QHBoxLayout;
    m_text = new QPlainTextEdit;
    m_text->setObjectName(QStringLiteral("planText"));
    m_text->setReadOnly(true);
    m_text->setContextMenuPolicy(Qt::CustomContextMenu);
    body->addWidget(m_text, 3);

    auto *side = new QVBoxLayout;
    auto *tabRow = new QHBoxLayout;
    m_tabs = new QTabBar;
    m_tabs->addTab(QStringLiteral("计划名称"));
    m_tabs->addTab(QStringLiteral("我的收藏"));
    tabRow->addWidget(m_tabs);
    tabRow->addStretch();
    m_refreshLabel = new QLabel;
    m_refreshLabel->setObjectName(QStringLiteral("refreshCountdown"));
    m_refreshLabel->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
    m_refreshLabel->hide();
    tabRow->addWidget(m_refreshLabel);
    side->addLayout(tabRow);
    m_grid = new QTableWidget(0, 4);
    m_grid->setObjectName(QStringLiteral("planNames"));
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    connect(m_grid, &QTableWidget::cellClicked, this, &PlanPage::ClickCell);
    side->addWidget(m_grid, 1);
    body->addLayout(side, 2);
    v->addLayout(body, 1);

    m_wfList = new QTableWidget(0, 2, this);
    m_wfList->setObjectName(QStringLiteral("playTypeList"));
    // The popup flag makes the list a window of its own that closes on a click outside, while the
    // page stays its parent and still deletes it.
    m_wfList->setWindowFlags(Qt::Popup);
    m_wfList->horizontalHeader()->hide();
    m_wfList->verticalHeader()->hide();
    m_wfList->setColumnWidth(0, 50);
    m_wfList->horizontalHeader()->setStretchLastSection(true);
    m_wfList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_wfList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_wfList->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_wfList, &QTableWidget::cellClicked, this, [this](int row, int column) {
        // Column 0 holds the group headings and column 1 the entries, so only a filled cell in
        // column 1 is a choice. A click on a heading or a blank just closes the list.
        const QTableWidgetItem *item = m_wfList->item(row, column);
        if (column == 1 && item && !item->text().isEmpty())
            ChoosePlayType(item->text());
        m_wfList->hide();
    });

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("弹出菜单一"));
    m_popup->addAction(QStringLiteral("复制"), this, &PlanPage::CopySelection);
    m_popup->addSeparator();
    m_popup->addAction(QStringLiteral("设置自动提取"), this, &PlanPage::OpenAutoSetup);
    m_autoAction = m_popup->addAction(QStringLiteral("自动提取号码"));
    m_autoAction->setCheckable(true);
    connect(m_autoAction, &QAction::triggered, this, &PlanPage::ToggleAutoExtract);
    m_popup->addSeparator();
    m_popup->addAction(QStringLiteral("提交到交集"), this, &PlanPage::SubmitSelection);
    connect(m_text, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_popup->popup(m_text->viewport()->mapToGlobal(pos)); });

    m_refresh.setInterval(1000);
    connect(&m_refresh, &QTimer::timeout, this, &PlanPage::refreshTick);
    connect(m_planSelector, &QComboBox::currentIndexChanged, this, &PlanPage::onPlanSelected);
    // Has to come last: it runs through onPlanSelected() and PressMode(), which touch the text
    // box, the mode buttons, the drop-down arrow and the popup list.
    SetLottery(LotteryKind::ChongQing);
}

// The extraction window was given window() as its parent, so it is not cleaned up with the page's
// children when the page sits inside another window. Left open, it would have nothing to feed it.
PlanPage::~PlanPage()
{
    if (m_autoWindow)
        delete m_autoWindow;
}

void PlanPage::SetServices(HttpClient *http, const ServiceAddresses &addresses, AccountSession *session)
{
    m_http = http;
    m_addresses = addresses;
    m_session = session;
    // The list load started by the constructor came before this call could supply a client, so the
    // current selection is loaded again.
    onPlanSelected(m_planSelector->currentIndex());
}

// Gives the plan number used in requests: 2 only for ChongQing with the second selector entry, 1
// in all other cases, including an empty selector (index -1) and the second entry of another
// lottery.
int PlanPage::Plan() const
{
    return m_kind == LotteryKind::ChongQing && m_planSelector->currentIndex() == 1 ? 2 : 1;
}

void PlanPage::SetLottery(LotteryKind kind)
{
    m_kind = kind;
    m_text->clear();
    {
        // Clearing and refilling the selector changes its index, to -1 and then to 0, and each
        // change would call onPlanSelected(). With the signals blocked, the single call below
        // loads the list once.
        const QSignalBlocker block(m_planSelector);
        m_planSelector->clear();
        m_planSelector->addItems(Plans::PlanEntries(kind));
        m_planSelector->setCurrentIndex(0);
    }
    onPlanSelected(0);
}

// Modes exist for ChongQing only. There a new plan goes back to mode 0, which also loads the list;
// the other lotteries hide the mode controls, fix the mode and load their own list directly. The
// negative index comes from a selector without entries.
void PlanPage::onPlanSelected(int index)
{
    if (index < 0)
        return;
    const bool cq = m_kind == LotteryKind::ChongQing;
    for (QPushButton *b : m_modes)
        b->setVisible(cq);
    if (cq) {
        PressMode(0);
    } else {
        m_wfDrop->hide();
        m_mode = Plans::Mode::Fixed;
        if (m_kind == LotteryKind::TengXun)
            LoadTX_JiHuaList();
        else
            LoadHN_JiHuaList();
    }
    m_text->setFocus();
}

void PlanPage::setModeStyle(int index)
{
    for (int j = 0; j < 3; ++j)
        setTextColour(m_modes[static_cast<std::size_t>(j)], j == index ? kRed : kBlack);
}

// The index is cast straight to Plans::Mode, so the order of the buttons must match the enum's
// values. Modes 0 and 1 load at once. Mode 2 only reveals the arrow, because its request needs a
// play type, which ChoosePlayType() supplies; until then the grid keeps its rows.
void PlanPage::PressMode(int index)
{
    setModeStyle(index);
    m_mode = static_cast<Plans::Mode>(index);
    // The drop-down belongs to the play-type mode only.
    m_wfDrop->setVisible(index == 2 && m_kind == LotteryKind::ChongQing);
    m_wfList->hide();
    if (index != 2)
        LoadJiHuaList();
}

void PlanPage::LoadJiHuaList()
{
    loadList(Plans::JiHuaListRequest(m_addresses, Plan(), m_mode, TickCount()), Plans::ListKind::FixedOrRanked);
}

void PlanPage::LoadWanFaJiHua(const QString &wf)
{
    loadList(Plans::WanFaListRequest(m_addresses, Plan(), wf, TickCount()), Plans::ListKind::PlayType);
}

void PlanPage::LoadTX_JiHuaList()
{
    loadList(Plans::TxListRequest(m_addresses, TickCount()), Plans::ListKind::Minute);
}

void PlanPage::LoadHN_JiHuaList()
{
    loadList(Plans::HnListRequest(m_addresses, TickCount()), Plans::ListKind::Hanoi);
}

// The four loaders differ only in the URL and in the kind that tells ListNames how to read the
// reply. The counter rises even without a client, which also retires a request still under way.
void PlanPage::loadList(const QString &url, Plans::ListKind kind)
{
    const quint64 seq = ++m_listSeq;
    if (!m_http)
        return;
    m_http->GetAsync(url, this, [this, seq, kind](const HttpReply &r) {
        // Only the list asked for last fills the grid.
        if (seq == m_listSeq)
            fillGrid(Plans::ListNames(r.Text(), kind));
    });
}

// Rebuilds the grid from rows of names. Each row must hold at least four entries, blanks included,
// since four columns are read without a check. The table owns the items and deletes the old ones.
void PlanPage::fillGrid(const QStringList &names)
{
    const QList<QStringList> rows = Plans::GridRows(names);
    m_grid->clearContents();
    m_grid->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 4; ++c) {
            auto *item = new QTableWidgetItem(rows[r][c]);
            item->setTextAlignment(Qt::AlignCenter);
            item->setForeground(kBlack);
            // A click on an empty cell does nothing, not even move the current cell.
            if (rows[r][c].isEmpty())
                item->setFlags(Qt::NoItemFlags);
            m_grid->setItem(r, c, item);
        }
    // A fresh list starts with its first cell current, as the refresh delay reloads it.
    if (!rows.isEmpty())
        m_grid->setCurrentCell(0, 0);
}

QStringList PlanPage::GridNames() const
{
    QStringList names;
    for (int r = 0; r < m_grid->rowCount(); ++r)
        for (int c = 0; c < 4; ++c)
            if (const QTableWidgetItem *item = m_grid->item(r, c); item && !item->text().isEmpty())
                names << item->text();
    return names;
}

// Serves both the mouse and the countdown. The cell is made current so that the next countdown
// repeats this same name; with empty or missing cells nothing is recoloured or requested.
void PlanPage::ClickCell(int row, int column)
{
    const QTableWidgetItem *cell = m_grid->item(row, column);
    if (!cell || cell->text().isEmpty())
        return;
    for (int r = 0; r < m_grid->rowCount(); ++r)
        for (int c = 0; c < 4; ++c)
            if (QTableWidgetItem *item = m_grid->item(r, c))
                item->setForeground(r == row && c == column ? kRed : kBlack);
    m_grid->setCurrentCell(row, column);
    GetJiHuaContent(cell->text());
}

void PlanPage::GetJiHuaContent(const QString &cellText)
{
    const quint64 seq = ++m_contentSeq;
    if (!m_http)
        return;
    // Decided now and captured, because the mode may change before the reply arrives and the text
    // must be read in the form it was requested in.
    const bool wanFa = m_kind == LotteryKind::ChongQing && m_mode == Plans::Mode::PlayType;
    // Without a session the request goes out with a default Account.
    const Plans::Account account = m_session ? m_session->PlanAccount() : Plans::Account{};
    const QString url = Plans::ContentRequest(m_addresses, m_kind, Plan(), m_mode, account, cellText,
                                              m_modes[2]->text(), TickCount());
    m_http->GetAsync(url, this, [this, seq, wanFa](const HttpReply &r) {
        // The newest click wins: an older reply never replaces a newer text.
        if (seq != m_contentSeq)
            return;
        showText(wanFa ? Plans::WanFaContentText(r.Text()) : Plans::ContentText(r.ok, r.status, r.Text()));
    });
}

void PlanPage::showText(const QString &text)
{
    m_text->setPlainText(text);
    // The text is read back from the box, which is also what the setup window's test reads, so
    // steps tried out there cut the same characters here. The signal follows once both windows are
    // up to date.
    if (AutoExtractOn())
        m_autoWindow->SetText(AutoTiChu::Extract(m_text->toPlainText(), m_extract).text);
    emit planTextShown();
}

// Calls during a running countdown are ignored, so repeated triggers do not restart the timer.
void PlanPage::StartRefreshDelay()
{
    if (!m_refresh.isActive())
        m_refresh.start();
}

// Runs once a second. Until the delay fires, its label is shown; then the label goes, the timer
// stops until the next StartRefreshDelay(), and the current cell is clicked. An empty grid has no
// current cell (-1) and is left alone.
void PlanPage::refreshTick()
{
    const Plans::RefreshDelay::Step step = m_delay.Tick(m_kind);
    if (!step.fire) {
        m_refreshLabel->setText(step.label);
        m_refreshLabel->show();
        return;
    }
    m_refreshLabel->hide();
    m_refresh.stop();
    // The grid's current cell: the one last clicked, else the list's first.
    if (m_grid->currentRow() >= 0 && m_grid->currentColumn() >= 0)
        ClickCell(m_grid->currentRow(), m_grid->currentColumn());
}

// Rebuilt at each opening because the play types depend on Plan(). A group gives one heading row
// with column 1 blank, then one row per entry with column 0 blank, the layout the click handler
// relies on.
void PlanPage::TogglePlayTypeList()
{
    if (m_wfList->isVisible()) {
        m_wfList->hide();
        return;
    }
    m_wfList->clearContents();
    m_wfList->setRowCount(0);
    int chosen = -1;
    for (const Plans::PlayTypeGroup &g : Plans::PlayTypes(Plan())) {
        const int head = m_wfList->rowCount();
        m_wfList->insertRow(head);
        m_wfList->setItem(head, 0, new QTableWidgetItem(g.heading));
        m_wfList->setItem(head, 1, new QTableWidgetItem);
        for (const QString &e : g.entries) {
            const int row = m_wfList->rowCount();
            m_wfList->insertRow(row);
            m_wfList->setItem(row, 0, new QTableWidgetItem);
            m_wfList->setItem(row, 1, new QTableWidgetItem(e));
            // The third button's caption doubles as the memory of the last choice; if no entry
            // equals it, chosen stays -1 and nothing is preselected.
            if (e == m_modes[2]->text())
                chosen = row;
        }
    }
    QPushButton *third = m_modes[2];
    const QPoint at = third->mapToGlobal(QPoint(0, third->height()));
    const int bottom = mapToGlobal(QPoint(0, height())).y() - 14;
    // The list hangs under the third button and ends 14 pixels above the page's bottom, but is at
    // least 240 wide and 160 high. With the page ending at y 700 and the button at 300 it is 386
    // high; with the button ending at 600 the 86 left are raised to 160.
    m_wfList->setGeometry(at.x(), at.y(), qMax(third->width() + m_wfDrop->width(), 240), qMax(bottom - at.y(), 160));
    m_wfList->show();
    if (chosen >= 0) {
        m_wfList->selectRow(chosen);
        m_wfList->scrollToItem(m_wfList->item(chosen, 1), QAbstractItemView::PositionAtCenter);
    }
    m_wfList->setFocus();
}

void PlanPage::ChoosePlayType(const QString &entry)
{
    // The caption is set before loading because GetJiHuaContent() later sends it as the play type
    // when a name in the new list is clicked.
    m_modes[2]->setText(entry);
    LoadWanFaJiHua(entry);
}

void PlanPage::CopySelection()
{
    QClipboard *clipboard = QApplication::clipboard();
    clipboard->clear();
    // A text cursor's selection separates lines with U+2029, not a newline, so it is converted for
    // other programs. With nothing selected the clipboard still loses its former content.
    clipboard->setText(m_text->textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n'));
}

void PlanPage::OpenAutoSetup()
{
    if (!m_setup) {
        // The dialog writes straight into m_extract, so confirmed settings apply from the next
        // shown text on. The lambda lets its test read whatever plan is on display at that moment.
        // While the dialog is open, another call only brings it to the front.
        auto *setup = new FrmAutoTiChuSetup(m_extract, [this] { return m_text->toPlainText(); }, this);
        setup->setAttribute(Qt::WA_DeleteOnClose);
        m_setup = setup;
    }
    m_setup->show();
    m_setup->raise();
    m_setup->activateWindow();
}

bool PlanPage::AutoExtractOn() const
{
    return m_autoAction->isChecked() && m_autoWindow;
}

// Switching on needs usable settings: without them an error is shown, the mark is taken back and
// control falls through to the closing step, as it does for switching off.
void PlanPage::ToggleAutoExtract()
{
    // The action's mark has already been toggled by the click.
    if (m_autoAction->isChecked()) {
        if (m_extract.Ready()) {
            if (!m_autoWindow) {
                m_autoWindow = new FrmAutoTiChu(window());
                m_autoWindow->setAttribute(Qt::WA_DeleteOnClose);
                // Closing the window by hand also switches extraction off. setChecked() does not
                // emit triggered, so this function is not entered again.
                connect(m_autoWindow, &FrmAutoTiChu::closed, this, [this] { m_autoAction->setChecked(false); });
            }
            m_autoWindow->show();
            return;
        }
        MsgBox::Error(this, QStringLiteral("请先设置自动提取参数后才能使用此功能。"), MsgBox::TiShi());
        m_autoAction->setChecked(false);
    }
    if (m_autoWindow)
        m_autoWindow->close();
}

// Hands the selected lines on with ordinary newlines; an empty selection emits nothing.
void PlanPage::SubmitSelection()
{
    const QString selected = m_text->textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n');
    if (!selected.isEmpty())
        emit submitToIntersection(selected);
}

FrmAutoTiChu *PlanPage::AutoWindow() const
{
    return m_autoWindow;
}
