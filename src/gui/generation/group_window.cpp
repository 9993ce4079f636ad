/*
 * Sets up a three-position generation window by describing its slots to the shared window kit and
 * binding the controls to members of one Conditions object. Generating, marking and the
 * recent-number text are all asked of the engine, and the answers go into the inherited output
 * field, labels and marks. Three slots are filled by pickers that work on a temporary record,
 * copied from the conditions beforehand and taken over only on confirmation. Two of those slots
 * keep a list and a period count beside the visible field, so picking and clearing must treat them
 * together.
 */
#include "gui/generation/group_window.h"

#include "core/generation/kit/scheme.h"
#include "gui/generation/pickers/group_pickers.h"
#include "gui/generation/pickers/picker_widgets.h"
#include "gui/widgets/base_set_field.h"
#include "gui/widgets/message_box.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// A free function because its result is an argument of the base constructor, which runs before any
// member of FrmZhuXuan exists.
GenerationWindow::Spec spec()
{
    using GroupSelection::Complement;
    using GroupSelection::Kind;
    GenerationWindow::Spec s;
    s.objectName = QStringLiteral("FrmZhuXuan");
    s.title = QStringLiteral("组选做号");
    s.window = QStringLiteral("group");
    s.width = 3;
    s.slotCount = GroupSelection::kSlotCount;
    s.outputName = QStringLiteral("FlatEdit6");
    s.ownerToNormal = true;
    s.autoRenewItem = false;
    s.clearAllCaption = QStringLiteral("清空所有条件");
    s.jiangHaoForm = GroupSelection::GroupForm;
    s.recentByQiShu = true;
    // Each entry pairs a caption with a text-to-text function. The lambdas capture nothing, so
    // they stay valid after spec() returns.
    s.complementMenu = {
        {QStringLiteral("混选反集"), [](const QString &t) { return Complement(t, Kind::Mixed); }},
        {QStringLiteral("组三反集"), [](const QString &t) { return Complement(t, Kind::ZuSan); }},
        {QStringLiteral("组六反集"), [](const QString &t) { return Complement(t, Kind::ZuLiu); }},
    };
    return s;
}

}  // namespace

FrmZhuXuan::FrmZhuXuan(const GenerationEnv &env, QWidget *owner)
    : BoundWindow(env, spec(), owner)
{
    // The picker fields and m_toStraight are null until build() has run, so code that uses their
    // accessors has to come after it.
    build();
    UpdateJiangHao();
}

FrmZhuXuan::~FrmZhuXuan() = default;

