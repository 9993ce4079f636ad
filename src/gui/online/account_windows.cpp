/*
 * Runs the login and sign-up dialogs and the captcha picture they share. AccountWindow builds the
 * form skeleton, and the two subclasses add their rows and buttons and then fetch the first
 * captcha. A submit goes through ask(), which numbers each request and passes the reply text on
 * only if no newer request has been sent since. The subclass then has the reply judged, and shows
 * it on failure or reports success by signal and closes. CaptchaPicture keeps a request number of
 * its own, so a new picture never cancels a waiting submit.
 */
#include "gui/online/account_windows.h"

#include "io/store/login_table.h"
#include "core/online/account.h"
#include "io/net/account_session.h"
#include "io/net/http_client.h"
#include "gui/widgets/centre_window.h"
#include "gui/widgets/message_box.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A reply is shown as plain text; a runaway one is cut so the box stays usable.
QString shownReply(const QString &reply)
{
    // Counted in QChar units: a reply of exactly 2000 passes whole, while one of 2500 becomes its
    // first 2000 plus the ellipsis, 2001 in all.
    constexpr qsizetype kMax = 2000;
    return reply.size() > kMax ? reply.left(kMax) + QStringLiteral("…") : reply;
}

}  // namespace

CaptchaPicture::CaptchaPicture(AccountServices services, QWidget *parent)
    : QLabel(parent)
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("captcha"));
    setFixedSize(80, 30);
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::Box);
    setCursor(Qt::PointingHandCursor);
}

// Without an HTTP client this does nothing and fetched() is not emitted. Otherwise the request
// takes the next number, and its reply is dropped if another Fetch() has raised m_seq in the
// meantime, as after two quick clicks.
void CaptchaPicture::Fetch()
{
    if (!m_services.http)
        return;
    const quint64 seq = ++m_seq;
    m_services.http->GetAsync(Account::CaptchaRequest(m_services.addresses, TickCount()), this,
                              [this, seq](const HttpReply &r) {
                                  if (seq != m_seq)
                                      return;
                                  // Shown from memory: nothing is written beside the program.
                                  QImage image;
                                  // The body must stay under 4 MiB (4194304 bytes) to be decoded.
                                  // A failed request, a larger body and undecodable data all leave
                                  // the image null, so one branch below handles the three cases.
                                  if (r.ok && r.body.size() < 4 * 1024 * 1024)
                                      image.loadFromData(r.body);
                                  if (image.isNull()) {
                                      setPixmap(QPixmap());
                                      setText(QStringLiteral("?"));
                                  } else {
                                      // The text is cleared before the picture is set because a
                                      // QLabel holds one or the other: a later setText would
                                      // replace the picture. Scaling keeps the proportions within
                                      // the fixed 80x30, so a 160x40 image is shown at 80x20.
                                      setText(QString());
                                      setPixmap(QPixmap::fromImage(
                                          image.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
                                  }
                                  // Emitted for a failed fetch too; a listener has to ask
                                  // HasPicture() to tell the outcomes apart.
                                  emit fetched();
                              });
}

bool CaptchaPicture::HasPicture() const
{
    return !pixmap().isNull();
}

// Releasing any mouse button fetches anew, since the button is not looked at.
void CaptchaPicture::mouseReleaseEvent(QMouseEvent *e)
{
    QLabel::mouseReleaseEvent(e);
    Fetch();
}

AccountWindow::AccountWindow(AccountServices services, const QString &title, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint)
    , m_services(std::move(services))
{
    setWindowTitle(title);
    setModal(false);
    auto *v = new QVBoxLayout(this);
    m_fields = new QGridLayout;
    m_fields->setHorizontalSpacing(6);
    m_fields->setVerticalSpacing(8);
    v->addLayout(m_fields);
    m_buttons = new QHBoxLayout;
    m_buttons->addStretch();
    v->addLayout(m_buttons);
    // Built from m_services because the argument has been moved from by now. It is a child of the
    // dialog but in no layout until addCaptchaField() places it, so a subclass has to call that.
    m_captcha = new CaptchaPicture(m_services, this);
}

// Appends one row: caption, edit box and, for a required field, a red mark. The mark is display
// only; nothing here checks that the box is filled. The row number is read once before anything is
// added, because adding a widget can grow rowCount().
QLineEdit *AccountWindow::addField(const QString &caption, bool required, bool password)
{
    const int row = m_fields->rowCount();
    m_fields->addWidget(new QLabel(caption), row, 0, Qt::AlignRight);
    auto *edit = new QLineEdit;
    edit->setMinimumWidth(160);
    if (password)
        edit->setEchoMode(QLineEdit::Password);
    m_fields->addWidget(edit, row, 1);
    if (required) {
        auto *mark = new QLabel(QStringLiteral("（必填）"));
        mark->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
        m_fields->addWidget(mark, row, 2);
    }
    return edit;
}

QLineEdit *AccountWindow::addCaptchaField()
{
    const int row = m_fields->rowCount();
    m_fields->addWidget(new QLabel(QStringLiteral("验证码：")), row, 0, Qt::AlignRight);
    auto *edit = new QLineEdit;
    edit->setMaxLength(16);
    m_fields->addWidget(edit, row, 1);
    m_fields->addWidget(m_captcha, row, 2);
    return edit;
}

QPushButton *AccountWindow::addButton(const QString &caption)
{
    auto *b = new QPushButton(caption);
    m_buttons->addWidget(b);
    return b;
}

// Without an HTTP client done is never called. With one, a second submit before the first reply
// raises m_seq, so only the second reply reaches its callback.
void AccountWindow::ask(const QString &url, std::function<void(const QString &)> done)
{
    if (!m_services.http)
        return;
    const quint64 seq = ++m_seq;
    m_services.http->GetAsync(url, this, [this, seq, done = std::move(done)](const HttpReply &r) {
        if (seq == m_seq)
            done(r.Text());
    });
}

void AccountWindow::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Sized here and not in the constructor, because the subclass constructors add their rows and
    // buttons after the base one has run. Centring comes last as it depends on the final size.
    setFixedSize(sizeHint());
    CentreOnScreen(this);
}

FrmLogin::FrmLogin(AccountServices services, QWidget *parent)
    : AccountWindow(std::move(services), QStringLiteral("用户登录"), parent)
{
    setObjectName(QStringLiteral("FrmLogin"));
    m_user = addField(QStringLiteral("用户名："), true, false);
    m_password = addField(QStringLiteral("密  码："), true, true);
    m_code = addCaptchaField();
    m_user->setObjectName(QStringLiteral("user"));
    m_password->setObjectName(QStringLiteral("password"));
    m_code->setObjectName(QStringLiteral("code"));
    auto *forgot = new QLabel(QStringLiteral("忘记密码？"));
    forgot->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
    // The base constructor made this layout with the fields at index 0 and the buttons at 1, so
    // inserting at 1 puts the label between them. The cast relies on that layout being a
    // QVBoxLayout.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, forgot, 0, Qt::AlignRight);
    m_loginButton = addButton(QStringLiteral("登录(&L)"));
    QPushButton *signUp = addButton(QStringLiteral("注册(&R)"));
    QPushButton *cancel = addButton(QStringLiteral("取消(&C)"));
    m_loginButton->setDefault(true);
    connect(m_loginButton, &QPushButton::clicked, this, &FrmLogin::login);
    connect(signUp, &QPushButton::clicked, this, [this] {
        emit signUpRequested();
        close();
    });
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);

    if (m_services.store)
        if (const auto remembered = m_services.store->RememberedLogin())
            Fill(remembered->user, remembered->password);
    m_captcha->Fetch();
}

