/*
 * Builds the address form from the shared field table and lets OK close it only when the input is
 * acceptable. The constructor makes one line edit per field and checks them on OK; Addresses()
 * then reads the same edits back in cleaned form. Nothing is stored here, so the caller has to
 * save the result.
 */
#include "gui/shell/service_settings_dialog.h"

#include "gui/widgets/message_box.h"
#include "io/platform/service_settings.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

using ServiceSettings::Cleaned;

ServiceSettingsDialog::ServiceSettingsDialog(const ServiceAddresses &current, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("服务设置"));
    auto *form = new QFormLayout(this);
    // Must follow the order of ServiceSettings::Fields() and be as long, since the loop below
    // indexes both with i.
    QLineEdit **edits[] = {&m_main, &m_plan2, &m_draw, &m_trend, &m_hanoi, &m_award};
    const auto fields = ServiceSettings::Fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        *edits[i] = new QLineEdit(current.*fields[i].member);
        (*edits[i])->setMinimumWidth(320);
        form->addRow(QString::fromUtf8(fields[i].label), *edits[i]);
    }
    form->addRow(new QLabel(QStringLiteral("新的地址在下次启动时生效。")));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, this, [this, edits] {
        // Stops at the first malformed entry, puts the focus there and leaves the dialog open;
        // blank entries are let through.
        for (std::size_t i = 0; i < std::size(edits); ++i) {
            const QString t = Cleaned((*edits[i])->text());
            if (!t.isEmpty() && !ServiceSettings::ValidAddress(t)) {
                MsgBox::Error(this, QStringLiteral("地址格式不正确：") + t);
                (*edits[i])->setFocus();
                return;
            }
        }
        // Text of only spaces or slashes cleans to nothing and is refused too.
        if (Cleaned(m_main->text()).isEmpty()) {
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
    a.main = Cleaned(m_main->text());
    a.plan2 = Cleaned(m_plan2->text());
    a.draw = Cleaned(m_draw->text());
    a.trend = Cleaned(m_trend->text());
    a.hanoi = Cleaned(m_hanoi->text());
    a.award = Cleaned(m_award->text());
    return a;
}
