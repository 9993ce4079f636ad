/*
 * Words a refused scheme key for two audiences. English() names keys and windows as the scheme
 * spells them, while Chinese() replaces them with captions and window titles where it finds one.
 * Both switch over the same kinds and read the same fields, so whoever creates a problem must fill
 * `low`, `high`, `takes` and `value` as its kind needs, and a new kind needs a sentence in each
 * switch. ShownValueList stands apart and shortens a list of accepted values for display.
 */
#include "core/generation/kit/scheme_problem.h"

#include "core/generation/kit/engine.h"
#include "core/generation/kit/slot_captions.h"
#include "core/model/shown_value.h"

#include <QStringList>

namespace {

// The key a path starts with: "banker" of "banker.digits", "kill_position" of "kill_position[2]".
QString topKey(const QString &path)
{
    // The end starts at the full length, so a path without "." or "[" comes back whole. Otherwise
    // the earlier of the two marks wins: in "kill_position[2]" the "[" is at 13, and the first 13
    // characters are returned.
    qsizetype end = path.size();
    for (const QChar c : {QChar(u'.'), QChar(u'[')})
        if (const qsizetype at = path.indexOf(c); at >= 0 && at < end)
            end = at;
    return path.left(end);
}

// The keys a window takes as its captions ("基本大底、杀定位…"), for the player.
QString keyCaptions(const QString &window, const QString &keys)
{
    // The keys must be joined by exactly ", ", as the split looks for that text; joined otherwise,
    // the list would be looked up as a single key. A key without a caption is shown as it stands.
    QStringList out;
    for (const QString &key : keys.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
        if (key == u"window")
            continue;  // every scheme has it
        const QString caption = Generation::KeyCaption(window, key);
        out << (caption.isEmpty() ? key : caption);
    }
    return out.join(u'、');
}

QString windowTitle(const QString &window)
{
    // An engine is made just to ask for its title and is dropped on return. A name that yields no
    // engine gets general words instead.
    const std::unique_ptr<Generation::Engine> engine = Generation::MakeEngine(window);
    return engine ? engine->Title() : QStringLiteral("该窗口");
}

}  // namespace

QString ShownValueList(const QStringList &values)
{
    // Only lists of 13 or more values are shortened, to the first three, the ellipsis and the last
    // one, so last() is never called on an empty list.
    constexpr qsizetype kHead = 3;
    if (values.size() <= 12)
        return values.join(u' ');
    return values.mid(0, kHead).join(u' ') + QStringLiteral(" … ") + values.last();
}

QString SchemeProblem::English() const
{
    const QString v = ShownValue(value);
    switch (kind) {
    case Kind::None:
        return {};
    case Kind::NotRows:
        return QStringLiteral("\"%1\" must be an array of %2 strings").arg(key).arg(high);
    case Kind::NotObject:
        return QStringLiteral("\"%1\" must be an object").arg(key);
    case Kind::UnknownInner:
        return QStringLiteral("unknown key \"%1\" in \"%2\" (known: %3)").arg(v, key, takes);
    case Kind::NotString:
        return QStringLiteral("\"%1\" must be a string").arg(key);
    case Kind::NotFlag:
        return QStringLiteral("\"%1\" must be true or false").arg(key);
    case Kind::NotCount:
        return QStringLiteral("\"%1\" must be a whole number from %2 to %3").arg(key).arg(low).arg(high);
    case Kind::NotUsed:
        // "%2" stands twice in the text and one argument fills both places.
        return QStringLiteral("key \"%1\" is not used by window \"%2\" (window \"%2\" takes: %3)")
            .arg(ShownValue(key), window, takes);
    case Kind::UnknownKey:
        // Here the key is the scheme's own text and not a known name, so it goes through
        // ShownValue as a value does.
        return QStringLiteral("unknown key \"%1\" (window \"%2\" takes: %3)").arg(ShownValue(key), window, takes);
    case Kind::BadDigits:
        // Chained arg() calls fill the lowest marker still left, in the text as it then stands.
        // The scheme's value therefore goes in last: a "%1" inside it would otherwise be filled by
        // the next call.
        return QStringLiteral("\"%1\" takes digits from %2 to %3, not \"%4\"").arg(key).arg(low).arg(high).arg(v);
    case Kind::BadPositions:
        return QStringLiteral("\"%1\" takes ascending position digits 1 to 5 (1 = 万 ... 5 = 个), not \"%2\"")
            .arg(key, v);
    case Kind::BadDraw:
        return QStringLiteral("\"%1\" must be empty or a number of %2 digits, not \"%3\"").arg(key).arg(high).arg(v);
    case Kind::BadPiece:
        return QStringLiteral("\"%1\" takes %2 joined by \",\", not \"%3\"").arg(key, takes, v);
    case Kind::Unfit:
        return QStringLiteral("\"%1\" must give %2 positions for window \"%3\" (as \"%4\" does), not \"%5\"")
            .arg(key)
            .arg(high)
            .arg(window, takes, value);
    case Kind::TooLong:
        return QStringLiteral("\"%1\" is longer than all its %2 values (%3) can be").arg(key).arg(high).arg(takes);
    case Kind::TooLongNumbers:
        return QStringLiteral("\"%1\" is longer than every number of %2 digits").arg(key).arg(high);
    }
    return {};
}

