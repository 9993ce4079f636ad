#pragma once
// The service's base addresses as stored settings (QSettings), read at start and
// written by the dialog "服务设置".

#include "core/draws/service_addresses.h"

#include <QString>
#include <optional>
#include <span>

namespace ServiceSettings {

// One stored address: its settings key, its member and the dialog's label.
struct Field
{
    const char *key;
    QString ServiceAddresses::*member;
    const char *label;
};
std::span<const Field> Fields();

// The text as stored: blanks and trailing slashes dropped.
QString Cleaned(const QString &text);
// An http or https address with a host.
bool ValidAddress(const QString &text);

// The configured addresses; nullopt when no main address is set.
std::optional<ServiceAddresses> Load();
void Save(const ServiceAddresses &addresses);

}  // namespace ServiceSettings
