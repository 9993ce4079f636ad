#include "gui/generation/generation_window.h"

#include "io/store/draw_table.h"
#include "core/draws/draw_list_model.h"
#include "core/generation/kit/winning_check.h"
#include "core/model/base_set_text.h"
#include "gui/widgets/base_set_field.h"
#include "gui/widgets/count_label.h"
#include "gui/widgets/dialog_host.h"
#include "gui/widgets/mark_pictures.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/winning_check_registry.h"
#include "io/store/data_store.h"
#include "gui/widgets/caption_width.h"
#include "gui/widgets/screen_fit.h"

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

namespace {

const QMargins kGroupMargins(6, 2, 6, 4);
constexpr int kColumnSpacing = 4;

void keepPlaceWhenHidden(QWidget *w)
{
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
}

// Puts a base-set field's text box inside a focus frame, where the box was.
FocusFrame *frameField(BaseSetField *field)
{
    auto *fl = static_cast<QVBoxLayout *>(field->layout());
    fl->removeWidget(field->edit());
    auto *frame = new FocusFrame(field->edit(), field);
    fl->insertWidget(0, frame, 1);
    return frame;
}

}  // namespace

// ---- GenerationWindow --------------------------------------------------------

GenerationWindow::GenerationWindow(const GenerationEnv &env, const Spec &spec, QWidget *owner)
    : QWidget(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_env(env)
    , m_spec(spec)
    , m_records(env.records ? env.records : &m_ownRecords)
    , m_owner(owner)
    , m_groups(static_cast<std::size_t>(spec.slotCount), nullptr)
    , m_marks(static_cast<std::size_t>(spec.slotCount), nullptr)
{
    setObjectName(spec.objectName);
    setWindowTitle(spec.title);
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
    return m_env.now ? m_env.now() : QDateTime::currentDateTime();
}

QDate GenerationWindow::today() const
{
    return now().date();
}

QStringList GenerationWindow::digitCaptions(int from, int to, const QString &suffix)
{
    QStringList out;
    for (int d = from; d <= to; ++d)
        out << QString::number(d) + suffix;
    return out;
}

void GenerationWindow::clearRow(ToggleRow *row)
{
    for (int i = 0; i < row->size(); ++i)
        row->setChecked(i, false);
}

QWidget *GenerationWindow::hbox(QWidget *parent, std::initializer_list<QWidget *> widgets, bool stretch)
{
    auto *w = new QWidget(parent);
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(4);
    for (QWidget *x : widgets)
        l->addWidget(x);
    if (stretch)
        l->addStretch(1);
    return w;
}

QGroupBox *GenerationWindow::groupBox(const QString &caption)
{
    auto *g = new QGroupBox(caption, this);
    g->setProperty("caption", caption);
    return g;
}

QLineEdit *GenerationWindow::lineEdit(const QString &name)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(name);
    return e;
}

QPushButton *GenerationWindow::button(const QString &caption, const QString &name)
{
    auto *b = new QPushButton(caption, this);
    b->setAutoDefault(false);
    if (!name.isEmpty())
        b->setObjectName(name);
    NarrowToCaption(b);
    return b;
}

QWidget *GenerationWindow::withMark(QGroupBox *box, int slot)
{
    m_groups[static_cast<std::size_t>(slot)] = box;
    // Sixteen groups stand in three columns: narrow margins keep the window within
    // a 1366 x 768 screen at the usual text size.
    if (QLayout *l = box->layout())
        l->setContentsMargins(kGroupMargins);
    auto *mark = new QLabel(this);
    mark->setObjectName(QStringLiteral("Image%1").arg(slot));
    mark->setFixedSize(MarkPictures::kSize, MarkPictures::kSize);
    keepPlaceWhenHidden(mark);
    mark->hide();
    m_marks[static_cast<std::size_t>(slot)] = mark;
    auto *w = new QWidget(this);
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    // Before the caption, so that a mark reads with its own group.
    l->addWidget(mark, 0, Qt::AlignTop);
    l->addWidget(box, 1);
    return w;
}

