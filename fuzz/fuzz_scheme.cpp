// Condition schemes: whatever a window or the command line accepts, it writes back
// in a form it reads again to the same conditions. Through the one door of scheme
// files, so the keys of every window and the history fill are read as the
// windows and cuisun-cli read them.
#include "fuzz_support.h"
#include "core/generation/kit/engine.h"
#include "core/generation/kit/scheme_file.h"

#include <QJsonDocument>

namespace {

void RoundTrip(QJsonObject o, const QString &window)
{
    o.insert(QStringLiteral("window"), window);
    const SchemeFile::Loaded first = SchemeFile::Read(QJsonDocument(o).toJson(), SchemeFile::Use::Generate, window);
    if (!first.Ok())
        return;
    const QByteArray written = SchemeFile::Write(*first.engine);
    const SchemeFile::Loaded second = SchemeFile::Read(written, SchemeFile::Use::Generate, window);
    FUZZ_CHECK(second.Ok());
    FUZZ_CHECK(SchemeFile::Write(*second.engine) == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QJsonDocument doc = QJsonDocument::fromJson(FuzzBytes(data, size));
    if (!doc.isObject())
        return 0;
    for (const QString &window : Generation::EngineKeys())
        RoundTrip(doc.object(), window);
    return 0;
}
