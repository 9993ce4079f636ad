// cuisun-cli generate: one generation window's "开始做号" on a condition scheme.

#include "cli/cli_commands.h"
#include "cli/json_out.h"
#include "data/data_paths.h"
#include "generation/five_star.h"
#include "generation/store_five_digit_lookup.h"
#include "model/base_set_text.h"
#include "model/digit_attributes.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <functional>

namespace {

// Reads the keys of a scheme with their types. The first problem is kept and
// every later read returns its default, so a window's reader runs straight
// through and the caller checks Error() once.
class SchemeReader
{
public:
    explicit SchemeReader(QJsonObject object)
        : m_object(std::move(object))
    {
        m_used.insert(QStringLiteral("window"));
    }

    QString Error() const { return m_error; }

    QString Text(const char *key) { return textOf(m_object, QString::fromUtf8(key), QString::fromUtf8(key)); }

    // A string of digits from `lowest` to N - 1: the ticked toggles.
    template <std::size_t N>
    std::bitset<N> Digits(const char *key, int lowest, const QString &fallback = {})
    {
        const QString name = QString::fromUtf8(key);
        return digitsOf<N>(m_object.contains(name) ? textOf(m_object, name, name) : fallback, name, lowest);
    }

    // One string per row, exactly `rows` of them.
    QStringList TextRows(const char *key, int rows)
    {
        const QString name = QString::fromUtf8(key);
        QStringList out(rows);
        m_used.insert(name);
        if (!m_object.contains(name) || !m_error.isEmpty())
            return out;
        const QJsonValue v = m_object.value(name);
        if (!v.isArray() || v.toArray().size() != rows) {
            fail(QStringLiteral("\"%1\" must be an array of %2 strings").arg(name).arg(rows));
            return out;
        }
        const QJsonArray a = v.toArray();
        for (int i = 0; i < rows; ++i) {
            if (!a.at(i).isString()) {
                fail(QStringLiteral("\"%1\" must be an array of %2 strings").arg(name).arg(rows));
                return QStringList(rows);
            }
            out[i] = a.at(i).toString();
        }
        return out;
    }

    // A nested object; only `keys` may appear in it.
    QJsonObject Object(const char *key, const QStringList &keys)
    {
        const QString name = QString::fromUtf8(key);
        m_used.insert(name);
        if (!m_object.contains(name) || !m_error.isEmpty())
            return {};
        const QJsonValue v = m_object.value(name);
        if (!v.isObject()) {
            fail(QStringLiteral("\"%1\" must be an object").arg(name));
            return {};
        }
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!keys.contains(it.key())) {
                fail(QStringLiteral("unknown key \"%1\" in \"%2\" (known: %3)").arg(it.key(), name, keys.join(u", ")));
                return {};
            }
        return o;
    }

    QString TextIn(const QJsonObject &o, const char *outer, const char *key)
    {
        return textOf(o, QString::fromUtf8(key), QString::fromUtf8(outer) + u'.' + QString::fromUtf8(key));
    }

    template <std::size_t N>
    std::bitset<N> DigitsIn(const QJsonObject &o, const char *outer, const char *key, int lowest)
    {
        const QString path = QString::fromUtf8(outer) + u'.' + QString::fromUtf8(key);
        return digitsOf<N>(textOf(o, QString::fromUtf8(key), path), path, lowest);
    }

    template <std::size_t N>
    std::bitset<N> DigitsOfText(const QString &text, const QString &path, int lowest)
    {
        return digitsOf<N>(text, path, lowest);
    }

    bool FlagIn(const QJsonObject &o, const char *outer, const char *key)
    {
        const QString name = QString::fromUtf8(key);
        if (!o.contains(name) || !m_error.isEmpty())
            return false;
        if (!o.value(name).isBool())
            fail(QStringLiteral("\"%1.%2\" must be true or false").arg(QString::fromUtf8(outer), name));
        return o.value(name).toBool();
    }

