#pragma once
// The five-star window "五星做号": its controls only. Every rule (slots,
// tolerance, marks, list renewal, field checks) lives in five_star.h.

#include "generation/five_star.h"

#include <QDateTime>
#include <QFrame>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class BaseSetEdit;
class BaseSetField;
class DataStore;
class DrawListModel;
class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QToolButton;
class ToggleButton;
class ToggleRow;

// A thin frame drawn just outside a multi-line field: blue while the field has
// the focus, grey otherwise.
class FocusFrame : public QFrame
{
    Q_OBJECT

public:
    FocusFrame(QWidget *field, QWidget *parent = nullptr);

    static QColor FocusedColor() { return QColor(0, 120, 215); }
    static QColor UnfocusedColor() { return QColor(160, 160, 160); }
    QColor color() const { return m_focused ? FocusedColor() : UnfocusedColor(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_field;
    bool m_focused = false;
};

// What the window needs of the program around it.
struct Frm5XingEnv
{
    DataStore *store = nullptr;          // "加载" and the pickers; kept open by the program
    DrawListModel *draws = nullptr;      // the main window's draws, newest first
    QString dataDir;                     // where 五星号 is read from, when lookup is not given
    FiveDigitLookup *lookup = nullptr;   // 五星号 already at hand (tests, benchmarks)
    std::function<QDateTime()> now;      // the program's clock
};

class Frm5Xing : public QWidget
{
    Q_OBJECT

public:
    // Creates the window on first use; afterwards shows and raises the same one.
    static Frm5Xing *Open(const Frm5XingEnv &env, QWidget *owner = nullptr);
    static Frm5Xing *Instance();

    Frm5Xing(const Frm5XingEnv &env, QWidget *owner = nullptr);
    ~Frm5Xing() override;

    // The operations other windows use.
    void UpdateJiangHao();
    void RefreshRongCuo();
    void MarkTiaoJian();
    void CheckZhongJiang();
    void StartZhuoHao();  // "开始做号"
    QString ZhuoHao_HaoMa() const { return m_zhuoHaoHaoMa; }
    QString NewJiangHao() const { return m_newJiangHao; }
    QString FirstJiangHao() const { return m_firstJiangHao; }

    // The controls as they hold the conditions now.
    FiveStar::Conditions CurrentConditions() const;

    // Length of the pause after the list renewal (one second; tests may shorten it).
    void setRenewalPauseMs(int ms) { m_pauseMs = ms; }

    // Controls by role, for the program's tests.
    BaseSetField *baseSetField() const { return m_baseSet; }
    BaseSetField *recentNumbersField() const { return m_recent; }
    BaseSetField *outputField() const { return m_output; }
    ToggleRow *positionRow(int position) const { return m_position[static_cast<std::size_t>(position)]; }
    ToggleRow *toleranceRow() const { return m_tolerance; }
    QLabel *markPicture(int slot) const { return m_marks[static_cast<std::size_t>(slot)]; }
    QLabel *resultLabel() const { return m_result; }
    QLabel *timeLabel() const { return m_time; }
    QProgressBar *progressBar() const { return m_progress; }
    QToolButton *startButton() const { return m_start; }
    QMenu *startMenu() const { return m_menu; }
    QAction *autoRenewAction() const { return m_autoRenew; }
    QAction *clearAllAction() const { return m_clearAll; }
    QGroupBox *group(int slot) const { return m_groups[static_cast<std::size_t>(slot)]; }
    FocusFrame *focusFrame(int index) const { return m_frames[static_cast<std::size_t>(index)]; }

    // Hit and miss pictures, drawn by the program.
    static QPixmap DuiPicture();
    static QPixmap ErrPicture();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void build();
    QWidget *withMark(QGroupBox *box, int slot);
    QLineEdit *lineEdit(const QString &name);
    QPushButton *button(const QString &caption, const QString &name = {});
    void watch(QLineEdit *field);
    void watch(ToggleRow *row);
    void onBaseSetChanged();
    void onOutputChanged();
    void checkPairField();
    void openPicker(int slot);
    void openSignaturePicker(bool difference);
    void openSignatureViewer(bool difference);
    void clearSignatures(bool difference);
    void loadRecentNumbers();
    void clearAllConditions();
    void applyConditions(const FiveStar::Conditions &c);
    void hideMarks();
    void setGroupCaption(QGroupBox *box, const QString &caption, const QColor &color);
    void pause(int ms);
    FiveDigitLookup *lookup();

    Frm5XingEnv m_env;
    std::unique_ptr<FiveDigitLookup> m_ownLookup;
    QPointer<QWidget> m_owner;
    bool m_quiet = false;      // controls being set together: one refresh at the end
    bool m_centred = false;
    int m_pauseMs = 1000;

    QString m_newJiangHao, m_firstJiangHao, m_zhuoHaoHaoMa;

    std::array<QGroupBox *, FiveStar::kSlotCount> m_groups{};
    std::array<QLabel *, FiveStar::kSlotCount> m_marks{};
    std::array<FocusFrame *, 3> m_frames{};  // base set, recent numbers, output
    BaseSetField *m_baseSet = nullptr;       // RichTextBox3
    std::array<ToggleRow *, 5> m_position{};
    ToggleRow *m_bankerDigits = nullptr;
    ToggleRow *m_bankerHits = nullptr;
    ToggleButton *m_bankerWeighted = nullptr;  // "胆码计重"
    QLineEdit *m_bankerGroups = nullptr;       // FlatEdit13
    ToggleRow *m_bankerGroupHits = nullptr;
    ToggleRow *m_spans = nullptr;
    QLineEdit *m_sums = nullptr;        // FlatEdit1
    QLineEdit *m_road012 = nullptr;     // FlatEdit2
    QLineEdit *m_bigSmall = nullptr;    // FlatEdit4
    QLineEdit *m_oddEven = nullptr;     // FlatEdit5
    QLineEdit *m_edgeMiddle = nullptr;  // FlatEdit6
    QLineEdit *m_shapes = nullptr;      // FlatEdit7
    QLineEdit *m_sumPeriods = nullptr;  // FlatEdit10
    QLineEdit *m_diffPeriods = nullptr; // FlatEdit11
    BaseSetField *m_recent = nullptr;   // RichTextBox2
    QSpinBox *m_recentPeriods = nullptr;// FlatEdit8
    QPushButton *m_load = nullptr;      // "加载"
    ToggleRow *m_directFall = nullptr;  // "1码" .. "4码"
    QLineEdit *m_pairs = nullptr;       // FlatEdit15
    ToggleRow *m_tolerance = nullptr;
    BaseSetField *m_output = nullptr;   // RichTextBox1
    QLabel *m_result = nullptr;
    QProgressBar *m_progress = nullptr;
    QToolButton *m_start = nullptr;     // ButStartZhuoHao
    QMenu *m_menu = nullptr;
    QAction *m_autoRenew = nullptr;
    QAction *m_clearAll = nullptr;
    QLabel *m_time = nullptr;
};
