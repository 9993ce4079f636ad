#pragma once
// "位数：" and the toggles 万 千 百 十 个; the positions on read as a selection
// string ("345" for 百十个).

#include "model/positions.h"
#include "ui/toggle_button.h"

class PositionRow : public ToggleRow
{
public:
    // `initial`: the selection string switched on at start.
    explicit PositionRow(const QString &initial, QWidget *parent = nullptr)
        : ToggleRow(captions(), false, QStringLiteral("位数："), parent)
    {
        for (QChar p : initial)
            setChecked(p.unicode() - u'1', true);
    }

    QString Selection() const
    {
        std::array<bool, 5> on{};
        for (int i = 0; i < 5; ++i)
            on[static_cast<std::size_t>(i)] = isChecked(i);
        return ModWeiShu::Selection(on);
    }

private:
    static QStringList captions()
    {
        QStringList out;
        for (const char *n : ModWeiShu::kPositionNames)
            out << QString::fromUtf8(n);
        return out;
    }
};
