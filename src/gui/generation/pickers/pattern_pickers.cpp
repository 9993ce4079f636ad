/*
 * Implements two dialogs for choosing values of one draw attribute with recent draws as a guide.
 * In PatternGridPicker the text box is the choice: row clicks and menu actions rewrite the text,
 * and its change signal renews the kill count and row colours. In ValueButtonPicker the pressed
 * buttons are the choice, and renewMarks() brings grid and kill count into line with them. Both
 * compute m_values from m_draws and refill when the draw source sends a notice. The field pointer
 * is read on opening and written only on confirming, so its target must outlive the dialog.
 */
#include "gui/generation/pickers/pattern_pickers.h"

#include "core/generation/kit/condition_records.h"
#include "gui/generation/pickers/picker_draws.h"
#include "gui/generation/pickers/picker_widgets.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/toggle_button.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

using PickerRules::Attribute;

using PickerWidgets::OkCancelRow;

namespace {

// The by-draw grid of both layouts: the draws, then each draw's value and its gap.
void fillValueRows(DataGrid *grid, const QList<KaiJiangRecord> &draws, const QStringList &values)
{
    // The values must match the draws one to one, and the caller must have set five headers, since
    // columns 3 and 4 are written by index. Sending cellsChanged() is also left to the caller.
    const QList<int> gaps = PickerRules::Gaps(values);
    GridModel *g = PickerWidgets::SetDrawRows(grid, draws);
    for (int r = 0; r < static_cast<int>(draws.size()); ++r) {
        g->cellRef(r, 3).text = values[r];
        g->cellRef(r, 4).text = QString::number(gaps[r]);
    }
}

}  // namespace

// Without a source the list is empty, so a picker still opens and only its draw rows are missing.
// With one, at most 1000 draws are asked for.
QList<KaiJiangRecord> PickerDrawList(PickerDraws *drawSource)
{
    if (!drawSource)
        return {};
    return drawSource->Recent(1000, DrawRows::Order::ByQiHao);
}

// ---- layout A ----------------------------------------------------------------