void FrmLogin::Fill(const QString &user, const QString &password)
{
    m_user->setText(user);
    m_password->setText(password);
}

// User and password are copied at the click, so what gets remembered is what was sent even if the
// boxes are edited while the reply is pending. A refused login shows the reply and leaves the
// window open for another try.
void FrmLogin::login()
{
    const QString user = m_user->text();
    const QString password = m_password->text();
    ask(Account::LoginRequest(m_services.addresses, user, password, m_code->text(), TickCount()),
        [this, user, password](const QString &reply) {
            const Account::LoginReply r = Account::ParseLogin(reply);
            if (!r.ok) {
                MsgBox::Plain(this, shownReply(reply));
                return;
            }
            if (m_services.store)
                m_services.store->RememberLogin(user, password);
            // The session is set before loggedIn() goes out, so a slot that reacts to the signal
            // already finds the new login there.
            if (m_services.session)
                m_services.session->SetLogin(user, password, r.validity);
            MsgBox::Information(this, QStringLiteral("登录成功！"), QStringLiteral("登录"));
            emit loggedIn();
            close();
        });
}

FrmRegUser::FrmRegUser(AccountServices services, QWidget *parent)
    : AccountWindow(std::move(services), QStringLiteral("注册账号"), parent)
{
    setObjectName(QStringLiteral("FrmRegUser"));
    m_user = addField(QStringLiteral("用户名："), true, false);
    m_password = addField(QStringLiteral("密  码："), true, true);
    m_repeat = addField(QStringLiteral("重复密码："), true, true);
    m_code = addCaptchaField();
    m_signUpButton = addButton(QStringLiteral("注册(&R)"));
    QPushButton *cancel = addButton(QStringLiteral("取消(&C)"));
    m_signUpButton->setDefault(true);
    connect(m_signUpButton, &QPushButton::clicked, this, &FrmRegUser::signUp);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    m_captcha->Fetch();
}

// An input problem found by SignUpCheck is shown and ends the attempt before any request is sent;
// an empty message means the input passed.
void FrmRegUser::signUp()
{
    const QString message =
        Account::SignUpCheck(m_user->text(), m_password->text(), m_repeat->text(), m_code->text());
    if (!message.isEmpty()) {
        MsgBox::Information(this, message);
        return;
    }
    // These trimmed copies travel only with signedUp(): " user1 " is handed over as "user1". The
    // request builder is given the boxes' text as typed.
    const QString user = m_user->text().trimmed();
    const QString password = m_password->text().trimmed();
    ask(Account::SignUpRequest(m_services.addresses, m_user->text(), m_password->text(), m_code->text(), TickCount()),
        [this, user, password](const QString &reply) {
            if (!Account::SignUpSucceeded(reply)) {
                MsgBox::Information(this, shownReply(reply));
                return;
            }
            MsgBox::Information(this, shownReply(reply), QStringLiteral("注册"));
            emit signedUp(user, password);
            close();
        });
}
