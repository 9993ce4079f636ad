// Condition schemes: whatever a window or the command line accepts, it writes back
// in a form it reads again to the same conditions.
#include "fuzz_support.h"
#include "core/generation/engines/five_star.h"
#include "core/generation/engines/four_star.h"
#include "core/generation/engines/three_star.h"
#include "core/generation/kit/scheme.h"

#include <QJsonDocument>

namespace {

template <typename Read, typename Write>
void RoundTrip(const QJsonObject &object, const QString &window, Read read, Write write)
{
    QJsonObject o = object;
    o.insert(QStringLiteral("window"), window);
    SchemeReader first(o);
    const auto c = read(first);
    if (!first.Error().isEmpty())
        return;
    QJsonObject written = write(c);
    written.insert(QStringLiteral("window"), window);
    SchemeReader second(written);
    const auto again = read(second);
    FUZZ_CHECK(second.Error().isEmpty());
    QJsonObject rewritten = write(again);
    rewritten.insert(QStringLiteral("window"), window);
    FUZZ_CHECK(rewritten == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QJsonDocument doc = QJsonDocument::fromJson(FuzzBytes(data, size));
    if (!doc.isObject())
        return 0;
    const QJsonObject o = doc.object();
    RoundTrip(o, QStringLiteral("3"), [](SchemeReader &s) { return ThreeStar::FromScheme(s); },
              [](const ThreeStar::Conditions &c) { return ThreeStar::ToScheme(c); });
    RoundTrip(o, QStringLiteral("4"), [](SchemeReader &s) { return FourStar::FromScheme(s); },
              [](const FourStar::Conditions &c) { return FourStar::ToScheme(c); });
    RoundTrip(o, QStringLiteral("5"), [](SchemeReader &s) { return FiveStar::FromScheme(s); },
              [](const FiveStar::Conditions &c) { return FiveStar::ToScheme(c); });
    return 0;
}