PatternGridPicker::PatternGridPicker(const PatternGridSpec &spec, QString *field, PickerDraws *drawSource,
                                     QWidget *parent)
    : QDialog(parent)
    , m_spec(spec)
    , m_field(field)
{
    setObjectName(spec.objectName);
    setWindowTitle(spec.caption);
    // Must come before the first buildByDraw(), which takes its rows from m_draws and m_values.
    readDraws(drawSource);

    auto *layout = new QVBoxLayout(this);

    auto *modes = new QHBoxLayout;
    m_byDrawButton = new ToggleButton(QStringLiteral("按期号显示"), this);
    m_byPatternButton = new ToggleButton(spec.byPatternCaption, this);
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    group->addButton(m_byDrawButton);
    group->addButton(m_byPatternButton);
    m_byDrawButton->setChecked(true);
    modes->addWidget(m_byDrawButton);
    modes->addWidget(m_byPatternButton);
    modes->addStretch(1);
    m_kill = new QLabel(this);
    m_kill->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Reserves room for a six-digit count, so the label does not shift the row as the number
    // changes.
    m_kill->setMinimumWidth(m_kill->fontMetrics().horizontalAdvance(PickerRules::KillCountText(100000)) + 8);
    modes->addWidget(m_kill);
    layout->addLayout(modes);

    auto *chosenFrame = new QGroupBox(QStringLiteral("已选"), this);
    auto *chosenLayout = new QVBoxLayout(chosenFrame);
    m_chosen = new QPlainTextEdit(chosenFrame);
    m_chosen->setFixedHeight(m_chosen->fontMetrics().height() * 3 + 12);
    chosenLayout->addWidget(m_chosen);
    layout->addWidget(chosenFrame);

    m_grid = new DataGrid(this);
    // The view's own selection is off because highlight() colours the chosen rows itself.
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->setSortable(true);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid->header()->setSectionResizeMode(QHeaderView::Stretch);
    layout->addWidget(m_grid, 1);
    layout->addWidget(new QLabel(QStringLiteral("注：单击列表头可排序查看"), this));
    // Stores the text exactly as it stands, hand edits included; nothing is checked here.
    layout->addLayout(OkCancelRow(this, [this] {
        *m_field = m_chosen->toPlainText();
        accept();
    }));

    m_menu = new QMenu(this);
    m_menu->addAction(spec.selectAllCaption, this, &PatternGridPicker::SelectAll);
    m_menu->addAction(spec.clearAllCaption, this, &PatternGridPicker::ClearAll);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { m_menu->popup(m_grid->viewport()->mapToGlobal(p)); });
    connect(m_grid, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) { ClickRow(i.row()); });
    // Sorting moves rows; the highlight follows the row contents, so redraw it.
    connect(m_grid->grid(), &QAbstractItemModel::layoutChanged, this, &PatternGridPicker::highlight);
    // A mode change rebuilds the grid from the draws already read. The rebuilt rows carry no
    // choice of their own, so highlight() derives their colours again from the text, which the
    // change leaves alone.
    connect(m_byDrawButton, &QPushButton::clicked, this, [this] {
        m_byDraw = true;
        buildByDraw();
        highlight();
    });
    connect(m_byPatternButton, &QPushButton::clicked, this, [this] {
        m_byDraw = false;
        buildByPattern();
        highlight();
    });
    // Every change of the choice ends here, whether typed, clicked or picked from the menu, so the
    // count and colours are renewed in one place. A spec without a kill counter shows the text for
    // 0.
    connect(m_chosen, &QPlainTextEdit::textChanged, this, [this] {
        m_kill->setText(PickerRules::KillCountText(m_spec.killCount ? m_spec.killCount(m_chosen->toPlainText()) : 0));
        highlight();
    });

    // The rows must exist before the text is set, because the change signal colours them.
    buildByDraw();
    m_chosen->setPlainText(*m_field);  // also counts and highlights
    // Sets the first count directly as well, so the label is filled even if an empty field causes
    // no change signal.
    m_kill->setText(PickerRules::KillCountText(m_spec.killCount ? m_spec.killCount(*m_field) : 0));
    resize(520, 600);
    // New draws are read and shown in whichever mode is active, which is why m_byDraw is kept. The
    // chosen text is not touched.
    if (drawSource)
        drawSource->Follow(this, [this, drawSource] {
            readDraws(drawSource);
            if (m_byDraw)
                buildByDraw();
            else
                buildByPattern();
            highlight();
        });
}

// Rebuilds m_values together with m_draws so that entry r of one belongs to entry r of the other;
// the by-draw grid and the gaps rely on that.
void PatternGridPicker::readDraws(PickerDraws *drawSource)
{
    m_draws = PickerDrawList(drawSource);
    m_values.clear();
    for (const KaiJiangRecord &d : m_draws)
        m_values << PickerRules::ValueOf(m_spec.attribute, d.kaiJiangHao);
}

void PatternGridPicker::buildByDraw()
{
    const QString name = PickerRules::AttributeName(m_spec.attribute);
    // Sorting stays off while rows are written by index, as a sort in between could move rows
    // under the loop. The old rows are dropped before the headers change, and sorting returns
    // after the cells are reported.
    m_grid->setSortable(false);
    m_grid->setRows(0);
    m_grid->setHeaderRows({{QStringLiteral("序号"), QStringLiteral("期号"), QStringLiteral("开奖号"), name,
                            QStringLiteral("遗漏")}});
    fillValueRows(m_grid, m_draws, m_values);
    m_grid->grid()->cellsChanged();
    m_grid->setSortable(true);
}

