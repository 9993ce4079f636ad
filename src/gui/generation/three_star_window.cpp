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

Frm3Xing::Frm3Xing(const GenerationEnv &env, QWidget *owner)
    : GenerationWindow(env, spec(), owner)
{
    build();
    UpdateJiangHao();
}

Frm3Xing::~Frm3Xing() = default;

void Frm3Xing::build()
{
    using namespace ThreeStar;
    const auto [root, left, middle, right] = starColumns();
    TiaoJian3Xing &r = record();

    // -- left column --------------------------------------------------------
    left->addWidget(baseSetGroup(JiBenDaDi, QStringLiteral("FlatEdit3"), true, &m_c.baseSet));
    // Tidied or not, every change of the base set recounts the slots.
    connect(m_c.baseSet, &BaseSetField::textChanged, this, &Frm3Xing::refresh);
    left->addWidget(killPositionGroup(
        ShaDingWei, {QStringLiteral("百位："), QStringLiteral("十位："), QStringLiteral("个位：")}, m_c.killRows));
    left->addWidget(bankerGroup(DanMa, 3, m_c.banker));
    left->addWidget(bankerGroupsGroup(DanZu, QStringLiteral("FlatEdit2"), QStringLiteral("胆组："), m_c.groups));
    left->addWidget(toggleGroup(ShaKuaDu, QStringLiteral("杀跨度"), digitCaptions(0, 9), QStringLiteral("跨度："), &m_c.spans));
    left->addWidget(pairGroup(ShaErMaZuHe, &m_c.pairs));
    left->addStretch(1);

    // -- middle column ------------------------------------------------------
    addPickedSlots(middle, m_c, r,
                   {QStringLiteral("FlatEdit4"), QStringLiteral("FlatEdit5"), QStringLiteral("FlatEdit6"),
                    QStringLiteral("FlatEdit7"), QStringLiteral("FlatEdit8"), QStringLiteral("FlatEdit9")},
                   [this](int slot) { openPicker(slot); });
    // Only a numeric period recounts; the value is its leading number.
    addSignatureSlots(
        middle, m_c, QStringLiteral("FlatEdit10"), QStringLiteral("FlatEdit11"), true,
        [this](bool difference) { openSignaturePicker(difference); },
        [this](bool difference) { openSignatureViewer(difference); }, [this](bool difference) { clearSignatures(difference); });
    const RecentNumbers recent = recentNumbersGroup(
        ShaKaiChuHao, QStringLiteral("FlatEdit13"), {QStringLiteral("加载"), QStringLiteral("排序"), QStringLiteral("清空")},
        QStringLiteral("FlatEdit12"), 200);
    m_c.recent = recent.field;
    m_recentPeriods = recent.periods;
    connect(m_c.recent->button(QStringLiteral("加载")), &QPushButton::clicked, this, &Frm3Xing::loadRecentNumbers);
    connect(m_c.recent->button(QStringLiteral("排序")), &QPushButton::clicked, this,
            [this] { m_c.recent->setText(SortedNumbers(m_c.recent->edit()->ruleText())); });
    m_positions = new PositionRow(QStringLiteral("位数："), SlotRules::Positions(0b11100), m_c.recent);
    m_positions->setObjectName(QStringLiteral("WeiShu"));
    // Positions do not recount; exactly three of them name the draw's digits.
    connect(m_positions, &ToggleRow::toggled, this, [this] {
        if (positions().count() == 3)
            UpdateJiangHao();
    });
    static_cast<QVBoxLayout *>(m_c.recent->layout())->addWidget(m_positions);
    middle->addWidget(recent.widget);
    middle->addWidget(toleranceRowWidget());
    middle->addStretch(1);

    // -- right column -------------------------------------------------------
    right->addWidget(toggleGroup(ShaZhiLuoMa, QStringLiteral("杀直落码"),
                                 {QStringLiteral("直落1码"), QStringLiteral("直落2码"), QStringLiteral("直落3码")}, {},
                                 &m_c.directFall));
    buildOutputColumn(right, 360);
    buildBottomRow(root, QStringLiteral("注：杀直落码及兑奖号，以杀最近开出号所选位置为准。"));
}

SlotRules::Positions Frm3Xing::positions() const
{
    return m_positions->Positions();
}

ThreeStar::Conditions Frm3Xing::CurrentConditions() const
{
    ThreeStar::Conditions c;
    readStar(m_c, c);
    c.TakeLists(records().three);
    return c;
}

