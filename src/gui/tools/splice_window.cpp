/*
 * Joins partial number sets into a wider one, with a separate panel of input boxes for each
 * splicing mode. The mode number ties everything together: it is the index of the toggle button,
 * the stacked panel, the entry in m_boxes and the entry in kModes. SelectMode keeps these in step,
 * ButStartPingJie sends the current panel's texts to ModPingJie, and ButFanJi replaces the result
 * with the one computed from it. Each panel keeps its texts while another is shown.
 */
#include "gui/tools/splice_window.h"

#include "core/model/base_set_text.h"
#include "core/tools/splice.h"
#include "gui/widgets/base_set_field.h"
#include "gui/widgets/bring_to_front.h"
#include "gui/widgets/count_label.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/toggle_button.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

FrmPingJie *FrmPingJie::Open(QPointer<FrmPingJie> &slot, QWidget *owner)
{
    return OpenOnce(slot, [owner] { return new FrmPingJie(owner); });
}

FrmPingJie::FrmPingJie(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FrmPingJie"));
    setWindowTitle(QStringLiteral("大底拼接"));

    QStringList captions;
    for (int m = 0; m < ModPingJie::kModeCount; ++m)
        captions << ModPingJie::ModeCaption(m);
    m_modeRow = new ToggleRow(captions, true, {}, this);

    auto *basic = new QGroupBox(QStringLiteral("基本大底"), this);
    m_panels = new QStackedWidget(basic);
    auto *basicLayout = new QVBoxLayout(basic);
    basicLayout->addWidget(m_panels);
    // Must run in mode order: addWidget gives each panel the next stack index and buildPanel
    // appends to m_boxes, so both indexes equal the mode only if none is skipped.
    for (int m = 0; m < ModPingJie::kModeCount; ++m)
        m_panels->addWidget(buildPanel(m));

    auto *resultFrame = new QGroupBox(QStringLiteral("拼接结果"), this);
    m_result = new BaseSetField({QStringLiteral("粘贴"), QStringLiteral("反集"), QStringLiteral("复制")}, resultFrame);
    m_result->setObjectName(QStringLiteral("ResultBox"));
    m_result->edit()->setFocusOutline(true);
    auto *resultLayout = new QVBoxLayout(resultFrame);
    resultLayout->addWidget(m_result);
    // Handled by the window because the operation needs the current mode as well as the result
    // text.
    connect(m_result->button(QStringLiteral("反集")), &QPushButton::clicked, this, &FrmPingJie::ButFanJi);

    auto *start = new QPushButton(QStringLiteral("开始拼接"), this);
    start->setObjectName(QStringLiteral("ButStartPingJie"));
    auto *clearAll = new QPushButton(QStringLiteral("全部清空"), this);
    clearAll->setObjectName(QStringLiteral("ButClearAll"));
    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("ButClose"));
    connect(start, &QPushButton::clicked, this, &FrmPingJie::ButStartPingJie);
    connect(clearAll, &QPushButton::clicked, this, &FrmPingJie::ButClearAll);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(start);
    bottom->addWidget(clearAll);
    bottom->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_modeRow);
    layout->addWidget(basic, 3);
    layout->addWidget(resultFrame, 2);
    layout->addLayout(bottom);

    // Only the button being switched on matters; one going off doesn't change the mode.
    connect(m_modeRow, &ToggleRow::toggled, this, [this](int index, bool on) {
        if (on)
            SelectMode(index);
    });
    // m_mode starts at -1, so this call isn't taken for a repeat and sets up the button, the panel
    // and the result's count width.
    SelectMode(0);
    resize(900, 640);
}

FrmPingJie::~FrmPingJie() = default;

QWidget *FrmPingJie::buildPanel(int mode)
{
    auto *panel = new QWidget(m_panels);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    const QStringList labels = ModPingJie::BoxLabels(mode);
    // s is the item width used for counting in the input boxes; r in the same entry is the one for
    // the result box.
    const int width = ModPingJie::kModes[static_cast<std::size_t>(mode)].s;
    // Ten boxes are laid out as two rows of five, any other number as a single row. With ten, box
    // 7 goes to row 1, column 2.
    const int perRow = labels.size() == 10 ? 5 : static_cast<int>(labels.size());
    QList<BaseSetField *> boxes;
    for (int b = 0; b < labels.size(); ++b) {
        auto *cell = new QWidget(panel);
        auto *v = new QVBoxLayout(cell);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(2);
        auto *label = new QLabel(labels[b], cell);
        label->setAlignment(Qt::AlignCenter);
        auto *box = new BaseSetField({QStringLiteral("粘贴"), QStringLiteral("清空")}, cell);
        box->setObjectName(QStringLiteral("Box_%1_%2").arg(mode).arg(b));
        box->setCountWidth(width);
        v->addWidget(label);
        v->addWidget(box, 1);
        grid->addWidget(cell, b / perRow, b % perRow);
        boxes << box;
    }
    // Appended, not stored by mode, which is why the constructor's loop order matters.
    m_boxes << boxes;
    return panel;
}

void FrmPingJie::SelectMode(int mode)
{
    // Ignores numbers out of range and the mode already selected. The second test also ends the
    // nested call that arises if checking the button below reports a toggle back to this method.
    if (mode < 0 || mode >= ModPingJie::kModeCount || mode == m_mode)
        return;
    // Set before the button is checked, so that a nested call already sees the new mode.
    m_mode = mode;
    m_modeRow->setChecked(mode, true);
    m_panels->setCurrentIndex(mode);
    // Only the width used for counting follows the mode; the result text isn't cleared here.
    m_result->setCountWidth(ModPingJie::kModes[static_cast<std::size_t>(mode)].r);
}

void FrmPingJie::ButStartPingJie()
{
    QStringList texts;
    // Takes the boxes of the current mode only, in label order; texts in the other panels play no
    // part.
    for (BaseSetField *box : m_boxes.value(m_mode))
        texts << box->text();
    const ModPingJie::PingJieResult res = ModPingJie::PingJie(m_mode, texts);
    if (!res.ok) {
        MsgBox::Error(this, res.message);
        return;
    }
    m_result->setText(res.text);
}

void FrmPingJie::ButFanJi()
{
    // Works on whatever the result box holds, pasted text included, and reads it by the current
    // mode. On failure the text stays as it was.
    const ModPingJie::PingJieResult res = ModPingJie::PingJieFanJi(m_mode, m_result->text());
    if (!res.ok) {
        MsgBox::Error(this, res.message);
        return;
    }
    m_result->setText(res.text);
}

void FrmPingJie::ButClearAll()
{
    // Covers the panels of all modes, not just the visible one.
    for (const auto &boxes : m_boxes)
        for (BaseSetField *box : boxes)
            box->clear();
    m_result->clear();
}