    // A whole number from 0 to `highest`.
    int CountIn(const QJsonObject &o, const char *outer, const char *key, int highest)
    {
        const QString name = QString::fromUtf8(key);
        if (!o.contains(name) || !m_error.isEmpty())
            return 0;
        const QJsonValue v = o.value(name);
        const double d = v.toDouble(-1);
        if (!v.isDouble() || d < 0 || d > highest || d != static_cast<int>(d)) {
            fail(QStringLiteral("\"%1.%2\" must be a whole number from 0 to %3")
                     .arg(QString::fromUtf8(outer), name)
                     .arg(highest));
            return 0;
        }
        return static_cast<int>(d);
    }

    // Keys the window's reader did not read: either another window's or unknown.
    void CheckAllUsed(const QString &window, const QStringList &otherWindowsKeys)
    {
        if (!m_error.isEmpty())
            return;
        for (auto it = m_object.begin(); it != m_object.end(); ++it) {
            if (m_used.contains(it.key()))
                continue;
            if (otherWindowsKeys.contains(it.key()))
                fail(QStringLiteral("key \"%1\" is not used by window \"%2\"").arg(it.key(), window));
            else
                fail(QStringLiteral("unknown key \"%1\"").arg(it.key()));
            return;
        }
    }

    void Fail(const QString &message) { fail(message); }

private:
    void fail(const QString &message)
    {
        if (m_error.isEmpty())
            m_error = message;
    }

    QString textOf(const QJsonObject &o, const QString &key, const QString &path)
    {
        if (&o == &m_object)
            m_used.insert(key);
        if (!o.contains(key) || !m_error.isEmpty())
            return {};
        if (!o.value(key).isString()) {
            fail(QStringLiteral("\"%1\" must be a string").arg(path));
            return {};
        }
        return o.value(key).toString();
    }

    template <std::size_t N>
    std::bitset<N> digitsOf(const QString &text, const QString &path, int lowest)
    {
        std::bitset<N> bits;
        const int highest = static_cast<int>(N) - 1;
        for (QChar c : text) {
            const int d = c.unicode() - u'0';
            if (d < lowest || d > highest) {
                fail(QStringLiteral("\"%1\" takes digits from %2 to %3, not \"%4\"").arg(path).arg(lowest).arg(highest).arg(text));
                return {};
            }
            bits.set(static_cast<std::size_t>(d));
        }
        return bits;
    }

    QJsonObject m_object;
    QSet<QString> m_used;
    QString m_error;
};

// Every key some window's scheme knows; a key outside this list is unknown.
const QStringList &allSchemeKeys()
{
    static const QStringList keys{
        QStringLiteral("tolerance"),      QStringLiteral("new_draw"),       QStringLiteral("base_set"),
        QStringLiteral("kill_position"),  QStringLiteral("banker"),         QStringLiteral("banker_groups"),
        QStringLiteral("spans"),          QStringLiteral("sums"),           QStringLiteral("road012"),
        QStringLiteral("big_small"),      QStringLiteral("odd_even"),       QStringLiteral("edge_middle"),
        QStringLiteral("shapes"),         QStringLiteral("recent_sums"),    QStringLiteral("recent_diffs"),
        QStringLiteral("recent_numbers"), QStringLiteral("direct_fall"),    QStringLiteral("pairs"),
        QStringLiteral("kill_digits")};
    return keys;
}

// What a window's generation hands back for printing.
struct Generated
{
    QList<int> inForce, tolerance;
    int count = 0;
    QString numbers;
};

struct GenerateContext
{
    CliIo &io;
    SchemeReader &scheme;
};

// A window's runner: nullopt after it has reported a problem (status in `status`).
using WindowRunner = std::function<std::optional<Generated>(GenerateContext &, int &status)>;

int report(CliIo &io, int status, const QString &message)
{
    io.err << "cuisun-cli: " << message << Qt::endl;
    return status;
}

template <std::size_t N>
QList<int> setBits(const std::bitset<N> &bits)
{
    QList<int> out;
    for (std::size_t i = 0; i < N; ++i)
        if (bits[i])
            out << static_cast<int>(i);
    return out;
}