void FrmZhuXuan::build()
{
    using namespace GroupSelection;
    using Picker = GroupPickers::Kind;
    const auto [root, left, middle, right] = starColumns();

    // -- left column --------------------------------------------------------
    // Taken as typed: no tidy-up, every change recounts.
    left->addWidget(baseSetGroup(JiBenDaDi, QStringLiteral("FlatEdit1"), false));
    connect(baseSetField(), &BaseSetField::textChanged, this, &FrmZhuXuan::refresh);
    left->addWidget(bankerGroup(DanMa, 3));
    left->addWidget(bankerGroupsGroup(DanZu, QStringLiteral("FlatEdit2"), QStringLiteral("胆组：")));
    left->addWidget(toggleGroup(ShaKuaDu, QStringLiteral("杀跨度"), {digitCaptions(0, 9)}, QStringLiteral("跨度："),
                                &Conditions::spans, 0, QStringLiteral("清")));
    // Three digits add up to 0 only as 000 and to 27 only as 999, so the captions run from 1 to
    // 26, in rows of 9, 9 and 8. The number after the member equals the first caption, here 1,
    // while the rows that begin at 0 pass 0.
    left->addWidget(toggleGroup(ShaHeZhi, QStringLiteral("杀和值"),
                                {digitCaptions(1, 9), digitCaptions(10, 18), digitCaptions(19, 26)},
                                QStringLiteral("和值："), &Conditions::sums, 1, QStringLiteral("全清")));
    left->addStretch(1);

    // -- middle column ------------------------------------------------------
    middle->addWidget(toggleGroup(ShaHao, QStringLiteral("杀号"), {digitCaptions(0, 9)}, QStringLiteral("号码："),
                                  &Conditions::killDigits, 0, QStringLiteral("清")));
    {
        QGroupBox *g = groupBox(QStringLiteral("杀形态号"));
        auto *l = new QHBoxLayout(g);
        auto *shapes = new ToggleRow(ShapeCaptions(), false, {}, g);
        watch(shapes);
        bind(ShaXingTaiHao, shapes, &Conditions::shapes);
        // The analysis gets only the draws and a parent. Unlike pick(), it takes no record and
        // hands nothing back to the conditions here.
        auto *analyse = button(QStringLiteral("分析"));
        // The analysis window stays open beside this one; nothing waits for it.
        connect(analyse, &QPushButton::clicked, this, [this] { GroupPickers::OpenXingTai(pickerDraws(), this); });
        l->addWidget(shapes);
        l->addStretch(1);
        l->addWidget(analyse);
        middle->addWidget(withMark(g, ShaXingTaiHao));
    }
    QVBoxLayout *middleColumn = middle;  // a structured binding cannot be captured before clang 16
    // Builds one picker slot: field, pick button and clear button. This lambda may capture by
    // reference because it is called only inside build(), but the two callbacks it hands over run
    // later and so capture kind by value.
    const auto picked = [&](int slot, const QString &caption, const QString &label, const QString &name, Picker kind,
                            QString Conditions::*member) {
        PickedField p = pickedField(
            slot, caption, label, name, QStringLiteral("选择"), [this, kind] { return pick(kind); },
            QStringLiteral("清空"),
            [this, kind] {
                // The list the field stands for goes with it.
                Conditions &c = engine().Values();
                // Picker::RiMa needs no branch: its field is bound directly to Conditions::pairs
                // and has no companion list or period count.
                if (kind == Picker::RiMaHe) {
                    c.sumSignatures.clear();
                    c.sumPeriods = 0;
                } else if (kind == Picker::RiMaCha) {
                    c.diffSignatures.clear();
                    c.diffPeriods = 0;
                }
            });
        bind(slot, p.field, member);
        middleColumn->addWidget(p.widget);
        return p.field;
    };
    m_pairs = picked(ShaErMaZuHe, QStringLiteral("杀二码组合"), QStringLiteral("二码："), QStringLiteral("FlatEdit3"),
                     Picker::RiMa, &Conditions::pairs);
    m_sumField = picked(ShaRiMaHe, QStringLiteral("杀近期二码和"), QStringLiteral("二码和："),
                        QStringLiteral("FlatEdit4"), Picker::RiMaHe, &Conditions::sumField);
    m_diffField = picked(ShaRiMaCha, QStringLiteral("杀近期二码差"), QStringLiteral("二码差："),
                         QStringLiteral("FlatEdit5"), Picker::RiMaCha, &Conditions::diffField);

    // The mask has three bits set, the same number as the window's width and as the positions
    // canLoadRecentNumbers() asks for.
    middle->addWidget(recentNumbersGroup(ShaKaiChuHao, QStringLiteral("FlatEdit7"), QStringLiteral("FlatEdit8"), 10, true,
                                         SlotRules::Positions(0b11100)));
    middle->addWidget(toleranceRowWidget());
    middle->addStretch(1);

    // -- right column -------------------------------------------------------
    buildOutputColumn(right, 420);
    m_toStraight = new QAction(QStringLiteral("转换为单式号码"), startMenu());
    connect(m_toStraight, &QAction::triggered, this, &FrmZhuXuan::ZhuanHuanDanShi);
    // insertAction() places the entry in front of the clear-all action. The menu is the action's
    // parent and deletes it, so m_toStraight does not own it.
    startMenu()->insertAction(clearAllAction(), m_toStraight);
    buildBottomRow(root, QStringLiteral("注：杀直落码及兑奖号，以杀最近开出号所选位置为准。"));
}