BaseSetField *GenerationWindow::baseSetField(const QStringList &actions, const QString &name, int height,
                                             QWidget *parent)
{
    auto *f = new BaseSetField(actions, parent);
    f->edit()->setObjectName(name);
    f->setCountWidth(m_spec.width);
    if (height > 0)
        f->edit()->setFixedHeight(height);
    if (m_spec.focusFrames)
        m_frames << frameField(f);
    return f;
}

void GenerationWindow::refresh()
{
    if (!m_quiet)
        RefreshRongCuo();
}

void GenerationWindow::quietly(const std::function<void()> &set)
{
    const bool was = m_quiet;
    m_quiet = true;
    set();
    m_quiet = was;
    refresh();
}

void GenerationWindow::watch(QLineEdit *field)
{
    connect(field, &QLineEdit::textChanged, this, &GenerationWindow::refresh);
}

void GenerationWindow::watch(ToggleRow *row)
{
    connect(row, &ToggleRow::toggled, this, &GenerationWindow::refresh);
}

void GenerationWindow::watch(QAbstractButton *toggle)
{
    connect(toggle, &QAbstractButton::toggled, this, &GenerationWindow::refresh);
}

QWidget *GenerationWindow::baseSetGroup(int slot, const QString &name, bool tidy, BaseSetField **field)
{
    auto *g = groupBox(QStringLiteral("基本大底"));
    auto *l = new QVBoxLayout(g);
    BaseSetField *f = baseSetField({QStringLiteral("粘贴"), QStringLiteral("反集"), QStringLiteral("清空")}, name, 70, g);
    f->setTidyOnChange(tidy);
    l->addWidget(f);
    connectComplement(f->button(QStringLiteral("反集")), f, false);
    *field = f;
    return withMark(g, slot);
}

void GenerationWindow::connectComplement(QPushButton *button, BaseSetField *field, bool clearFirst)
{
    const auto apply = [field, clearFirst](const std::function<QString(const QString &)> &make) {
        const QString text = field->edit()->ruleText();
        if (clearFirst) {
            // Emptied and repainted first, so the old list does not linger while the new one is made.
            field->clear();
            field->edit()->repaint();
        }
        field->setText(make(text));
    };
    if (m_spec.complementMenu.empty()) {
        const int width = m_spec.width;
        auto make = m_spec.complement ? m_spec.complement
                                      : std::function<QString(const QString &)>([width](const QString &text) {
                                            return ModFunction::FanJi(text, width);
                                        });
        connect(button, &QPushButton::clicked, this, [apply, make] { apply(make); });
        return;
    }
    auto *menu = new QMenu(button);
    for (const Spec::MenuItem &item : m_spec.complementMenu) {
        const auto make = item.make;
        connect(menu->addAction(item.caption), &QAction::triggered, this, [apply, make] { apply(make); });
    }
    // A pop-up, not a nested loop: the window keeps handling events while it is open.
    connect(button, &QPushButton::clicked, menu,
            [button, menu] { menu->popup(button->mapToGlobal(QPoint(0, button->height()))); });
}

QWidget *GenerationWindow::killPositionGroup(int slot, const QStringList &rowLabels, std::vector<ToggleRow *> &rows)
{
    auto *g = groupBox(QStringLiteral("杀定位"));
    auto *l = new QVBoxLayout(g);
    l->setSpacing(2);
    for (int p = 0; p < rowLabels.size(); ++p) {
        auto *row = new ToggleRow(digitCaptions(0, 9), false, rowLabels[p], g);
        row->setObjectName(QStringLiteral("DingWei%1").arg(p));
        rows.push_back(row);
        watch(row);
        auto *clear = button(QStringLiteral("清"));
        connect(clear, &QPushButton::clicked, this, [this, row] { quietly([row] { clearRow(row); }); });
        l->addWidget(hbox(g, {row, clear}));
    }
    return withMark(g, slot);
}

