#pragma once
// Why a scheme's key was refused, as data: the key, the value, the window and
// what it takes. Each front end words it: the windows in Chinese, the command
// line in its English lines. Pure: QtCore only.

#include <QString>

struct SchemeProblem {
    enum class Kind {
        None,
        NotRows,       // not an array of `high` strings
        NotObject,     // not an object
        UnknownInner,  // `value` is no key of the object `key`; `takes` lists its keys
        NotString,     // not a string
        NotFlag,       // not true or false
        NotCount,      // not a whole number from `low` to `high`
        NotUsed,       // another window's key; `takes` lists the window's keys
        UnknownKey,    // no window's key; `takes` lists the window's keys
        BadDigits,     // a character outside the digits `low` .. `high`
        BadPositions,  // not ascending position digits 1 to 5
        BadDraw,       // not empty nor a number of `high` digits
        BadPiece,      // `value` is none of the values `takes` (joined by ",")
        Unfit,         // gives other than `high` positions; `takes` is the window's own
        TooLong,       // longer than all `high` values `takes` can be
        TooLongNumbers,  // longer than every number of `high` digits
    };
    Kind kind = Kind::None;
    QString key;     // the key or its path ("banker.digits", "kill_position[2]")
    QString value;   // what the scheme gives
    QString window;  // the window read for ("5" …)
    QString takes;
    int low = 0, high = 0;

    static SchemeProblem Of(Kind kind, QString key, QString value = {}, QString window = {}, QString takes = {},
                            int low = 0, int high = 0)
    {
        return {kind, std::move(key), std::move(value), std::move(window), std::move(takes), low, high};
    }
    bool Ok() const { return kind == Kind::None; }
    // The command line's line.
    QString English() const;
    // The windows' sentence; `withKey` adds the scheme key beside the caption.
    QString Chinese(bool withKey = true) const;
};

// The values a list takes, as a message shows them: a long list by its first
// and last few ("00000 00001 00002 … 22222").
QString ShownValueList(const QStringList &values);
