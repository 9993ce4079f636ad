#pragma once
// The generation windows of one run, in the order they were created, so that the
// main window can run their winning checks after each new draw. The program owns
// one and hands it to the windows with the rest of their environment.

#include <QList>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <functional>

class WinningCheckRegistry
{
public:
    void Register(QWidget *window, std::function<void()> checkZhongJiang)
    {
        m_entries.append({QPointer<QWidget>(window), std::move(checkZhongJiang)});
    }

    // Calls before(window) and the window's check for every window still alive.
    void RunAll(const std::function<void(QWidget *)> &before = {})
    {
        const auto current = m_entries;  // a check may open or close windows
        for (const auto &e : current) {
            if (!e.window)
                continue;
            if (before)
                before(e.window);
            e.check();
        }
        m_entries.removeIf([](const Entry &e) { return e.window.isNull(); });
    }

    // The windows still alive.
    int Count() const
    {
        return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(),
                                              [](const Entry &e) { return !e.window.isNull(); }));
    }

private:
    struct Entry
    {
        QPointer<QWidget> window;
        std::function<void()> check;
    };
    QList<Entry> m_entries;
};