QWidget *GenerationWindow::bankerGroup(int slot, int highestHit, BankerControls &out)
{
    auto *g = groupBox(QStringLiteral("胆码"));
    auto *l = new QVBoxLayout(g);
    l->setSpacing(2);
    out.digits = new ToggleRow(digitCaptions(0, 9), false, QStringLiteral("胆码："), g);
    out.hits = new ToggleRow(digitCaptions(0, highestHit), false, QStringLiteral("中出："), g);
    out.weighted = new ToggleButton(QStringLiteral("胆码计重"), g);
    watch(out.digits);
    watch(out.hits);
    watch(out.weighted);
    auto *clear = button(QStringLiteral("清"));
    const BankerControls c = out;
    connect(clear, &QPushButton::clicked, this, [this, c] {
        quietly([c] {
            clearRow(c.digits);
            clearRow(c.hits);
            c.weighted->setChecked(false);
        });
    });
    l->addWidget(hbox(g, {out.digits, clear}));
    l->addWidget(hbox(g, {out.hits, out.weighted}));
    return withMark(g, slot);
}

QWidget *GenerationWindow::bankerGroupsGroup(int slot, const QString &name, const QString &label,
                                             BankerGroupControls &out, const QString &hitSuffix)
{
    auto *g = groupBox(QStringLiteral("胆组"));
    auto *l = new QVBoxLayout(g);
    l->setSpacing(2);
    QLineEdit *field = lineEdit(name);
    out.field = field;
    watch(field);
    l->addWidget(hbox(g, {new QLabel(label, g), field}));
    auto *quick = new QWidget(g);
    auto *ql = new QHBoxLayout(quick);
    ql->setContentsMargins(0, 0, 0, 0);
    ql->setSpacing(3);
    for (const auto &b : SlotRules::kBankerGroupButtons) {
        const QString group = QString::fromUtf16(b.group);
        auto *pb = button(QString::fromUtf16(b.caption));
        connect(pb, &QPushButton::clicked, this, [field, group] {
            field->setText(SlotRules::AddBankerGroup(field->text(), group));
            field->setCursorPosition(static_cast<int>(field->text().size()));
            field->setFocus(Qt::OtherFocusReason);
        });
        ql->addWidget(pb);
    }
    out.hits = new ToggleRow(digitCaptions(0, 8, hitSuffix), false, QStringLiteral("中出："), g);
    ToggleRow *hits = out.hits;
    auto *clear = button(QStringLiteral("清"));
    connect(clear, &QPushButton::clicked, this, [this, field, hits] {
        quietly([field, hits] {
            clearRow(hits);
            field->clear();
        });
    });
    ql->addWidget(clear);
    ql->addStretch(1);
    l->addWidget(quick);
    watch(out.hits);
    l->addWidget(out.hits);
    return withMark(g, slot);
}

QWidget *GenerationWindow::toggleGroup(int slot, const QString &caption, const QStringList &captions,
                                       const QString &label, ToggleRow **row, const QString &clear,
                                       const QList<ToggleRow **> &moreRows, const QList<QStringList> &moreCaptions)
{
    auto *g = groupBox(caption);
    auto *l = new QVBoxLayout(g);
    l->setSpacing(2);
    *row = new ToggleRow(captions, false, label, g);
    watch(*row);
    QList<ToggleRow *> rows{*row};
    for (qsizetype i = 0; i < moreRows.size() && i < moreCaptions.size(); ++i) {
        // Continuation rows line up under the first row's toggles.
        auto *more = new ToggleRow(moreCaptions[i], false, label.isEmpty() ? QString() : QStringLiteral("　"), g);
        auto *firstLabel = (*row)->findChild<QLabel *>();
        if (auto *moreLabel = more->findChild<QLabel *>(); firstLabel && moreLabel)
            moreLabel->setFixedWidth(firstLabel->sizeHint().width());
        watch(more);
        *moreRows[i] = more;
        rows << more;
    }
    if (clear.isEmpty()) {
        for (ToggleRow *r : rows)
            l->addWidget(r);
    } else {
        auto *clearButton = button(clear);
        connect(clearButton, &QPushButton::clicked, this, [this, rows] {
            quietly([rows] {
                for (ToggleRow *r : rows)
                    clearRow(r);
            });
        });
        l->addWidget(hbox(g, {*row, clearButton}, true));
        for (qsizetype i = 1; i < rows.size(); ++i)
            l->addWidget(hbox(g, {rows[i]}, true));
    }
    return withMark(g, slot);
}

