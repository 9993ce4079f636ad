/*
 * Turns the bytes of a scheme file into a loaded engine, or into one kind of problem with the data
 * needed to word it, and writes schemes back as JSON. Both Read overloads share one routine whose
 * checks run from the outside in and stop at the first failure: JSON, object, window name, keys,
 * then the fit that only a backtest asks for. The message functions take the same Loaded result
 * and word its kind in Chinese for a window or in English for the command line.
 */
#include "core/generation/kit/scheme_file.h"

#include "core/model/shown_value.h"

#include "core/generation/kit/engine.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

namespace SchemeFile {

namespace {

// `onlyWindow` is null where any window's scheme will do. The engine stays local until the last
// check has passed, so a result that is not Ok() carries no engine.
Loaded read(const QByteArray &bytes, Use use, const QString *onlyWindow)
{
    using Problem = Loaded::Problem;
    Loaded l;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &l.parseError);
    if (l.parseError.error != QJsonParseError::NoError) {
        l.problem = Problem::NotJson;
        return l;
    }
    if (!doc.isObject()) {
        l.problem = Problem::NotObject;
        return l;
    }
    const QJsonObject object = doc.object();
    const QJsonValue window = object.value(QStringLiteral("window"));
    l.window = window.toString();
    if (!window.isString())
        l.problem = Problem::NoWindow;
    else if (onlyWindow && l.window != *onlyWindow)
        l.problem = Problem::OtherWindow;
    // When one window was asked for, a name no window has also ends here as OtherWindow;
    // UnknownWindow arises only when any window is accepted.
    if (!l.Ok())
        return l;
    std::unique_ptr<Generation::Engine> engine = Generation::MakeEngine(l.window);
    if (!engine) {
        l.problem = Problem::UnknownWindow;
        return l;
    }
    // The fit test reads the engine's form, so it has to follow a successful ReadScheme.
    l.reason = engine->ReadScheme(object);
    if (!l.reason.Ok())
        l.problem = Problem::BadKeys;
    else if (use == Use::Backtest && !(l.reason = FitProblem(*engine)).Ok())
        l.problem = Problem::Unfit;
    if (!l.Ok()) {
        l.detail = l.reason.English();
        return l;
    }
    l.engine = std::move(engine);
    return l;
}

}  // namespace

Loaded Read(const QByteArray &bytes, Use use)
{
    return read(bytes, use, nullptr);
}

Loaded Read(const QByteArray &bytes, Use use, const QString &window)
{
    return read(bytes, use, &window);
}

FileBytes ReadFile(const QString &path)
{
    FileBytes out;
    const QFileInfo info(path);
    // A path that does not exist passes this test and fails in open() below, where errorString()
    // supplies the reason.
    if (info.exists() && !info.isFile()) {
        out.error = QStringLiteral("无法读取条件方案：%1不是普通文件。").arg(info.fileName());
        return out;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        out.error = QStringLiteral("无法读取条件方案：") + f.errorString();
        return out;
    }
    // Bytes past the limit are left unread and `error` stays empty; a JSON object cut short there
    // then fails in Read as NotJson.
    out.bytes = f.read(kWindowReadLimit);
    return out;
}

QByteArray Write(const Generation::Engine &engine)
{
    return Write(engine.Save(), engine.Key());
}

QByteArray Write(QJsonObject conditions, const QString &window)
{
    // insert() replaces a "window" already in the object, so the file names the window passed
    // here. `conditions` is a copy, which leaves the caller's object as it was.
    conditions.insert(QStringLiteral("window"), window);
    return QJsonDocument(conditions).toJson(QJsonDocument::Indented);
}

SchemeProblem FitProblem(const Generation::Engine &engine)
{
    return UnfitPositions(engine.History(), engine.Key(), engine.Form().positions);
}

QString WindowMessage(const Loaded &l, const QString &title)
{
    using Problem = Loaded::Problem;
    switch (l.problem) {
    case Problem::None:
        return {};
    case Problem::NotJson:
    case Problem::NotObject:
    case Problem::NoWindow:
        // JSON without a window is some other file.
        return NotASchemeMessage();
    case Problem::UnknownWindow:
    case Problem::OtherWindow:
        return title.isEmpty() ? QStringLiteral("该条件方案不属于任何做号窗口，未载入。") : OtherWindowMessage(title);
    case Problem::BadKeys:
    case Problem::Unfit:
        return BadSchemeMessage(l.reason.Chinese());
    }
    return {};
}

QString CommandLineMessage(const Loaded &l)
{
    using Problem = Loaded::Problem;
    const QString windows = QStringLiteral("\"5\", \"4\", \"3\", \"2\" or \"group\"");
    switch (l.problem) {
    case Problem::None:
        return {};
    case Problem::NotJson:
        return QStringLiteral("the scheme is not valid JSON: %1 at offset %2")
            .arg(l.parseError.errorString())
            .arg(l.parseError.offset);
    case Problem::NotObject:
        return QStringLiteral("the scheme must be a JSON object");
    case Problem::NoWindow:
        return QStringLiteral("the scheme needs \"window\": ") + windows;
    case Problem::UnknownWindow:
    case Problem::OtherWindow:
        // The two-argument arg() fills both markers in one pass, so a "%2" inside the scheme's
        // window name is not filled in turn.
        return QStringLiteral("unknown window \"%1\" (%2)").arg(ShownValue(l.window), windows);
    case Problem::BadKeys:
    case Problem::Unfit:
        return l.detail;
    }
    return {};
}

QString NotASchemeMessage()
{
    return QStringLiteral("该文件不是条件方案。");
}

QString OtherWindowMessage(const QString &title)
{
    return QStringLiteral("该条件方案不属于") + title + QStringLiteral("，未载入。");
}

QString BadSchemeMessage(const QString &problem)
{
    return QStringLiteral("条件方案有误，未载入：") + problem;
}

}  // namespace SchemeFile