void PatternGridPicker::buildByPattern()
{
    const QString name = PickerRules::AttributeName(m_spec.attribute);
    m_grid->setSortable(false);
    m_grid->setRows(0);
    m_grid->setHeaderRows(
        {{QStringLiteral("序号"), name, QStringLiteral("出现次数"), QStringLiteral("当前遗漏")}});
    // The rows come from the attribute's value list for the spec's width, and m_values only
    // supplies their counts and gaps, so this grid has one row per value instead of one per draw.
    const auto stats = PickerRules::ValueStats(PickerRules::AllValues(m_spec.attribute, m_spec.width), m_values);
    const int n = static_cast<int>(stats.size());
    m_grid->setRows(n);
    GridModel *g = m_grid->grid();
    for (int r = 0; r < n; ++r) {
        g->cellRef(r, 0).text = QString::number(r + 1);
        g->cellRef(r, 1).text = stats[r].value;
        g->cellRef(r, 2).text = QString::number(stats[r].count);
        g->cellRef(r, 3).text = QString::number(stats[r].currentGap);
    }
    g->cellsChanged();
    m_grid->setSortable(true);
}

// Reads the patterns back from the grid in row order. In the by-draw mode the same pattern can
// occur in several rows and is then listed several times.
QStringList PatternGridPicker::rowPatterns() const
{
    QStringList out;
    for (int r = 0; r < m_grid->rows(); ++r)
        out << m_grid->text(r, patternColumn());
    return out;
}

// A pattern counts as chosen wherever it occurs in the text, whatever separators surround it. The
// empty test is needed because contains() is true for an empty string.
bool PatternGridPicker::isRowChosen(int row) const
{
    const QString p = m_grid->text(row, patternColumn());
    return !p.isEmpty() && m_chosen->toPlainText().contains(p);
}

// Sets both colours on chosen and unchosen rows alike, so a row that is no longer chosen loses its
// highlight. Column 0, the running number, is left out.
void PatternGridPicker::highlight()
{
    GridModel *g = m_grid->grid();
    const QPalette pal = palette();
    for (int r = 0; r < g->rowCount(); ++r) {
        const bool chosen = isRowChosen(r);
        for (int c = 1; c < g->columns(); ++c) {
            auto &cell = g->cellRef(r, c);
            cell.background = chosen ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base);
            cell.foreground = chosen ? pal.color(QPalette::HighlightedText) : QColor(Qt::black);
        }
    }
    g->cellsChanged();
}

// Equal text is skipped, since setPlainText() would reset the cursor and undo history for nothing.
void PatternGridPicker::setChosenText(const QString &text)
{
    if (text != m_chosen->toPlainText())
        m_chosen->setPlainText(text);
}

// Flips the clicked pattern and gives all rows with the same pattern the same state. With rows
// 012, 345, 012 and only 012 chosen, a click on the first row gives the flags false, false, false;
// changing just that row would leave 012 chosen through the third.
void PatternGridPicker::ClickRow(int row)
{
    if (row < 0 || row >= m_grid->rows())
        return;
    const QStringList patterns = rowPatterns();
    const QString p = patterns[row];
    const bool on = !isRowChosen(row);
    QList<bool> chosen;
    for (int r = 0; r < patterns.size(); ++r)
        chosen << (patterns[r] == p ? on : isRowChosen(r));
    // The text is rebuilt from the rows alone, so typed text that matches no row does not survive
    // a click.
    setChosenText(PickerRules::ChosenText(patterns, chosen));
}

// Works on the rows now shown: in the by-draw mode that means only patterns found in the listed
// draws, in the other mode the whole value list.
void PatternGridPicker::SelectAll()
{
    const QStringList patterns = rowPatterns();
    setChosenText(PickerRules::ChosenText(patterns, QList<bool>(patterns.size(), true)));
}

void PatternGridPicker::ClearAll()
{
    setChosenText(QString());
}

// ---- layouts B and C ---------------------------------------------------------

