/*
 * Builds the five-star window and connects its fields to the generator and the winning check.
 * CurrentConditions copies the fields and the shared TiaoJian5Xing record into one
 * FiveStar::Conditions, from which StartZhuoHao generates the output. A watched edit leads to
 * RefreshRongCuo, which hides outdated results and chooses the tolerance buttons to show. After a
 * draw, CheckZhongJiang marks the conditions, looks for the drawn number in the output and may
 * renew the signature lists. Code that changes several fields at once sets m_quiet and then
 * refreshes once, and picked texts must be cleared in the record as well as in their field.
 */
#include "generation/five_star_window.h"

#include "data/data_store.h"
#include "data/draw_list_model.h"
#include "generation/condition_records.h"
#include "generation/five_star_pickers.h"
#include "generation/store_five_digit_lookup.h"
#include "generation/winning_check.h"
#include "model/base_set_text.h"
#include "ui/base_set_field.h"
#include "ui/bring_to_front.h"
#include "ui/count_label.h"
#include "ui/message_box.h"
#include "ui/toggle_button.h"
#include "ui/winning_check_registry.h"

#include <QAction>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A QPointer becomes null when the window is deleted, for example together with its owner, so Open
// then builds a new one.
QPointer<Frm5Xing> g_instance;

constexpr int kMarkSize = 16;

// A filled disc of the mark's size; sign then draws the white sign on it.
template <typename Sign>
QPixmap roundMark(const QColor &fill, Sign sign)
{
    QPixmap pm(kMarkSize, kMarkSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    // The half-pixel inset keeps the antialiased edge inside the pixmap: the disc spans 0.5 to
    // 15.5 of 16 pixels.
    p.drawEllipse(QRectF(0.5, 0.5, kMarkSize - 1, kMarkSize - 1));
    sign(p);
    return pm;
}

// Both ends are included: 0 to 9 gives ten captions, and 1 to 4 with "码" gives "1码" to "4码".
QStringList digitCaptions(int from, int to, const QString &suffix = {})
{
    QStringList out;
    for (int d = from; d <= to; ++d)
        out << QString::number(d) + suffix;
    return out;
}

// Sets bits but does not clear any, so the bitset has to arrive empty. The offset is added to the
// button index: with offset 1 the first button sets bit 1. An index of N or more makes bitset::set
// throw.
template <std::size_t N>
void readRow(const ToggleRow *row, std::bitset<N> &bits, int offset = 0)
{
    for (int i = 0; i < row->size(); ++i)
        if (row->isChecked(i))
            bits.set(static_cast<std::size_t>(i + offset));
}

// The reverse of readRow, with the same offset. Every button is written, ticked or not, so the
// caller holds m_quiet to avoid a refresh for each change.
template <std::size_t N>
void writeRow(ToggleRow *row, const std::bitset<N> &bits, int offset = 0)
{
    for (int i = 0; i < row->size(); ++i)
        row->setChecked(i, bits.test(static_cast<std::size_t>(i + offset)));
}

// Callers set m_quiet around this and refresh once afterwards.
void clearRow(ToggleRow *row)
{
    for (int i = 0; i < row->size(); ++i)
        row->setChecked(i, false);
}

// The widgets become children of the new box when they enter its layout, whatever parent they were
// created with.
QWidget *hbox(QWidget *parent, std::initializer_list<QWidget *> widgets, bool stretch = false)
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

void keepPlaceWhenHidden(QWidget *w)
{
    QSizePolicy p = w->sizePolicy();
    // The window's size is fixed to its layout, so without this it would change size whenever a
    // mark, the result or the progress bar came or went.
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
}

}  // namespace

// ---- FocusFrame ------------------------------------------------------------

FocusFrame::FocusFrame(QWidget *field, QWidget *parent) : QFrame(parent), m_field(field)
{
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);  // the frame stands just outside the field
    // Adding the field to this layout also makes the frame its parent, so the field must have left
    // its former layout first.
    l->addWidget(field);
    field->installEventFilter(this);
    // The field may already have the focus, and then no FocusIn would arrive to tell.
    m_focused = field->hasFocus();
}

bool FocusFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        m_focused = event->type() == QEvent::FocusIn;
        update();
    }
    // The event is only observed and goes on to the field, which needs it for its own cursor and
    // selection.
    return QFrame::eventFilter(watched, event);
}

void FocusFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(color());
    // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size, so
    // it is shrunk by one to keep them inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// ---- Frm5Xing ----------------------------------------------------------------

Frm5Xing *Frm5Xing::Open(const Frm5XingEnv &env, QWidget *owner)
{
    // The environment and owner count only when the window is created; a later call with other
    // values just brings the existing window to the front.
    if (!g_instance)
        g_instance = new Frm5Xing(env, owner);
    BringToFront(g_instance);
    return g_instance;
}

Frm5Xing *Frm5Xing::Instance()
{
    return g_instance;
}

Frm5Xing::Frm5Xing(const Frm5XingEnv &env, QWidget *owner)
    : QWidget(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_env(env), m_owner(owner)
{
    setObjectName(QStringLiteral("Frm5Xing"));
    setWindowTitle(QStringLiteral("五星做号"));
    build();
    UpdateJiangHao();
    // Registered after build, because CheckZhongJiang uses the widgets made there.
    WinningCheckRegistry::Register(this, [this] { CheckZhongJiang(); });
}

Frm5Xing::~Frm5Xing() = default;

QPixmap Frm5Xing::DuiPicture()
{
    return roundMark(QColor(0, 150, 60), [](QPainter &p) {
        p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath tick;
        tick.moveTo(4, 8.5);
        tick.lineTo(7, 11.5);
        tick.lineTo(12, 5);
        // The disc's brush is still set, and drawPath would fill the open tick with it.
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    });
}

QPixmap Frm5Xing::ErrPicture()
{
    return roundMark(QColor(220, 30, 30), [](QPainter &p) {
        p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5, 5), QPointF(11, 11));
        p.drawLine(QPointF(11, 5), QPointF(5, 11));
    });
}

