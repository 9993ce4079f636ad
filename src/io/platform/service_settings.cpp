/*
 * Stores and reads the service's base addresses, with kFields as the one table that Load(), Save()
 * and users of Fields() go through. Text is cleaned both when saved and when loaded, so a stored
 * value edited elsewhere gets the same form.
 */
#include "io/platform/service_settings.h"

#include <QSettings>
#include <QUrl>

namespace ServiceSettings {

namespace {

const Field kFields[] = {
    {"service/main", &ServiceAddresses::main, "主地址："},
    {"service/plan2", &ServiceAddresses::plan2, "计划地址二："},
    {"service/draw", &ServiceAddresses::draw, "开奖地址："},
    {"service/trend", &ServiceAddresses::trend, "走势图地址："},
    {"service/hanoi", &ServiceAddresses::hanoi, "河内走势地址："},
    {"service/award", &ServiceAddresses::award, "开奖页地址："},
};

}  // namespace

std::span<const Field> Fields()
{
    return kFields;
}

QString Cleaned(const QString &text)
{
    QString s = text.trimmed();
    while (s.endsWith(u'/'))
        s.chop(1);
    return s;
}

bool ValidAddress(const QString &text)
{
    const QUrl u(text, QUrl::StrictMode);
    return u.isValid() && (u.scheme() == u"http" || u.scheme() == u"https") && !u.host().isEmpty();
}

std::optional<ServiceAddresses> Load()
{
    QSettings s;
    ServiceAddresses a;
    for (const Field &f : kFields)
        a.*f.member = Cleaned(s.value(QLatin1String(f.key)).toString());
    // Checked before the loop below, which needs a main address to copy.
    if (a.main.isEmpty())
        return std::nullopt;
    // An address left empty follows the main one.
    for (const Field &f : kFields)
        if ((a.*f.member).isEmpty())
            a.*f.member = a.main;
    return a;
}

void Save(const ServiceAddresses &addresses)
{
    QSettings s;
    for (const Field &f : kFields)
        s.setValue(QLatin1String(f.key), Cleaned(addresses.*f.member));
}

}  // namespace ServiceSettings
