/*
 * Builds the dialogs that list recent draws with their two-digit sum or difference signatures,
 * chart the values each signature holds, and store the signatures of the newest N draws in a
 * condition record. Both pickers follow the same path: load() reads draws from the window's
 * source, the grid is filled while the signatures are kept in a member list, and confirm() writes
 * from that list rather than from the grid. The second picker also recomputes its signatures
 * whenever a position toggle changes. A small editor shows a stored list as text and writes it
 * back. The dialogs hold references or pointers into the caller's record, which must outlive them.
 */
#include "gui/generation/pickers/rima_pickers.h"

#include "core/generation/kit/condition_records.h"
#include "gui/generation/pickers/picker_widgets.h"
#include "core/generation/kit/pickers_rules.h"
#include "gui/widgets/data_grid.h"

#include "core/model/digit_attributes.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/toggle_button.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// The record is read here for the starting count and written in confirm(), so cancelling leaves it
// untouched. The grid must exist before load() runs, and the hidden column must be set before the
// final width is measured.
RiMaPicker::RiMaPicker(DrawRows::Signature kind, const FiveStarPickers::Context &context, TiaoJian5Xing &record,
                       QWidget *parent)
    : QDialog(parent)
    , m_kind(kind)
    , m_record(record)
    , m_drawSource(context.drawSource)
    , m_today(context.today)
{
    const bool sum = kind == DrawRows::Signature::Sum;
    setObjectName(sum ? QStringLiteral("Frm5Xing_RiMaHe") : QStringLiteral("Frm5Xing_RiMaCha"));
    setWindowTitle(sum ? QStringLiteral("杀近期二码和") : QStringLiteral("杀二码差"));
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("杀最近期数："), this));
    m_count = new QSpinBox(this);
    // The range goes first because QSpinBox clamps to its current maximum, 99 by default: a stored
    // 200 would otherwise show as 99.
    m_count->setRange(0, 1000);
    m_count->setSingleStep(sum ? 10 : 1);
    m_count->setValue(sum ? record.RiMaHeQiShu : record.RiMaChaQiShu);
    top->addWidget(m_count);
    top->addStretch(1);
    top->addLayout(PickerWidgets::OkCancelRow(this, [this] { confirm(); }));
    layout->addLayout(top);

    // Two header rows: the fixed columns merge downwards, the chart header across.
    const int values = sum ? 19 : 10;
    const QString chart = sum ? QStringLiteral("二码和分布图") : QStringLiteral("二码分布图");
    QStringList first{QStringLiteral("序号"), QStringLiteral("期号"), QStringLiteral("开奖号"),
                      sum ? QStringLiteral("和ID") : QStringLiteral("差ID"),
                      sum ? QStringLiteral("二码和组合") : QStringLiteral("二码差组合"), QStringLiteral("遗漏")};
    QStringList second = first;
    for (int v = 0; v < values; ++v) {
        first << chart;
        second << QString::number(v);
    }
    m_grid = new DataGrid(this);
    m_grid->setHeaderRows({first, second}, {true, false});
    QList<int> widths{44, 100, 64, 50, sum ? 200 : 110, 44};
    for (int v = 0; v < values; ++v)
        widths << 26;
    PickerWidgets::SetWidths(m_grid, widths);
    // The ID stays in the grid but takes no width, since FullWidth skips hidden columns. The sum
    // picker's columns thus add up to 946 pixels (452 fixed, 19 times 26 for the chart), the
    // difference picker's to 622.
    m_grid->setColumnHidden(3, true);
    layout->addWidget(m_grid, 1);
    load();
    // Passing the dialog as context ends the callback with the dialog's life, so load() is not
    // called on a destroyed picker.
    if (m_drawSource)
        m_drawSource->Follow(this, [this] { load(); });
    resize(PickerWidgets::FullWidth(m_grid) + layout->contentsMargins().left() + layout->contentsMargins().right(),
           560);
}

// Runs on opening and again whenever the source reports a change, so it starts from empty lists
// and zero rows. Without a source the grid simply stays empty. Rows, m_signatures and m_ids share
// one index, newest draw first, which confirm() relies on.
void RiMaPicker::load()
{
    const int values = m_kind == DrawRows::Signature::Sum ? 19 : 10;
    QList<DrawRows::SignatureRow> rows;
    if (m_drawSource)
        rows = m_drawSource->Signatures(m_today.addDays(-10), m_kind);
    m_signatures.clear();
    m_ids.clear();
    // The loop below writes marked chart cells but clears none, so the old rows are dropped before
    // the new ones are set.
    m_grid->setRows(0);
    for (const auto &r : rows) {
        m_signatures << PickerRules::ParenthesisForm(r.combination);
        m_ids << r.id;
    }
    const QList<int> gaps = PickerRules::Gaps(m_signatures);
    const int n = static_cast<int>(rows.size());
    GridModel *g = PickerWidgets::SetDrawRows(m_grid, rows);
    for (int i = 0; i < n; ++i) {
        g->cellRef(i, 3).text = QString::number(rows[i].id);
        g->cellRef(i, 4).text = m_signatures[i];
        g->cellRef(i, 5).text = QString::number(gaps[i]);
        for (int v : PickerRules::SignatureValues(m_signatures[i])) {
            // Two digits sum to at most 9 + 9 = 18 and differ by at most 9, hence 19 or 10 chart
            // columns; a value outside them has no cell to mark.
            if (v < 0 || v >= values)
                continue;
            auto &c = g->cellRef(i, kChartColumn + v);
            c.text = QStringLiteral("*");
            c.foreground = QColor(255, 255, 0);
            c.background = QColor(255, 0, 0);
        }
    }
    g->cellsChanged();
}

