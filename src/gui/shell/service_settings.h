#pragma once
// The service's base addresses as settings, and the dialog "服务设置" that edits them.

#include "data/service_addresses.h"

#include <QDialog>
#include <optional>

class QLineEdit;

namespace ServiceSettings {

// The configured addresses; nullopt when no main address is set.
std::optional<ServiceAddresses> Load();
void Save(const ServiceAddresses &addresses);

}  // namespace ServiceSettings

class ServiceSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ServiceSettingsDialog(const ServiceAddresses &current, QWidget *parent = nullptr);
    ServiceAddresses Addresses() const;

private:
    QLineEdit *m_main, *m_plan2, *m_draw, *m_trend, *m_hanoi, *m_award;
};
