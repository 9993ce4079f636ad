// The builders of the groups the generation windows share: each makes its slot's
// group, with the mark picture before the caption, and keeps the controls the
// base works with.

#include "gui/generation/generation_window.h"

#include "core/model/base_set_text.h"
#include "gui/widgets/base_set_field.h"
#include "gui/widgets/caption_width.h"
#include "gui/widgets/layout_helpers.h"
#include "gui/widgets/mark_pictures.h"
#include "gui/widgets/position_row.h"
#include "gui/widgets/screen_fit.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Left, top, right and bottom. withMark puts these on the layout the box has at that moment, so a
// builder must give its box a layout before it calls withMark.
const QMargins kGroupMargins(6, 2, 6, 4);
constexpr int kColumnSpacing = 4;

}  // namespace

// Both ends are included: (0, 9) gives ten captions, so a toggle's index equals its digit, and (0,
// 2, "组") gives "0组", "1组", "2组". When `to` is below `from` the list is empty.
QStringList GenerationWindow::digitCaptions(int from, int to, const QString &suffix)
{
    QStringList out;
    for (int d = from; d <= to; ++d)
        out << QString::number(d) + suffix;
    return out;
}

// Unticks one toggle at a time. The clearing buttons here call it inside quietly(), so that a
// watched row costs one recount and not one for each toggle.
void GenerationWindow::clearRow(ToggleRow *row)
{
    for (int i = 0; i < row->size(); ++i)
        row->setChecked(i, false);
}

QGroupBox *GenerationWindow::groupBox(const QString &caption)
{
    auto *g = new QGroupBox(caption, this);
    // The title can be replaced while the window runs; this property still holds the caption the
    // group was built with, so it can be put back.
    g->setProperty("caption", caption);
    return g;
}

QLineEdit *GenerationWindow::lineEdit(const QString &name)
{
    // The window is only the first parent: adding the field to a layout hands it to the widget
    // that layout belongs to.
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

// Registers the group and its mark under `slot` and returns a wrapper holding both, which is what
// a caller puts into a column. m_groups and m_marks must already be longer than `slot`, because
// the indexing is unchecked and adds no entry. A second call with the same slot replaces the
// pointers of the first.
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
    KeepPlaceWhenHidden(mark);
    // An explicit hide() outlasts both the move into the wrapper below and the showing of the
    // window, so no mark appears until something shows it.
    mark->hide();
    m_marks[static_cast<std::size_t>(slot)] = mark;
    auto *w = new QWidget(this);
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    // Before the caption, so that a mark reads with its own group.
    l->addWidget(mark, 0, Qt::AlignTop);
    // The stretch gives spare width to the group; the mark keeps its fixed size.
    l->addWidget(box, 1);
    return w;
}

// `actions` become the field's buttons and their captions are the keys by which builders fetch
// them again with button(caption), so both spellings must agree.
BaseSetField *GenerationWindow::makeBaseSetField(const QStringList &actions, const QString &name, int height,
                                                 QWidget *parent)
{
    auto *f = new BaseSetField(actions, parent);
    f->edit()->setObjectName(name);
    f->setCountWidth(m_spec.width);
    // A height of 0 or less leaves the editor's height to the layout.
    if (height > 0)
        f->edit()->setFixedHeight(height);
    // Frames are kept in the order the fields are built, and focusFrame(index) counts in that
    // order. Building the fields in another order changes which frame an index means.
    if (m_spec.focusFrames)
        m_frames << FrameField(f);
    return f;
}

// The single gate between a changed control and RefreshRongCuo. That method is pure virtual here,
// so a watched control must not change while this base class is still being constructed.
void GenerationWindow::refresh()
{
    if (!m_quiet)
        RefreshRongCuo();
}

