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
    s.complement = FourStar::Complement;
    return s;
}

}  // namespace

Frm4Xing::Frm4Xing(const GenerationEnv &env, QWidget *owner)
    : GenerationWindow(env, spec(), owner)
{
    build();
    UpdateJiangHao();
}

Frm4Xing::~Frm4Xing() = default;

void Frm4Xing::build()
{
    using namespace FourStar;
    const auto [root, left, middle, right] = starColumns();
    TiaoJian4Xing &r = record();

    // -- left column --------------------------------------------------------
    left->addWidget(baseSetGroup(JiBenDaDi, QStringLiteral("FlatEdit3"), true, &m_c.baseSet));
    // Only an empty or well-formed base set recounts.
    connect(m_c.baseSet, &BaseSetField::textChanged, this, [this] {
        const QString text = m_c.baseSet->edit()->ruleText();
        if (text.isEmpty() || ModFunction::IsWellFormedDaDi(text, 4))
            refresh();
    });
    left->addWidget(killPositionGroup(ShaDingWei,
                                      {QStringLiteral("千位；"), QStringLiteral("百位；"), QStringLiteral("十位；"),
                                       QStringLiteral("个位；")},
                                      m_c.killRows));
    left->addWidget(bankerGroup(DanMa, 4, m_c.banker));
    left->addWidget(bankerGroupsGroup(DanZu, QStringLiteral("FlatEdit13"), QStringLiteral("胆组："), m_c.groups));
    // A hit value of 胆组 changes no slot's force here, so ticking one recounts nothing
    // and leaves the last check's result and marks in view.
    disconnect(m_c.groups.hits, &ToggleRow::toggled, this, &Frm4Xing::refresh);
    left->addWidget(toggleGroup(ShaKuaDu, QStringLiteral("杀跨度"), digitCaptions(0, 9), QStringLiteral("跨度："), &m_c.spans));
    left->addWidget(pairGroup(ShaErMaZuHe, &m_c.pairs));
    left->addStretch(1);

    // -- middle column ------------------------------------------------------
    addPickedSlots(middle, m_c, r,
                   {QStringLiteral("FlatEdit1"), QStringLiteral("FlatEdit2"), QStringLiteral("FlatEdit4"),
                    QStringLiteral("FlatEdit5"), QStringLiteral("FlatEdit6"), QStringLiteral("FlatEdit7")},
                   [this](int slot) { openPicker(slot); });
    addSignatureSlots(
        middle, m_c, QStringLiteral("FlatEdit10"), QStringLiteral("FlatEdit11"), false,
        [this](bool difference) { openSignaturePicker(difference); },
        [this](bool difference) {
            record().LookKind = difference ? 2 : 1;
            FourStarPickers::Open(FourStarPickers::Kind::LookRiMa, {m_env.storedDraws, m_env.lookups, &record()}, this);
        },
        [this](bool difference) { clearSignatures(difference); });
    const RecentNumbers recent = recentNumbersGroup(
        ShaKaiChuHao, QStringLiteral("FlatEdit9"), {QStringLiteral("加载"), QStringLiteral("排序"), QStringLiteral("清空")},
        QStringLiteral("FlatEdit8"), 1000);
    m_c.recent = recent.field;
    m_recentPeriods = recent.periods;
    connect(m_c.recent->button(QStringLiteral("加载")), &QPushButton::clicked, this, &Frm4Xing::loadRecentNumbers);
    connect(m_c.recent->button(QStringLiteral("排序")), &QPushButton::clicked, this,
            [this] { m_c.recent->setText(SortedNumbers(m_c.recent->edit()->ruleText())); });
    m_positions = new PositionRow(QStringLiteral("位数："), SlotRules::Positions(0b11110), m_c.recent);
    m_positions->setObjectName(QStringLiteral("WeiShu"));
    // Positions do not recount; exactly four of them name the draw's digits.
    connect(m_positions, &ToggleRow::toggled, this, [this] {
        if (positions().count() == 4)
            UpdateJiangHao();
    });
    static_cast<QVBoxLayout *>(m_c.recent->layout())->addWidget(m_positions);
    middle->addWidget(recent.widget);
    middle->addWidget(toleranceRowWidget());
    middle->addStretch(1);

    // -- right column -------------------------------------------------------
    right->addWidget(toggleGroup(ShaZhiLuoMa, QStringLiteral("杀同位直落码"), digitCaptions(1, 4, QStringLiteral("码")),
                                 {}, &m_c.directFall));
    buildOutputColumn(right, 360);
    // Every change of the output hides the last check's result and marks.
    connect(outputField(), &BaseSetField::textChanged, this, [this] {
        resultLabel()->hide();
        hideMarks();
    });
    buildBottomRow(root, QStringLiteral("注：杀直落码及兑奖号，以杀最近开出号所选位置为准。"));
}

