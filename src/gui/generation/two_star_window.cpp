/*
 * Declares the two-star window on the same kit as the larger ones: build() ties toggle groups and
 * edit fields to the slots, and the engine generates, marks and formats from the resulting
 * conditions. The digit conditions are toggled directly in the window, with no picker dialogs in
 * between. What differs from the three-star window is mainly when slots are recounted: a base set
 * still being typed does not trigger it, while a tolerance toggle does.
 */
#include "gui/generation/two_star_window.h"

#include "core/generation/kit/scheme.h"
#include "gui/generation/pickers/picker_widgets.h"
#include "gui/widgets/base_set_field.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

GenerationWindow::Spec spec()
{
    GenerationWindow::Spec s;
    s.objectName = QStringLiteral("Frm2Xing");
    s.title = QStringLiteral("二星做号");
    s.window = QStringLiteral("2");
    s.width = 2;
    s.slotCount = TwoStar::kSlotCount;
    s.outputName = QStringLiteral("FlatEdit2");
    s.ownerToNormal = true;
    // Switched off in a window whose build() adds no slots for two-digit sum or difference lists.
    s.autoRenewItem = false;
    return s;
}

// The 和值 toggles in two lines: 0..10, then 11..18.
constexpr int kSumsFirstLine = 11;

}  // namespace

// The widgets must exist before UpdateJiangHao() runs, so build() comes first.
Frm2Xing::Frm2Xing(const GenerationEnv &env, QWidget *owner)
    : BoundWindow(env, spec(), owner)
{
    build();
    UpdateJiangHao();
}

Frm2Xing::~Frm2Xing() = default;

// Adds the groups column by column; within a column the order of the calls is the order on screen.
void Frm2Xing::build()
{
    using namespace TwoStar;
    const auto [root, left, middle, right] = starColumns();

    // -- left column --------------------------------------------------------
    left->addWidget(baseSetGroup(JiBenDaDi, QStringLiteral("FlatEdit1"), true));
    // Only an empty field or whole two-digit entries recount.
    connect(baseSetField(), &BaseSetField::textChanged, this, [this] {
        // While an entry is half typed, such as the 1 of 12, the counts stay as they were; the
        // recount follows once the entry is whole. Clearing the field recounts as well.
        if (BaseSetRefreshes(baseSetField()->edit()->ruleText()))
            refresh();
    });
    left->addWidget(killPositionGroup(ShaDingWei, {QStringLiteral("十位："), QStringLiteral("个位：")}));
    left->addWidget(bankerGroup(DanMa, 2));
    left->addWidget(bankerGroupsGroup(DanZu, QStringLiteral("FlatEdit3"), QStringLiteral("胆组："), QStringLiteral("胆")));
    // Two digits add up to at most 9 + 9 = 18, which makes 19 toggles. mid(0, 11) takes the
    // captions 0 to 10 and mid(11) the other eight, 11 to 18. Both lines feed the one sums
    // condition, so the split must neither skip nor repeat a caption.
    left->addWidget(toggleGroup(ShaHeZhi, QStringLiteral("杀和值"),
                                {HeZhiCaptions().mid(0, kSumsFirstLine), HeZhiCaptions().mid(kSumsFirstLine)},
                                QStringLiteral("和值："), &Conditions::sums));
    left->addStretch(1);

    // -- middle column ------------------------------------------------------
    middle->addWidget(toggleGroup(Sha012Lu, QStringLiteral("杀012路"), {Lu012Captions()}, QStringLiteral("012路："),
                                  &Conditions::road012, 0, QStringLiteral("清")));
    // Two digits differ by at most 9, so the toggles 0 to 9 cover every span; 27, for example, has
    // span 5.
    middle->addWidget(toggleGroup(ShaKuaDu, QStringLiteral("杀跨度"), {digitCaptions(0, 9)}, QStringLiteral("跨度："),
                                  &Conditions::spans, 0, QStringLiteral("清")));
    middle->addWidget(toggleGroup(ShaDaXiao, QStringLiteral("杀大小"), {DaXiaoCaptions()}, QStringLiteral("大小："),
                                  &Conditions::bigSmall));
    middle->addWidget(toggleGroup(ShaJiOu, QStringLiteral("杀奇偶"), {JiOuCaptions()}, QStringLiteral("奇偶："),
                                  &Conditions::oddEven));
    middle->addWidget(toggleGroup(ShaBianZhong, QStringLiteral("杀边中"), {BianZhongCaptions()}, QStringLiteral("边中："),
                                  &Conditions::edgeMiddle));
    // Two bits are set, one position for each digit of a two-star number; the three-star window
    // starts with 0b11100 instead.
    middle->addWidget(recentNumbersGroup(ShaKaiChuHao, QStringLiteral("FlatEdit5"), QStringLiteral("FlatEdit4"), 20, true,
                                         SlotRules::Positions(0b11000)));
    // Must follow recentNumbersGroup(), which supplies the box, and lets the user enter 0 periods.
    recentPeriods()->setMinimum(0);
    // Here a tolerance toggle recounts as well.
    watch(toleranceRowWidget());
    middle->addWidget(toleranceRow());
    middle->addStretch(1);

    // -- right column -------------------------------------------------------
    right->addWidget(toggleGroup(ShaZhiLuoMa, QStringLiteral("杀直落码"),
                                 {{QStringLiteral("直落1码"), QStringLiteral("直落2码")}}, {}, &Conditions::directFall, 1));
    buildOutputColumn(right, 300);
    buildBottomRow(root, QStringLiteral("注：杀直落码及兑奖号，以杀最近开出号所选位置为准。"));
}

void Frm2Xing::StartZhuoHao()
{
    // When preparation fails the window is left as it was, with the earlier numbers and check
    // result still showing.
    if (!prepareEngine())
        return;
    outputField()->clear();
    hideCheckResult();
    // An empty tolerance set is used as {0}; no toggle is ticked for it.
    outputField()->setText(generateByEngine().numbers);
}

// Marks are worked out by the engine on each call and passed straight to the display.
void Frm2Xing::DuoJiang()
{
    showMarks(marksByEngine());
}

// The number of periods is passed as the text in the box, not as its value, so the rule judges
// what is actually typed there along with the positions.
bool Frm2Xing::canLoadRecentNumbers()
{
    return TwoStar::CanLoad(positions(), recentPeriods()->text());
}

// The engine takes the digits at the positions chosen now, so the same draws can give another text
// after a position is toggled.
std::optional<QString> Frm2Xing::recentNumbersText(const QStringList &numbers) const
{
    return engine().RecentNumbersText(numbers, positions());
}