// The count stored is the one PickSignatures returns with its lists, not the spin box value, so
// count, signatures and IDs in the record come from the same pick.
void RiMaPicker::confirm()
{
    const auto pick = PickerRules::PickSignatures(m_signatures, m_ids, m_count->value());
    if (m_kind == DrawRows::Signature::Sum) {
        m_record.RiMaHeQiShu = pick.count;
        m_record.RiMaHe = pick.signatures;
        m_record.RiMaHeID = pick.ids;
    } else {
        m_record.RiMaChaQiShu = pick.count;
        m_record.RiMaCha = pick.signatures;
        m_record.RiMaChaID = pick.ids;
    }
    accept();
}

namespace {

// LookKind is read once, on opening: the returned pointer fixes which list of the record is
// edited.
LookRiMaSpec fiveStarViewer(TiaoJian5Xing &record)
{
    return {QStringLiteral("Frm5Xing_LookRiMa"), QStringLiteral("当前所选二码和"),
            QStringLiteral("注：您可以手工编辑以上组合。"), record.LookKind == 1 ? &record.RiMaHe : &record.RiMaCha};
}

}  // namespace

LookRiMa::LookRiMa(TiaoJian5Xing &record, QWidget *parent)
    : LookRiMa(fiveStarViewer(record), parent)
{
}

LookRiMa::LookRiMa(const LookRiMaSpec &spec, QWidget *parent)
    : QDialog(parent)
    , m_spec(spec)
{
    setObjectName(spec.objectName);
    setWindowTitle(spec.caption);
    auto *layout = new QVBoxLayout(this);
    m_edit = new QPlainTextEdit(this);
    m_edit->setPlainText(*spec.list);
    layout->addWidget(m_edit, 1);
    layout->addWidget(new QLabel(spec.note, this));
    // Uses the member copy of the spec, because the constructor's argument may be a temporary that
    // is gone by the time the button is clicked, as it is for the five-star constructor. The list
    // pointer inside it must still be valid then.
    layout->addLayout(PickerWidgets::OkCancelRow(this, [this] {
        *m_spec.list = m_edit->toPlainText();
        accept();
    }));
    resize(420, 300);
}

// ---- pickers with position toggles -------------------------------------------------

namespace SignatureGrid {

// Fixes the column count that Fill later takes as its bound: 6 fixed columns plus 19 for sums
// makes 25, plus 10 for differences makes 16.
void Build(DataGrid *grid, DrawRows::Signature kind, const QString &signatureCaption, const QString &chartCaption)
{
    const bool sum = kind == DrawRows::Signature::Sum;
    const int values = sum ? 19 : 10;
    QStringList first{QStringLiteral("序号"), QStringLiteral("期号"), QStringLiteral("开奖号"), QStringLiteral("统计号"),
                      signatureCaption, QStringLiteral("遗漏")};
    QStringList second = first;
    for (int v = 0; v < values; ++v) {
        first << chartCaption;
        second << QString::number(v);
    }
    grid->setHeaderRows({first, second}, {true, false});
    QList<int> widths{44, 100, 64, 56, sum ? 120 : 90, 44};
    for (int v = 0; v < values; ++v)
        widths << 26;
    PickerWidgets::SetWidths(grid, widths);
}

// Can run repeatedly over the same rows, as it does on each position toggle, so it resets the text
// and colours of each cell from column 3 on before writing. When not counted, the signature and
// gap lists are empty and must not be indexed, which is why the row loop continues early.
QStringList Fill(DataGrid *grid, const QList<KaiJiangRecord> &draws, const SlotRules::Positions &on, bool counted,
                 DrawRows::Signature kind, const Marks &marks)
{
    const bool sum = kind == DrawRows::Signature::Sum;
    QStringList signatures;
    QStringList numbers;
    for (const KaiJiangRecord &d : draws) {
        const QString n = SlotRules::TongJiHao(d.kaiJiangHao, on);
        numbers << n;
        if (counted)
            signatures << (sum ? modXingTai::GetRiMaHe(n) : modXingTai::GetRiMaCha(n));
    }
    const QList<int> gaps = PickerRules::Gaps(signatures);
    GridModel *g = PickerWidgets::SetDrawRows(grid, draws);
    for (int r = 0; r < static_cast<int>(draws.size()); ++r) {
        for (int col = 3; col < g->columns(); ++col) {
            auto &cell = g->cellRef(r, col);
            cell.text.clear();
            cell.foreground = QColor();
            cell.background = counted ? QColor() : QColor(Qt::white);
        }
        if (!counted)
            continue;
        g->cellRef(r, 3).text = numbers[r];
        g->cellRef(r, 4).text = signatures[r];
        g->cellRef(r, 5).text = QString::number(gaps[r]);
        for (int v : PickerRules::SignatureValues(signatures[r])) {
            // Bounded by the grid's own columns: a sum of 18 lands in column 24, the last of 25.
            if (v < 0 || kChartColumn + v >= g->columns())
                continue;
            auto &cell = g->cellRef(r, kChartColumn + v);
            cell.text = QStringLiteral("*");
            cell.foreground = marks.foreground;
            cell.background = marks.background;
        }
    }
    g->cellsChanged();
    return signatures;
}

}  // namespace SignatureGrid