std::optional<Generated> runFiveStar(GenerateContext &ctx, int &status)
{
    SchemeReader &s = ctx.scheme;
    FiveStar::Conditions c;
    c.toleranceTicked = s.Digits<10>("tolerance", 0, QStringLiteral("0"));
    c.newJiangHao = s.Text("new_draw");
    c.baseSet = ModFunction::FormatDaDi(s.Text("base_set"));  // the field tidies itself
    const QStringList rows = s.TextRows("kill_position", 5);
    for (int i = 0; i < 5; ++i)
        c.killPosition[static_cast<std::size_t>(i)] =
            s.DigitsOfText<10>(rows[i], QStringLiteral("kill_position[%1]").arg(i), 0);
    const QJsonObject banker = s.Object("banker", {QStringLiteral("digits"), QStringLiteral("hits"), QStringLiteral("weighted")});
    c.bankerDigits = s.DigitsIn<10>(banker, "banker", "digits", 0);
    c.bankerHits = s.DigitsIn<6>(banker, "banker", "hits", 0);
    c.bankerWeighted = s.FlagIn(banker, "banker", "weighted");
    const QJsonObject groups = s.Object("banker_groups", {QStringLiteral("text"), QStringLiteral("hits")});
    c.bankerGroups = s.TextIn(groups, "banker_groups", "text");
    c.bankerGroupHits = s.DigitsIn<9>(groups, "banker_groups", "hits", 0);
    c.spans = s.Digits<10>("spans", 0);
    c.sums = s.Text("sums");
    c.road012 = s.Text("road012");
    c.bigSmall = s.Text("big_small");
    c.oddEven = s.Text("odd_even");
    c.edgeMiddle = s.Text("edge_middle");
    c.shapes = s.Text("shapes");
    const QStringList listKeys{QStringLiteral("periods"), QStringLiteral("list")};
    const QJsonObject sums = s.Object("recent_sums", listKeys);
    c.sumPeriods = QString::number(s.CountIn(sums, "recent_sums", "periods", 1000));
    c.sumSignatures = s.TextIn(sums, "recent_sums", "list");
    const QJsonObject diffs = s.Object("recent_diffs", listKeys);
    c.diffPeriods = QString::number(s.CountIn(diffs, "recent_diffs", "periods", 1000));
    c.diffSignatures = s.TextIn(diffs, "recent_diffs", "list");
    c.recentNumbers = s.Text("recent_numbers");
    c.directFall = s.Digits<5>("direct_fall", 1);
    c.pairs = s.Text("pairs");
    s.CheckAllUsed(QStringLiteral("5"), allSchemeKeys());
    if (!c.newJiangHao.isEmpty() && !(c.newJiangHao.size() == 5 && modXingTai::IsHaoMa(c.newJiangHao)))
        s.Fail(QStringLiteral("\"new_draw\" must be empty or a five-digit number, not \"%1\"").arg(c.newJiangHao));
    if (!s.Error().isEmpty()) {
        status = report(ctx.io, kCliBadInput, s.Error());
        return std::nullopt;
    }
    // The field's own check, which the window shows as a message.
    if (!FiveStar::IsPairFieldValid(c.pairs)) {
        ctx.io.err << FiveStar::PairFieldMessage() << Qt::endl;
        status = kCliRefused;
        return std::nullopt;
    }

    const FiveStar::SlotSet inForce = FiveStar::InForce(c);
    // The tolerance row as its refresh after the last condition change leaves it.
    c.toleranceShown = FiveStar::ShownTolerance(static_cast<int>(inForce.count()));

    // 五星号 is read only when a slot in force needs it.
    const QString dataDir = DataPaths::ResolveDataDir(ctx.io.dataDir);
    StoreFiveDigitLookup lookup(dataDir);
    const bool needTable = inForce[FiveStar::ShaXingTai]
                           || (inForce[FiveStar::ShaRiMaHe] && !c.sumSignatures.isEmpty())
                           || (inForce[FiveStar::ShaRiMaCha] && !c.diffSignatures.isEmpty());
    if (needTable && !lookup.Table()) {
        status = report(ctx.io, kCliBadInput,
                        QStringLiteral("cannot read the lookup table 五星号 in \"%1\": %2")
                            .arg(DataPaths::DataFile(dataDir), lookup.LastError()));
        return std::nullopt;
    }
    if (inForce[FiveStar::ShaRiMaHe])
        c.sumIds = FiveStar::SignatureIds(c.sumSignatures, false, &lookup);
    if (inForce[FiveStar::ShaRiMaCha])
        c.diffIds = FiveStar::SignatureIds(c.diffSignatures, true, &lookup);

    const FiveStar::Result r = FiveStar::Generate(c, &lookup);
    return Generated{setBits(r.inForce), setBits(r.tolerance.used), r.count, r.numbers};
}

