#pragma once
// Condition scheme files: the one door through which the windows, the backtest
// window and `cuisun-cli` read a scheme file and the windows write one. Bytes
// become the engine of the scheme's window, checked once here: the JSON, the
// window, every key against the keys that window takes and, for a backtest, the
// recorded positions against the window's width. A problem is a kind with its
// detail, so the window shows its message and the command line its own line.
// Pure: QtCore only.

#include <QByteArray>
#include <QJsonObject>
#include <QJsonParseError>
#include <QString>
#include <memory>

#include "core/generation/kit/scheme_problem.h"

namespace Generation {
class Engine;
}

namespace SchemeFile {

// A window reads at most this much of a scheme file.
inline constexpr qint64 kWindowReadLimit = 4 * 1024 * 1024;

// What the scheme is read for. A window and `generate` take any recorded
// positions (a window may hold any ticks); a backtest cuts the draws to them, so
// they must give the window's width.
enum class Use { Generate, Backtest };

struct Loaded {
    enum class Problem {
        None,
        NotJson,        // parseError tells where
        NotObject,      // valid JSON, but not an object
        NoWindow,       // no "window" string
        UnknownWindow,  // "window" names no window
        OtherWindow,    // another window's scheme where one window was asked for
        BadKeys,        // reason: the key and what the window takes
        Unfit,          // reason: the positions and the width the window needs
    };
    Problem problem = Problem::None;
    QJsonParseError parseError{};
    QString window;  // the scheme's "window"
    SchemeProblem reason;  // of BadKeys and Unfit
    QString detail;        // the reason as the command line words it
    std::unique_ptr<Generation::Engine> engine;  // the loaded engine when Ok()

    bool Ok() const { return problem == Problem::None; }
};

// A scheme file's bytes (at most kWindowReadLimit), or why it cannot be read:
// a path that is no regular file (a FIFO, a device, a folder) is refused
// before it is opened, so that no window waits on it.
struct FileBytes {
    QByteArray bytes;
    QString error;  // "无法读取条件方案：…"; empty when read
};
FileBytes ReadFile(const QString &path);

// The bytes as a scheme of any window.
Loaded Read(const QByteArray &bytes, Use use);
// The bytes as a scheme of the window `window` only (a window's "载入条件方案").
Loaded Read(const QByteArray &bytes, Use use, const QString &window);

// The scheme file of an engine's conditions and history fill: indented JSON.
QByteArray Write(const Generation::Engine &engine);
// The same of a scheme object (without "window") saved by the window `window`.
QByteArray Write(QJsonObject conditions, const QString &window);

// The recorded positions against the engine's width, as a backtest needs them:
// none, or the problem (naming the key and what the window takes).
SchemeProblem FitProblem(const Generation::Engine &engine);

// The message a window shows for a problem; `title` is the window's, or empty
// where any window's scheme is taken (the backtest window).
QString WindowMessage(const Loaded &loaded, const QString &title);
// The line `cuisun-cli` prints for a problem (status 2).
QString CommandLineMessage(const Loaded &loaded);

QString NotASchemeMessage();                       // "该文件不是条件方案。"
QString OtherWindowMessage(const QString &title);  // "该条件方案不属于<title>，未载入。"
QString BadSchemeMessage(const QString &problem);  // "条件方案有误，未载入：<problem>"

}  // namespace SchemeFile
