#pragma once
// Condition scheme files: the bytes a window saves and loads and `cuisun-cli
// generate` reads, checked once here. A problem is a kind, so the window shows
// its message and the command line its own line. Pure: QtCore only.

#include <QByteArray>
#include <QJsonObject>
#include <QJsonParseError>
#include <QString>

namespace Generation {
class Engine;
}

namespace SchemeFile {

// A window reads at most this much of a scheme file.
inline constexpr qint64 kWindowReadLimit = 4 * 1024 * 1024;

struct Parsed {
    enum class Problem {
        None,
        NotJson,    // parseError tells where
        NotObject,  // valid JSON, but not an object
        NoWindow,   // no "window" string
    };
    Problem problem = Problem::None;
    QJsonParseError parseError{};
    QJsonObject object;
    QString window;  // the object's "window"

    bool Ok() const { return problem == Problem::None; }
};

// The bytes as a scheme object with its "window".
Parsed Parse(const QByteArray &bytes);

// The scheme file of conditions saved by the window `window`: indented JSON.
QByteArray Write(QJsonObject conditions, const QString &window);

// The messages the windows show.
QString NotASchemeMessage();                       // "该文件不是条件方案。"
QString OtherWindowMessage(const QString &title);  // "该条件方案不属于<title>，未载入。"
QString BadSchemeMessage(const QString &problem);  // "条件方案有误，未载入：<problem>"

// A window's "载入条件方案": parses the bytes, checks that the scheme is the
// engine's window's and loads it. Empty on success, else the window's message
// (nothing is loaded then).
QString LoadInto(Generation::Engine &engine, const QByteArray &bytes);

}  // namespace SchemeFile
