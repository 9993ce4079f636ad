#pragma once
// "导入开奖数据": Chongqing draws from a CSV or text file. The file is checked and
// shown first (new, identical and conflicting rows, rows that cannot be used);
// "导入" adds the new rows in one transaction and replaces a conflicting row only
// when the user ticks that.

#include "core/draws/draw_import.h"

#include <QDialog>

class DataGrid;
class DrawTable;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class FrmImport : public QDialog
{
    Q_OBJECT

public:
    explicit FrmImport(DrawTable &store, QWidget *parent = nullptr);

    // Reads and checks a file and shows what an import would do; false, with the
    // message shown, when the file cannot be used.
    bool LoadFile(const QString &path);

    QLineEdit *FileField() const { return m_file; }
    QPushButton *ChooseButton() const { return m_choose; }
    QLabel *Summary() const { return m_summary; }
    DataGrid *Conflicts() const { return m_conflicts; }
    DataGrid *BadRows() const { return m_bad; }
    QCheckBox *ReplaceBox() const { return m_replace; }
    QPushButton *ImportButton() const { return m_import; }

signals:
    // After a successful import.
    void imported(int added, int replaced);

private:
    void chooseFile();
    void clearPreview();
    void runImport();
    void updateImportButton();

    DrawTable &m_store;
    DrawImport::FileRows m_rows;
    DrawImport::Sorted m_sorted;
    QLineEdit *m_file;
    QPushButton *m_choose;
    QLabel *m_summary;
    DataGrid *m_conflicts;
    DataGrid *m_bad;
    QCheckBox *m_replace;
    QPushButton *m_import;
    QPushButton *m_close;
};
