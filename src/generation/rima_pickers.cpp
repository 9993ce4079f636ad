/*
 * Two dialogs edit a five-star condition record that they hold by reference, so the record must
 * outlive them. RiMaPicker loads the recent signatures once, in its constructor, and draws them as
 * a chart; on confirm it passes the same lists with the chosen period count to PickerRules and
 * stores the answer in the sum or the difference fields. LookRiMa loads one of those two texts
 * into an editor and writes it back on confirm. The record is assigned only in the confirm
 * handlers.
 */
#include "generation/rima_pickers.h"

#include "generation/condition_records.h"
#include "generation/picker_widgets.h"
#include "generation/pickers_rules.h"
#include "ui/data_grid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>


RiMaPicker::RiMaPicker(DataStore::Signature kind, const FiveStarPickers::Context &context, TiaoJian5Xing &record,
                       QWidget *parent)
    : QDialog(parent)
    , m_kind(kind)
    , m_record(record)
{
    const bool sum = kind == DataStore::Signature::Sum;
    setObjectName(sum ? QStringLiteral("Frm5Xing_RiMaHe") : QStringLiteral("Frm5Xing_RiMaCha"));
    setWindowTitle(sum ? QStringLiteral("杀近期二码和") : QStringLiteral("杀二码差"));
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("杀最近期数："), this));
    m_count = new QSpinBox(this);
    // The range comes before the value because QSpinBox clamps a value to the range in force:
    // under its default maximum of 99, a stored 200 would turn into 99.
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
    // One column per possible value: two digits add up to 0 to 18, which makes 19 columns, and
    // differ by 0 to 9, which makes 10.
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
    // The ID column is hidden but still filled, so it keeps its place and the chart starts at
    // column 6.
    m_grid->setColumnHidden(3, true);
    layout->addWidget(m_grid, 1);

    // Without an open store the list stays empty and the grid shows its headers only.
    QList<DataStore::SignatureRow> rows;
    if (context.store && context.store->IsOpen())
        rows = context.store->RecentSignatures(context.today.addDays(-10), kind);
    // Both lists grow in the same pass, so index i means the same draw in each; confirm() hands
    // them over as a pair.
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
        // The value is also the offset into the chart: 7 is marked in column 6 + 7 = 13. Values
        // outside the chart are skipped, as they would hit a column that does not exist.
        for (int v : PickerRules::SignatureValues(m_signatures[i])) {
            if (v < 0 || v >= values)
                continue;
            auto &c = g->cellRef(i, kChartColumn + v);
            c.text = QStringLiteral("*");
            c.foreground = QColor(255, 255, 0);
            c.background = QColor(255, 0, 0);
        }
    }
    g->cellsChanged();
    resize(PickerWidgets::FullWidth(m_grid) + layout->contentsMargins().left() + layout->contentsMargins().right(), 560);
}

void RiMaPicker::confirm()
{
    // The count stored is the one the rule returns, not the number in the box.
    const auto pick = PickerRules::PickSignatures(m_signatures, m_ids, m_count->value());
    if (m_kind == DataStore::Signature::Sum) {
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

LookRiMa::LookRiMa(TiaoJian5Xing &record, QWidget *parent)
    : QDialog(parent)
    , m_record(record)
{
    setObjectName(QStringLiteral("Frm5Xing_LookRiMa"));
    setWindowTitle(QStringLiteral("当前所选二码和"));
    auto *layout = new QVBoxLayout(this);
    m_edit = new QPlainTextEdit(this);
    m_edit->setPlainText(record.LookKind == 1 ? record.RiMaHe : record.RiMaCha);
    layout->addWidget(m_edit, 1);
    layout->addWidget(new QLabel(QStringLiteral("注：您可以手工编辑以上组合。"), this));
    // LookKind is read again on confirm, so it must not change while the dialog is open; otherwise
    // the text would go to the other field.
    layout->addLayout(PickerWidgets::OkCancelRow(this, [this] {
        (m_record.LookKind == 1 ? m_record.RiMaHe : m_record.RiMaCha) = m_edit->toPlainText();
        accept();
    }));
    resize(420, 300);
}