QLineEdit *Frm5Xing::lineEdit(const QString &name)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(name);
    return e;
}

QPushButton *Frm5Xing::button(const QString &caption, const QString &name)
{
    auto *b = new QPushButton(caption, this);
    b->setAutoDefault(false);
    if (!name.isEmpty())
        b->setObjectName(name);
    // Short captions ("清", "选") need no more room than their text.
    const QFontMetrics fm(b->font());
    // Room for the text plus one text height, but at least two text heights. A caption 14 pixels
    // wide at height 16 gives max(30, 32) = 32, used only if the style's own width is larger.
    const int wanted = std::max(fm.horizontalAdvance(caption) + fm.height(), 2 * fm.height());
    if (wanted < b->sizeHint().width())
        b->setFixedWidth(wanted);
    return b;
}

// Puts a hidden mark label beside a condition's box. The slot indexes both m_groups and m_marks
// and has to equal the condition's place in the array returned by FiveStar::MarkTiaoJian, because
// the marks are shown by that index.
QWidget *Frm5Xing::withMark(QGroupBox *box, int slot)
{
    m_groups[static_cast<std::size_t>(slot)] = box;
    auto *mark = new QLabel(this);
    mark->setObjectName(QStringLiteral("Image%1").arg(slot));
    mark->setFixedSize(kMarkSize, kMarkSize);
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

void Frm5Xing::watch(QLineEdit *field)
{
    connect(field, &QLineEdit::textChanged, this, [this] {
        // Tested when the signal arrives, so m_quiet must stay set until the last of a series of
        // changes is made.
        if (!m_quiet)
            RefreshRongCuo();
    });
}

void Frm5Xing::watch(ToggleRow *row)
{
    connect(row, &ToggleRow::toggled, this, [this] {
        if (!m_quiet)
            RefreshRongCuo();
    });
}

void Frm5Xing::build()
{
    auto *root = new QVBoxLayout(this);
    // The window follows the layout's size hint and cannot be resized by the user.
    root->setSizeConstraint(QLayout::SetFixedSize);  // fixed border
    auto *columns = new QHBoxLayout;
    root->addLayout(columns);
    auto *left = new QVBoxLayout;
    auto *middle = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(middle);
    columns->addLayout(right, 1);
    const auto groupBox = [this](const QString &caption) {
        auto *g = new QGroupBox(caption, this);
        g->setProperty("caption", caption);
        return g;
    };

    // -- left column --------------------------------------------------------
    {  // slot 0 基本大底
        auto *g = groupBox(QStringLiteral("基本大底"));
        auto *l = new QVBoxLayout(g);
        m_baseSet = new BaseSetField({QStringLiteral("粘贴"), QStringLiteral("反集"), QStringLiteral("清空")}, g);
        m_baseSet->edit()->setObjectName(QStringLiteral("RichTextBox3"));
        m_baseSet->setTidyOnChange(true);
        m_baseSet->setCountWidth(5);
        m_baseSet->edit()->setFixedHeight(70);
        // Relies on BaseSetField having a vertical layout with the edit as its first item. The
        // edit is taken out, wrapped in a FocusFrame and put back at index 0, so the items after
        // it keep their places.
        auto *fl = static_cast<QVBoxLayout *>(m_baseSet->layout());
        fl->removeWidget(m_baseSet->edit());
        m_frames[0] = new FocusFrame(m_baseSet->edit(), m_baseSet);
        fl->insertWidget(0, m_frames[0], 1);
        l->addWidget(m_baseSet);
        connect(m_baseSet, &BaseSetField::textChanged, this, &Frm5Xing::onBaseSetChanged);
        connect(m_baseSet->button(QStringLiteral("反集")), &QPushButton::clicked, this,
                [this] { m_baseSet->setText(ModFunction::FanJi(m_baseSet->edit()->ruleText(), 5)); });
        left->addWidget(withMark(g, FiveStar::JiBenDaDi));
    }
    {  // slot 1 杀定位
        auto *g = groupBox(QStringLiteral("杀定位"));
        auto *l = new QVBoxLayout(g);
        l->setSpacing(2);
        const QStringList labels{QStringLiteral("万位："), QStringLiteral("千位："), QStringLiteral("百位："),
                                 QStringLiteral("十位："), QStringLiteral("个位：")};
        // Index 0 is 万位 and index 4 is 个位; CurrentConditions and applyConditions use the same
        // index for killPosition.
        for (int p = 0; p < 5; ++p) {
            auto *row = new ToggleRow(digitCaptions(0, 9), false, labels[p], g);
            row->setObjectName(QStringLiteral("DingWei%1").arg(p));
            m_position[static_cast<std::size_t>(p)] = row;
            watch(row);
            auto *clear = button(QStringLiteral("清"));
            // The row is captured by value, since the loop variable is gone when the button is
            // clicked.
            connect(clear, &QPushButton::clicked, this, [this, row] {
                // Clearing can change up to ten buttons; the flag turns that into the single
                // refresh below.
                m_quiet = true;
                clearRow(row);
                m_quiet = false;
                RefreshRongCuo();
            });
            l->addWidget(hbox(g, {row, clear}));
        }
        left->addWidget(withMark(g, FiveStar::ShaDingWei));
    }
    {  // slot 2 胆码
        auto *g = groupBox(QStringLiteral("胆码"));
        auto *l = new QVBoxLayout(g);
        l->setSpacing(2);
        m_bankerDigits = new ToggleRow(digitCaptions(0, 9), false, QStringLiteral("胆码："), g);
        // Six buttons, because a five-digit number can hold from 0 to 5 of the digits.
        m_bankerHits = new ToggleRow(digitCaptions(0, 5), false, QStringLiteral("中出："), g);
        m_bankerWeighted = new ToggleButton(QStringLiteral("胆码计重"), g);
        watch(m_bankerDigits);
        watch(m_bankerHits);
        connect(m_bankerWeighted, &QAbstractButton::toggled, this, [this] {
            if (!m_quiet)
                RefreshRongCuo();
        });
        auto *clear = button(QStringLiteral("清"));
        connect(clear, &QPushButton::clicked, this, [this] {
            m_quiet = true;
            clearRow(m_bankerDigits);
            clearRow(m_bankerHits);
            m_bankerWeighted->setChecked(false);
            m_quiet = false;
            RefreshRongCuo();
        });
        l->addWidget(hbox(g, {m_bankerDigits, clear}));
        l->addWidget(hbox(g, {m_bankerHits, m_bankerWeighted}));
        left->addWidget(withMark(g, FiveStar::DanMa));
    }
    {  // slot 3 胆组
        auto *g = groupBox(QStringLiteral("胆组"));
        auto *l = new QVBoxLayout(g);
        l->setSpacing(2);
        m_bankerGroups = lineEdit(QStringLiteral("FlatEdit13"));
        watch(m_bankerGroups);
        l->addWidget(hbox(g, {new QLabel(QStringLiteral("胆码："), g), m_bankerGroups}));
        auto *quick = new QWidget(g);
        auto *ql = new QHBoxLayout(quick);
        ql->setContentsMargins(0, 0, 0, 0);
        ql->setSpacing(3);
        for (const auto &b : FiveStar::kBankerGroupButtons) {
            const QString group = QString::fromUtf16(b.group);
            auto *pb = button(QString::fromUtf16(b.caption));
            // Each button keeps its own copy of the group. The new text goes through setText, so
            // the watched field starts the refresh by itself.
            connect(pb, &QPushButton::clicked, this,
                    [this, group] { m_bankerGroups->setText(FiveStar::AddBankerGroup(m_bankerGroups->text(), group)); });
            ql->addWidget(pb);
        }
        auto *clear = button(QStringLiteral("清"));
        connect(clear, &QPushButton::clicked, this, [this] {
            // m_bankerGroupHits is created further down; the member is read at the click, when it
            // has long been set.
            m_quiet = true;
            clearRow(m_bankerGroupHits);
            m_bankerGroups->clear();
            m_quiet = false;
            RefreshRongCuo();
        });
        ql->addWidget(clear);
        ql->addStretch(1);
        l->addWidget(quick);
        m_bankerGroupHits = new ToggleRow(digitCaptions(0, 8, QStringLiteral("组")), false, QStringLiteral("中出："), g);
        watch(m_bankerGroupHits);
        l->addWidget(m_bankerGroupHits);
        left->addWidget(withMark(g, FiveStar::DanZu));
    }
    {  // slot 4 杀跨度
        auto *g = groupBox(QStringLiteral("杀跨度"));
        auto *l = new QVBoxLayout(g);
        m_spans = new ToggleRow(digitCaptions(0, 9), false, QStringLiteral("跨度："), g);
        watch(m_spans);
        l->addWidget(m_spans);
        left->addWidget(withMark(g, FiveStar::ShaKuaDu));
    }
    {  // slot 15 杀二码组合
        auto *g = groupBox(QStringLiteral("杀二码组合"));
        auto *l = new QVBoxLayout(g);
        m_pairs = lineEdit(QStringLiteral("FlatEdit15"));
        watch(m_pairs);
        // eventFilter looks for this field losing the focus and then has its text checked.
        m_pairs->installEventFilter(this);
        auto *clear = button(QStringLiteral("清"));
        // A single field changes here, so its own textChanged signal brings the one refresh and
        // m_quiet is not needed.
        connect(clear, &QPushButton::clicked, m_pairs, &QLineEdit::clear);
        l->addWidget(hbox(g, {new QLabel(QStringLiteral("二码："), g), m_pairs, clear}));
        left->addWidget(withMark(g, FiveStar::ShaErMaZuHe));
    }
    left->addStretch(1);

    // -- middle column ------------------------------------------------------
    // A picked condition: field, picker button(s) and "清".
    const auto pickedField = [&](int slot, const QString &caption, const QString &label, const QString &name,
                                 const QString &pick) {
        auto *g = groupBox(caption);
        auto *l = new QHBoxLayout(g);
        QLineEdit *field = lineEdit(name);
        field->setMinimumWidth(label.isEmpty() ? 90 : 200);
        watch(field);
        if (!label.isEmpty())
            l->addWidget(new QLabel(label, g));
        l->addWidget(field, 1);
        auto *pickButton = button(pick);
        connect(pickButton, &QPushButton::clicked, this, [this, slot] { openPicker(slot); });
        l->addWidget(pickButton);
        auto *clear = button(QStringLiteral("清"));
        connect(clear, &QPushButton::clicked, this, [this, slot, field] {
            // The record has to be emptied too: openPicker writes the record back into the field
            // even after a cancel, so a pick cleared only in the field would come back.
            TiaoJian5Xing &r = TiaoJian5XingRecord();
            switch (slot) {
            case FiveStar::ShaHeZhi: r.HeZhi.clear(); break;
            case FiveStar::Sha012Lu: r.Lu012.clear(); break;
            case FiveStar::ShaDaXiao: r.DaXiao.clear(); break;
            case FiveStar::ShaJiOu: r.JiOu.clear(); break;
            case FiveStar::ShaBianZhong: r.BianZhong.clear(); break;
            case FiveStar::ShaXingTai: r.XingTai.clear(); break;
            default: break;
            }
            // Comes after the record is emptied, because this change starts a refresh that reads
            // the conditions.
            field->clear();
        });
        l->addWidget(clear);
        // The caller gets both the box to place and the field to keep in its own member.
        return std::pair{withMark(g, slot), field};
    };
    const QString choose = QStringLiteral("选择");
    const QString pick = QStringLiteral("选");
    {
        auto [w, f] = pickedField(FiveStar::ShaHeZhi, QStringLiteral("杀和值"), QStringLiteral("和值："),
                                  QStringLiteral("FlatEdit1"), choose);
        m_sums = f;
        middle->addWidget(w);
    }
    {
        auto [w, f] = pickedField(FiveStar::Sha012Lu, QStringLiteral("杀012路"), QStringLiteral("012路："),
                                  QStringLiteral("FlatEdit2"), choose);
        m_road012 = f;
        middle->addWidget(w);
    }
    {
        auto [w1, f1] = pickedField(FiveStar::ShaDaXiao, QStringLiteral("杀大小"), {}, QStringLiteral("FlatEdit4"), pick);
        auto [w2, f2] = pickedField(FiveStar::ShaJiOu, QStringLiteral("杀奇偶"), {}, QStringLiteral("FlatEdit5"), pick);
        m_bigSmall = f1;
        m_oddEven = f2;
        middle->addWidget(hbox(this, {w1, w2}));
    }
    {
        auto [w1, f1] =
            pickedField(FiveStar::ShaBianZhong, QStringLiteral("杀边中"), {}, QStringLiteral("FlatEdit6"), pick);
        auto [w2, f2] = pickedField(FiveStar::ShaXingTai, QStringLiteral("杀形态"), {}, QStringLiteral("FlatEdit7"), pick);
        m_edgeMiddle = f1;
        m_shapes = f2;
        middle->addWidget(hbox(this, {w1, w2}));
    }
    {  // slots 11 and 12: recent two-digit sums and differences
        const auto signatureGroup = [&](bool difference) {
            const int slot = difference ? FiveStar::ShaRiMaCha : FiveStar::ShaRiMaHe;
            auto *g = groupBox(difference ? QStringLiteral("杀最近二码差") : QStringLiteral("杀最近二码和"));
            auto *l = new QHBoxLayout(g);
            QLineEdit *periods = lineEdit(difference ? QStringLiteral("FlatEdit11") : QStringLiteral("FlatEdit10"));
            // Set before watch connects the field. A refresh at this point would use m_tolerance,
            // m_result and m_time, which are not created yet.
            periods->setText(QStringLiteral("0"));
            periods->setFixedWidth(44);
            watch(periods);
            auto *select = button(QStringLiteral("选"));
            auto *look = button(QStringLiteral("查"));
            auto *clear = button(QStringLiteral("清"));
            connect(select, &QPushButton::clicked, this, [this, difference] { openSignaturePicker(difference); });
            connect(look, &QPushButton::clicked, this, [this, difference] { openSignatureViewer(difference); });
            connect(clear, &QPushButton::clicked, this, [this, difference] { clearSignatures(difference); });
            l->addWidget(new QLabel(QStringLiteral("期数："), g));
            l->addWidget(periods);
            l->addWidget(select);
            l->addWidget(look);
            l->addWidget(clear);
            (difference ? m_diffPeriods : m_sumPeriods) = periods;
            return withMark(g, slot);
        };
        QWidget *sum = signatureGroup(false);
        QWidget *diff = signatureGroup(true);
        middle->addWidget(hbox(this, {sum, diff}));
    }
    {  // slot 13 杀最近开出号
        auto *g = groupBox(QStringLiteral("杀最近开出号"));
        auto *l = new QVBoxLayout(g);
        l->addWidget(new QLabel(QStringLiteral("号码："), g));
        m_recent = new BaseSetField({QStringLiteral("加载"), QStringLiteral("清空")}, g);
        m_recent->edit()->setObjectName(QStringLiteral("RichTextBox2"));
        m_recent->setCountWidth(5);
        m_recent->edit()->setFixedHeight(70);
        auto *fl = static_cast<QVBoxLayout *>(m_recent->layout());
        fl->removeWidget(m_recent->edit());
        m_frames[1] = new FocusFrame(m_recent->edit(), m_recent);
        fl->insertWidget(0, m_frames[1], 1);
        m_recentPeriods = new QSpinBox(m_recent);
        m_recentPeriods->setObjectName(QStringLiteral("FlatEdit8"));
        // The count is not watched: changing it affects nothing until 加载 is clicked.
        m_recentPeriods->setRange(1, 99999);
        m_recentPeriods->setValue(1000);
        // With the framed edit at index 0, the item at index 1 is expected to be the button row.
        // The count is put in front of the buttons only if that item is a horizontal layout.
        if (auto *row = qobject_cast<QHBoxLayout *>(fl->itemAt(1)->layout())) {
            row->insertWidget(0, new QLabel(QStringLiteral("期数："), m_recent));
            row->insertWidget(1, m_recentPeriods);
        }
        m_load = m_recent->button(QStringLiteral("加载"));
        connect(m_load, &QPushButton::clicked, this, &Frm5Xing::loadRecentNumbers);
        // The watch overloads take line edits and toggle rows, so this field gets the same quiet
        // test in a connection of its own.
        connect(m_recent, &BaseSetField::textChanged, this, [this] {
            if (!m_quiet)
                RefreshRongCuo();
        });
        l->addWidget(m_recent);
        middle->addWidget(withMark(g, FiveStar::ShaKaiChuHao));
    }
    // This row is not watched, so ticking a tolerance leaves the marks and the result line
    // standing.
    m_tolerance = new ToggleRow(digitCaptions(0, 9), false, QStringLiteral("容错："), this);
    m_tolerance->setObjectName(QStringLiteral("RongCuo"));
    m_tolerance->setChecked(0, true);
    middle->addWidget(m_tolerance);
    middle->addStretch(1);

    // -- right column -------------------------------------------------------
    {  // slot 14 杀同位直落码
        auto *g = groupBox(QStringLiteral("杀同位直落码"));
        auto *l = new QVBoxLayout(g);
        // The captions start at 1, so this row is read and written with offset 1 to make bit 1
        // stand for "1码".
        m_directFall = new ToggleRow(digitCaptions(1, 4, QStringLiteral("码")), false, {}, g);
        watch(m_directFall);
        l->addWidget(m_directFall);
        right->addWidget(withMark(g, FiveStar::ShaZhiLuoMa));
    }
    m_output = new BaseSetField({QStringLiteral("反选"), QStringLiteral("复制")}, this);
    m_output->edit()->setObjectName(QStringLiteral("RichTextBox1"));
    m_output->setCountWidth(5);
    m_output->edit()->setMinimumSize(250, 330);
    {
        // The found entry stays visible when the field has no focus.
        QPalette p = m_output->edit()->palette();
        p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
        p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
        m_output->edit()->setPalette(p);
        auto *fl = static_cast<QVBoxLayout *>(m_output->layout());
        fl->removeWidget(m_output->edit());
        m_frames[2] = new FocusFrame(m_output->edit(), m_output);
        fl->insertWidget(0, m_frames[2], 1);
    }
    connect(m_output->button(QStringLiteral("反选")), &QPushButton::clicked, this,
            [this] { m_output->setText(ModFunction::FanJi(m_output->edit()->ruleText(), 5)); });
    connect(m_output, &BaseSetField::textChanged, this, &Frm5Xing::onOutputChanged);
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
    m_progress = new QProgressBar(this);
    // The done value that Generate reports is shown directly on this scale.
    m_progress->setRange(0, 100);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(12);
    keepPlaceWhenHidden(m_progress);
    m_progress->hide();
    right->addWidget(m_progress);
    m_start = new QToolButton(this);
    m_start->setObjectName(QStringLiteral("ButStartZhuoHao"));
    m_start->setText(QStringLiteral("开始做号"));
    // A click on the button itself starts the generation, and only its arrow opens the menu.
    m_start->setPopupMode(QToolButton::MenuButtonPopup);
    m_start->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_menu = new QMenu(m_start);
    m_autoRenew = m_menu->addAction(QStringLiteral("开奖后自动更新二码和（差）"));
    m_autoRenew->setCheckable(true);
    m_menu->addSeparator();
    m_clearAll = m_menu->addAction(QStringLiteral("清除所有条件"));
    connect(m_clearAll, &QAction::triggered, this, &Frm5Xing::clearAllConditions);
    m_start->setMenu(m_menu);
    connect(m_start, &QToolButton::clicked, this, &Frm5Xing::StartZhuoHao);
    auto *clearOutput = new QPushButton(QStringLiteral("清空号码"), this);
    clearOutput->setObjectName(QStringLiteral("ButClearHaoMa"));
    clearOutput->setAutoDefault(false);
    connect(clearOutput, &QPushButton::clicked, this, [this] {
        // Only the output and what was said about it go; the conditions and the record stay.
        m_output->clear();
        hideMarks();
        m_result->hide();
    });
    // A tool button is usually lower than a push button, so it takes the other's height to stand
    // level beside it.
    m_start->setMinimumHeight(clearOutput->sizeHint().height());
    m_start->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *actions = new QHBoxLayout;
    actions->addWidget(m_start, 1);
    actions->addWidget(clearOutput, 1);
    right->addLayout(actions);

    // -- bottom ---------------------------------------------------------------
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

FiveStar::Conditions Frm5Xing::CurrentConditions() const
{
    // A fresh object, as readRow needs empty bitsets. The result is a snapshot, so later edits of
    // the fields do not reach a copy already handed out.
    FiveStar::Conditions c;
    c.baseSet = m_baseSet->edit()->ruleText();
    for (std::size_t p = 0; p < 5; ++p)
        readRow(m_position[p], c.killPosition[p]);
    readRow(m_bankerDigits, c.bankerDigits);
    readRow(m_bankerHits, c.bankerHits);
    c.bankerWeighted = m_bankerWeighted->isChecked();
    c.bankerGroups = m_bankerGroups->text();
    readRow(m_bankerGroupHits, c.bankerGroupHits);
    readRow(m_spans, c.spans);
    c.sums = m_sums->text();
    c.road012 = m_road012->text();
    c.bigSmall = m_bigSmall->text();
    c.oddEven = m_oddEven->text();
    c.edgeMiddle = m_edgeMiddle->text();
    c.shapes = m_shapes->text();
    c.sumPeriods = m_sumPeriods->text();
    c.diffPeriods = m_diffPeriods->text();
    // The window has fields only for the two period counts; the signature lists themselves are
    // kept in the shared record.
    c.TakeLists(TiaoJian5XingRecord());
    c.recentNumbers = m_recent->edit()->ruleText();
    readRow(m_directFall, c.directFall, 1);
    c.pairs = m_pairs->text();
    // The number from the last UpdateJiangHao, which may still be empty if no draw has been seen.
    c.newJiangHao = m_newJiangHao;
    c.toleranceTicked.reset();
    c.toleranceShown.reset();
    for (int i = 0; i < 10; ++i) {
        c.toleranceTicked.set(static_cast<std::size_t>(i), m_tolerance->isChecked(i));
        // isHidden tells whether the button itself was hidden. isVisible would be false for all
        // ten buttons while the window is closed, although RefreshRongCuo had chosen to show some.
        c.toleranceShown.set(static_cast<std::size_t>(i), !m_tolerance->button(i)->isHidden());
    }
    return c;
}

void Frm5Xing::applyConditions(const FiveStar::Conditions &c)
{
    // Writes the condition fields without a refresh, so the caller runs RefreshRongCuo afterwards.
    // The tolerance row, the drawn numbers and the shared record are not touched here.
    m_quiet = true;
    m_baseSet->setText(c.baseSet);
    for (std::size_t p = 0; p < 5; ++p)
        writeRow(m_position[p], c.killPosition[p]);
    writeRow(m_bankerDigits, c.bankerDigits);
    writeRow(m_bankerHits, c.bankerHits);
    m_bankerWeighted->setChecked(c.bankerWeighted);
    m_bankerGroups->setText(c.bankerGroups);
    writeRow(m_bankerGroupHits, c.bankerGroupHits);
    writeRow(m_spans, c.spans);
    m_sums->setText(c.sums);
    m_road012->setText(c.road012);
    m_bigSmall->setText(c.bigSmall);
    m_oddEven->setText(c.oddEven);
    m_edgeMiddle->setText(c.edgeMiddle);
    m_shapes->setText(c.shapes);
    m_sumPeriods->setText(c.sumPeriods);
    m_diffPeriods->setText(c.diffPeriods);
    m_recent->setText(c.recentNumbers);
    writeRow(m_directFall, c.directFall, 1);
    m_pairs->setText(c.pairs);
    m_quiet = false;
}

void Frm5Xing::hideMarks()
{
    for (QLabel *m : m_marks)
        m->hide();
}

void Frm5Xing::RefreshRongCuo()
{
    // The result, time and marks belong to the conditions before the change, so they go first.
    m_result->hide();
    m_time->hide();
    hideMarks();
    // The row ends at 9, so twelve conditions in force count as 9.
    const int inForce = std::min(static_cast<int>(FiveStar::InForce(CurrentConditions()).count()), 9);
    const FiveStar::DigitToggles shown = FiveStar::ShownTolerance(inForce);
    // Hiding a button does not untick it, which is why CurrentConditions reports ticked and shown
    // buttons separately.
    for (int i = 0; i < 10; ++i)
        m_tolerance->button(i)->setVisible(shown.test(static_cast<std::size_t>(i)));
}

void Frm5Xing::onBaseSetChanged()
{
    if (m_quiet)
        return;
    const QString text = m_baseSet->edit()->ruleText();
    // A text that is still being typed is often not well-formed; the refresh waits until it is, or
    // until the field is empty.
    if (text.isEmpty() || ModFunction::IsWellFormedDaDi(text, 5))
        RefreshRongCuo();
}

void Frm5Xing::onOutputChanged()
{
    m_zhuoHaoHaoMa = m_output->text();
}

FiveDigitLookup *Frm5Xing::lookup()
{
    // A lookup from the environment comes first and stays the property of whoever supplied it.
    if (m_env.lookup)
        return m_env.lookup;
    // Made on first need and kept, so later runs and checks share one lookup.
    if (!m_ownLookup)
        m_ownLookup = std::make_unique<StoreFiveDigitLookup>(m_env.dataDir);
    return m_ownLookup.get();
}

void Frm5Xing::StartZhuoHao()
{
    m_result->hide();
    hideMarks();
    m_time->hide();
    // The old numbers go before the run, so they cannot be taken for the output of the new
    // conditions.
    m_output->clear();
    m_start->setEnabled(false);

    // Read once before the run, so the generation works on one fixed state of the window.
    const FiveStar::Conditions c = CurrentConditions();
    m_progress->setValue(0);
    m_progress->show();
    const FiveStar::Result r = FiveStar::Generate(c, lookup(), [this](int done) { m_progress->setValue(done); });
    // Generate works on a copy of the conditions, so its tick of tolerance 0 has to be brought
    // back to the button.
    if (r.tolerance.tickedZero)
        m_tolerance->setChecked(0, true);
    m_output->setText(r.numbers);

    m_start->setEnabled(true);
    m_progress->hide();
}

void Frm5Xing::UpdateJiangHao()
{
    // Without a draw list both numbers keep their last values.
    if (!m_env.draws)
        return;
    const QList<DrawRow> &draws = m_env.draws->Draws();
    // A missing row or an empty number does not overwrite what is known, so a check can still run
    // with the earlier draw.
    if (!draws.isEmpty() && !draws[0].kaiJiangHao.isEmpty())
        m_newJiangHao = draws[0].kaiJiangHao;
    // Despite its name the member holds the second row, the draw before the newest.
    if (draws.size() > 1 && !draws[1].kaiJiangHao.isEmpty())
        m_firstJiangHao = draws[1].kaiJiangHao;
}

void Frm5Xing::MarkTiaoJian()
{
    const auto marks = FiveStar::MarkTiaoJian(CurrentConditions(), m_newJiangHao, m_firstJiangHao, lookup());
    for (std::size_t i = 0; i < marks.size(); ++i) {
        // None leaves the label as it is; hiding marks is the work of hideMarks.
        if (marks[i] == FiveStar::Mark::None)
            continue;
        const bool hit = marks[i] == FiveStar::Mark::Hit;
        m_marks[i]->setPixmap(hit ? DuiPicture() : ErrPicture());
        // The property records which picture is shown, since a pixmap cannot be asked.
        m_marks[i]->setProperty("mark", hit ? QStringLiteral("dui") : QStringLiteral("err"));
        m_marks[i]->show();
    }
}

void Frm5Xing::CheckZhongJiang()
{
    // Has to come first, because both the marks and the output check below use m_newJiangHao.
    UpdateJiangHao();
    MarkTiaoJian();

    BaseSetEdit *out = m_output->edit();
    // Takes toPlainText and not ruleText, because the returned start is used as a cursor position
    // in the same document.
    const WinningCheck::Outcome o = WinningCheck::CheckOutput(out->toPlainText(), m_newJiangHao, 5);
    if (o.hit) {
        QTextCursor cursor = out->textCursor();
        cursor.setPosition(static_cast<int>(o.start));
        // KeepAnchor turns the move into a selection: start 12 and length 5 select positions 12 to
        // 17.
        cursor.setPosition(static_cast<int>(o.start + o.length), QTextCursor::KeepAnchor);
        out->setTextCursor(cursor);
        out->ensureCursorVisible();
    }
    // Text and colour both come from the outcome, so a miss is shown through the same lines as a
    // hit.
    m_result->setText(o.text);
    QPalette p = m_result->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgb(static_cast<QRgb>(o.rgb)));
    m_result->setPalette(p);
    m_result->show();
    // A clock in the environment replaces the system clock; the pickers choose their date in the
    // same way.
    const QDateTime now = m_env.now ? m_env.now() : QDateTime::currentDateTime();
    m_time->setText(WinningCheck::TimeText(now.time()));
    m_time->show();

    if (!m_autoRenew->isChecked())
        return;
    QGroupBox *sumBox = m_groups[FiveStar::ShaRiMaHe];
    QGroupBox *diffBox = m_groups[FiveStar::ShaRiMaCha];
    // Works on the shared record itself, so the next CurrentConditions sees renewed lists. The two
    // flags tell which captions to change.
    const FiveStar::Renewal r = FiveStar::RenewRecentLists(TiaoJian5XingRecord(), m_newJiangHao, m_sumPeriods->text(),
                                                           m_diffPeriods->text(), lookup());
    const QString updating = QStringLiteral("正在更新...");
    if (r.sumUpdating)
        setGroupCaption(sumBox, updating, QColor(255, 0, 0));
    if (r.diffUpdating)
        setGroupCaption(diffBox, updating, QColor(255, 0, 0));
    // The window can be deleted while pause runs its event loop, and after that no member may be
    // touched, not even the two boxes.
    QPointer<Frm5Xing> alive(this);
    // A check that arrives during the wait runs nested inside it, and this call goes on only after
    // that one has returned.
    pause(m_pauseMs);
    if (!alive)
        return;
    // Both captions are put back, whichever of them was changed.
    setGroupCaption(sumBox, QStringLiteral("杀最近二码和"), QColor(0, 0, 0));
    setGroupCaption(diffBox, QStringLiteral("杀最近二码差"), QColor(0, 0, 0));
}

void Frm5Xing::setGroupCaption(QGroupBox *box, const QString &caption, const QColor &color)
{
    box->setTitle(caption);
    box->setProperty("captionColor", color);
    // Black stands for the normal look: the style sheet is emptied, so the title returns to the
    // style's own colour.
    box->setStyleSheet(color == QColor(0, 0, 0) ? QString()
                                                : QStringLiteral("QGroupBox::title { color: %1; }").arg(color.name()));
}

void Frm5Xing::pause(int ms)
{
    // Timer ticks, draws and clicks go on while the captions show the renewal.
    QEventLoop loop;
    // The loop is the timer's context object, so the timer cannot fire into a loop that no longer
    // exists.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void Frm5Xing::openPicker(int slot)
{
    using FiveStarPickers::Kind;
    // The record is the source here: in this window typed text is not copied into it, so after the
    // picker the field shows the record's text.
    TiaoJian5Xing &r = TiaoJian5XingRecord();
    // Keeps picker, record text and field of a slot together, so one switch decides all three.
    struct Target
    {
        Kind kind;
        QString *record;
        QLineEdit *field;
    };
    Target t{};
    switch (slot) {
    case FiveStar::ShaHeZhi: t = {Kind::HeZhi, &r.HeZhi, m_sums}; break;
    case FiveStar::Sha012Lu: t = {Kind::Lu012, &r.Lu012, m_road012}; break;
    case FiveStar::ShaDaXiao: t = {Kind::DaXiao, &r.DaXiao, m_bigSmall}; break;
    case FiveStar::ShaJiOu: t = {Kind::JiOu, &r.JiOu, m_oddEven}; break;
    case FiveStar::ShaBianZhong: t = {Kind::BianZhong, &r.BianZhong, m_edgeMiddle}; break;
    case FiveStar::ShaXingTai: t = {Kind::XingTai, &r.XingTai, m_shapes}; break;
    // The other slots have no picker of this kind, and t would hold null pointers.
    default: return;
    }
    const QDate today = (m_env.now ? m_env.now() : QDateTime::currentDateTime()).date();
    FiveStarPickers::Open(t.kind, {m_env.store, today}, this);
    // Confirmed or not: after a cancel the field shows the last confirmed pick again.
    t.field->setText(*t.record);
}

void Frm5Xing::openSignaturePicker(bool difference)
{
    const QDate today = (m_env.now ? m_env.now() : QDateTime::currentDateTime()).date();
    FiveStarPickers::Open(difference ? FiveStarPickers::Kind::RiMaCha : FiveStarPickers::Kind::RiMaHe,
                          {m_env.store, today}, this);
    const TiaoJian5Xing &r = TiaoJian5XingRecord();
    QLineEdit *periods = difference ? m_diffPeriods : m_sumPeriods;
    // Read from the record after the picker has returned, so a cancel shows the count that was
    // already there.
    periods->setText(QString::number(difference ? r.RiMaChaQiShu : r.RiMaHeQiShu));
}

void Frm5Xing::openSignatureViewer(bool difference)
{
    // Must be set before the viewer opens, since it is how the viewer learns which list to show.
    TiaoJian5XingRecord().LookKind = difference ? 2 : 1;
    const QDate today = (m_env.now ? m_env.now() : QDateTime::currentDateTime()).date();
    FiveStarPickers::Open(FiveStarPickers::Kind::LookRiMa, {m_env.store, today}, this);
}

void Frm5Xing::clearSignatures(bool difference)
{
    TiaoJian5Xing &r = TiaoJian5XingRecord();
    if (difference) {
        // The record is cleared before the field, because the text change starts a refresh that
        // reads the lists from the record.
        r.ClearRiMaCha();
        m_diffPeriods->setText(QStringLiteral("0"));
    } else {
        r.ClearRiMaHe();
        m_sumPeriods->setText(QStringLiteral("0"));
    }
}

void Frm5Xing::loadRecentNumbers()
{
    m_load->setEnabled(false);
    // An unreadable data file leaves the field as the user had it.
    const bool readable = m_env.store && m_env.store->IsOpen();
    QStringList numbers;
    // Decides both the reading here and the writing below. A readable store without draws still
    // replaces the field's text.
    if (readable)
        for (const KaiJiangRecord &r :
             m_env.store->RecentDraws(m_recentPeriods->text(), DataStore::DrawOrder::ByQiHao))
            numbers << r.kaiJiangHao;
    m_load->setEnabled(true);
    if (readable)
        m_recent->setText(FiveStar::RecentNumbersText(numbers));
}

void Frm5Xing::clearAllConditions()
{
    FiveStar::Conditions c = CurrentConditions();
    // Clears the copy and the shared record together. If the record were left alone, old signature
    // lists and picks would return with the next read.
    FiveStar::ClearAll(c, TiaoJian5XingRecord());
    applyConditions(c);
    // applyConditions ran quietly, so this is the only refresh for the whole form.
    RefreshRongCuo();
}

void Frm5Xing::checkPairField()
{
    // Tested again at this point, because the call was queued and the text may have changed since
    // the focus left. An empty field is allowed.
    if (m_pairs->text().isEmpty() || FiveStar::IsPairFieldValid(m_pairs->text()))
        return;
    MsgBox::Show(this, MsgBox::Icon::Information, MsgBox::TiShi(), FiveStar::PairFieldMessage());
    // The focus returns only after the message is closed, so the user can correct the text at
    // once.
    m_pairs->setFocus(Qt::OtherFocusReason);
}

bool Frm5Xing::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pairs && event->type() == QEvent::FocusOut) {
        // Only a move to another control checks the field, not a window switch.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // The check is queued with a zero timer because a message box opened inside FocusOut would
        // start its own event loop in the middle of the focus change.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            QTimer::singleShot(0, this, &Frm5Xing::checkPairField);
    }
    // Passed on, so the line edit still handles the loss of focus itself.
    return QWidget::eventFilter(watched, event);
}

void Frm5Xing::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Centred at the first showing only; later openings keep the place the user chose.
    if (m_centred)
        return;
    m_centred = true;
    if (QScreen *s = screen()) {
        // The frame with its title bar is centred, and move also takes the frame's corner. A plain
        // geometry would leave the window too low by part of the title bar.
        QRect frame = frameGeometry();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
}

void Frm5Xing::closeEvent(QCloseEvent *event)
{
    // Hidden, not destroyed: every setting and the output stay for the next opening.
    event->accept();
    // Brings a minimized owner back, so that closing this window does not leave the user with only
    // a taskbar entry.
    if (m_owner && m_owner->isMinimized())
        m_owner->showNormal();
}
