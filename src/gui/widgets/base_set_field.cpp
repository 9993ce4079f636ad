/*
 * Builds the number-list box with its buttons and count label, and keeps the count in step with
 * the text. Buttons and setters change only the editor; its textChanged signal then leads to
 * onTextChanged, which tidies the text if asked, recounts and passes the signal on. The counter
 * and the tidier both read ruleText, so they see CR LF line ends, while the box itself holds plain
 * line feeds.
 */
#include "gui/widgets/base_set_field.h"

#include "core/model/base_set_text.h"
#include "gui/widgets/count_label.h"
#include "gui/widgets/caption_width.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

BaseSetEdit::BaseSetEdit(QWidget *parent) : QPlainTextEdit(parent)
{
    // A number list is one long paragraph: wrap between numbers.
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Digits need no shaping; skipping it more than halves the layout time of a
    // 600 000-character list.
    QFont f = font();
    f.setStyleStrategy(QFont::PreferNoShaping);
    setFont(f);
    setTabChangesFocus(true);
}

void BaseSetEdit::setText(const QString &text)
{
    // Setting the same text again would move the cursor, drop the undo history and set off another
    // count, so it is skipped.
    if (text == toPlainText())
        return;
    setPlainText(text);
}

QString BaseSetEdit::ruleText() const
{
    QString t = toPlainText();
    t.replace(u'\n', QStringLiteral("\r\n"));
    return t;
}

void BaseSetEdit::setFocusOutline(bool on)
{
    if (!on) {
        setStyleSheet(QString());
        return;
    }
    const auto rgb = [](const QColor &c) {
        return QStringLiteral("rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
    };
    setStyleSheet(QStringLiteral("QPlainTextEdit { border: 1px solid %1; } QPlainTextEdit:focus { border: 1px solid %2; }")
                      .arg(rgb(UnfocusedOutline()), rgb(FocusedOutline())));
}

BaseSetField::BaseSetField(const QStringList &actions, QWidget *parent)
    : QWidget(parent), m_edit(new BaseSetEdit(this)), m_row(new QHBoxLayout), m_label(new CountLabel(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    layout->addWidget(m_edit, 1);
    layout->addLayout(m_row);
    m_row->setContentsMargins(0, 0, 0, 0);
    for (const QString &caption : actions) {
        auto *b = new QPushButton(caption, this);
        // Inside a dialog, Enter must not press one of these buttons.
        b->setAutoDefault(false);
        NarrowToCaption(b);
        m_buttons << b;
        m_row->addWidget(b);
        if (caption == u"粘贴")
            connect(b, &QPushButton::clicked, this, &BaseSetField::paste);
        else if (caption == u"复制")
            connect(b, &QPushButton::clicked, this, &BaseSetField::copy);
        else if (caption == u"清空")
            connect(b, &QPushButton::clicked, this, &BaseSetField::clear);
    }
    m_row->addStretch(1);
    m_row->addWidget(m_label);
    m_label->hide();
    connect(m_edit, &QPlainTextEdit::textChanged, this, &BaseSetField::onTextChanged);
}

QPushButton *BaseSetField::button(const QString &caption) const
{
    // Looks for the caption shown now, so a button whose text was changed later is not found under
    // its old one. The caller gets null for an unknown caption.
    for (QPushButton *b : m_buttons)
        if (b->text() == caption)
            return b;
    return nullptr;
}

bool BaseSetField::isBlank() const
{
    return m_edit->toPlainText().trimmed().isEmpty();
}

void BaseSetField::setCounter(std::function<int(const QString &)> counter, bool showLabel)
{
    m_counter = std::move(counter);
    // An empty counter hides the label even when showLabel is true, and recount then gives 0.
    m_label->setVisible(showLabel && m_counter);
    recount();
}

void BaseSetField::setCountWidth(int width)
{
    setCounter([width](const QString &text) { return ModFunction::GetZhuShu(text, static_cast<std::int16_t>(width)); });
}

void BaseSetField::recount()
{
    const int n = m_counter ? m_counter(m_edit->ruleText()) : 0;
    m_label->setCount(n);
    // The signal marks a change of the number, not of the text: swapping one number for another
    // leaves listeners alone.
    if (n != m_count) {
        m_count = n;
        emit countChanged(n);
    }
}

void BaseSetField::onTextChanged()
{
    // setPlainText below enters this method again before it returns. The flag keeps that inner
    // call from tidying once more; it still recounts and emits textChanged.
    if (m_tidy && !m_tidying) {
        const QString tidied = m_tidier ? m_tidier(m_edit->ruleText()) : ModFunction::FormatDaDi(m_edit->ruleText());
        if (tidied != m_edit->toPlainText()) {
            m_tidying = true;
            m_edit->setPlainText(tidied);
            // setPlainText leaves the cursor at the start, so without this the next typed digit
            // would land before the list.
            m_edit->moveCursor(QTextCursor::End);
            m_tidying = false;
        }
    }
    recount();
    emit textChanged();
}

void BaseSetField::paste()
{
    m_edit->setText(QApplication::clipboard()->text());
}

void BaseSetField::copy()
{
    QClipboard *cb = QApplication::clipboard();
    cb->clear();
    cb->setText(m_edit->toPlainText());
}

void BaseSetField::clear()
{
    m_edit->clear();
}
