/*
 * Builds the window for four-digit numbers on the same kit, with its own handling of edits. A
 * usable base set recounts the tolerance, while a change of the output hides the last check's
 * result. StartZhuoHao lets prepareEngine fill and question the engine, then puts the generated
 * numbers into the output in one step, without progress reports. The digits taken from a
 * five-digit draw follow the position row of the recent-numbers group, and the winning check uses
 * the same positions.
 */
#include "gui/generation/four_star_window.h"

#include "io/store/draw_table.h"
#include "core/draws/draw_list_model.h"
#include "core/generation/kit/scheme.h"
#include "gui/generation/pickers/four_star_pickers.h"
#include "gui/generation/pickers/picker_widgets.h"
#include "core/model/base_set_text.h"
#include "gui/widgets/base_set_field.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The key "4" must name the engine that holds FourStar::Conditions, and the width of 4 is what
// CheckZhongJiang uses to read the output.
GenerationWindow::Spec spec()
{
    GenerationWindow::Spec s;
    s.objectName = QStringLiteral("Frm4Xing");
    s.title = QStringLiteral("四星做号");
    s.window = QStringLiteral("4");
    s.width = 4;
    s.slotCount = FourStar::kSlotCount;
    s.outputName = QStringLiteral("FlatEdit12");
    s.clearAllCaption = QStringLiteral("清空所有条件");
    s.focusFrames = false;
    s.menuSeparator = true;
    // A function here makes buildOutputColumn connect "反选" with its complement flag set to true.
    s.complement = FourStar::Complement;
    s.keepUnreadJiangHao = true;
    return s;
}

}  // namespace

Frm4Xing::Frm4Xing(const GenerationEnv &env, QWidget *owner)
    : BoundWindow(env, spec(), owner)
{
    // UpdateJiangHao cuts the draws by the position row, so the controls must exist before it
    // runs.
    build();
    UpdateJiangHao();
}

Frm4Xing::~Frm4Xing() = default;

void Frm4Xing::build()
{
    using namespace FourStar;
    const auto [root, left, middle, right] = starColumns();

    // -- left column --------------------------------------------------------
    left->addWidget(baseSetGroup(JiBenDaDi, QStringLiteral("FlatEdit3"), true));
    // Only an empty or well-formed base set recounts.
    connect(baseSetField(), &BaseSetField::textChanged, this, [this] {
        const QString text = baseSetField()->edit()->ruleText();
        if (text.isEmpty() || ModFunction::IsWellFormedDaDi(text, 4))
            refresh();
    });
    left->addWidget(killPositionGroup(ShaDingWei, {QStringLiteral("千位；"), QStringLiteral("百位；"),
                                                   QStringLiteral("十位；"), QStringLiteral("个位；")}));
    left->addWidget(bankerGroup(DanMa, 4));
    left->addWidget(bankerGroupsGroup(DanZu, QStringLiteral("FlatEdit13"), QStringLiteral("胆组：")));
    // A hit value of 胆组 changes no slot's force here, so ticking one recounts nothing
    // and leaves the last check's result and marks in view.
    disconnect(m_bankerGroupHits, &ToggleRow::toggled, this, &Frm4Xing::refresh);
    left->addWidget(toggleGroup(ShaKuaDu, QStringLiteral("杀跨度"), {digitCaptions(0, 9)}, QStringLiteral("跨度："),
                                &Conditions::spans));
    left->addWidget(pairGroup(ShaErMaZuHe));
    left->addStretch(1);

    // -- middle column ------------------------------------------------------
    addPickedSlots(middle,
                   {QStringLiteral("FlatEdit1"), QStringLiteral("FlatEdit2"), QStringLiteral("FlatEdit4"),
                    QStringLiteral("FlatEdit5"), QStringLiteral("FlatEdit6"), QStringLiteral("FlatEdit7")},
                   [this](int slot) {
                       // Made afresh from the synced controls for each pick, so the picker opens
                       // on what the window shows now. It ends with this call.
                       TiaoJian4Xing r = pickerRecord<TiaoJian4Xing>();
                       return FourStarPickers::Pick(slot, {pickerDraws(), &r}, this);
                   });
    addListSlots<TiaoJian4Xing>(
        middle, QStringLiteral("FlatEdit10"), QStringLiteral("FlatEdit11"), false,
        [this](ListPicker picker, TiaoJian4Xing &r) {
            // Here r belongs to addListSlots, which takes the edited list from it only when Open
            // reports a confirmation.
            return FourStarPickers::Open(listKind<FourStarPickers::Kind>(picker), {pickerDraws(), &r}, this);
        });
    // The value 0b11110 sets bits 1 to 4 and leaves bit 0 clear: four positions of five, matching
    // the window's width of 4.
    middle->addWidget(recentNumbersGroup(ShaKaiChuHao, QStringLiteral("FlatEdit9"), QStringLiteral("FlatEdit8"), 1000,
                                         true, SlotRules::Positions(0b11110)));
    middle->addWidget(toleranceRowWidget());
    middle->addStretch(1);

    // -- right column -------------------------------------------------------
    right->addWidget(toggleGroup(ShaZhiLuoMa, QStringLiteral("杀同位直落码"), {digitCaptions(1, 4, QStringLiteral("码"))},
                                 {}, &Conditions::directFall, 1));
    // Creates the output field and result label, so it must precede the connection below.
    buildOutputColumn(right, 360);
    // Every change of the output hides the last check's result and marks.
    connect(outputField(), &BaseSetField::textChanged, this, [this] {
        // The time label is left alone here; hideCheckResult is what removes it too.
        resultLabel()->hide();
        hideMarks();
    });
    buildBottomRow(root, QStringLiteral("注：杀直落码及兑奖号，以杀最近开出号所选位置为准。"));
}

// Adds the saving of the current output to the shared recount, which syncs the controls and shows
// the tolerance values for the slots in force.
void Frm4Xing::RefreshRongCuo()
{
    // The output's change handling first, as after an edit of the output; then the time
    // of the last check goes as well.
    m_zhuoHaoHaoMa = outputField()->text();
    BoundWindow::RefreshRongCuo();
}

void Frm4Xing::StartZhuoHao()
{
    // A refusal has already been shown to the user, and returning before the clear keeps the
    // earlier output.
    if (!prepareEngine())
        return;
    hideCheckResult();
    outputField()->clear();
    const Generation::Generated g = generateByEngine();
    if (g.tolerance.tickedZero)
        toleranceRow()->setChecked(0, true);
    outputField()->setText(g.numbers);
}

// Touches the label alone; marks and time keep their state.
void Frm4Xing::IsShowLabel16(bool show)
{
    resultLabel()->setVisible(show);
}

void Frm4Xing::MarkTiaoJian()
{
    showMarks(marksByEngine());
}

void Frm4Xing::renewLists()
{
    syncConditions();
    // No lookup is passed, so the four-star renewal has to manage without the five-digit table.
    const Generation::Engine::Renewal r = engine().RenewLists(m_newJiangHao, nullptr);
    showListsRenewing(r.sum, r.difference, m_pauseMs);
}

// Returning no value makes loadRecentNumbers leave the field and its remembered load untouched.
std::optional<QString> Frm4Xing::recentNumbersText(const QStringList &numbers) const
{
    return engine().RecentNumbersText(numbers, positions());
}
