#pragma once
// FrmLogin and FrmRegUser: the account's login and sign-up windows with the captcha
// picture both show.

#include "core/draws/service_addresses.h"

#include <QDialog>
#include <QLabel>

class AccountSession;
class LoginTable;
class HttpClient;
class QLineEdit;
class QPushButton;

// What both windows ask the service with.
struct AccountServices
{
    HttpClient *http = nullptr;
    ServiceAddresses addresses;
    AccountSession *session = nullptr;
    LoginTable *store = nullptr;
};

// The captcha: fetched into memory and shown; a click fetches a new one. Only the
// newest request's picture is shown.
class CaptchaPicture : public QLabel
{
    Q_OBJECT
public:
    explicit CaptchaPicture(AccountServices services, QWidget *parent = nullptr);
    void Fetch();
    bool HasPicture() const;

signals:
    void fetched();

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    AccountServices m_services;
    quint64 m_seq = 0;
};

// Fixed dialog, centred, above every other window; requests wait without blocking
// and only the newest one's reply counts.
class AccountWindow : public QDialog
{
    Q_OBJECT
protected:
    AccountWindow(AccountServices services, const QString &title, QWidget *parent);
    QLineEdit *addField(const QString &caption, bool required, bool password);
    QLineEdit *addCaptchaField();
    QPushButton *addButton(const QString &caption);
    // Sends the request and hands the reply text to done (empty when no reply came).
    void ask(const QString &url, std::function<void(const QString &)> done);
    void showEvent(QShowEvent *e) override;

    AccountServices m_services;
    CaptchaPicture *m_captcha = nullptr;

private:
    class QGridLayout *m_fields = nullptr;
    class QHBoxLayout *m_buttons = nullptr;
    quint64 m_seq = 0;
};

class FrmLogin : public AccountWindow
{
    Q_OBJECT
public:
    explicit FrmLogin(AccountServices services, QWidget *parent = nullptr);
    // The sign-up hands over what was registered.
    void Fill(const QString &user, const QString &password);
    QLineEdit *UserBox() const { return m_user; }
    QLineEdit *PasswordBox() const { return m_password; }
    QLineEdit *CodeBox() const { return m_code; }
    CaptchaPicture *Captcha() const { return m_captcha; }
    QPushButton *LoginButton() const { return m_loginButton; }

signals:
    void signUpRequested();
    void loggedIn();

private:
    void login();

    QLineEdit *m_user = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_code = nullptr;
    QPushButton *m_loginButton = nullptr;
};

class FrmRegUser : public AccountWindow
{
    Q_OBJECT
public:
    explicit FrmRegUser(AccountServices services, QWidget *parent = nullptr);
    QLineEdit *UserBox() const { return m_user; }
    QLineEdit *PasswordBox() const { return m_password; }
    QLineEdit *RepeatBox() const { return m_repeat; }
    QLineEdit *CodeBox() const { return m_code; }
    CaptchaPicture *Captcha() const { return m_captcha; }
    QPushButton *SignUpButton() const { return m_signUpButton; }

signals:
    void signedUp(const QString &user, const QString &password);

private:
    void signUp();

    QLineEdit *m_user = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_repeat = nullptr;
    QLineEdit *m_code = nullptr;
    QPushButton *m_signUpButton = nullptr;
};
