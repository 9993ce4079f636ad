#pragma once
// Engine tests write their cases as condition schemes: the inner text of a JSON
// object, read the way `cuisun-cli generate` reads a scheme file.

#include "core/generation/kit/scheme.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <bitset>

namespace TestSupport {

// The conditions of "{" + json + "}" for the window; a bad case stops the test
// unless the caller asks for the problem.
template <typename Conditions>
Conditions SchemeCase(const QByteArray &json, const char *window, Conditions (*fromScheme)(SchemeReader &),
                      QString *error = nullptr)
{
    QJsonObject o = QJsonDocument::fromJson("{" + json + "}").object();
    o.insert(QStringLiteral("window"), QString::fromLatin1(window));
    SchemeReader reader(o);
    Conditions c = fromScheme(reader);
    if (error)
        *error = reader.Error();
    else if (!reader.Error().isEmpty())
        qFatal("bad fixture %s: %s", json.constData(), qPrintable(reader.Error()));
    return c;
}

// The numbers of the set bits, ascending (slots in force).
template <std::size_t N>
QList<int> SetBits(const std::bitset<N> &s)
{
    QList<int> out;
    for (std::size_t i = 0; i < N; ++i)
        if (s[i])
            out << static_cast<int>(i);
    return out;
}

}  // namespace TestSupport
