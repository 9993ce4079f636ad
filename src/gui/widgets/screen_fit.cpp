#include "gui/widgets/screen_fit.h"

#include <QFrame>
#include <QLayout>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

namespace {

constexpr char kFitted[] = "cuisunScreenFitted";
constexpr char kBody[] = "cuisunScrollBody";

// A window with an owner opens on the owner's screen.
QScreen *screenOf(const QWidget *w)
{
    const QWidget *owner = w->parentWidget() ? w->parentWidget()->window() : nullptr;
    return owner && owner->isVisible() ? owner->screen() : w->screen();
}

QMargins frameOf(const QWidget *w)
{
    const QMargins assumed = ScreenFit::FrameAllowance();
    const QWindow *handle = w->windowHandle();
    const QMargins known = handle ? handle->frameMargins() : QMargins();
    return QMargins(std::max(known.left(), assumed.left()), std::max(known.top(), assumed.top()),
                    std::max(known.right(), assumed.right()), std::max(known.bottom(), assumed.bottom()));
}

bool fits(const QSize &size, const QSize &room)
{
    return size.width() <= room.width() && size.height() <= room.height();
}

// What the window wants: its set size, or what its layout asks for.
QSize naturalSize(QWidget *w)
{
    if (QLayout *l = w->layout())
        l->activate();
    const QSize wanted = w->testAttribute(Qt::WA_Resized) ? w->size() : w->sizeHint();
    return wanted.expandedTo(w->minimumSize()).boundedTo(w->maximumSize());
}

// The least the window's contents can take.
QSize leastSize(const QWidget *w)
{
    if (const QLayout *l = w->layout())
        return l->totalMinimumSize();
    return w->minimumSizeHint();
}

// Asks for the whole of its contents, so that a layout short of room takes it
// from here first and the parts beside the scrolling body keep their size.
class FitScrollArea : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

    QSize sizeHint() const override
    {
        if (!widget())
            return QScrollArea::sizeHint();
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        return widget()->sizeHint() + QSize(bar, bar) + QSize(2 * frameWidth(), 2 * frameWidth());
    }
};

QScrollArea *newScrollArea(QWidget *parent)
{
    auto *area = new FitScrollArea(parent);
    area->setObjectName(QStringLiteral("ScreenFitScroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    return area;
}

// Moves the named body, or else everything in the window, into a scroll area.
bool scrollContents(QWidget *w, bool wholeWindow)
{
    QWidget *body = wholeWindow ? nullptr : qobject_cast<QWidget *>(w->property(kBody).value<QObject *>());
    if (body) {
        QWidget *holder = body->parentWidget();
        QLayout *holding = holder ? holder->layout() : nullptr;
        if (!holding)
            return false;
        QScrollArea *area = newScrollArea(holder);
        if (QLayoutItem *old = holding->replaceWidget(body, area)) {
            delete old;
            area->setWidget(body);
            w->setProperty(kBody, QVariant());
            return true;
        }
        delete area;
        return false;
    }
    if (auto *main = qobject_cast<QMainWindow *>(w)) {
        QWidget *central = main->takeCentralWidget();
        if (!central)
            return false;
        QScrollArea *area = newScrollArea(main);
        area->setWidget(central);
        main->setCentralWidget(area);
        return true;
    }
    QLayout *layout = w->layout();
    if (!layout)
        return false;
    auto *content = new QWidget;
    content->setLayout(layout);  // takes the layout and its widgets from the window
    auto *outer = new QVBoxLayout(w);
    outer->setContentsMargins(0, 0, 0, 0);
    QScrollArea *area = newScrollArea(w);
    area->setWidget(content);
    outer->addWidget(area);
    return true;
}

}  // namespace

namespace ScreenFit {

QMargins FrameAllowance()
{
    return QMargins(8, 36, 8, 8);
}

QSize Room(const QWidget *window)
{
    const QScreen *s = screenOf(window);
    if (!s)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return s->availableGeometry().size().shrunkBy(frameOf(window));
}

void SetScrollBody(QWidget *window, QWidget *body)
{
    window->setProperty(kBody, QVariant::fromValue<QObject *>(body));
}

void Fit(QWidget *w)
{
    if (!w || !w->isWindow() || w->property(kFitted).toBool())
        return;
    w->setProperty(kFitted, true);
    QScreen *screen = screenOf(w);
    if (!screen || w->isVisible())
        return;  // a window on the screen already stays as it is
    const QRect free = screen->availableGeometry();
    const QMargins frame = frameOf(w);
    const QSize room = free.size().shrunkBy(frame);
    QSize size = naturalSize(w);
    if (!fits(size, room)) {
        const bool fixed = w->minimumSize() == w->maximumSize();
        // Text sizes stay; the window gives up room, and what cannot shrink scrolls.
        if (!fits(leastSize(w), room) && scrollContents(w, false) && !fits(leastSize(w), room))
            scrollContents(w, true);
        if (QLayout *l = w->layout())
            if (l->sizeConstraint() == QLayout::SetFixedSize)
                l->setSizeConstraint(QLayout::SetDefaultConstraint);
        size = size.boundedTo(room);
        if (fixed) {
            w->setFixedSize(size);
        } else {
            w->setMinimumSize(w->minimumSize().boundedTo(size));
            w->resize(size);
        }
    }
    // Centred in the free area; a frame larger than it starts at its top left.
    QRect outer(QPoint(), size.grownBy(frame));
    outer.moveCenter(free.center());
    outer.moveLeft(std::max(outer.left(), free.left()));
    outer.moveTop(std::max(outer.top(), free.top()));
    w->move(outer.topLeft());  // a window's position is where its frame starts
}

}  // namespace ScreenFit