// Runs `set` with refreshing held back, then refreshes once, even when nothing changed. `set` is
// called before this returns, so it may capture locals by reference.
void GenerationWindow::quietly(const std::function<void()> &set)
{
    // Keeping the former value makes nested calls work: an inner call puts back true, its
    // refresh() then does nothing, and only the outermost call recounts.
    const bool was = m_quiet;
    m_quiet = true;
    set();
    m_quiet = was;
    // Must follow the restored flag, or the gate in refresh() would still be closed.
    refresh();
}

void GenerationWindow::watch(QLineEdit *field)
{
    // textChanged also fires for setText() and clear(), unlike textEdited, so picked, added and
    // cleared values recount just as typed ones do.
    connect(field, &QLineEdit::textChanged, this, &GenerationWindow::refresh);
}

void GenerationWindow::watch(ToggleRow *row)
{
    connect(row, &ToggleRow::toggled, this, &GenerationWindow::refresh);
}

void GenerationWindow::watch(QAbstractButton *toggle)
{
    // toggled reports a change of state from code as well as from a click, so clearing buttons and
    // loaded values pass through here too.
    connect(toggle, &QAbstractButton::toggled, this, &GenerationWindow::refresh);
}

// Only "反集" is wired here, and the field's changes are not connected to refresh(), unlike those of
// the recent numbers field.
QWidget *GenerationWindow::baseSetGroup(int slot, const QString &name, bool tidy)
{
    auto *g = groupBox(QStringLiteral("基本大底"));
    auto *l = new QVBoxLayout(g);
    BaseSetField *f = makeBaseSetField({QStringLiteral("粘贴"), QStringLiteral("反集"), QStringLiteral("清空")}, name, 70, g);
    f->setTidyOnChange(tidy);
    l->addWidget(f);
    connectComplement(f->button(QStringLiteral("反集")), f, false);
    m_baseSet = f;
    return withMark(g, slot);
}

// Wires the button in one of two ways: a click applies one complement at once, or it opens a menu
// whose entries each apply their own. A non-empty complementMenu wins over Spec::complement.
void GenerationWindow::connectComplement(QPushButton *button, BaseSetField *field, bool clearFirst)
{
    const auto apply = [field, clearFirst](const std::function<QString(const QString &)> &make) {
        // Read before any clearing, since `make` works from the old text.
        const QString text = field->edit()->ruleText();
        if (clearFirst) {
            // Emptied and repainted first, so the old list does not linger while the new one is made.
            field->clear();
            // repaint() draws at once. A mere update() would wait for the event loop, which does
            // not run again until `make` has finished in this same click.
            field->edit()->repaint();
        }
        field->setText(make(text));
    };
    if (m_spec.complementMenu.empty()) {
        const int width = m_spec.width;
        // With no complement of the window's own, FanJi is used with the window's number width.
        // The chosen function and the width are copied into the handler, which runs long after
        // this method has returned.
        auto make = m_spec.complement ? m_spec.complement
                                      : std::function<QString(const QString &)>([width](const QString &text) {
                                            return ModFunction::FanJi(text, width);
                                        });
        connect(button, &QPushButton::clicked, this, [apply, make] { apply(make); });
        return;
    }
    // Owned by the button, so the menu lasts as long as the button that opens it.
    auto *menu = new QMenu(button);
    for (const Spec::MenuItem &item : m_spec.complementMenu) {
        // Each entry gets its own copy of its function, so the handler does not depend on the loop
        // variable.
        const auto make = item.make;
        connect(menu->addAction(item.caption), &QAction::triggered, this, [apply, make] { apply(make); });
    }
    // A pop-up, not a nested loop: the window keeps handling events while it is open.
    connect(button, &QPushButton::clicked, menu,
            [button, menu] { menu->popup(button->mapToGlobal(QPoint(0, button->height()))); });
}

