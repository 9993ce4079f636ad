#pragma once
// The two-digit sum and difference pickers and the list viewer: the five-star
// ones (Frm5Xing_RiMaHe, Frm5Xing_RiMaCha, Frm5Xing_LookRiMa) and, with
// position toggles and a drop-down of periods, the three-star ones
// (Frm3Xing_RiMaHe, Frm3Xing_RiMaCha, Frm3Xing_LookRiMa).

#include "core/generation/kit/slot_rules.h"
#include "gui/generation/pickers/five_star_pickers.h"
#include "gui/generation/pickers/picker_draws.h"
#include "gui/widgets/position_row.h"

#include <QColor>
#include <QDialog>

class DataGrid;
class QComboBox;
class QPlainTextEdit;
class QSpinBox;
class ToggleRow;
struct TiaoJian5Xing;

class RiMaPicker : public QDialog
{
    Q_OBJECT

public:
    // Lists the draws of the ten days up to context.today with their signatures.
    RiMaPicker(DrawRows::Signature kind, const FiveStarPickers::Context &context, TiaoJian5Xing &record,
               QWidget *parent = nullptr);

    DataGrid *grid() const { return m_grid; }
    QSpinBox *countBox() const { return m_count; }
    // First column of the distribution chart.
    static constexpr int kChartColumn = 6;

private:
    void load();
    void confirm();

    DrawRows::Signature m_kind;
    TiaoJian5Xing &m_record;
    PickerDraws *m_drawSource;
    QDate m_today;
    QStringList m_signatures;  // parenthesis form, newest first
    QList<int> m_ids;
    DataGrid *m_grid = nullptr;
    QSpinBox *m_count = nullptr;
};

// The pickers of the windows that take 统计号 from their own position toggles.
struct PositionedRiMaSpec
{
    QString objectName;   // Frm3Xing_RiMaHe ...
    QString caption;      // "杀最近二码和组合" ...
    DrawRows::Signature kind = DrawRows::Signature::Sum;
    QString chartCaption; // "二码和走势" ...
    SlotRules::Positions positionsOn;
    int positionsNeeded = 3;
    std::int16_t *count = nullptr;  // RiMaHeQiShu / RiMaChaQiShu of the window's record
    QString *list = nullptr;        // RiMaHe / RiMaCha
};

// The sum (or difference) picker's spec for a window named `window` ("Frm4Xing" ...)
// whose record has RiMaHe/RiMaCha and their counts; captions "杀最近二码和组合" /
// "杀最近二码差组合", the chart captions as given.
template <typename R>
PositionedRiMaSpec PositionedRiMaFor(R &record, bool sum, const QString &window, const QString &sumChart,
                                     const QString &diffChart, SlotRules::Positions on, int needed)
{
    PositionedRiMaSpec s;
    s.objectName = window + (sum ? QStringLiteral("_RiMaHe") : QStringLiteral("_RiMaCha"));
    s.caption = sum ? QStringLiteral("杀最近二码和组合") : QStringLiteral("杀最近二码差组合");
    s.kind = sum ? DrawRows::Signature::Sum : DrawRows::Signature::Difference;
    s.chartCaption = sum ? sumChart : diffChart;
    s.positionsOn = on;
    s.positionsNeeded = needed;
    s.count = sum ? &record.RiMaHeQiShu : &record.RiMaChaQiShu;
    s.list = sum ? &record.RiMaHe : &record.RiMaCha;
    return s;
}

// The grid of the pickers that take 统计号 from position toggles: 序号 期号 开奖号
// 统计号, the signature and 遗漏 over both header rows, then the chart over the
// values 0..18 (sums) or 0..9 (differences).
namespace SignatureGrid {

inline constexpr int kChartColumn = 6;

struct Marks
{
    QColor foreground, background;  // of a "*" in the chart
};

void Build(DataGrid *grid, DrawRows::Signature kind, const QString &signatureCaption, const QString &chartCaption);
// Sizes the grid to the draws and fills it. When `counted`: 统计号 at `on`, the
// signature, its gap and the chart marks; otherwise every cell from 统计号 on is
// empty and white. The signatures per draw, none when not counted.
QStringList Fill(DataGrid *grid, const QList<KaiJiangRecord> &draws, const SlotRules::Positions &on, bool counted,
                 DrawRows::Signature kind, const Marks &marks);

}  // namespace SignatureGrid

class PositionedRiMaPicker : public QDialog
{
    Q_OBJECT

public:
    PositionedRiMaPicker(const PositionedRiMaSpec &spec, PickerDraws *drawSource, QWidget *parent = nullptr);

    DataGrid *grid() const { return m_grid; }
    QSpinBox *countBox() const { return m_count; }
    QComboBox *periodsBox() const { return m_periods; }
    ToggleRow *positionToggles() const { return m_positions; }
    // First column of the chart.
    static constexpr int kChartColumn = SignatureGrid::kChartColumn;

private:
    void load();
    void fill();
    void confirm();

    PositionedRiMaSpec m_spec;
    PickerDraws *m_drawSource;
    QList<KaiJiangRecord> m_draws;
    QStringList m_signatures;  // per listed draw; empty while the positions are not right
    DataGrid *m_grid = nullptr;
    QSpinBox *m_count = nullptr;
    QComboBox *m_periods = nullptr;
    PositionRow *m_positions = nullptr;
};

struct LookRiMaSpec
{
    QString objectName;  // Frm5Xing_LookRiMa ...
    QString caption;     // "当前所选二码和" ...
    QString note;        // "注：您可以手工编辑以上组合。" ...
    QString *list = nullptr;  // the list shown and stored back
};

// The viewer of the record's list its LookKind names (1: 二码和, 2: 二码差).
template <typename R>
LookRiMaSpec LookRiMaOf(R &record, const QString &objectName, const QString &caption, const QString &note)
{
    return {objectName, caption, note, record.LookKind == 1 ? &record.RiMaHe : &record.RiMaCha};
}

class LookRiMa : public QDialog
{
    Q_OBJECT

public:
    // Shows RiMaHe when record.LookKind is 1, else RiMaCha.
    explicit LookRiMa(TiaoJian5Xing &record, QWidget *parent = nullptr);
    LookRiMa(const LookRiMaSpec &spec, QWidget *parent = nullptr);

    QPlainTextEdit *editor() const { return m_edit; }

private:
    LookRiMaSpec m_spec;
    QPlainTextEdit *m_edit = nullptr;
};
