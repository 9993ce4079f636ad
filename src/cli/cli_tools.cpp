// cuisun-cli splice and intersect: the set tools' engines, as the windows run them.

#include "cli/cli_commands.h"
#include "core/tools/intersection.h"
#include "core/tools/splice.h"

// Boxes are collected first and matched to labels after the loop, because the labels depend on the
// mode and --box may come before --mode.
int RunSplice(const QStringList &args, CliIo &io)
{
    int mode = -1;
    QList<std::pair<QString, QString>> boxes;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // Checked once for both options, so the ++i in the branches below cannot run past the end.
        if ((a == u"--mode" || a == u"--box") && i + 1 >= args.size())
            return CliBadInput(io, QStringLiteral("%1 needs a value").arg(a));
        if (a == u"--mode") {
            // -1 stands for not given, and an unknown mode returns at once, so a value of 0 or
            // more here means an earlier --mode.
            if (mode >= 0)
                return CliBadInput(io, QStringLiteral("--mode given twice"));
            mode = ModPingJie::ModeIndex(args[++i]);
            if (mode < 0)
                return CliBadInput(io, QStringLiteral("unknown mode \"%1\"").arg(CliShown(args[i])));
        } else if (a == u"--box") {
            const QString &v = args[++i];
            // Splits at the first equals sign, so the text may hold more of them: "A=1=2" is label
            // "A" with text "1=2", and "A=" gives an empty text.
            const qsizetype eq = v.indexOf(u'=');
            if (eq < 0)
                return CliBadInput(io, QStringLiteral("--box takes LABEL=TEXT, not \"%1\"").arg(CliShown(v)));
            boxes.append({v.left(eq), v.mid(eq + 1)});
        } else {
            return CliBadInput(io, QStringLiteral("unknown option \"%1\"").arg(CliShown(a)));
        }
    }
    if (mode < 0)
        return CliBadInput(io, QStringLiteral("--mode MODE is required"));

    const QStringList labels = ModPingJie::BoxLabels(mode);
    // texts runs parallel to labels, whatever the order on the command line; a box that is not
    // given stays an empty string.
    QStringList texts(labels.size());
    QList<bool> given(labels.size(), false);
    for (const auto &[label, text] : boxes) {
        const qsizetype b = labels.indexOf(label);
        if (b < 0)
            return CliBadInput(io, QStringLiteral("no box \"%1\" in mode %2 (boxes: %3)")
                                    .arg(CliShown(label), ModPingJie::ModeCaption(mode), labels.join(u' ')));
        // Needs its own flag, since a box given as empty text looks the same in texts as one never
        // given.
        if (given[b])
            return CliBadInput(io, QStringLiteral("box \"%1\" given twice").arg(CliShown(label)));
        given[b] = true;
        texts[b] = text;
    }
    const ModPingJie::PingJieResult res = ModPingJie::PingJie(mode, texts);
    if (!res.ok)
        return CliRefused(io, res.message);
    io.out << res.text << '\n';
    return kCliOk;
}

// Each --set adds one set, in command-line order; --tolerance may appear once, anywhere among
// them.
int RunIntersect(const QStringList &args, CliIo &io)
{
    QString tolerance = QStringLiteral("0");
    // Kept apart from the value because a typed "0" equals the default and could not be told from
    // it.
    bool toleranceGiven = false;
    QStringList sets;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if ((a == u"--tolerance" || a == u"--set") && i + 1 >= args.size())
            return CliBadInput(io, QStringLiteral("%1 needs a value").arg(a));
        if (a == u"--tolerance") {
            if (toleranceGiven)
                return CliBadInput(io, QStringLiteral("--tolerance given twice"));
            toleranceGiven = true;
            tolerance = args[++i];
        } else if (a == u"--set") {
            sets << args[++i];
        } else {
            return CliBadInput(io, QStringLiteral("unknown option \"%1\"").arg(CliShown(a)));
        }
    }
    ModJiaoJi::ToleranceMask mask = 0;
    // The default "0" takes this path too, so mask comes from ParseTolerance whether or not the
    // option was given.
    if (!ModJiaoJi::ParseTolerance(tolerance, mask))
        return CliBadInput(io,
                           QStringLiteral("--tolerance takes digits from 0 to 8, not \"%1\"").arg(CliShown(tolerance)));
    // Only the upper bound is checked here; a list with too few sets, even none, goes to JiaoJi,
    // whose status decides.
    if (sets.size() > ModJiaoJi::kMaxSets)
        return CliBadInput(io, QStringLiteral("at most %1 sets").arg(ModJiaoJi::kMaxSets));
    const ModJiaoJi::JiaoJiResult res = ModJiaoJi::JiaoJi(sets, mask);
    if (res.status != ModJiaoJi::JiaoJiStatus::Ok)
        return CliRefused(io, res.message);
    io.out << res.text << '\n';
    return kCliOk;
}
