#include "core/generation/kit/scheme.h"

#include "core/generation/kit/slot_rules.h"

#include <algorithm>

// Every key some window's scheme knows; a key outside this list is unknown.
const QStringList &AllSchemeKeys()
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


void SchemeWriter::Text(const char *key, const QString &value)
{
    if (!value.isEmpty())
        m_object.insert(QString::fromUtf8(key), value);
}

void SchemeWriter::Rows(const char *key, const QStringList &rows)
{
    bool any = false;
    for (const QString &r : rows)
        any = any || !r.isEmpty();
    if (any)
        m_object.insert(QString::fromUtf8(key), QJsonArray::fromStringList(rows));
}

void SchemeWriter::Object(const char *key, const QJsonObject &object)
{
    if (!object.isEmpty())
        m_object.insert(QString::fromUtf8(key), object);
}

QJsonObject SchemeWriter::RecentList(const QString &periods, const QString &signatures)
{
    const int n = std::clamp(SlotRules::PeriodValue(periods), 0, 1000);
    if (n == 0 && signatures.isEmpty())
        return {};
    return {{QStringLiteral("periods"), n}, {QStringLiteral("list"), signatures}};
}
