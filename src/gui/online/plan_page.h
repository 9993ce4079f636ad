#pragma once
// The ranked-plans page: lottery list, plan selector, the three mode buttons with the
// play-type list, the plan-name grid, the plan text pane with its pop-up menu, and the
// refresh countdown after a new draw.

#include "core/draws/lottery_schedule.h"
#include "core/draws/service_addresses.h"
#include "core/online/auto_extract.h"
#include "core/online/plans.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>

class AccountSession;
class FrmAutoTiChu;
class HttpClient;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class QTableWidget;
class QToolButton;

class PlanPage : public QWidget
{
    Q_OBJECT
public:
    explicit PlanPage(QWidget *parent = nullptr);
    ~PlanPage() override;

    void SetServices(HttpClient *http, const ServiceAddresses &addresses, AccountSession *session);

    // Lottery switch: empties the selector and the pane, refills the selector (whose
    // first entry loads its list).
    void SetLottery(LotteryKind kind);
    LotteryKind Lottery() const { return m_kind; }
    int Plan() const;  // 1 or 2
    Plans::Mode Mode() const { return m_mode; }

    void PressMode(int index);
    void LoadJiHuaList();
    void LoadWanFaJiHua(const QString &wf);
    void LoadTX_JiHuaList();
    void LoadHN_JiHuaList();
    void GetJiHuaContent(const QString &cellText);
    // Clicks the grid cell as a left-button release would.
    void ClickCell(int row, int column);

    // The countdown after a new draw; at its end the plan of the grid's current cell (the
    // one last clicked, else the list's first) is shown again.
    void StartRefreshDelay();
    void SetRefreshIntervalMs(int ms) { m_refresh.setInterval(ms); }
    bool RefreshRunning() const { return m_refresh.isActive(); }

    // Play-type list under the third mode button.
    void TogglePlayTypeList();
    void ChoosePlayType(const QString &entry);
    QTableWidget *PlayTypeList() const { return m_wfList; }

    // Pop-up menu entries.
    void CopySelection();
    void OpenAutoSetup();
    void ToggleAutoExtract();
    void SubmitSelection();

    AutoTiChu::Settings &ExtractSettings() { return m_extract; }
    FrmAutoTiChu *AutoWindow() const;
    bool AutoExtractOn() const;
    QWidget *AutoSetupWindow() const { return m_setup; }

    QComboBox *LotteryList() const { return m_lotteryList; }
    QComboBox *PlanSelector() const { return m_planSelector; }
    QPushButton *ModeButton(int i) const { return m_modes[static_cast<std::size_t>(i)]; }
    QToolButton *PlayTypeDrop() const { return m_wfDrop; }
    QTableWidget *NameGrid() const { return m_grid; }
    QPlainTextEdit *PlanText() const { return m_text; }
    QLabel *RefreshLabel() const { return m_refreshLabel; }
    QTabBar *Tabs() const { return m_tabs; }
    QMenu *PopupMenu() const { return m_popup; }
    QStringList GridNames() const;

signals:
    void planTextShown();
    // "提交到交集" with a selection.
    void submitToIntersection(const QString &text);

private:
    void onPlanSelected(int index);
    void loadList(const QString &url, Plans::ListKind kind);
    void fillGrid(const QStringList &names);
    void showText(const QString &text);
    void refreshTick();
    void setModeStyle(int index);

    HttpClient *m_http = nullptr;
    ServiceAddresses m_addresses;
    QPointer<AccountSession> m_session;
    LotteryKind m_kind = LotteryKind::ChongQing;
    Plans::Mode m_mode = Plans::Mode::Fixed;
    quint64 m_listSeq = 0;
    quint64 m_contentSeq = 0;
    QTimer m_refresh;
    Plans::RefreshDelay m_delay;
    AutoTiChu::Settings m_extract;
    QPointer<FrmAutoTiChu> m_autoWindow;
    QPointer<QWidget> m_setup;

    QComboBox *m_lotteryList = nullptr;
    QComboBox *m_planSelector = nullptr;
    std::array<QPushButton *, 3> m_modes{};
    QToolButton *m_wfDrop = nullptr;
    QTableWidget *m_wfList = nullptr;
    QTableWidget *m_grid = nullptr;
    QTabBar *m_tabs = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QLabel *m_refreshLabel = nullptr;
    QMenu *m_popup = nullptr;
    QAction *m_autoAction = nullptr;
};
