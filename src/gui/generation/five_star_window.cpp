/*
 * Builds the window for five-digit numbers out of the kit's group builders and passes its
 * questions to the engine. A builder makes a group and binds its controls, so build() has to
 * finish before conditions are read or written. A run goes from StartZhuoHao through
 * prepareEngine, which copies the controls into the engine and may refuse, to generateByEngine,
 * whose numbers replace the output. Generation, marks and list renewal share one five-digit
 * lookup.
 */
#include "gui/generation/five_star_window.h"

#include "io/store/draw_table.h"
#include "core/draws/draw_list_model.h"
#include "io/store/store_five_digit_lookup.h"
#include "core/generation/kit/scheme.h"
#include "gui/generation/pickers/five_star_pickers.h"
#include "core/model/base_set_text.h"
#include "gui/widgets/base_set_field.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The key "5" selects the engine in MakeEngine and goes into saved schemes, so it must name the
// engine that holds FiveStar::Conditions.
GenerationWindow::Spec spec()
{
    GenerationWindow::Spec s;
    s.objectName = QStringLiteral("Frm5Xing");
    s.title = QStringLiteral("五星做号");
    s.window = QStringLiteral("5");
    s.width = 5;
    s.slotCount = FiveStar::kSlotCount;
    s.outputName = QStringLiteral("RichTextBox1");
    // StartZhuoHao uses the progress bar without a null test, and buildOutputColumn makes the bar
    // only with this flag.
    s.progress = true;
    s.menuSeparator = true;
    s.clearHidesMarks = true;
    s.keepUnreadJiangHao = true;
    return s;
}

}  // namespace

Frm5Xing::Frm5Xing(const GenerationEnv &env, QWidget *owner)
    : BoundWindow(env, spec(), owner)
{
    build();
    UpdateJiangHao();
}

// Defined here because the header only forward-declares StoreFiveDigitLookup, and unique_ptr needs
// the complete type to delete it.
Frm5Xing::~Frm5Xing() = default;

void Frm5Xing::build()
{
    using namespace FiveStar;
    const auto [root, left, middle, right] = starColumns();

    // -- left column --------------------------------------------------------
    left->addWidget(baseSetGroup(JiBenDaDi, QStringLiteral("RichTextBox3"), true));
    connect(baseSetField(), &BaseSetField::textChanged, this, &Frm5Xing::onBaseSetChanged);
    left->addWidget(killPositionGroup(ShaDingWei, {QStringLiteral("万位："), QStringLiteral("千位："), QStringLiteral("百位："),
                                                   QStringLiteral("十位："), QStringLiteral("个位：")}));
    left->addWidget(bankerGroup(DanMa, 5));
    left->addWidget(bankerGroupsGroup(DanZu, QStringLiteral("FlatEdit13"), QStringLiteral("胆码：")));
    left->addWidget(toggleGroup(ShaKuaDu, QStringLiteral("杀跨度"), {digitCaptions(0, 9)}, QStringLiteral("跨度："),
                                &Conditions::spans));
    left->addWidget(pairGroup(ShaErMaZuHe));
    left->addStretch(1);

    // -- middle column ------------------------------------------------------
    addPickedSlots(middle,
                   {QStringLiteral("FlatEdit1"), QStringLiteral("FlatEdit2"), QStringLiteral("FlatEdit4"),
                    QStringLiteral("FlatEdit5"), QStringLiteral("FlatEdit6"), QStringLiteral("FlatEdit7")},
                   [this](int slot) {
                       // The record lives only for this call, so the picker must not keep the
                       // pointer to it.
                       TiaoJian5Xing r = pickerRecord<TiaoJian5Xing>();
                       return FiveStarPickers::Pick(slot, {pickerDraws(), today(), &r}, this);
                   });
    addListSlots<TiaoJian5Xing>(
        middle, QStringLiteral("FlatEdit10"), QStringLiteral("FlatEdit11"), false,
        [this](ListPicker picker, TiaoJian5Xing &r) {
            return FiveStarPickers::Open(listKind<FiveStarPickers::Kind>(picker), {pickerDraws(), today(), &r}, this);
        });
    middle->addWidget(recentNumbersGroup(ShaKaiChuHao, QStringLiteral("RichTextBox2"), QStringLiteral("FlatEdit8"), 1000,
                                         false));
    // A recount reads this row and hides labels made by the output column and bottom row, so none
    // may run until build() has made them all.
    middle->addWidget(toleranceRowWidget());
    middle->addStretch(1);

    // -- right column -------------------------------------------------------
    right->addWidget(toggleGroup(ShaZhiLuoMa, QStringLiteral("杀同位直落码"), {digitCaptions(1, 4, QStringLiteral("码"))},
                                 {}, &Conditions::directFall, 1));
    buildOutputColumn(right, 330);
    buildBottomRow(root);
}

void Frm5Xing::onBaseSetChanged()
{
    if (m_quiet)
        return;
    // This is the same text the binding stores as baseSet, so the check and the engine judge one
    // form.
    const QString text = baseSetField()->edit()->ruleText();
    if (text.isEmpty() || ModFunction::IsWellFormedDaDi(text, 5))
        RefreshRongCuo();
}

// The environment's lookup comes first; otherwise the window makes its own once and keeps it.
// Callers borrow the pointer and must not delete it.
FiveDigitLookup *Frm5Xing::lookup()
{
    if (m_env.lookup)
        return m_env.lookup;
    if (!m_ownLookup)
        m_ownLookup = std::make_unique<StoreFiveDigitLookup>(m_env.dataDir);
    return m_ownLookup.get();
}

QString Frm5Xing::lookupProblem() const
{
    return m_ownLookup ? m_ownLookup->LastError() : QString();
}

void Frm5Xing::StartZhuoHao()
{
    if (!prepareEngine())
        return;
    hideCheckResult();
    outputField()->clear();
    // No early return may be added before the button is enabled again below, or it would stay
    // disabled with the bar showing.
    startButton()->setEnabled(false);
    progressBar()->setValue(0);
    progressBar()->show();
    const Generation::Generated g = generateByEngine([this](int done) { progressBar()->setValue(done); });
    // The row follows the result's zero tick, so the next sync reads the same tolerance back.
    if (g.tolerance.tickedZero)
        toleranceRow()->setChecked(0, true);
    outputField()->setText(g.numbers);

    startButton()->setEnabled(true);
    progressBar()->hide();
}

void Frm5Xing::MarkTiaoJian()
{
    showMarks(marksByEngine());
}

void Frm5Xing::renewLists()
{
    // The renewal works from the engine's conditions, so the controls are copied there first.
    syncConditions();
    const Generation::Engine::Renewal r = engine().RenewLists(m_newJiangHao, lookup());
    showListsRenewing(r.sum, r.difference, m_pauseMs);
}

std::optional<QString> Frm5Xing::recentNumbersText(const QStringList &numbers) const
{
    return engine().RecentNumbersText(numbers, positions());
}