// Returns the text for the slot's field, or nothing on cancel, in which case the conditions keep
// their lists and counts. For the sum and difference kinds the list and period count are stored
// here, while for RiMa the returned text is the whole result.
std::optional<QString> FrmZhuXuan::pick(GroupPickers::Kind kind)
{
    using Picker = GroupPickers::Kind;
    // c is a reference, so the assignments after confirmation change the object syncConditions()
    // returned and not a copy.
    Conditions &c = syncConditions();
    PickerPositions &remembered = records().group;
    TiaoJianZhuXuan r;
    r.RiMa = c.pairs;
    r.RiMaHe = c.sumSignatures;
    // The cast narrows to 16 bits, so a period count must not exceed 32767 if it is to come back
    // from the picker unchanged.
    r.RiMaHeQiShu = static_cast<std::int16_t>(c.sumPeriods);
    r.RiMaCha = c.diffSignatures;
    r.RiMaChaQiShu = static_cast<std::int16_t>(c.diffPeriods);
    r.RiMaWei = remembered.RiMaWei;
    r.RiMaHeWei = remembered.RiMaHeWei;
    r.RiMaChaWei = remembered.RiMaChaWei;
    const bool confirmed = GroupPickers::Open(kind, pickerDraws(), r, this);
    // The values are matched by order and not by name, so this list has to follow the order
    // PickerPositions expects.
    remembered = {r.RiMaWei, r.RiMaHeWei, r.RiMaChaWei};
    if (!confirmed)
        return std::nullopt;
    switch (kind) {
    case Picker::RiMa:
        return r.RiMa;
    case Picker::RiMaHe:
        c.sumSignatures = r.RiMaHe;
        c.sumPeriods = r.RiMaHeQiShu;
        return r.RiMaHe;
    case Picker::RiMaCha:
        c.diffSignatures = r.RiMaCha;
        c.diffPeriods = r.RiMaChaQiShu;
        return r.RiMaCha;
    }
    // Reached only for a kind the switch does not name, which the caller sees as a cancel.
    return std::nullopt;
}

void FrmZhuXuan::StartZhuoHao()
{
    // When preparation fails, the previous output, result and time all stay as they were.
    if (!prepareEngine())
        return;
    // The marks of the last check stay; only its result and time go.
    resultLabel()->hide();
    timeLabel()->hide();
    outputField()->clear();
    const Generation::Generated g = generateByEngine();
    // The engine can report that zero tolerance was ticked during generation; the row on screen is
    // then brought into line. Nothing is unticked here.
    if (g.tolerance.tickedZero)
        toleranceRow()->setChecked(0, true);
    outputField()->setText(g.numbers);
}

// Replaces the output in place, so the group numbers are no longer in the field afterwards and a
// second run would take the converted text as its input. Empty output is left alone.
void FrmZhuXuan::ZhuanHuanDanShi()
{
    const QString text = outputField()->edit()->ruleText();
    if (text.isEmpty())
        return;
    outputField()->setText(GroupSelection::ToStraight(text));
}

// Old marks are hidden before the engine is asked for new ones, so marks from an earlier check do
// not mix with the current ones.
void FrmZhuXuan::MarkTiaoJian()
{
    resultLabel()->hide();
    hideMarks();
    showMarks(marksByEngine());
}

// Exactly three positions must be chosen: with two or four the user gets the message and loading
// is refused.
bool FrmZhuXuan::canLoadRecentNumbers()
{
    if (positions().count() == 3)
        return true;
    MsgBox::Information(this, GroupSelection::LoadMessage());
    return false;
}

// Reads the same positions() that canLoadRecentNumbers() checks, and passes an empty answer from
// the engine on unchanged.
std::optional<QString> FrmZhuXuan::recentNumbersText(const QStringList &numbers) const
{
    return engine().RecentNumbersText(numbers, positions());
}
