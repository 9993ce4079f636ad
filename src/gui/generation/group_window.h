#pragma once
// The group-selection window "组选做号": a declaration of its eleven slots on the
// generation-window kit. Every answer (generation, tolerance, marks) comes from
// its Generation::Engine; engines/group_selection.h gives the conditions, the
// complements, the conversion to straight numbers and loading.

#include "core/generation/engines/group_selection.h"
#include "gui/generation/bound_window.h"
#include "gui/generation/pickers/group_pickers.h"

class FrmZhuXuan : public BoundWindow<GroupSelection::Conditions>
{
    Q_OBJECT

public:
    FrmZhuXuan(const GenerationEnv &env, QWidget *owner = nullptr);
    ~FrmZhuXuan() override;

    void MarkTiaoJian() override;
    void StartZhuoHao() override;
    // "转换为单式号码".
    void ZhuanHuanDanShi();

    // Controls by role, for the program's tests.
    QLineEdit *pairField() const { return m_pairs; }
    QLineEdit *sumField() const { return m_sumField; }
    QLineEdit *diffField() const { return m_diffField; }
    QAction *toStraightAction() const { return m_toStraight; }

protected:
    bool canLoadRecentNumbers() override;
    std::optional<QString> recentNumbersText(const QStringList &numbers) const override;

private:
    void build();
    // Runs a pair or list picker on a record made from the conditions; the
    // positions it showed are kept whether it was confirmed or not.
    std::optional<QString> pick(GroupPickers::Kind kind);

    QLineEdit *m_pairs = nullptr;      // FlatEdit3
    QLineEdit *m_sumField = nullptr;   // FlatEdit4
    QLineEdit *m_diffField = nullptr;  // FlatEdit5
    QAction *m_toStraight = nullptr;
};
