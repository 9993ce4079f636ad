#include "core/generation/kit/scheme_file.h"

#include "core/generation/kit/engine.h"

#include <QJsonDocument>

namespace SchemeFile {

Parsed Parse(const QByteArray &bytes)
{
    Parsed p;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &p.parseError);
    if (p.parseError.error != QJsonParseError::NoError) {
        p.problem = Parsed::Problem::NotJson;
        return p;
    }
    if (!doc.isObject()) {
        p.problem = Parsed::Problem::NotObject;
        return p;
    }
    p.object = doc.object();
    const QJsonValue window = p.object.value(QStringLiteral("window"));
    if (!window.isString())
        p.problem = Parsed::Problem::NoWindow;
    else
        p.window = window.toString();
    return p;
}

QByteArray Write(QJsonObject conditions, const QString &window)
{
    conditions.insert(QStringLiteral("window"), window);
    return QJsonDocument(conditions).toJson(QJsonDocument::Indented);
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

QString LoadInto(Generation::Engine &engine, const QByteArray &bytes)
{
    const Parsed p = Parse(bytes);
    if (p.problem == Parsed::Problem::NotJson || p.problem == Parsed::Problem::NotObject)
        return NotASchemeMessage();
    // A scheme without a window belongs to none.
    if (p.window != engine.Key())
        return OtherWindowMessage(engine.Title());
    const QString problem = engine.Load(p.object);
    return problem.isEmpty() ? QString() : BadSchemeMessage(problem);
}

}  // namespace SchemeFile