QWidget *GenerationWindow::pairGroup(int slot, QLineEdit **field)
{
    auto *g = groupBox(QStringLiteral("杀二码组合"));
    auto *l = new QVBoxLayout(g);
    QLineEdit *pairs = lineEdit(QStringLiteral("FlatEdit15"));
    watch(pairs);
    pairs->installEventFilter(this);
    auto *clear = button(QStringLiteral("清"));
    connect(clear, &QPushButton::clicked, pairs, &QLineEdit::clear);
    l->addWidget(hbox(g, {new QLabel(QStringLiteral("二码："), g), pairs, clear}));
    m_pairField = pairs;
    *field = pairs;
    return withMark(g, slot);
}

GenerationWindow::PickedField GenerationWindow::pickedField(int slot, const QString &caption, const QString &label,
                                                            const QString &name, const QString &pick, QString *record,
                                                            const std::function<void()> &open, const QString &clear,
                                                            const std::function<void()> &cleared)
{
    auto *g = groupBox(caption);
    auto *l = new QHBoxLayout(g);
    QLineEdit *field = lineEdit(name);
    field->setMinimumWidth(label.isEmpty() ? 90 : 200);
    watch(field);
    if (!label.isEmpty())
        l->addWidget(new QLabel(label, g));
    l->addWidget(field, 1);
    auto *pickButton = button(pick);
    connect(pickButton, &QPushButton::clicked, this, [field, record, open] {
        open();
        // Confirmed or not: after a cancel the field shows the last confirmed pick again.
        field->setText(*record);
    });
    l->addWidget(pickButton);
    auto *clearButton = button(clear);
    connect(clearButton, &QPushButton::clicked, this, [this, field, record, cleared] {
        quietly([&] {
            record->clear();
            if (cleared)
                cleared();
            field->clear();
        });
    });
    l->addWidget(clearButton);
    return {withMark(g, slot), field};
}

GenerationWindow::PickedField GenerationWindow::signatureGroup(int slot, const QString &caption, const QString &name,
                                                               const std::function<void()> &select,
                                                               const std::function<void()> &look,
                                                               const std::function<void()> &clear)
{
    auto *g = groupBox(caption);
    auto *l = new QHBoxLayout(g);
    QLineEdit *periods = lineEdit(name);
    periods->setText(QStringLiteral("0"));
    periods->setFixedWidth(44);
    auto *selectButton = button(QStringLiteral("选"));
    auto *lookButton = button(QStringLiteral("查"));
    auto *clearButton = button(QStringLiteral("清"));
    connect(selectButton, &QPushButton::clicked, this, select);
    connect(lookButton, &QPushButton::clicked, this, look);
    connect(clearButton, &QPushButton::clicked, this, clear);
    l->addWidget(new QLabel(QStringLiteral("期数："), g));
    l->addWidget(periods);
    l->addWidget(selectButton);
    l->addWidget(lookButton);
    l->addWidget(clearButton);
    return {withMark(g, slot), periods};
}