// Reads the starting count through spec.count and later writes through both spec pointers, so
// neither may be null.
PositionedRiMaPicker::PositionedRiMaPicker(const PositionedRiMaSpec &spec, PickerDraws *drawSource, QWidget *parent)
    : QDialog(parent)
    , m_spec(spec)
    , m_drawSource(drawSource)
{
    const bool sum = spec.kind == DrawRows::Signature::Sum;
    setObjectName(spec.objectName);
    setWindowTitle(spec.caption);
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    m_positions = new PositionRow(QStringLiteral("位数："), spec.positionsOn, this);
    top->addWidget(m_positions);
    top->addWidget(new QLabel(QStringLiteral("统计期数："), this));
    m_periods = new QComboBox(this);
    top->addWidget(m_periods);
    top->addWidget(new QLabel(QStringLiteral("杀最近期数："), this));
    m_count = new QSpinBox(this);
    m_count->setRange(0, 1000);
    m_count->setValue(*spec.count);
    top->addWidget(m_count);
    top->addStretch(1);
    // No cancel button: closing the window cancels.
    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &PositionedRiMaPicker::confirm);
    top->addWidget(ok);
    layout->addLayout(top);

    m_grid = new DataGrid(this);
    SignatureGrid::Build(m_grid, spec.kind, sum ? QStringLiteral("二码和组合") : QStringLiteral("二码差组合"),
                         spec.chartCaption);
    layout->addWidget(m_grid, 1);

    // A toggle calls fill(), not load(): the draws already read are enough to recompute the
    // signatures.
    connect(m_positions, &ToggleRow::toggled, this, &PositionedRiMaPicker::fill);
    for (const char *n : {"100", "200", "500", "1000"})
        m_periods->addItem(QString::fromLatin1(n));
    // Connected after the items are added, since adding the first one already changes the current
    // text and would trigger a read. Index 0 is then current and setting it again emits nothing,
    // so load() is called explicitly.
    connect(m_periods, &QComboBox::currentTextChanged, this, &PositionedRiMaPicker::load);
    m_periods->setCurrentIndex(0);
    load();
    if (m_drawSource)
        m_drawSource->Follow(this, [this] { load(); });
    resize(PickerWidgets::FullWidth(m_grid) + layout->contentsMargins().left() + layout->contentsMargins().right(), 560);
}

// The period text goes to the Recent overload that parses it, so "100" reads the newest 100 draws.
// The draws are cleared first, so a missing source leaves an empty list for fill().
void PositionedRiMaPicker::load()
{
    m_draws.clear();
    m_grid->setRows(0);
    if (m_drawSource)
        m_draws = m_drawSource->Recent(m_periods->currentText(), DrawRows::Order::ByQiHao);
    fill();
}

// With 3 positions needed, switching one off empties m_signatures and blanks the columns;
// switching a third on again restores them from m_draws.
void PositionedRiMaPicker::fill()
{
    const SlotRules::Positions on = m_positions->Positions();
    m_signatures = SignatureGrid::Fill(m_grid, m_draws, on, static_cast<int>(on.count()) == m_spec.positionsNeeded,
                                       m_spec.kind, {QColor(255, 255, 0), QColor(255, 0, 0)});
}

// The count may not exceed the signatures listed: 150 with 100 draws shown gives the message and
// keeps the dialog open. While the positions are not right the list is empty, so any count above 0
// stops there. A count of 3 stores the three newest signatures joined by "|", and 0 stores an
// empty list. The spin box's limit of 1000 keeps the 16-bit cast lossless.
void PositionedRiMaPicker::confirm()
{
    const int n = m_count->value();
    if (n > m_signatures.size()) {
        MsgBox::Information(this, QStringLiteral("当前只列出") + m_periods->currentText() +
                                      QStringLiteral("期数据，不够所选择的期数，请增加期数。"));
        return;
    }
    *m_spec.count = static_cast<std::int16_t>(n);
    *m_spec.list = m_signatures.mid(0, n).join(u'|');
    accept();
}