// One row of ten digits for each label. The rows are appended to m_killRows, so killRow(p) matches
// the p-th label only if this builder runs once for a window.
QWidget *GenerationWindow::killPositionGroup(int slot, const QStringList &rowLabels)
{
    auto *g = groupBox(QStringLiteral("杀定位"));
    auto *l = new QVBoxLayout(g);
    l->setSpacing(2);
    for (int p = 0; p < rowLabels.size(); ++p) {
        auto *row = new ToggleRow(digitCaptions(0, 9), false, rowLabels[p], g);
        row->setObjectName(QStringLiteral("DingWei%1").arg(p));
        m_killRows.push_back(row);
        watch(row);
        auto *clear = button(QStringLiteral("清"));
        // Clears this row alone. With four digits ticked, the window recounts once and not four
        // times.
        connect(clear, &QPushButton::clicked, this, [this, row] { quietly([row] { clearRow(row); }); });
        l->addWidget(HBox(g, {row, clear}));
    }
    return withMark(g, slot);
}

// Hit counts run from 0 to highestHit inclusive, so a highestHit of 5 gives six toggles. `out`
// receives pointers to controls that the group owns.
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
    // A copy of the pointers, because `out` refers to the caller's struct and that may be gone
    // when the button is clicked.
    const BankerControls c = out;
    connect(clear, &QPushButton::clicked, this, [this, c] {
        quietly([c] {
            clearRow(c.digits);
            clearRow(c.hits);
            c.weighted->setChecked(false);
        });
    });
    l->addWidget(HBox(g, {out.digits, clear}));
    l->addWidget(HBox(g, {out.hits, out.weighted}));
    return withMark(g, slot);
}

