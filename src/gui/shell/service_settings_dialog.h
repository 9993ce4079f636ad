#pragma once
// The dialog "服务设置" that edits the service's base addresses.

#include "core/draws/service_addresses.h"

#include <QDialog>

class QLineEdit;

class ServiceSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ServiceSettingsDialog(const ServiceAddresses &current, QWidget *parent = nullptr);
    ServiceAddresses Addresses() const;

private:
    QLineEdit *m_main, *m_plan2, *m_draw, *m_trend, *m_hanoi, *m_award;
};
