#pragma once
// The attribute pickers. Two shared layouts, each taking its value list and the
// record field it reads on opening and writes on "确定":
//  - PatternGridPicker (layout A): values chosen by clicking grid rows, the grid
//    showing the draws or the patterns;
//  - ValueButtonPicker (layouts B and C): one toggle per value and the draws with
//    their values; optionally position toggles (统计号), a spinner that presses
//    the values of the newest N draws, and a kill count.
// The five- and three-star dialogs are thin instances of these.

#include "core/draws/kaijiang_record.h"
#include "core/generation/kit/pickers_rules.h"
#include "core/generation/kit/slot_rules.h"
#include "gui/widgets/position_row.h"

#include <QDialog>
#include <functional>

class DataGrid;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class ToggleButton;
class ToggleRow;
class PickerDraws;

// The newest 1000 stored draws, row 0 newest; empty when the store cannot be read.
QList<KaiJiangRecord> PickerDrawList(PickerDraws *drawSource);

struct PatternGridSpec
{
    QString objectName;     // Frm5Xing_DaXiao ...
    QString caption;        // "杀大小" ...
    PickerRules::Attribute attribute;
    int width = 5;
    QString byPatternCaption;  // "按大小显示" ...
    QString selectAllCaption, clearAllCaption;
    // Kill count of the "已选" text.
    std::function<qint64(const QString &)> killCount;
};

class PatternGridPicker : public QDialog
{
    Q_OBJECT

public:
    PatternGridPicker(const PatternGridSpec &spec, QString *field, PickerDraws *drawSource, QWidget *parent = nullptr);

    DataGrid *grid() const { return m_grid; }
    QPlainTextEdit *chosenBox() const { return m_chosen; }
    QLabel *killLabel() const { return m_kill; }
    QMenu *menu() const { return m_menu; }
    bool byDraw() const { return m_byDraw; }
    // The grid column that holds the pattern.
    int patternColumn() const { return m_byDraw ? 3 : 1; }
    // Whether a data row is drawn as chosen.
    bool isRowChosen(int row) const;

    // What a left click on a data row does.
    void ClickRow(int row);
    void SelectAll();
    void ClearAll();

private:
    void readDraws(PickerDraws *drawSource);
    void buildByDraw();
    void buildByPattern();
    void highlight();
    QStringList rowPatterns() const;
    void setChosenText(const QString &text);

    PatternGridSpec m_spec;
    QString *m_field;
    QList<KaiJiangRecord> m_draws;
    QStringList m_values;  // per draw
    bool m_byDraw = true;
    DataGrid *m_grid = nullptr;
    QPlainTextEdit *m_chosen = nullptr;
    QLabel *m_kill = nullptr;
    QMenu *m_menu = nullptr;
    ToggleButton *m_byDrawButton = nullptr;
    ToggleButton *m_byPatternButton = nullptr;
};

struct ValueButtonSpec
{
    QString objectName;  // Frm5Xing_HeZhi ...
    QString caption;     // "杀和值"
    PickerRules::Attribute attribute;
    int width = 5;
    int buttonsPerRow = 12;
    QStringList values;  // button order; empty: PickerRules::AllValues(attribute, width)
    // Kill count of the pressed values (in button order); none: no kill count shown.
    std::function<qint64(const QStringList &)> killCount;
    bool loadSpinner = true;  // "加载最近期数："
    // Position toggles after this label ("选位：", "位数："); empty: none, the
    // value is taken of the whole draw.
    QString positionsLabel;
    SlotRules::Positions positionsOn;
    // Positions needed for 统计号; 0: any number, the value of the digits on.
    int positionsNeeded = 0;
    // Layout C: a button is pressed on opening and a row marked when "[" + value
    // + "]" occurs in the bracketed text of the chosen values.
    bool wholeValueMarks = false;
    // The draws are read this long after the dialog is made, so that it shows first.
    int loadDelayMs = 500;
};

// One row of a window's catalogue of value-button pickers: its kind, object name,
// caption, attribute, buttons per row and values in button order (none: every value).
template <typename Kind>
struct ValueButtonEntry
{
    Kind kind;
    const char *objectName;
    const char16_t *caption;
    PickerRules::Attribute attribute;
    int buttonsPerRow;
    QStringList values;

    // The catalogue's row of `kind`, its first for a kind of another layout.
    static const ValueButtonEntry &Of(const QList<ValueButtonEntry> &catalogue, Kind kind)
    {
        for (const ValueButtonEntry &e : catalogue)
            if (e.kind == kind)
                return e;
        return catalogue.first();
    }
    // Its part of a picker's spec.
    void into(ValueButtonSpec &s) const
    {
        s.objectName = QString::fromLatin1(objectName);
        s.caption = QString::fromUtf16(caption);
        s.attribute = attribute;
        s.buttonsPerRow = buttonsPerRow;
        s.values = values;
    }
};

// Captions from literals.
inline QStringList Captions(std::initializer_list<const char16_t *> list)
{
    QStringList out;
    for (const char16_t *c : list)
        out << QString::fromUtf16(c);
    return out;
}

class ValueButtonPicker : public QDialog
{
    Q_OBJECT

public:
    // The draws are read half a second after the dialog is made, so that it shows first.
    ValueButtonPicker(const ValueButtonSpec &spec, QString *field, PickerDraws *drawSource, QWidget *parent = nullptr);

    DataGrid *grid() const { return m_grid; }
    QSpinBox *loadBox() const { return m_load; }
    QLabel *killLabel() const { return m_kill; }
    const QList<ToggleButton *> &valueButtons() const { return m_buttons; }
    ToggleRow *positionToggles() const { return m_positions; }
    QStringList pressedValues() const;
    bool isLoaded() const { return m_loaded; }
    // The grid column of the value (after 统计号 when there are positions).
    int valueColumn() const { return m_positions ? 4 : 3; }

signals:
    void loaded();

private:
    void load();
    void fillRows();
    void renewMarks();
    void pressNewest(int n);
    bool isChosen(const QString &value, const QStringList &pressed) const;

    ValueButtonSpec m_spec;
    QString *m_field;
    PickerDraws *m_drawSource;
    QStringList m_valueList;
    QList<KaiJiangRecord> m_draws;
    QStringList m_values;  // per draw; empty while the positions do not make a 统计号
    QList<ToggleButton *> m_buttons;
    PositionRow *m_positions = nullptr;
    DataGrid *m_grid = nullptr;
    QSpinBox *m_load = nullptr;
    QLabel *m_kill = nullptr;
    bool m_loaded = false;
};
