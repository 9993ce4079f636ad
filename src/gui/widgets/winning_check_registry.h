#pragma once
// Generation windows register here when they are created, so that the main
// window can run their winning checks after each new draw, in creation order.

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class WinningCheckRegistry
{
public:
    static void Register(QWidget *window, std::function<void()> checkZhongJiang)
    {
        entries().append({QPointer<QWidget>(window), std::move(checkZhongJiang)});
    }

    // Calls before(window) and the window's check for every window still alive.
    static void RunAll(const std::function<void(QWidget *)> &before = {})
    {
        const auto current = entries();  // a check may open or close windows
        for (const auto &e : current) {
            if (!e.window)
                continue;
            if (before)
                before(e.window);
            e.check();
        }
        entries().removeIf([](const Entry &e) { return e.window.isNull(); });
    }

    static int Count() { return static_cast<int>(entries().size()); }

private:
    struct Entry
    {
        QPointer<QWidget> window;
        std::function<void()> check;
    };
    static QList<Entry> &entries()
    {
        static QList<Entry> list;
        return list;
    }
};
