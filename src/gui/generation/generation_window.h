#pragma once
// The base of the generation windows and the builders of their shared groups.
// A window built on it declares its slots (captions, field names, the few rules
// of its own) and hands its conditions to its engine; the output column, the
// tolerance row, the mark pictures, the winning check's common steps, hiding
// on close and the condition-scheme menu items live here once.

#include "core/generation/kit/condition_records.h"
#include "core/generation/kit/engine.h"
#include "core/generation/kit/scheme.h"
#include "core/generation/kit/slot_rules.h"
#include "gui/generation/stored_picker_draws.h"
#include "gui/widgets/base_set_field.h"
#include "gui/widgets/bring_to_front.h"
#include "gui/widgets/focus_frame.h"
#include "gui/widgets/position_row.h"
#include "gui/widgets/toggle_button.h"

#include <QDateTime>
#include <QFrame>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class BaseSetField;
class DrawTable;
class LookupQueries;
class BacktestWindow;
class DrawListModel;
class FiveDigitLookup;
class QAbstractButton;
class QAction;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QToolButton;
class QVBoxLayout;
class WinningCheckRegistry;

// What a generation window needs of the program around it.
struct GenerationEnv
{
    DrawTable *storedDraws = nullptr;    // "加载" and the pickers; kept open by the program
    LookupQueries *lookups = nullptr;    // 四星号 for the four-star shape picker
    DrawListModel *draws = nullptr;      // the main window's draws, newest first
    QString dataDir;                     // where 五星号 is read from, when lookup is not given
    FiveDigitLookup *lookup = nullptr;   // 五星号 already at hand (tests, benchmarks)
    std::function<QDateTime()> now;      // the program's clock
    ConditionRecords *records = nullptr; // the program's records; a window without them keeps its own
    WinningCheckRegistry *registry = nullptr;  // where the window's winning check is run from
};

class GenerationWindow : public QWidget
{
    Q_OBJECT

public:
    struct Spec
    {
        QString objectName;   // Frm5Xing ...
        QString title;        // "五星做号" ...
        QString window;       // the scheme's "window" value: "5", "3" ...
        int width = 5;        // digits of a number
        int slotCount = 16;
        QString outputName;   // the output field's name (RichTextBox1, FlatEdit1 ...)
        bool progress = false;// a progress bar under the output
        bool menuSeparator = false;  // a separator between the menu's two own items
        bool ownerToNormal = false;  // closing also restores a maximised owner
        bool clearHidesMarks = false;// "清空号码" also hides the marks and the result
        bool autoRenewItem = true;   // the menu offers "开奖后自动更新二码和（差）"
        QString clearAllCaption = QStringLiteral("清除所有条件");
        bool focusFrames = true;     // multi-line fields drawn inside a focus frame
        // A draw number that cannot be read leaves NewJiangHao / FirstJiangHao as they were.
        bool keepUnreadJiangHao = false;
        // NewJiangHao in the window's form (the group numbers' sorted digits).
        std::function<QString(const QString &)> jiangHaoForm;
        bool recentByQiShu = false;  // "加载" reads the draws in 期数 order
        // "反集" and "反选"; none: every number of the width that is not an entry.
        std::function<QString(const QString &)> complement;
        // When given, "反集" and "反选" open a menu of these in place of one complement.
        struct MenuItem
        {
            QString caption;
            std::function<QString(const QString &)> make;
        };
        std::vector<MenuItem> complementMenu;
    };

    GenerationWindow(const GenerationEnv &env, const Spec &spec, QWidget *owner);
    ~GenerationWindow() override;

    // The operations other windows use.
    // NewJiangHao and FirstJiangHao: the two newest draws of the main window's list,
    // at the positions of "位数：" when the window has them.
    void UpdateJiangHao();
    virtual void RefreshRongCuo() = 0;
    virtual void MarkTiaoJian() = 0;
    virtual void StartZhuoHao() = 0;  // "开始做号"
    // The winning check: marks, the output searched for the draw, result and time.
    void CheckZhongJiang();
    // The output as it stands: read from the field, not kept as a second copy.
    QString ZhuoHao_HaoMa() const;
    QString GetHaoMa() const;
    QString NewJiangHao() const { return m_newJiangHao; }
    QString FirstJiangHao() const { return m_firstJiangHao; }

