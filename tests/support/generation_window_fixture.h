#pragma once
// What the generation-window tests share: a data file in a temporary folder,
// the main window's draws, the condition records, the window under test and
// finders for its controls by slot.

#include "io/platform/data_paths.h"
#include "io/store/data_store.h"
#include "core/draws/draw_list_model.h"
#include "gui/generation/generation_window.h"
#include "support/widget_helpers.h"
#include "gui/widgets/base_set_field.h"
#include "gui/widgets/toggle_button.h"
#include "gui/widgets/winning_check_registry.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>

namespace TestSupport {

// A draw stored for 2026-12-14; i = 0 is the newest.
inline KaiJiangRecord StoredDraw(int i, const QString &haoMa)
{
    return {QDate(2026, 12, 14), QStringLiteral("20261214-%1").arg(50 - i, 3, 10, QChar(u'0')), 50 - i, haoMa};
}

// The indexes of the toggles a row shows.
inline QList<int> ShownIndexes(const ToggleRow *row)
{
    QList<int> out;
    for (int i = 0; i < row->size(); ++i)
        if (!row->button(i)->isHidden())
            out << i;
    return out;
}

template <typename W>
struct GenerationWindowFixture
{
    QTemporaryDir m_dir;
    DataStore m_store;
    DrawListModel m_draws;
    ConditionRecords m_records;
    WinningCheckRegistry m_registry;
    std::unique_ptr<W> m_w;

    // What the windows remember stays in the temporary folder.
    GenerationWindowFixture()
    {
        DataPaths::UseSettingsFile();
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
    }

    static QDateTime Now() { return QDateTime(QDate(2026, 12, 14), QTime(9, 30, 5)); }
    GenerationEnv env() { return {&m_store.draws(), &m_store.lookups(), &m_draws, m_dir.path(), nullptr, [] { return Now(); }, &m_records, &m_registry}; }

    QLineEdit *field(const char *name) const { return m_w->template findChild<QLineEdit *>(QString::fromLatin1(name)); }
    QPushButton *in(int slot, const QString &caption) const { return ButtonIn(m_w->group(slot), caption); }
    ToggleRow *row(int slot, int index = 0) const
    {
        return m_w->group(slot)->template findChildren<ToggleRow *>()[index];
    }
    QString output() const { return m_w->outputField()->text(); }
    QList<int> shownTolerance() const { return ShownIndexes(m_w->toleranceRow()); }
    // Ticks exactly these of the position toggles (0 万 .. 4 个), by clicks.
    void setPositions(const QList<int> &on)
    {
        for (int i = 0; i < 5; ++i)
            if (m_w->positionToggles()->isChecked(i) != on.contains(i))
                m_w->positionToggles()->button(i)->click();
    }
};

}  // namespace TestSupport
