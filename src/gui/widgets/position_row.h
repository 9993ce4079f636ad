#pragma once
// The position toggles 万 千 百 十 个 after their label ("位数：" unless told); the
// positions on read as a selection string ("345" for 百十个) or as a bit set.

#include "core/model/positions.h"
#include "gui/widgets/toggle_button.h"

#include <bitset>

class PositionRow : public ToggleRow
{
public:
    // `on`: bit 0 is 万.
    PositionRow(const QString &label, std::bitset<5> on, QWidget *parent)
        : ToggleRow(captions(), false, label, parent)
    {
        for (int i = 0; i < 5; ++i)
            setChecked(i, on.test(static_cast<std::size_t>(i)));
    }
    // `initial`: the selection string switched on at start.
    explicit PositionRow(const QString &initial, QWidget *parent = nullptr)
        : PositionRow(QStringLiteral("位数："), bitsOf(initial), parent)
    {
    }

    QString Selection() const
    {
        std::array<bool, 5> on{};
        for (int i = 0; i < 5; ++i)
            on[static_cast<std::size_t>(i)] = isChecked(i);
        return ModWeiShu::Selection(on);
    }
    std::bitset<5> Positions() const
    {
        std::bitset<5> on;
        for (int i = 0; i < 5; ++i)
            on.set(static_cast<std::size_t>(i), isChecked(i));
        return on;
    }

    void SetPositions(std::bitset<5> on)
    {
        for (int i = 0; i < 5; ++i)
            setChecked(i, on.test(static_cast<std::size_t>(i)));
    }

private:
    static QStringList captions()
    {
        QStringList out;
        for (const char *n : ModWeiShu::kPositionNames)
            out << QString::fromUtf8(n);
        return out;
    }
    static std::bitset<5> bitsOf(const QString &selection)
    {
        std::bitset<5> on;
        for (QChar p : selection)
            if (p >= u'1' && p <= u'5')
                on.set(static_cast<std::size_t>(p.unicode() - u'1'));
        return on;
    }
};