SlotRules::Positions Frm4Xing::positions() const
{
    return m_positions->Positions();
}

FourStar::Conditions Frm4Xing::CurrentConditions() const
{
    FourStar::Conditions c;
    readStar(m_c, c);
    c.TakeLists(records().four);
    return c;
}

void Frm4Xing::RefreshRongCuo()
{
    // The output's change handling first, as after an edit of the output; then the time
    // of the last check goes as well.
    m_zhuoHaoHaoMa = outputField()->text();
    hideCheckResult();
    showToleranceFor(static_cast<int>(FourStar::InForce(CurrentConditions()).count()));
}

void Frm4Xing::StartZhuoHao()
{
    hideCheckResult();
    outputField()->clear();
    const FourStar::Result r = FourStar::Generate(CurrentConditions());
    if (r.tolerance.tickedZero)
        toleranceRow()->setChecked(0, true);
    outputField()->setText(r.numbers);
}

void Frm4Xing::IsShowLabel16(bool show)
{
    resultLabel()->setVisible(show);
}

void Frm4Xing::UpdateJiangHao()
{
    if (!m_env.draws)
        return;
    const QList<DrawRow> &draws = m_env.draws->Draws();
    const SlotRules::Positions p = positions();
    // A draw that cannot be read leaves the value as it was.
    if (!draws.isEmpty())
        if (const QString n = SlotRules::TongJiHao(draws[0].kaiJiangHao, p); !n.isEmpty())
            m_newJiangHao = n;
    if (draws.size() > 1)
        if (const QString n = SlotRules::TongJiHao(draws[1].kaiJiangHao, p); !n.isEmpty())
            m_firstJiangHao = n;
}

void Frm4Xing::MarkTiaoJian()
{
    showMarks(FourStar::MarkTiaoJian(CurrentConditions(), m_newJiangHao, m_firstJiangHao));
}

void Frm4Xing::renewLists()
{
    FourStar::RenewRecentLists(record(), m_newJiangHao);
    showListsRenewing(true, true, m_pauseMs);
}

void Frm4Xing::openPicker(int slot)
{
    using Kind = FourStarPickers::Kind;
    Kind kind;
    switch (slot) {
    case FourStar::ShaHeZhi: kind = Kind::HeZhi; break;
    case FourStar::Sha012Lu: kind = Kind::Lu012; break;
    case FourStar::ShaDaXiao: kind = Kind::DaXiao; break;
    case FourStar::ShaJiOu: kind = Kind::JiOu; break;
    case FourStar::ShaBianZhong: kind = Kind::BianZhong; break;
    case FourStar::ShaXingTai: kind = Kind::XingTai; break;
    default: return;
    }
    FourStarPickers::Open(kind, {m_env.storedDraws, m_env.lookups, &record()}, this);
}

void Frm4Xing::openSignaturePicker(bool difference)
{
    FourStarPickers::Open(difference ? FourStarPickers::Kind::RiMaCha : FourStarPickers::Kind::RiMaHe,
                          {m_env.storedDraws, m_env.lookups, &record()}, this);
    showRecentCount(m_c, record(), difference);
}

void Frm4Xing::clearSignatures(bool difference)
{
    clearRecentList(m_c, record(), difference);
}

void Frm4Xing::loadRecentNumbers()
{
    // An unreadable data file leaves the field as the user had it.
    if (!m_env.storedDraws || !m_env.storedDraws->IsOpen())
        return;
    QPushButton *load = m_c.recent->button(QStringLiteral("加载"));
    load->setEnabled(false);
    QStringList numbers;
    for (const KaiJiangRecord &r : m_env.storedDraws->RecentDraws(m_recentPeriods->text(), DrawTable::DrawOrder::ByQiHao))
        numbers << r.kaiJiangHao;
    load->setEnabled(true);
    m_c.recent->setText(FourStar::RecentNumbersText(numbers, positions()));
}

void Frm4Xing::clearAllConditions()
{
    FourStar::Conditions c = CurrentConditions();
    FourStar::ClearAll(c, record());
    applyStar(m_c, c);
    RefreshRongCuo();
}

QJsonObject Frm4Xing::schemeObject() const
{
    return FourStar::ToScheme(CurrentConditions());
}

QString Frm4Xing::applyScheme(const QJsonObject &scheme)
{
    SchemeReader reader(scheme);
    const FourStar::Conditions c = FourStar::FromScheme(reader);
    if (!reader.Error().isEmpty())
        return reader.Error();
    takePicked(record(), c);
    takeRecentLists(record(), c);
    applyStar(m_c, c);
    for (int i = 0; i < 10; ++i)
        toleranceRow()->setChecked(i, c.toleranceTicked.test(static_cast<std::size_t>(i)));
    RefreshRongCuo();
    return {};
}
