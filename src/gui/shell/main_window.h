#pragma once
// FrmMain: navigation bar, banner, latest-draw panel with the countdown, the draw
// grid with its statistics, the account box, and the two right-hand pages.

#include "core/draws/kaijiang_record.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QUrl>
#include <array>
#include <functional>

class DataGrid;
class PlanPage;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class WebPane;

class FrmMain : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int kNavCount = 12;
    static const std::array<const char *, kNavCount> kNavCaptions;

    explicit FrmMain(const QString &version, QWidget *parent = nullptr);
    ~FrmMain() override;

    // Main address of the service (home, banner and help pages hang off it).
    void SetMainAddress(const QUrl &address) { m_mainAddress = address; }
    void SetDemoMode(bool demo);
    // The size rule: the large size from a screen height of 900 pixels on.
    static QSize SizeForScreenHeight(int screenHeight);
    // The first showing takes the size rule's size for the screen the window opens
    // on, then fits that screen.
    void setVisible(bool visible) override;

    // Draw grid
    void InitJiangHaoList();
    void SetDraws(const QList<KaiJiangRecord> &newestFirst);
    void InsertNewestDraw(const KaiJiangRecord &draw);
    QString NewestQiHao() const;
    void TongJiJiangHao();
    void SetWeiShu(const QString &pattern);
    std::array<bool, 5> Positions() const;
    DataGrid *JiangHaoGrid() const { return m_grid; }

    // Latest-draw panel
    void ShowLatestDraw(const QString &caption, const QString &number);
    void SetCountdownText(const QString &text);
    QString CountdownText() const;
    QString LatestCaption() const;

    // Pages
    int CurPage() const { return m_curPage; }
    void ShowHomePage();
    void ShowBanner();
    void ShowPlanPage();
    QPushButton *NavButton(int index) const { return m_nav[static_cast<std::size_t>(index)]; }
    QComboBox *CountList() const { return m_countList; }
    QComboBox *LotteryList() const { return m_lotteryList; }
    QComboBox *PlanSelector() const { return m_planSelector; }
    PlanPage *Plans() const { return m_planPage; }

    // Account box: user and validity labels, " 登录"/" 注册" while logged out, " 注销" while logged in.
    void ShowAccount(const QString &user, const QString &validity);
    QLabel *UserLabel() const { return m_userLabel; }
    QLabel *UserInfoLabel() const { return m_userInfo; }
    QPushButton *LoginButton() const { return m_login; }
    QPushButton *SignUpButton() const { return m_signUp; }
    QPushButton *LogoutButton() const { return m_logout; }

    // Windows opened by navigation buttons 2..11 register here; a button whose
    // window does not exist yet opens nothing.
    void SetNavAction(int index, std::function<void()> action);

signals:
    void countListChanged(const QString &text);
    void lotteryChanged(int index);
    void clearAllRequested();
    void downloadRequested();
    void importRequested();
    void backtestRequested();
    void loginRequested();
    void signUpRequested();
    void logoutRequested();
    void serviceSettingsRequested();
    // The window is closing, which ends the program.
    void closing();

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void buildMenus();
    QWidget *buildNavigation();
    QWidget *buildLeftColumn();
    QWidget *buildPlanPage();
    void pressNav(int index);
    void applyPositionStyle(int i);

    QString m_version;
    QUrl m_mainAddress;
    bool m_demo = false;
    bool m_sized = false;
    int m_curPage = 1;
    std::array<QPushButton *, kNavCount> m_nav{};
    std::array<std::function<void()>, kNavCount> m_navActions{};
    std::array<QPushButton *, 5> m_positions{};
    std::array<QLabel *, 5> m_digits{};
    QGroupBox *m_drawPanel = nullptr;
    QLabel *m_countdown = nullptr;
    QComboBox *m_countList = nullptr;
    DataGrid *m_grid = nullptr;
    QLabel *m_userLabel = nullptr;
    QLabel *m_userInfo = nullptr;
    QPushButton *m_login = nullptr;
    QPushButton *m_signUp = nullptr;
    QPushButton *m_logout = nullptr;
    WebPane *m_banner = nullptr;
    WebPane *m_home = nullptr;
    QStackedWidget *m_pages = nullptr;
    QComboBox *m_lotteryList = nullptr;
    QComboBox *m_planSelector = nullptr;
    PlanPage *m_planPage = nullptr;
};