const QList<std::pair<QString, WindowRunner>> &windows()
{
    static const QList<std::pair<QString, WindowRunner>> table{
        {QStringLiteral("5"), runFiveStar},
    };
    return table;
}

QString intList(const QList<int> &values)
{
    QStringList parts;
    for (int v : values)
        parts << QString::number(v);
    return u'[' + parts.join(u',') + u']';
}

}  // namespace

int RunGenerate(const QStringList &args, CliIo &io)
{
    bool json = false;
    QString path;
    for (const QString &a : args) {
        if (a == u"--json")
            json = true;
        else if (a.startsWith(u"--"))
            return report(io, kCliBadInput, QStringLiteral("unknown option \"%1\" for generate").arg(a));
        else if (path.isEmpty())
            path = a;
        else
            return report(io, kCliBadInput, QStringLiteral("generate takes one scheme file"));
    }
    if (path.isEmpty())
        return report(io, kCliBadInput, QStringLiteral("usage: cuisun-cli generate [--json] SCHEME.json (- for standard input)"));

    QFile in;
    const bool opened = path == u"-" ? in.open(stdin, QIODevice::ReadOnly) : (in.setFileName(path), in.open(QIODevice::ReadOnly));
    if (!opened)
        return report(io, kCliBadInput, QStringLiteral("cannot read \"%1\": %2").arg(path, in.errorString()));
    const auto read = ReadCliInput(in, path == u"-" ? QStringLiteral("standard input") : u'"' + path + u'"', io);
    if (!read)
        return kCliBadInput;
    const QByteArray &bytes = *read;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return report(io, kCliBadInput,
                      QStringLiteral("the scheme is not valid JSON: %1 at offset %2")
                          .arg(parseError.errorString())
                          .arg(parseError.offset));
    if (!doc.isObject())
        return report(io, kCliBadInput, QStringLiteral("the scheme must be a JSON object"));
    const QJsonObject object = doc.object();
    if (!object.value(QStringLiteral("window")).isString())
        return report(io, kCliBadInput, QStringLiteral("the scheme needs \"window\": \"5\", \"4\", \"3\", \"2\" or \"group\""));
    const QString window = object.value(QStringLiteral("window")).toString();

    WindowRunner runner;
    for (const auto &[name, run] : windows())
        if (name == window)
            runner = run;
    if (!runner) {
        static const QStringList later{QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("2"),
                                       QStringLiteral("group")};
        if (later.contains(window))
            return report(io, kCliBadInput, QStringLiteral("generation for window \"%1\" is not available yet").arg(window));
        return report(io, kCliBadInput,
                      QStringLiteral("unknown window \"%1\" (\"5\", \"4\", \"3\", \"2\" or \"group\")").arg(window));
    }

    SchemeReader scheme(object);
    GenerateContext ctx{io, scheme};
    int status = kCliOk;
    const std::optional<Generated> g = runner(ctx, status);
    if (!g)
        return status;
    if (json)
        io.out << "{\"in_force\":" << intList(g->inForce) << ",\"tolerance\":" << intList(g->tolerance)
               << ",\"count\":" << g->count << ",\"numbers\":" << JsonLine::quote(g->numbers) << "}\n";
    else
        io.out << g->numbers << '\n';
    return kCliOk;
}
