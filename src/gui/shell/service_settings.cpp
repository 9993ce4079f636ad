/*
 * Reads, checks and stores the service's base addresses through QSettings, and lets the user edit
 * them in a modal form. One table pairs each settings key with a member of ServiceAddresses and a
 * label, and loading, saving and the form all walk it. Text passes through the same clean-up when
 * loaded, saved, checked and returned, so those steps agree on what counts as empty.
 */
#include "shell/service_settings.h"

#include "ui/message_box.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QUrl>

namespace {

struct Field
{
    const char *key;
    // Pointer to member: `a.*f.member` reaches the matching address in whichever ServiceAddresses
    // is at hand.
    QString ServiceAddresses::*member;
    const char *label;
};

// The order matters: the dialog pairs row i with its i-th line edit.
const Field kFields[] = {
    {"service/main", &ServiceAddresses::main, "主地址："},
    {"service/plan2", &ServiceAddresses::plan2, "计划地址二："},
    {"service/draw", &ServiceAddresses::draw, "开奖地址："},
    {"service/trend", &ServiceAddresses::trend, "走势图地址："},
    {"service/hanoi", &ServiceAddresses::hanoi, "河内走势地址："},
    {"service/award", &ServiceAddresses::award, "开奖页地址："},
};

QString cleaned(const QString &text)
{
    QString s = text.trimmed();
    // A loop, so "host//" becomes "host"; paths starting with "/" can then be appended without
    // doubling the slash.
    while (s.endsWith(u'/'))
        s.chop(1);
    return s;
}

bool validAddress(const QString &text)
{
    const QUrl u(text, QUrl::StrictMode);
    // Text without a scheme fails here, and so does one with a scheme but no host.
    return u.isValid() && (u.scheme() == u"http" || u.scheme() == u"https") && !u.host().isEmpty();
}

}  // namespace

namespace ServiceSettings {

std::optional<ServiceAddresses> Load()
{
    QSettings s;
    ServiceAddresses a;
    // A missing key reads as an empty string, so it is treated like a blank entry.
    for (const Field &f : kFields)
        a.*f.member = cleaned(s.value(QLatin1String(f.key)).toString());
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
        s.setValue(QLatin1String(f.key), cleaned(addresses.*f.member));
}

}  // namespace ServiceSettings

ServiceSettingsDialog::ServiceSettingsDialog(const ServiceAddresses &current, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("服务设置"));
    auto *form = new QFormLayout(this);
    // Same order as kFields; a new address needs an entry in both, and a line in Addresses().
    QLineEdit **edits[] = {&m_main, &m_plan2, &m_draw, &m_trend, &m_hanoi, &m_award};
    for (std::size_t i = 0; i < std::size(kFields); ++i) {
        *edits[i] = new QLineEdit(current.*kFields[i].member);
        (*edits[i])->setMinimumWidth(320);
        form->addRow(QString::fromUtf8(kFields[i].label), *edits[i]);
    }
    form->addRow(new QLabel(QStringLiteral("新的地址在下次启动时生效。")));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The edits array is captured by value because the constructor's local is gone when OK is
    // pressed; its pointers lead to members of this dialog.
    connect(buttons, &QDialogButtonBox::accepted, this, [this, edits] {
        for (std::size_t i = 0; i < std::size(kFields); ++i) {
            const QString t = cleaned((*edits[i])->text());
            // Blank fields pass here; only the main address is required, which is tested after the
            // loop.
            if (!t.isEmpty() && !validAddress(t)) {
                MsgBox::Error(this, QStringLiteral("地址格式不正确：") + t);
                (*edits[i])->setFocus();
                return;
            }
        }
        if (cleaned(m_main->text()).isEmpty()) {
            MsgBox::Error(this, QStringLiteral("请填写主地址。"));
            m_main->setFocus();
            return;
        }
        accept();
    });
}

ServiceAddresses ServiceSettingsDialog::Addresses() const
{
    ServiceAddresses a;
    a.main = cleaned(m_main->text());
    a.plan2 = cleaned(m_plan2->text());
    a.draw = cleaned(m_draw->text());
    a.trend = cleaned(m_trend->text());
    a.hanoi = cleaned(m_hanoi->text());
    a.award = cleaned(m_award->text());
    return a;
}
