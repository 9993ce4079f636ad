#pragma once
// The login of this run: user, password as typed and validity text, held by the
// application for every window that needs them.

#include "core/online/plans.h"

#include <QObject>

class AccountSession : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    bool LoggedIn() const { return !m_user.isEmpty(); }
    QString User() const { return m_user; }
    QString Validity() const { return m_validity; }
    Plans::Account PlanAccount() const { return {m_user, m_password, m_validity}; }

    void SetLogin(const QString &user, const QString &password, const QString &validity)
    {
        m_user = user;
        m_password = password;
        m_validity = validity;
        emit changed();
    }
    // The password stays for the run, as the plan requests have always sent it.
    void Logout()
    {
        m_user.clear();
        m_validity.clear();
        emit changed();
    }

signals:
    void changed();

private:
    QString m_user, m_password, m_validity;
};