GenerationWindow::RecentNumbers GenerationWindow::recentNumbersGroup(int slot, const QString &name,
                                                                     const QStringList &actions,
                                                                     const QString &periodsName, int periods)
{
    auto *g = groupBox(QStringLiteral("杀最近开出号"));
    auto *l = new QVBoxLayout(g);
    l->addWidget(new QLabel(QStringLiteral("号码："), g));
    RecentNumbers r{};
    r.field = baseSetField(actions, name, 70, g);
    r.periods = new QSpinBox(r.field);
    r.periods->setObjectName(periodsName);
    r.periods->setRange(1, 99999);
    r.periods->setValue(periods);
    auto *fl = static_cast<QVBoxLayout *>(r.field->layout());
    r.row = qobject_cast<QHBoxLayout *>(fl->itemAt(1)->layout());
    if (r.row) {
        r.row->insertWidget(0, new QLabel(QStringLiteral("期数："), r.field));
        r.row->insertWidget(1, r.periods);
    }
    connect(r.field, &BaseSetField::textChanged, this, &GenerationWindow::refresh);
    l->addWidget(r.field);
    r.widget = withMark(g, slot);
    return r;
}

GenerationWindow::Columns GenerationWindow::starColumns()
{
    Columns c{};
    c.root = new QVBoxLayout(this);
    c.root->setSizeConstraint(QLayout::SetFixedSize);  // fixed border
    c.root->setContentsMargins(6, 6, 6, 6);
    c.root->setSpacing(kColumnSpacing);
    auto *columns = new QHBoxLayout;
    c.root->addLayout(columns);
    // On a screen too small for the window the conditions scroll; the output with
    // its buttons and "关闭" stay in sight.
    auto *conditions = new QWidget(this);
    conditions->setObjectName(QStringLiteral("Conditions"));
    auto *both = new QHBoxLayout(conditions);
    both->setContentsMargins(0, 0, 0, 0);
    c.left = new QVBoxLayout;
    c.middle = new QVBoxLayout;
    c.right = new QVBoxLayout;
    for (QBoxLayout *l : std::initializer_list<QBoxLayout *>{columns, both, c.left, c.middle, c.right})
        l->setSpacing(kColumnSpacing);
    both->addLayout(c.left);
    both->addLayout(c.middle);
    columns->addWidget(conditions);
    columns->addLayout(c.right, 1);
    ScreenFit::SetScrollBody(this, conditions);
    return c;
}

void GenerationWindow::addPickedSlots(QVBoxLayout *column, StarControls &k, PickedTexts &r,
                                      const std::array<QString, 6> &names, const std::function<void(int)> &open)
{
    using namespace SlotRules;
    const QString choose = QStringLiteral("选择");
    const QString pick = QStringLiteral("选");
    const auto picked = [&](int slot, const char16_t *caption, const char16_t *label, const QString &button,
                            QString *field, QLineEdit **out) {
        PickedField p = pickedField(slot, QString::fromUtf16(caption), QString::fromUtf16(label),
                                    names[static_cast<std::size_t>(slot - ShaHeZhi)], button, field,
                                    [open, slot] { open(slot); });
        *out = p.field;
        return p.widget;
    };
    column->addWidget(picked(ShaHeZhi, u"杀和值", u"和值：", choose, &r.HeZhi, &k.sums));
    column->addWidget(picked(Sha012Lu, u"杀012路", u"012路：", choose, &r.Lu012, &k.road012));
    column->addWidget(hbox(this, {picked(ShaDaXiao, u"杀大小", u"", pick, &r.DaXiao, &k.bigSmall),
                                  picked(ShaJiOu, u"杀奇偶", u"", pick, &r.JiOu, &k.oddEven)}));
    column->addWidget(hbox(this, {picked(ShaBianZhong, u"杀边中", u"", pick, &r.BianZhong, &k.edgeMiddle),
                                  picked(ShaXingTai, u"杀形态", u"", pick, &r.XingTai, &k.shapes)}));
}

void GenerationWindow::addSignatureSlots(QVBoxLayout *column, StarControls &k, const QString &sumName,
                                         const QString &diffName, bool numericOnly,
                                         const std::function<void(bool)> &select, const std::function<void(bool)> &look,
                                         const std::function<void(bool)> &clear)
{
    const auto group = [&](bool difference) {
        PickedField p = signatureGroup(
            difference ? SlotRules::ShaRiMaCha : SlotRules::ShaRiMaHe,
            difference ? QStringLiteral("杀最近二码差") : QStringLiteral("杀最近二码和"), difference ? diffName : sumName,
            [select, difference] { select(difference); }, [look, difference] { look(difference); },
            [clear, difference] { clear(difference); });
        if (numericOnly)
            connect(p.field, &QLineEdit::textChanged, this, [this](const QString &text) {
                if (SlotRules::IsWhollyNumeric(text))
                    refresh();
            });
        else
            watch(p.field);
        (difference ? k.diffPeriods : k.sumPeriods) = p.field;
        return p.widget;
    };
    column->addWidget(hbox(this, {group(false), group(true)}));
}