    // Condition schemes (the format of `cuisun-cli generate`). Saving writes the
    // window's conditions; loading a file of another window or a malformed one
    // shows a message and changes nothing. False when nothing was saved/loaded.
    bool SaveScheme(const QString &path);
    bool LoadScheme(const QString &path);
    // A scheme object (with "window") loaded as a file of it would be.
    bool LoadScheme(const QJsonObject &scheme);
    // "应用到窗口" of a found scheme: asked first, since it replaces the window's
    // conditions; false when declined or refused.
    bool ApplyFoundScheme(const QJsonObject &scheme);
    // "回测条件方案…": the window's backtest window, which replays the conditions
    // as they stand (with how the window filled them from the draws) at each
    // start, and applies a found scheme here; opened again, it comes to the front.
    BacktestWindow *OpenBacktest();

    // Controls by role, for the program's tests.
    BaseSetField *baseSetField() const { return m_baseSet; }
    ToggleRow *killRow(int row) const { return m_killRows.at(static_cast<std::size_t>(row)); }
    BaseSetField *recentNumbersField() const { return m_recent; }
    QSpinBox *recentPeriods() const { return m_recentPeriods; }
    PositionRow *positionToggles() const { return m_positions; }
    BaseSetField *outputField() const { return m_output; }
    ToggleRow *toleranceRow() const { return m_tolerance; }
    QLabel *markPicture(int slot) const { return m_marks.at(static_cast<std::size_t>(slot)); }
    QGroupBox *group(int slot) const { return m_groups.at(static_cast<std::size_t>(slot)); }
    QLabel *resultLabel() const { return m_result; }
    QLabel *timeLabel() const { return m_time; }
    QProgressBar *progressBar() const { return m_progress; }
    QToolButton *startButton() const { return m_start; }
    QMenu *startMenu() const { return m_menu; }
    QAction *autoRenewAction() const { return m_autoRenew; }
    QAction *clearAllAction() const { return m_clearAll; }
    QAction *saveSchemeAction() const { return m_saveScheme; }
    QAction *loadSchemeAction() const { return m_loadScheme; }
    QAction *backtestAction() const { return m_backtest; }
    FocusFrame *focusFrame(int index) const { return m_frames.value(index); }

    // Hit and miss pictures, drawn by the program.

protected:
    // ---- what a window adds ----
    virtual void clearAllConditions() = 0;
    // The conditions as a scheme object (without "window").
    virtual QJsonObject schemeObject() = 0;
    // The window's engine, and the controls written into its conditions.
    virtual Generation::Engine &generationEngine() = 0;
    virtual void syncEngine() = 0;
    // 五星号 where the window's engine reads it.
    virtual FiveDigitLookup *engineLookup() { return nullptr; }
    // Why 五星号 could not be read, when the window knows.
    virtual QString lookupProblem() const { return {}; }
    // Takes the conditions and history fill of a scheme file loaded into an
    // engine of this window, and sets the controls from them.
    virtual void showScheme(const Generation::Engine &loaded) = 0;
    // Step 6 of the winning check, when "开奖后自动更新二码和（差）" is ticked.
    virtual void renewLists() {}
    // A loaded scheme's record of how it was filled: the 位数 toggles and the
    // "加载" period count, kept while the field holds what was loaded.
    void takeHistoryFill(const HistoryFill &fill);
    // 五星号 for a backtest, when the window reads it.
    virtual std::shared_ptr<FiveDigitLookup> backtestLookup() { return {}; }

    // ---- the one path of a generation: the controls into the engine, Prepare,
    // then Generate or Mark ----
    // False after saying why the engine refuses (nothing is generated then).
    bool prepareEngine();
    // "开始做号" on the prepared engine.
    Generation::Generated generateByEngine(const std::function<void(int)> &progress = {});
    // The marks of the winning check: the newest draw against every slot in force.
    std::vector<SlotRules::Mark> marksByEngine();
    // "加载" of 杀最近开出号: false when the positions or periods allow no loading
    // (after saying so where the window does).
    virtual bool canLoadRecentNumbers() { return true; }
    // The field's text made from the draw numbers read, newest first; nothing leaves it.
    virtual std::optional<QString> recentNumbersText(const QStringList &numbers) const = 0;

    // ---- builders of the shared groups (group_builders.cpp) ----
    // Each makes its slot's group with the mark picture before the caption and
    // keeps the controls the base works with; BoundWindow binds them to the conditions.
    QGroupBox *groupBox(const QString &caption);
    // The group with its mark picture before the caption; registers the slot.
    QWidget *withMark(QGroupBox *box, int slot);
    QLineEdit *lineEdit(const QString &name);
    QPushButton *button(const QString &caption, const QString &name = {});
    // A multi-line base-set field, inside its focus frame where the window draws them.
    BaseSetField *makeBaseSetField(const QStringList &actions, const QString &name, int height, QWidget *parent);