QString SchemeProblem::Chinese(bool withKey) const
{
    // The caption belongs to the top-level key, while the full path is kept for the brackets:
    // "kill_position[2]" becomes 杀定位（kill_position[2]）, or just 杀定位 without `withKey`. A key
    // without a caption is quoted whole in either case, so the sentence still names it.
    const QString caption = Generation::KeyCaption(window, topKey(key));
    const QString quotedKey = QStringLiteral("“") + key + QStringLiteral("”");
    const QString f = caption.isEmpty() ? quotedKey
                      : withKey         ? caption + QStringLiteral("（") + key + QStringLiteral("）")
                                        : caption;
    const QString v = QStringLiteral("“") + ShownValue(value) + QStringLiteral("”");
    switch (kind) {
    case Kind::None:
        return {};
    case Kind::NotRows:
        return QStringLiteral("%1须为%2行文字。").arg(f).arg(high);
    case Kind::NotObject:
        return QStringLiteral("%1须为一组键值（JSON对象）。").arg(f);
    case Kind::UnknownInner:
        return QStringLiteral("%1里没有%2这一项（可用：%3）。").arg(f, v, takes);
    case Kind::NotString:
        return QStringLiteral("%1须为文字。").arg(f);
    case Kind::NotFlag:
        return QStringLiteral("%1须为true或false。").arg(f);
    case Kind::NotCount:
        return QStringLiteral("%1须为%2到%3的整数。").arg(f).arg(low).arg(high);
    case Kind::NotUsed:
        return QStringLiteral("%1不用%2（%1可用：%3）。").arg(windowTitle(window), f, keyCaptions(window, takes));
    case Kind::UnknownKey:
        // Uses the quoted key directly, since a key that no window knows has no caption to show.
        return QStringLiteral("%1不是做号窗口认得的键（%2可用：%3）。")
            .arg(quotedKey, windowTitle(window), keyCaptions(window, takes));
    case Kind::BadDigits:
        return QStringLiteral("%1只能填%2到%3的数字，不能是%4。").arg(f).arg(low).arg(high).arg(v);
    case Kind::BadPositions:
        return QStringLiteral("%1须为从小到大的位数1到5（1为万位……5为个位），不能是%2。").arg(f, v);
    case Kind::BadDraw:
        return QStringLiteral("%1须为空或%2位数字，不能是%3。").arg(f).arg(high).arg(v);
    case Kind::BadPiece:
        return QStringLiteral("%1无法识别%2：可填%3，以“,”分隔。").arg(f, v, takes);
    case Kind::Unfit:
        return QStringLiteral("%1须为%2个位数才合%3（如“%4”），不能是“%5”。")
            .arg(f)
            .arg(high)
            .arg(windowTitle(window), takes, value);
    case Kind::TooLong:
        return QStringLiteral("%1太长：它的全部%2个值（%3）也没有这么长。").arg(f).arg(high).arg(takes);
    case Kind::TooLongNumbers:
        return QStringLiteral("%1太长：全部%2位号码也没有这么长。").arg(f).arg(high);
    }
    return {};
}