ToggleRow *GenerationWindow::toleranceRowWidget()
{
    m_tolerance = new ToggleRow(digitCaptions(0, 9), false, QStringLiteral("容错："), this);
    m_tolerance->setObjectName(QStringLiteral("RongCuo"));
    m_tolerance->setChecked(0, true);
    return m_tolerance;
}

void GenerationWindow::buildOutputColumn(QVBoxLayout *right, int minHeight)
{
    m_output = baseSetField({QStringLiteral("反选"), QStringLiteral("复制")}, m_spec.outputName, 0, this);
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
    keepPlaceWhenHidden(m_result);
    m_result->hide();
    right->addWidget(m_result);
    if (m_spec.progress) {
        m_progress = new QProgressBar(this);
        m_progress->setRange(0, 100);
        m_progress->setTextVisible(false);
        m_progress->setFixedHeight(12);
        keepPlaceWhenHidden(m_progress);
        m_progress->hide();
        right->addWidget(m_progress);
    }
    m_start = new QToolButton(this);
    m_start->setObjectName(QStringLiteral("ButStartZhuoHao"));
    m_start->setText(QStringLiteral("开始做号"));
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
    m_start->setMenu(m_menu);
    // The button takes no focus, so the pair field's own check on leaving may not have run.
    connect(m_start, &QToolButton::clicked, this, [this] {
        if (checkPairFieldNow())
            StartZhuoHao();
    });
    auto *clearOutput = new QPushButton(QStringLiteral("清空号码"), this);
    clearOutput->setObjectName(QStringLiteral("ButClearHaoMa"));
    clearOutput->setAutoDefault(false);
    connect(clearOutput, &QPushButton::clicked, this, [this] {
        m_output->clear();
        if (m_spec.clearHidesMarks) {
            hideMarks();
            m_result->hide();
        }
    });
    m_start->setMinimumHeight(clearOutput->sizeHint().height());
    m_start->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *actions = new QHBoxLayout;
    actions->addWidget(m_start, 1);
    actions->addWidget(clearOutput, 1);
    right->addLayout(actions);
}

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
    keepPlaceWhenHidden(m_time);
    m_time->hide();
    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("ButClose"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    bottom->addWidget(m_time);
    bottom->addStretch(1);
    bottom->addWidget(close);
    root->addLayout(bottom);
}

void GenerationWindow::hideMarks()
{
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

void GenerationWindow::showMarks(const std::vector<SlotRules::Mark> &marks)
{
    for (std::size_t slot = 0; slot < marks.size() && slot < m_marks.size(); ++slot) {
        if (marks[slot] == SlotRules::Mark::None)
            continue;  // a slot not in force keeps its mark as it is
        const bool hit = marks[slot] == SlotRules::Mark::Hit;
        QLabel *m = m_marks[slot];
        m->setPixmap(hit ? MarkPictures::Dui() : MarkPictures::Err());
        m->setProperty("mark", hit ? QStringLiteral("dui") : QStringLiteral("err"));
        m->show();
    }
}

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
    for (int i = 0; i < 10; ++i)
        t.set(static_cast<std::size_t>(i), !m_tolerance->button(i)->isHidden());
    return t;
}