    // Changes of these run RefreshRongCuo (unless quiet).
    void watch(QLineEdit *field);
    void watch(ToggleRow *row);
    void watch(QAbstractButton *toggle);
    void refresh();  // RefreshRongCuo unless controls are being set together
    // Sets several controls with one refresh at the end.
    void quietly(const std::function<void()> &set);

    struct BankerControls
    {
        ToggleRow *digits, *hits;
        ToggleButton *weighted;
    };
    struct BankerGroupControls
    {
        QLineEdit *field;
        ToggleRow *hits;
    };
    struct PickedField
    {
        QWidget *widget;
        QLineEdit *field;
    };
    struct ToggleGroup
    {
        QWidget *widget;
        QList<ToggleRow *> rows;  // the first line, then the lines continuing it
    };

    // The left column's slots; each returns the group with its mark.
    QWidget *baseSetGroup(int slot, const QString &name, bool tidy);
    QWidget *killPositionGroup(int slot, const QStringList &rowLabels);
    QWidget *bankerGroup(int slot, int highestHit, BankerControls &out);
    QWidget *bankerGroupsGroup(int slot, const QString &name, const QString &label, BankerGroupControls &out,
                               const QString &hitSuffix = QStringLiteral("组"));
    // Toggles in lines, the further lines continuing the first one. `clear` names a
    // button after the first line that unticks them all ("清", "全清").
    ToggleGroup toggleGroup(int slot, const QString &caption, const QList<QStringList> &lines, const QString &label,
                            const QString &clear = {});
    QWidget *pairGroup(int slot);
    // A picked condition: field, picker button, and a clearing button (`clear`) that
    // runs `cleared` and empties the field. `pick` runs the picker and returns the
    // choice, which the field takes; nothing when cancelled.
    using Picker = std::function<std::optional<QString>()>;
    PickedField pickedField(int slot, const QString &caption, const QString &label, const QString &name,
                            const QString &pickCaption, const Picker &pick, const QString &clear = QStringLiteral("清"),
                            const std::function<void()> &cleared = {});
    // 杀最近二码和 / 杀最近二码差: period field, "选", "查", "清".
    PickedField signatureGroup(int slot, const QString &caption, const QString &name, const std::function<void()> &select,
                               const std::function<void()> &look, const std::function<void()> &clear);
    // 杀最近开出号: the numbers, "期数：", "加载", ("排序",) "清空", and with positions
    // a "位数：" row naming the draw's digits.
    QWidget *recentNumbersGroup(int slot, const QString &name, const QString &periodsName, int periods, bool sortable,
                                std::optional<SlotRules::Positions> positions = std::nullopt);
    // The three columns of a star window under a fixed border; the root takes the bottom row.
    struct Columns
    {
        QVBoxLayout *root, *left, *middle, *right;
    };
    Columns starColumns();
    // The picked slots 杀和值 .. 杀形态 in their shared layout. `names` are the six
    // fields' object names in slot order; pick(slot) runs the slot's picker and
    // returns the choice. Returns the fields in slot order.
    using SlotPicker = std::function<std::optional<QString>(int slot)>;
    std::array<QLineEdit *, 6> addPickedSlots(QVBoxLayout *column, const std::array<QString, 6> &names,
                                              const SlotPicker &pick);
    // 杀最近二码和 and 杀最近二码差 side by side; each action gets `difference`.
    // With numericOnly a period field recounts only when its text is wholly numeric.
    void addSignatureSlots(QVBoxLayout *column, const QString &sumName, const QString &diffName, bool numericOnly,
                           const std::function<void(bool)> &select, const std::function<void(bool)> &look,
                           const std::function<void(bool)> &clear);
    QLineEdit *periodField(bool difference) const { return difference ? m_diffPeriods : m_sumPeriods; }
    // "容错：" with toggle 0 ticked.
    ToggleRow *toleranceRowWidget();
    // The output column: output, result label, (progress,) "开始做号" with its menu, "清空号码".
    void buildOutputColumn(QVBoxLayout *column, int minHeight);
    // The bottom row: the time label, an optional note, "关闭".
    void buildBottomRow(QVBoxLayout *root, const QString &note = {});