void Frm3Xing::applyConditions(const ThreeStar::Conditions &c)
{
    applyStar(m_c, c);
}

void Frm3Xing::RefreshRongCuo()
{
    hideCheckResult();
    showToleranceFor(static_cast<int>(ThreeStar::InForce(CurrentConditions()).count()));
}

void Frm3Xing::StartZhuoHao()
{
    outputField()->clear();
    hideCheckResult();
    const ThreeStar::Result r = ThreeStar::Generate(CurrentConditions());
    if (r.tolerance.tickedZero)
        toleranceRow()->setChecked(0, true);
    outputField()->setText(r.numbers);
}

void Frm3Xing::UpdateJiangHao()
{
    setJiangHaoFrom(positions());
}

void Frm3Xing::MarkTiaoJian()
{
    showMarks(ThreeStar::MarkTiaoJian(CurrentConditions(), m_newJiangHao, m_firstJiangHao));
}

void Frm3Xing::renewLists()
{
    // Both captions show the renewal together; it takes no pause.
    QGroupBox *sumBox = group(ThreeStar::ShaRiMaHe);
    QGroupBox *diffBox = group(ThreeStar::ShaRiMaCha);
    const QString updating = QStringLiteral("正在更新...");
    setGroupCaption(sumBox, updating, QColor(255, 0, 0));
    setGroupCaption(diffBox, updating, QColor(255, 0, 0));
    ThreeStar::RenewRecentLists(record(), m_newJiangHao);
    setGroupCaption(sumBox, QStringLiteral("杀最近二码和"), QColor(0, 0, 0));
    setGroupCaption(diffBox, QStringLiteral("杀最近二码差"), QColor(0, 0, 0));
}

void Frm3Xing::openPicker(int slot)
{
    using Kind = ThreeStarPickers::Kind;
    Kind kind;
    switch (slot) {
    case ThreeStar::ShaHeZhi: kind = Kind::HeZhi; break;
    case ThreeStar::Sha012Lu: kind = Kind::Lu012; break;
    case ThreeStar::ShaDaXiao: kind = Kind::DaXiao; break;
    case ThreeStar::ShaJiOu: kind = Kind::JiOu; break;
    case ThreeStar::ShaBianZhong: kind = Kind::BianZhong; break;
    case ThreeStar::ShaXingTai: kind = Kind::XingTai; break;
    default: return;
    }
    ThreeStarPickers::Open(kind, {m_env.storedDraws, &record()}, this);
}

void Frm3Xing::openSignaturePicker(bool difference)
{
    ThreeStarPickers::Open(difference ? ThreeStarPickers::Kind::RiMaCha : ThreeStarPickers::Kind::RiMaHe,
                           {m_env.storedDraws, &record()}, this);
    showRecentCount(m_c, record(), difference);
}

void Frm3Xing::openSignatureViewer(bool difference)
{
    record().LookKind = difference ? 2 : 1;
    ThreeStarPickers::Open(ThreeStarPickers::Kind::LookRiMa, {m_env.storedDraws, &record()}, this);
}

void Frm3Xing::clearSignatures(bool difference)
{
    clearRecentList(m_c, record(), difference);
}

void Frm3Xing::loadRecentNumbers()
{
    const SlotRules::Positions p = positions();
    if (p.count() != 3)
        return;
    const auto numbers = recentDrawNumbers(m_recentPeriods->text(), false);
    if (!numbers)
        return;
    if (const auto text = ThreeStar::RecentNumbersText(*numbers, p))
        m_c.recent->setText(*text);
}

void Frm3Xing::clearAllConditions()
{
    ThreeStar::Conditions c = CurrentConditions();
    ThreeStar::ClearAll(c, record());
    applyConditions(c);
    RefreshRongCuo();
}

QJsonObject Frm3Xing::schemeObject() const
{
    return ThreeStar::ToScheme(CurrentConditions());
}

QString Frm3Xing::applyScheme(const QJsonObject &scheme)
{
    SchemeReader reader(scheme);
    const ThreeStar::Conditions c = ThreeStar::FromScheme(reader);
    if (!reader.Error().isEmpty())
        return reader.Error();
    // The window keeps its own newest draw; picked texts and lists go to the record.
    takePicked(record(), c);
    takeRecentLists(record(), c);
    applyConditions(c);
    for (int i = 0; i < 10; ++i)
        toleranceRow()->setChecked(i, c.toleranceTicked.test(static_cast<std::size_t>(i)));
    RefreshRongCuo();
    return {};
}
