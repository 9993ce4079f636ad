/*
 * Gathers the texts of eight input boxes, passes them with the chosen tolerances to
 * ModJiaoJi::JiaoJi and shows the returned text in a result box. Text arrives by hand or through
 * SubmitText, which opens or reuses the window and fills the first blank box. Nothing is computed
 * until the start button is pressed, and a failed run leaves the previous result in place.
 */
#include "gui/tools/intersection_window.h"

#include "core/tools/intersection.h"
#include "gui/widgets/base_set_field.h"
#include "gui/widgets/bring_to_front.h"
#include "gui/widgets/count_label.h"
#include "gui/widgets/message_box.h"
#include "gui/widgets/toggle_button.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The index counts from 0 but the caption from 1: frameCaption(0, 12) reads "大底1：12注".
QString frameCaption(int index, int items)
{
    return QStringLiteral("大底") + QString::number(index + 1) + QStringLiteral("：") + QString::number(items)
        + QStringLiteral("注");
}

}  // namespace

FrmJiaoJi *FrmJiaoJi::Open(QPointer<FrmJiaoJi> &slot, QWidget *owner)
{
    return OpenOnce(slot, [owner] { return new FrmJiaoJi(owner); });
}

int FrmJiaoJi::SubmitText(QPointer<FrmJiaoJi> &slot, const QString &text, QWidget *owner)
{
    // Tested before Open, so an empty text neither creates the window nor brings it forward.
    if (text.isEmpty())
        return -1;
    return Open(slot, owner)->FillFirstEmptyBox(text);
}

FrmJiaoJi::FrmJiaoJi(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FrmJiaoJi"));
    setWindowTitle(QStringLiteral("交集与容错"));

    auto *grid = new QGridLayout;
    for (int i = 0; i < kBoxes; ++i) {
        auto *frame = new QGroupBox(frameCaption(i, 0), this);
        auto *box = new BaseSetField({QStringLiteral("粘贴"), QStringLiteral("清空")}, frame);
        box->setObjectName(QStringLiteral("Rich1_%1").arg(i));
        auto *v = new QVBoxLayout(frame);
        v->addWidget(box);
        box->setCounter([](const QString &text) { return ModJiaoJi::ItemCount(text); }, false);
        // The lambda keeps its own copy of i, so each box goes on updating its own frame's caption
        // after the loop has ended.
        connect(box, &BaseSetField::countChanged, frame, [frame, i](int n) { frame->setTitle(frameCaption(i, n)); });
        // Two rows of four: index 5 goes to row 1, column 1.
        grid->addWidget(frame, i / 4, i % 4);
        m_frames << frame;
        m_boxes << box;
    }

    auto *resultFrame = new QGroupBox(QStringLiteral("交集结果"), this);
    m_result = new BaseSetField({QStringLiteral("复制"), QStringLiteral("清空")}, resultFrame);
    m_result->setObjectName(QStringLiteral("Rich2"));
    m_result->setCounter([](const QString &text) { return ModJiaoJi::ItemCount(text); });
    auto *rv = new QVBoxLayout(resultFrame);
    rv->addWidget(m_result);

    QStringList values;
    // Starts at 0 and includes kMaxTolerance, so a button's index equals its tolerance.
    // ButStartJiaoJi relies on this when it uses the checked indexes as bit numbers.
    for (int t = 0; t <= ModJiaoJi::kMaxTolerance; ++t)
        values << QString::number(t);
    m_tolerance = new ToggleRow(values, false, QStringLiteral("容错："), this);
    // Tolerance 0 starts checked, so the mask is not empty on a first run with the row untouched.
    m_tolerance->setChecked(0, true);

    auto *start = new QPushButton(QStringLiteral("开始交集"), this);
    start->setObjectName(QStringLiteral("ButStartJiaoJi"));
    auto *clearAll = new QPushButton(QStringLiteral("清空所有"), this);
    clearAll->setObjectName(QStringLiteral("ButClearAll"));
    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("ButClose"));
    connect(start, &QPushButton::clicked, this, &FrmJiaoJi::ButStartJiaoJi);
    connect(clearAll, &QPushButton::clicked, this, &FrmJiaoJi::ButClearAll);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_tolerance);
    bottom->addStretch(1);
    bottom->addWidget(start);
    bottom->addWidget(clearAll);
    bottom->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid, 3);
    layout->addWidget(resultFrame, 2);
    layout->addLayout(bottom);
    resize(900, 640);
}

FrmJiaoJi::~FrmJiaoJi() = default;

BaseSetEdit *FrmJiaoJi::Rich1(int index) const
{
    // value() yields null for an index out of range, so a bad index returns null instead of
    // failing.
    const BaseSetField *box = m_boxes.value(index);
    return box ? box->edit() : nullptr;
}

BaseSetEdit *FrmJiaoJi::Rich2() const
{
    return m_result->edit();
}

int FrmJiaoJi::FillFirstEmptyBox(const QString &text)
{
    for (int i = 0; i < kBoxes; ++i) {
        if (m_boxes[i]->isBlank()) {
            m_boxes[i]->setText(text);
            return i;
        }
    }
    return -1;
}

void FrmJiaoJi::ButStartJiaoJi()
{
    QStringList texts;
    // All the boxes go in, blank ones included, in box order; what to do with blanks is left to
    // the engine.
    for (const BaseSetField *box : m_boxes)
        texts << box->text();
    ModJiaoJi::ToleranceMask mask = 0;
    // One bit per checked tolerance: 0 and 2 checked give 1 | 4 = 5.
    for (int t : m_tolerance->checkedIndexes())
        mask |= ModJiaoJi::ToleranceMask(1u << t);
    const ModJiaoJi::JiaoJiResult res = ModJiaoJi::JiaoJi(texts, mask);
    if (res.status != ModJiaoJi::JiaoJiStatus::Ok) {
        MsgBox::Error(this, res.message, res.title);
        return;
    }
    m_result->setText(res.text);
}

void FrmJiaoJi::ButClearAll()
{
    // Clears the inputs only. The result stays until its own "清空" button or the next successful
    // run changes it.
    for (BaseSetField *box : m_boxes)
        box->clear();
}