    // ---- shared behaviour ----
    // "加载" of 杀最近开出号.
    void loadRecentNumbers();
    // The positions of "位数：".
    SlotRules::Positions positions() const;
    // Ticks the tolerance toggles of a loaded scheme.
    void setTolerance(const SlotRules::DigitToggles &ticked);
    void hideMarks();
    void hideCheckResult();  // result label, time label and marks
    void showMarks(const std::vector<SlotRules::Mark> &marks);
    template <std::size_t N>
    void showMarks(const std::array<SlotRules::Mark, N> &marks)
    {
        showMarks(std::vector<SlotRules::Mark>(marks.begin(), marks.end()));
    }
    void showToleranceFor(int inForceCount);
    SlotRules::DigitToggles tickedTolerance() const;
    SlotRules::DigitToggles shownTolerance() const;
    void setGroupCaption(QGroupBox *box, const QString &caption, const QColor &color);
    // Shows "正在更新..." in red on the recent-list groups named, and puts the
    // captions back after `pauseMs` by a timer, so windows stay responsive.
    void showListsRenewing(bool sum, bool difference, int pauseMs);
    QDate today() const;
    QDateTime now() const;
    // What the program keeps for the pickers beyond the conditions.
    ConditionRecords &records() { return *m_records; }
    // The stored draws the window hands its pickers.
    PickerDraws *pickerDraws() { return &m_pickerDraws; }
    // False after telling the user the pair field is malformed.
    bool checkPairFieldNow();

    static QStringList digitCaptions(int from, int to, const QString &suffix = {});
    // "反集"/"反选" of a field: one complement, or the window's complement menu.
    void connectComplement(QPushButton *button, BaseSetField *field, bool clearFirst);
    template <std::size_t N>
    static void readRow(const ToggleRow *row, std::bitset<N> &bits, int offset = 0);
    template <std::size_t N>
    static void writeRow(ToggleRow *row, const std::bitset<N> &bits, int offset = 0);
    static void clearRow(ToggleRow *row);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    GenerationEnv m_env;
    Spec m_spec;
    QString m_newJiangHao, m_firstJiangHao, m_zhuoHaoHaoMa;
    bool m_quiet = false;
    // The controls of the shared groups, where the window has them.
    BaseSetField *m_baseSet = nullptr;
    std::vector<ToggleRow *> m_killRows;
    QLineEdit *m_pairField = nullptr;
    QLineEdit *m_sumPeriods = nullptr, *m_diffPeriods = nullptr;
    BaseSetField *m_recent = nullptr;
    QSpinBox *m_recentPeriods = nullptr;
    PositionRow *m_positions = nullptr;

private:
    void askScheme(bool saving);
    bool loadScheme(const QByteArray &bytes);
    // How the conditions came from the draws: the 位数 toggles and, while the
    // field still holds what "加载" wrote, its period count and positions.
    HistoryFill historyFill() const;
    // The conditions as a backtest replays them; nullptr after saying why not.
    std::unique_ptr<Generation::Engine> backtestEngine();

    int m_loadedPeriods = 0;  // of the last "加载"
    SlotRules::Positions m_loadedPositions;
    QString m_loadedText;     // what it wrote
    ConditionRecords m_ownRecords;
    ConditionRecords *m_records;
    StoredPickerDraws m_pickerDraws;
    QPointer<QWidget> m_owner;
    QPointer<BacktestWindow> m_backtestWindow;
    std::vector<QGroupBox *> m_groups;
    std::vector<QLabel *> m_marks;
    QList<FocusFrame *> m_frames;
    ToggleRow *m_tolerance = nullptr;
    BaseSetField *m_output = nullptr;
    QLabel *m_result = nullptr;
    QProgressBar *m_progress = nullptr;
    QToolButton *m_start = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_autoRenew = nullptr;
    QAction *m_clearAll = nullptr;
    QAction *m_saveScheme = nullptr;
    QAction *m_loadScheme = nullptr;
    QAction *m_backtest = nullptr;
    QLabel *m_time = nullptr;
};

template <std::size_t N>
void GenerationWindow::readRow(const ToggleRow *row, std::bitset<N> &bits, int offset)
{
    for (int i = 0; i < row->size(); ++i)
        bits.set(static_cast<std::size_t>(i + offset), row->isChecked(i));
}

template <std::size_t N>
void GenerationWindow::writeRow(ToggleRow *row, const std::bitset<N> &bits, int offset)
{
    for (int i = 0; i < row->size(); ++i)
        row->setChecked(i, bits.test(static_cast<std::size_t>(i + offset)));
}