// The quick buttons edit the same text field the user types in, so the field's text is the one
// record of the groups chosen.
QWidget *GenerationWindow::bankerGroupsGroup(int slot, const QString &name, const QString &label,
                                             BankerGroupControls &out, const QString &hitSuffix)
{
    auto *g = groupBox(QStringLiteral("胆组"));
    auto *l = new QVBoxLayout(g);
    l->setSpacing(2);
    QLineEdit *field = lineEdit(name);
    out.field = field;
    watch(field);
    l->addWidget(HBox(g, {new QLabel(label, g), field}));
    auto *quick = new QWidget(g);
    auto *ql = new QHBoxLayout(quick);
    ql->setContentsMargins(0, 0, 0, 0);
    ql->setSpacing(3);
    for (const auto &b : SlotRules::kBankerGroupButtons) {
        // Converted once here and captured by value in the handler of its button.
        const QString group = QString::fromUtf16(b.group);
        auto *pb = button(QString::fromUtf16(b.caption));
        // Adds the button's group to whatever the field holds now. The field is watched and
        // changes once, so the recount comes by itself and quietly() is not needed.
        connect(pb, &QPushButton::clicked, this, [field, group] {
            field->setText(SlotRules::AddBankerGroup(field->text(), group));
            field->setCursorPosition(static_cast<int>(field->text().size()));
            // The click may have taken the focus to the button. With this reason the line edit
            // does not select its text, as it would for a Tab, so typing goes on after the added
            // group and does not replace it.
            field->setFocus(Qt::OtherFocusReason);
        });
        ql->addWidget(pb);
    }
    // Nine toggles, 0 to 8; with the default suffix they read "0组" to "8组".
    out.hits = new ToggleRow(digitCaptions(0, 8, hitSuffix), false, QStringLiteral("中出："), g);
    // A local copy of the pointer for the handler, since `out` belongs to the caller.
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

// Builds one ToggleRow for each entry of `lines` and returns them in that order. Toggle indexes
// start again at 0 in each row, so a caller that treats the lines as one range must add an offset,
// as readRow and writeRow allow.
GenerationWindow::ToggleGroup GenerationWindow::toggleGroup(int slot, const QString &caption,
                                                            const QList<QStringList> &lines, const QString &label,
                                                            const QString &clear)
{
    auto *g = groupBox(caption);
    auto *l = new QVBoxLayout(g);
    l->setSpacing(2);
    QList<ToggleRow *> rows;
    for (const QStringList &captions : lines) {
        if (rows.isEmpty()) {
            rows << new ToggleRow(captions, false, label, g);
        } else {
            // Continuation rows line up under the first row's toggles.
            auto *more = new ToggleRow(captions, false, label.isEmpty() ? QString() : QStringLiteral("　"), g);
            // The label is found by its type inside the row. If either row has none, the alignment
            // is skipped.
            auto *firstLabel = rows.first()->findChild<QLabel *>();
            // sizeHint() is used because nothing has been laid out yet, so the label's width()
            // would not be its final one.
            if (auto *moreLabel = more->findChild<QLabel *>(); firstLabel && moreLabel)
                moreLabel->setFixedWidth(firstLabel->sizeHint().width());
            rows << more;
        }
        watch(rows.last());
    }
    if (clear.isEmpty()) {
        for (ToggleRow *r : rows)
            l->addWidget(r);
    } else {
        // With a clearing button `lines` must not be empty, because the button stands beside
        // rows.first().
        auto *clearButton = button(clear);
        // The list of row pointers is captured by value, so one click clears every line of the
        // group with a single recount.
        connect(clearButton, &QPushButton::clicked, this, [this, rows] {
            quietly([rows] {
                for (ToggleRow *r : rows)
                    clearRow(r);
            });
        });
        l->addWidget(HBox(g, {rows.first(), clearButton}, true));
        // Starts at 1: the first row already stands beside the button.
        for (qsizetype i = 1; i < rows.size(); ++i)
            l->addWidget(HBox(g, {rows[i]}, true));
    }
    return {withMark(g, slot), rows};
}

QWidget *GenerationWindow::pairGroup(int slot)
{
    auto *g = groupBox(QStringLiteral("杀二码组合"));
    auto *l = new QVBoxLayout(g);
    QLineEdit *pairs = lineEdit(QStringLiteral("FlatEdit15"));
    watch(pairs);
    // The window's eventFilter now sees this field's events before the field does.
    pairs->installEventFilter(this);
    auto *clear = button(QStringLiteral("清"));
    // Clearing is a single text change and the field is watched, so it goes straight to the field
    // without quietly().
    connect(clear, &QPushButton::clicked, pairs, &QLineEdit::clear);
    l->addWidget(HBox(g, {new QLabel(QStringLiteral("二码："), g), pairs, clear}));
    m_pairField = pairs;
    return withMark(g, slot);
}

// The field stays editable by hand; the picker only replaces its text. `pick` and `cleared` are
// copied into the handlers, so what they refer to must live as long as the window's buttons.
GenerationWindow::PickedField GenerationWindow::pickedField(int slot, const QString &caption, const QString &label,
                                                            const QString &name, const QString &pickCaption,
                                                            const Picker &pick, const QString &clear,
                                                            const std::function<void()> &cleared)
{
    auto *g = groupBox(caption);
    auto *l = new QHBoxLayout(g);
    QLineEdit *field = lineEdit(name);
    // Fields without a label get the smaller minimum; addPickedSlots sets those two to a line.
    field->setMinimumWidth(label.isEmpty() ? 90 : 200);
    watch(field);
    if (!label.isEmpty())
        l->addWidget(new QLabel(label, g));
    l->addWidget(field, 1);
    auto *pickButton = button(pickCaption);
    connect(pickButton, &QPushButton::clicked, this, [field, pick] {
        // No choice leaves the field as it was, while an empty choice empties it.
        if (const std::optional<QString> choice = pick())
            field->setText(*choice);
    });
    l->addWidget(pickButton);
    auto *clearButton = button(clear);
    connect(clearButton, &QPushButton::clicked, this, [this, field, cleared] {
        // `cleared` runs first and can still read the old text. Whatever it changes and the
        // emptied field lead to one recount.
        quietly([&] {
            if (cleared)
                cleared();
            field->clear();
        });
    });
    l->addWidget(clearButton);
    return {withMark(g, slot), field};
}

// The period field is returned unwatched, because addSignatureSlots decides which changes recount.
// All three callbacks are called unchecked on a click, so none may be empty.
GenerationWindow::PickedField GenerationWindow::signatureGroup(int slot, const QString &caption, const QString &name,
                                                               const std::function<void()> &select,
                                                               const std::function<void()> &look,
                                                               const std::function<void()> &clear)
{
    auto *g = groupBox(caption);
    auto *l = new QHBoxLayout(g);
    QLineEdit *periods = lineEdit(name);
    // Set before the caller connects the field, so this first value starts no recount.
    periods->setText(QStringLiteral("0"));
    periods->setFixedWidth(44);
    auto *selectButton = button(QStringLiteral("选"));
    auto *lookButton = button(QStringLiteral("查"));
    auto *clearButton = button(QStringLiteral("清"));
    connect(selectButton, &QPushButton::clicked, this, select);
    connect(lookButton, &QPushButton::clicked, this, look);
    // Unlike the other clearing buttons this one runs the callback bare; the callback itself has
    // to reset the field and group several changes if it makes them.
    connect(clearButton, &QPushButton::clicked, this, clear);
    l->addWidget(new QLabel(QStringLiteral("期数："), g));
    l->addWidget(periods);
    l->addWidget(selectButton);
    l->addWidget(lookButton);
    l->addWidget(clearButton);
    return {withMark(g, slot), periods};
}

// Sets m_recent and m_recentPeriods, and m_positions only when positions are given; without them
// m_positions stays null.
QWidget *GenerationWindow::recentNumbersGroup(int slot, const QString &name, const QString &periodsName, int periods,
                                              bool sortable, std::optional<SlotRules::Positions> positions)
{
    auto *g = groupBox(QStringLiteral("杀最近开出号"));
    auto *l = new QVBoxLayout(g);
    l->addWidget(new QLabel(QStringLiteral("号码："), g));
    QStringList actions{QStringLiteral("加载")};
    if (sortable)
        actions << QStringLiteral("排序");
    actions << QStringLiteral("清空");
    BaseSetField *f = makeBaseSetField(actions, name, 70, g);
    m_recent = f;
    m_recentPeriods = new QSpinBox(f);
    m_recentPeriods->setObjectName(periodsName);
    // The range comes before the value: a new spin box allows 0 to 99, so a start of 120 set first
    // would be cut to 99.
    m_recentPeriods->setRange(1, 99999);
    m_recentPeriods->setValue(periods);
    // Depends on the inner layout of BaseSetField: a vertical box whose second item is the row of
    // buttons. If that item is not a horizontal row, the label and the period box are not placed
    // in any layout, so a change to that widget must be matched here.
    auto *fl = static_cast<QVBoxLayout *>(f->layout());
    if (auto *row = qobject_cast<QHBoxLayout *>(fl->itemAt(1)->layout())) {
        row->insertWidget(0, new QLabel(QStringLiteral("期数："), f));
        row->insertWidget(1, m_recentPeriods);
    }
    // Loading, sorting, clearing and typing all reach the recount through this one signal.
    connect(f, &BaseSetField::textChanged, this, &GenerationWindow::refresh);
    connect(f->button(QStringLiteral("加载")), &QPushButton::clicked, this, &GenerationWindow::loadRecentNumbers);
    // The "排序" button exists only when it was among the actions, so the lookup needs the same
    // condition as above.
    if (sortable)
        connect(f->button(QStringLiteral("排序")), &QPushButton::clicked, this,
                [f, width = m_spec.width] { f->setText(SlotRules::SortedNumbers(f->edit()->ruleText(), width)); });
    if (positions) {
        m_positions = new PositionRow(QStringLiteral("位数："), *positions, f);
        m_positions->setObjectName(QStringLiteral("WeiShu"));
        // Positions do not recount; as many of them as the width name the draw's digits.
        const auto digits = static_cast<std::size_t>(m_spec.width);
        // In a window of width 3, moving from one choice of positions to another passes through 2
        // or 4 ticked; the draw's digits are renewed only when exactly 3 are ticked again.
        // `this->` is needed because the parameter `positions` hides the method of that name.
        connect(m_positions, &ToggleRow::toggled, this, [this, digits] {
            if (this->positions().count() == digits)
                UpdateJiangHao();
        });
        fl->addWidget(m_positions);
    }
    l->addWidget(f);
    return withMark(g, slot);
}

// Installs the window's root layout, so it can run only once and only on a window that has no
// layout yet. The returned columns are empty; the caller fills them, and adds the bottom row to
// `root`.
GenerationWindow::Columns GenerationWindow::starColumns()
{
    Columns c{};
    c.root = new QVBoxLayout(this);
    // The window takes the layout's size hint and follows it when the contents change; the user
    // cannot resize it.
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
    // Left and middle go inside the `conditions` widget, while the right column joins the outer
    // row, which keeps it out of the part that scrolls.
    both->addLayout(c.left);
    both->addLayout(c.middle);
    columns->addWidget(conditions);
    columns->addLayout(c.right, 1);
    ScreenFit::SetScrollBody(this, conditions);
    return c;
}

// The returned array and `names` share one order: index 0 is ShaHeZhi and the slot number rises by
// one with each entry. The six slot constants must therefore stay consecutive.
std::array<QLineEdit *, 6> GenerationWindow::addPickedSlots(QVBoxLayout *column, const std::array<QString, 6> &names,
                                                            const SlotPicker &pick)
{
    using namespace SlotRules;
    const QString choose = QStringLiteral("选择");
    const QString choosePart = QStringLiteral("选");
    std::array<QLineEdit *, 6> fields{};
    const auto picked = [&](int slot, const char16_t *caption, const char16_t *label, const QString &button) {
        const auto index = static_cast<std::size_t>(slot - ShaHeZhi);
        // `pick` and `slot` are copied, since the handler outlives both this call and the helper
        // lambda around it.
        PickedField p = pickedField(slot, QString::fromUtf16(caption), QString::fromUtf16(label), names[index], button,
                                    [pick, slot] { return pick(slot); });
        // Leaving the field shows the values as the comma list they are read as.
        QLineEdit *field = p.field;
        // editingFinished comes with Enter or loss of focus, not with setText(), so rewriting the
        // text here cannot start the handler again. Equal text is left alone, which spares the
        // cursor and the undo history.
        connect(field, &QLineEdit::editingFinished, this, [field] {
            if (const QString list = SlotRules::CommaList(field->text()); list != field->text())
                field->setText(list);
        });
        fields[index] = p.field;
        return p.widget;
    };
    column->addWidget(picked(ShaHeZhi, u"杀和值", u"和值：", choose));
    column->addWidget(picked(Sha012Lu, u"杀012路", u"012路：", choose));
    column->addWidget(
        HBox(this, {picked(ShaDaXiao, u"杀大小", u"", choosePart), picked(ShaJiOu, u"杀奇偶", u"", choosePart)}));
    column->addWidget(
        HBox(this, {picked(ShaBianZhong, u"杀边中", u"", choosePart), picked(ShaXingTai, u"杀形态", u"", choosePart)}));
    return fields;
}

// Both groups come from one lambda: false builds the sum slot and true the difference slot, and
// the same flag is bound into each callback, so one function can serve both.
void GenerationWindow::addSignatureSlots(QVBoxLayout *column, const QString &sumName, const QString &diffName,
                                         bool numericOnly,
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
                // With numericOnly, text such as "30x" starts no recount, and what the last
                // numeric text led to stays until the field is numeric again.
                if (SlotRules::IsWhollyNumeric(text))
                    refresh();
            });
        else
            watch(p.field);
        (difference ? m_diffPeriods : m_sumPeriods) = p.field;
        return p.widget;
    };
    // Building the groups also fills m_sumPeriods and m_diffPeriods, so periodField() gives null
    // before this has run.
    column->addWidget(HBox(this, {group(false), group(true)}));
}