void GenerationWindow::CheckZhongJiang()
{
    UpdateJiangHao();
    MarkTiaoJian();

    BaseSetEdit *out = m_output->edit();
    const WinningCheck::Outcome o = WinningCheck::CheckOutput(out->toPlainText(), m_newJiangHao, m_spec.width);
    if (o.hit) {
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

    if (m_autoRenew && m_autoRenew->isChecked())
        renewLists();
}

void GenerationWindow::setJiangHaoFrom(const SlotRules::Positions &positions,
                                       const std::function<QString(const QString &)> &form)
{
    if (!m_env.draws)
        return;
    const QList<DrawRow> &draws = m_env.draws->Draws();
    const auto at = [&](qsizetype i) {
        const QString n = i < draws.size() ? SlotRules::TongJiHao(draws[i].kaiJiangHao, positions) : QString();
        return form && !n.isEmpty() ? form(n) : n;
    };
    m_newJiangHao = at(0);
    m_firstJiangHao = at(1);
}

std::optional<QStringList> GenerationWindow::recentDrawNumbers(const QString &periods, bool byQiShu) const
{
    // An unreadable data file leaves the field as the user had it.
    if (!m_env.storedDraws || !m_env.storedDraws->IsOpen())
        return std::nullopt;
    QStringList numbers;
    const auto order = byQiShu ? DrawTable::DrawOrder::ByQiShu : DrawTable::DrawOrder::ByQiHao;
    for (const KaiJiangRecord &r : m_env.storedDraws->RecentDraws(periods, order))
        numbers << r.kaiJiangHao;
    return numbers;
}

void GenerationWindow::setGroupCaption(QGroupBox *box, const QString &caption, const QColor &color)
{
    box->setTitle(caption);
    box->setProperty("captionColor", color);
    box->setStyleSheet(color == QColor(0, 0, 0) ? QString()
                                                : QStringLiteral("QGroupBox::title { color: %1; }").arg(color.name()));
}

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
        setGroupCaption(sumBox, QStringLiteral("杀最近二码和"), QColor(0, 0, 0));
        setGroupCaption(diffBox, QStringLiteral("杀最近二码差"), QColor(0, 0, 0));
    };
    if (pauseMs <= 0)
        restore();
    else
        QTimer::singleShot(pauseMs, this, restore);
}

bool GenerationWindow::checkPairFieldNow()
{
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
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            QTimer::singleShot(0, this, [this] { checkPairFieldNow(); });
    }
    return QWidget::eventFilter(watched, event);
}

void GenerationWindow::closeEvent(QCloseEvent *event)
{
    // Hidden, not destroyed: every setting and the output stay for the next opening.
    event->accept();
    if (m_owner && (m_owner->isMinimized() || (m_spec.ownerToNormal && m_owner->isMaximized())))
        m_owner->showNormal();
}

// ---- condition schemes ---------------------------------------------------------

void GenerationWindow::askScheme(bool saving)
{
    const std::optional<QString> path = DialogHost::ChooseFile(
        this, {saving ? QStringLiteral("保存条件方案") : QStringLiteral("载入条件方案"), saving,
               QStringLiteral("条件方案 (*.json)"), QStringLiteral("json")});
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
    o.insert(QStringLiteral("window"), m_spec.window);
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(o).toJson(QJsonDocument::Indented)) < 0 || !f.commit()) {
        MsgBox::Information(this, QStringLiteral("无法保存条件方案：") + f.errorString());
        return false;
    }
    return true;
}

bool GenerationWindow::LoadScheme(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        MsgBox::Information(this, QStringLiteral("无法读取条件方案：") + f.errorString());
        return false;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(f.read(4 * 1024 * 1024), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        MsgBox::Information(this, QStringLiteral("该文件不是条件方案。"));
        return false;
    }
    const QJsonObject o = doc.object();
    if (o.value(QStringLiteral("window")).toString() != m_spec.window) {
        MsgBox::Information(this, QStringLiteral("该条件方案不属于") + m_spec.title + QStringLiteral("，未载入。"));
        return false;
    }
    const QString problem = applyScheme(o);
    if (!problem.isEmpty()) {
        MsgBox::Information(this, QStringLiteral("条件方案有误，未载入：") + problem);
        return false;
    }
    return true;
}