ValueButtonPicker::ValueButtonPicker(const ValueButtonSpec &spec, QString *field, PickerDraws *drawSource,
                                     QWidget *parent)
    : QDialog(parent)
    , m_spec(spec)
    , m_field(field)
    , m_drawSource(drawSource)
    , m_valueList(spec.values.isEmpty() ? PickerRules::AllValues(spec.attribute, spec.width) : spec.values)
{
    setObjectName(spec.objectName);
    setWindowTitle(spec.caption);
    auto *layout = new QVBoxLayout(this);

    auto *buttons = new QGridLayout;
    buttons->setSpacing(3);
    // Sums differ in length, so their stored list is compared entry by entry: for a stored 12, a
    // substring test would also press the button 1. Other attributes use the substring test unless
    // the spec asks for whole values.
    const bool wholeValues = spec.wholeValueMarks || spec.attribute == Attribute::HeZhi;
    for (int i = 0; i < m_valueList.size(); ++i) {
        auto *b = new ToggleButton(m_valueList[i], this);
        QFont bold = b->font();
        bold.setBold(true);
        // Measured in bold so that the caption fits in either weight and the button keeps its
        // width.
        b->setFixedWidth(QFontMetrics(bold).horizontalAdvance(m_valueList[i]) + 2 * QFontMetrics(bold).height());
        b->setChecked(wholeValues ? PickerRules::InCommaList(*field, m_valueList[i])
                                  : field->contains(m_valueList[i]));
        connect(b, &QPushButton::clicked, this, [this] { renewMarks(); });
        // Fills row by row: with 10 buttons per row, index 13 lands in row 1, column 3.
        buttons->addWidget(b, i / spec.buttonsPerRow, i % spec.buttonsPerRow);
        m_buttons << b;
    }
    layout->addLayout(buttons);

    auto *controls = new QHBoxLayout;
    if (!spec.positionsLabel.isEmpty()) {
        m_positions = new PositionRow(spec.positionsLabel, spec.positionsOn, this);
        // The ticked positions decide which digits the values are computed from, so the rows are
        // refilled before the marks are compared with them.
        connect(m_positions, &ToggleRow::toggled, this, [this] {
            fillRows();
            renewMarks();
        });
        controls->addWidget(m_positions);
    }
    if (spec.loadSpinner) {
        controls->addWidget(new QLabel(QStringLiteral("加载最近期数："), this));
        m_load = new QSpinBox(this);
        m_load->setRange(0, 100);
        m_load->setValue(0);
        controls->addWidget(m_load);
        // Connected after the starting value is set, because pressNewest(0) would release the
        // buttons just restored from the field.
        connect(m_load, &QSpinBox::valueChanged, this, [this](int n) { pressNewest(n); });
    }
    controls->addStretch(1);
    m_kill = new QLabel(this);
    m_kill->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_kill->setMinimumWidth(m_kill->fontMetrics().horizontalAdvance(PickerRules::KillCountText(100000)) + 8);
    m_kill->setVisible(static_cast<bool>(spec.killCount));
    controls->addWidget(m_kill);
    layout->addLayout(controls);

    m_grid = new DataGrid(this);
    // The 统计号 column exists only with position toggles, so the value sits in column 4 with them
    // and 3 without, followed by the gap and the mark. fillRows() and renewMarks() write by these
    // indexes.
    QStringList header{QStringLiteral("序号"), QStringLiteral("期号"), QStringLiteral("开奖号")};
    if (m_positions)
        header << QStringLiteral("统计号");
    header << PickerRules::AttributeName(spec.attribute) << QStringLiteral("遗漏") << QStringLiteral("选择");
    m_grid->setHeaderRows({header});
    m_grid->header()->setSectionResizeMode(QHeaderView::Stretch);
    layout->addWidget(m_grid, 1);
    layout->addLayout(OkCancelRow(this, [this] {
        *m_field = PickerRules::JoinPick(pressedValues());
        accept();
    }));

    // There are no rows to mark yet; this call shows the kill count for the buttons restored from
    // the field.
    renewMarks();
    resize(620, 560);
    // Reading is put off so that the dialog can appear first. With this as context, the timer does
    // nothing if the dialog is destroyed before it fires.
    QTimer::singleShot(m_spec.loadDelayMs, this, &ValueButtonPicker::load);
    // Notices before the first load are ignored, since the pending load will read the draws
    // anyway.
    if (drawSource)
        drawSource->Follow(this, [this] {
            if (m_loaded)
                load();
        });
}

QStringList ValueButtonPicker::pressedValues() const
{
    QStringList out;
    for (const ToggleButton *b : m_buttons)
        if (b->isChecked())
            out << b->text();
    return out;
}

