#pragma once
// Seeded five-digit draw numbers for searches: random, or random with a
// pattern planted (a draw that `keep` refuses is drawn again).

#include <QString>
#include <QStringList>
#include <functional>
#include <random>

// Newest first.
inline QStringList SyntheticNumbers(int count, unsigned seed, const std::function<bool(const QString &)> &keep = {})
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> digit(0, 9);
    QStringList out;
    while (out.size() < count) {
        QString n;
        for (int i = 0; i < 5; ++i)
            n += QChar(u'0' + digit(random));
        if (!keep || keep(n))
            out << n;
    }
    return out;
}

// The planted pattern: 百位 never 7 and 十位 never 3.
inline bool PlantedBaiShi(const QString &n)
{
    return n[2] != u'7' && n[3] != u'3';
}
