#pragma once
// "大底验证" (FrmCheckHaoMa): how a base set would have fared over the newest
// stored draws (engine: verification.h).

#include <QWidget>

class BaseSetField;
class DataGrid;
class DrawTable;
class QComboBox;
class QLabel;
class QPushButton;
class PositionRow;

class FrmCheckHaoMa : public QWidget
{
    Q_OBJECT

public:
    // The store is counted here; the draws load once the window shows, and on
    // every change of the period choice.
    explicit FrmCheckHaoMa(DrawTable &store, QWidget *parent = nullptr);

    enum Column { ColXuHao, ColQiHao, ColKaiJiangHao, ColTongJiHao, ColZhongGua, ColumnCount };

    QComboBox *PeriodList() const { return m_periods; }
    QLabel *StoredLabel() const { return m_stored; }
    PositionRow *Positions() const { return m_positions; }
    BaseSetField *DaDiBox() const { return m_daDi; }
    QPushButton *StartButton() const { return m_start; }
    DataGrid *Grid() const { return m_grid; }
    QString Selection() const;

    // Reads the newest draws for the chosen period count into the grid.
    void Load();
    // "开始验证".
    void ButStartCheck();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void recomputeTongJiHao();

    DrawTable &m_store;
    int m_storedCount = 0;
    bool m_opened = false;
    QComboBox *m_periods;
    QLabel *m_stored;
    PositionRow *m_positions;
    BaseSetField *m_daDi;
    QPushButton *m_start;
    DataGrid *m_grid;
};