// The marks depend on m_values, so the rows are filled first. The signal goes out last, when grid,
// marks and m_loaded all agree.
void ValueButtonPicker::load()
{
    m_draws = PickerDrawList(m_drawSource);
    fillRows();
    m_loaded = true;
    renewMarks();
    emit loaded();
}

void ValueButtonPicker::fillRows()
{
    m_values.clear();
    QStringList numbers;
    const SlotRules::Positions on = m_positions ? m_positions->Positions() : SlotRules::Positions();
    // Without toggles every draw counts. With them, a nonzero positionsNeeded asks for exactly
    // that many: if it is 2, ticking three positions counts nothing. Zero means at least one
    // position is enough.
    const bool counted = !m_positions || (m_spec.positionsNeeded ? static_cast<int>(on.count()) == m_spec.positionsNeeded
                                                                 : on.any());
    for (const KaiJiangRecord &d : m_draws) {
        const QString n = m_positions ? SlotRules::TongJiHao(d.kaiJiangHao, on) : d.kaiJiangHao;
        numbers << n;
        // An empty number still adds an empty value, so that m_values keeps one entry per draw.
        // When nothing is counted the list stays empty and renewMarks() marks no row.
        if (counted)
            m_values << (n.isEmpty() ? QString() : PickerRules::ValueOf(m_spec.attribute, n));
    }
    const QList<int> gaps = PickerRules::Gaps(m_values);
    GridModel *g = PickerWidgets::SetDrawRows(m_grid, m_draws);
    const int value = valueColumn();
    for (int r = 0; r < static_cast<int>(m_draws.size()); ++r) {
        // Without a 统计号 every column from it onward stays empty.
        for (int col = 3; col < g->columns(); ++col) {
            g->cellRef(r, col).text.clear();
            g->cellRef(r, col).background = QColor();
        }
        if (!counted)
            continue;
        if (m_positions)
            g->cellRef(r, 3).text = numbers[r];
        g->cellRef(r, value).text = m_values[r];
        g->cellRef(r, value + 1).text = QString::number(gaps[r]);
    }
    g->cellsChanged();
}

// The brackets stop a match from running across two neighbours: pressed 01 and 23 give [01][23],
// which does not contain 12. For sums the value is bracketed too, so 1 does not match [12]; other
// attributes also match inside a longer pressed value. Without wholeValueMarks the value must
// equal a pressed one.
bool ValueButtonPicker::isChosen(const QString &value, const QStringList &pressed) const
{
    if (value.isEmpty())
        return false;
    if (m_spec.wholeValueMarks) {
        QString wrapped;
        for (const QString &p : pressed)
            wrapped += u'[' + p + u']';
        return m_spec.attribute == Attribute::HeZhi ? wrapped.contains(u'[' + value + u']') : wrapped.contains(value);
    }
    return pressed.contains(value);
}

void ValueButtonPicker::renewMarks()
{
    const QStringList pressed = pressedValues();
    GridModel *g = m_grid->grid();
    const int mark = valueColumn() + 2;
    // Bounded by both sizes because m_values is empty before the first load and while the ticked
    // positions do not count. The kill count below is renewed even then, as it depends only on the
    // buttons.
    for (int r = 0; r < m_values.size() && r < g->rowCount(); ++r) {
        const bool chosen = isChosen(m_values[r], pressed);
        g->cellRef(r, mark).text = chosen ? QStringLiteral("*") : QString();
        for (int c = 1; c < g->columns(); ++c)
            g->cellRef(r, c).foreground = chosen ? QColor(255, 0, 0) : QColor(Qt::black);
    }
    g->cellsChanged();
    if (m_spec.killCount)
        m_kill->setText(PickerRules::KillCountText(m_spec.killCount(pressed)));
}

// Replaces the whole choice with the values of the first n listed draws; repeated values press one
// button, so three draws may press only two. mid() stops at the end of a shorter list.
// setChecked() does not emit clicked, so the marks are renewed once, after the loop.
void ValueButtonPicker::pressNewest(int n)
{
    QStringList newest = m_values.mid(0, n);
    for (ToggleButton *b : m_buttons)
        b->setChecked(newest.contains(b->text()));
    renewMarks();
}
