#pragma once
// Base-set fields: a plain text box for long number lists (600 000 characters
// and more) with its row of actions ("粘贴", "复制", "清空", or the window's own)
// and, where the window wants one, a count label.

#include <QPlainTextEdit>
#include <QWidget>
#include <functional>

class CountLabel;
class QPushButton;
class QHBoxLayout;

class BaseSetEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit BaseSetEdit(QWidget *parent = nullptr);

    QString text() const { return toPlainText(); }
    void setText(const QString &text);
    // The text as the base-set rules read it: a line break here stands for the
    // CR LF pair those rules know.
    QString ruleText() const;

    // Outline blue (51,153,255) while the box has the focus, grey (160,160,160) otherwise.
    void setFocusOutline(bool on);
    static QColor FocusedOutline() { return QColor(51, 153, 255); }
    static QColor UnfocusedOutline() { return QColor(160, 160, 160); }
};

class BaseSetField : public QWidget
{
    Q_OBJECT

public:
    // `actions` are the captions of the buttons under the box, in order.
    // "粘贴" (clipboard text replaces the text), "复制" (the clipboard is emptied,
    // then gets the whole text) and "清空" work by themselves; any other caption
    // is a plain button for the window to connect (see button()).
    explicit BaseSetField(const QStringList &actions, QWidget *parent = nullptr);

    BaseSetEdit *edit() const { return m_edit; }
    QPushButton *button(const QString &caption) const;
    CountLabel *countLabel() const { return m_label; }

    QString text() const { return m_edit->text(); }
    void setText(const QString &text) { m_edit->setText(text); }
    bool isBlank() const;

    // Recounts on every change of the text; the count goes to the label (when
    // shown) and to countChanged.
    void setCounter(std::function<int(const QString &)> counter, bool showLabel = true);
    // The count label shows GetZhuShu of the text with this width.
    void setCountWidth(int width);
    int count() const { return m_count; }
    void recount();

    // Writes the tidied text back on every change (generation windows' fields).
    void setTidyOnChange(bool on) { m_tidy = on; }
    // The same with a window's own tidy-up in place of the base-set one.
    void setTidier(std::function<QString(const QString &)> tidy)
    {
        m_tidier = std::move(tidy);
        m_tidy = static_cast<bool>(m_tidier);
    }

    void paste();
    void copy();
    void clear();

signals:
    void textChanged();
    void countChanged(int count);

private:
    void onTextChanged();

    BaseSetEdit *m_edit;
    QHBoxLayout *m_row;
    QList<QPushButton *> m_buttons;
    CountLabel *m_label;
    std::function<int(const QString &)> m_counter;
    std::function<QString(const QString &)> m_tidier;
    int m_count = 0;
    bool m_tidy = false;
    bool m_tidying = false;
};
