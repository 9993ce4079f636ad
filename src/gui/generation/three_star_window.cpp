/*
 * Declares the three-star window: build() ties each condition slot to a widget group, and the
 * engine does the computing. A change in a group reaches the conditions through the kit, and
 * StartZhuoHao() then has the engine generate from them and shows the numbers. The slots with
 * dialogs go through ThreeStarPickers. The recent-numbers, marking and list-renewal overrides pass
 * the window's state to the engine and show or return its answer.
 */
#include "gui/generation/three_star_window.h"

#include "io/store/draw_table.h"
#include "core/draws/draw_list_model.h"
#include "core/generation/kit/scheme.h"
#include "gui/generation/pickers/picker_widgets.h"
#include "gui/generation/pickers/three_star_pickers.h"
#include "gui/widgets/base_set_field.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

GenerationWindow::Spec spec()
{
    GenerationWindow::Spec s;
    s.objectName = QStringLiteral("Frm3Xing");
    s.title = QStringLiteral("三星做号");
    s.window = QStringLiteral("3");
    s.width = 3;
    s.slotCount = ThreeStar::kSlotCount;
    s.outputName = QStringLiteral("FlatEdit1");
    s.ownerToNormal = true;
    return s;
}

}  // namespace

// build() goes first so that the widgets exist when UpdateJiangHao() runs.
Frm3Xing::Frm3Xing(const GenerationEnv &env, QWidget *owner)
    : BoundWindow(env, spec(), owner)
{
    build();
    UpdateJiangHao();
}

Frm3Xing::~Frm3Xing() = default;

// Fills the three columns from top to bottom, so the order of the calls is the order on screen.
// The bottom row goes into the root layout, below the columns.
void Frm3Xing::build()
{
    using namespace ThreeStar;
    const auto [root, left, middle, right] = starColumns();

    // -- left column --------------------------------------------------------
    left->addWidget(baseSetGroup(JiBenDaDi, QStringLiteral("FlatEdit3"), true));
    // Tidied or not, every change of the base set recounts the slots.
    connect(baseSetField(), &BaseSetField::textChanged, this, &Frm3Xing::refresh);
    left->addWidget(
        killPositionGroup(ShaDingWei, {QStringLiteral("百位："), QStringLiteral("十位："), QStringLiteral("个位：")}));
    left->addWidget(bankerGroup(DanMa, 3));
    left->addWidget(bankerGroupsGroup(DanZu, QStringLiteral("FlatEdit2"), QStringLiteral("胆组：")));
    left->addWidget(toggleGroup(ShaKuaDu, QStringLiteral("杀跨度"), {digitCaptions(0, 9)}, QStringLiteral("跨度："),
                                &Conditions::spans));
    left->addWidget(pairGroup(ShaErMaZuHe));
    left->addStretch(1);

    // -- middle column ------------------------------------------------------
    addPickedSlots(middle,
                   {QStringLiteral("FlatEdit4"), QStringLiteral("FlatEdit5"), QStringLiteral("FlatEdit6"),
                    QStringLiteral("FlatEdit7"), QStringLiteral("FlatEdit8"), QStringLiteral("FlatEdit9")},
                   [this](int slot) {
                       // A local copy: the picker writes its field into r, and only the returned
                       // text leaves the lambda, so cancelling changes nothing in the window. Pick
                       // is modal, so r outlives the dialog that points to it.
                       TiaoJian3Xing r = pickerRecord<TiaoJian3Xing>();
                       return ThreeStarPickers::Pick(slot, {pickerDraws(), &r}, this);
                   });
    // Only a numeric period recounts; the value is its leading number.
    addListSlots<TiaoJian3Xing>(
        middle, QStringLiteral("FlatEdit10"), QStringLiteral("FlatEdit11"), true,
        [this](ListPicker picker, TiaoJian3Xing &r) {
            // Here the record belongs to addListSlots and is edited in place; the result only says
            // whether the user confirmed.
            return ThreeStarPickers::Open(listKind<ThreeStarPickers::Kind>(picker), {pickerDraws(), &r}, this);
        });
    // The mask has three bits set, the count canLoadRecentNumbers() asks for, so the initial
    // choice of positions already allows loading.
    middle->addWidget(recentNumbersGroup(ShaKaiChuHao, QStringLiteral("FlatEdit13"), QStringLiteral("FlatEdit12"), 200,
                                         true, SlotRules::Positions(0b11100)));
    middle->addWidget(toleranceRowWidget());
    middle->addStretch(1);

    // -- right column -------------------------------------------------------
    right->addWidget(toggleGroup(ShaZhiLuoMa, QStringLiteral("杀直落码"),
                                 {{QStringLiteral("直落1码"), QStringLiteral("直落2码"), QStringLiteral("直落3码")}}, {},
                                 &Conditions::directFall, 1));
    buildOutputColumn(right, 360);
    buildBottomRow(root, QStringLiteral("注：杀直落码及兑奖号，以杀最近开出号所选位置为准。"));
}

void Frm3Xing::StartZhuoHao()
{
    // Leaves before anything is cleared, so the previous output stays when the engine cannot be
    // prepared.
    if (!prepareEngine())
        return;
    outputField()->clear();
    hideCheckResult();
    const Generation::Generated g = generateByEngine();
    // When the engine reports that it ticked zero, the toggle is set too, so the row shows the
    // tolerance that was used.
    if (g.tolerance.tickedZero)
        toleranceRow()->setChecked(0, true);
    outputField()->setText(g.numbers);
}

void Frm3Xing::MarkTiaoJian()
{
    showMarks(marksByEngine());
}

void Frm3Xing::renewLists()
{
    // Synced before the engine renews the lists, so that the renewal does not work from older
    // conditions.
    syncConditions();
    const Generation::Engine::Renewal r = engine().RenewLists(m_newJiangHao, nullptr);
    // Both captions show the renewal together; it takes no pause.
    showListsRenewing(r.sum, r.difference, 0);
}

// A three-star number takes one digit from each chosen position, so two or four positions would
// give numbers of the wrong length.
bool Frm3Xing::canLoadRecentNumbers()
{
    return positions().count() == 3;
}

// Uses the positions chosen at the time of the call; an empty optional from the engine is passed
// on unchanged.
std::optional<QString> Frm3Xing::recentNumbersText(const QStringList &numbers) const
{
    return engine().RecentNumbersText(numbers, positions());
}
