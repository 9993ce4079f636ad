#pragma once
// The five-star two-digit sum and difference pickers (Frm5Xing_RiMaHe,
// Frm5Xing_RiMaCha) and the list viewer (Frm5Xing_LookRiMa).

#include "data/data_store.h"
#include "generation/five_star_pickers.h"

#include <QDialog>

class DataGrid;
class QPlainTextEdit;
class QSpinBox;
struct TiaoJian5Xing;

class RiMaPicker : public QDialog
{
    Q_OBJECT

public:
    // Lists the draws of the ten days up to context.today with their signatures.
    RiMaPicker(DataStore::Signature kind, const FiveStarPickers::Context &context, TiaoJian5Xing &record,
               QWidget *parent = nullptr);

    DataGrid *grid() const { return m_grid; }
    QSpinBox *countBox() const { return m_count; }
    // First column of the distribution chart.
    static constexpr int kChartColumn = 6;

private:
    void confirm();

    DataStore::Signature m_kind;
    TiaoJian5Xing &m_record;
    QStringList m_signatures;  // parenthesis form, newest first
    QList<int> m_ids;
    DataGrid *m_grid = nullptr;
    QSpinBox *m_count = nullptr;
};

class LookRiMa : public QDialog
{
    Q_OBJECT

public:
    // Shows RiMaHe when record.LookKind is 1, else RiMaCha.
    explicit LookRiMa(TiaoJian5Xing &record, QWidget *parent = nullptr);

    QPlainTextEdit *editor() const { return m_edit; }

private:
    TiaoJian5Xing &m_record;
    QPlainTextEdit *m_edit = nullptr;
};
