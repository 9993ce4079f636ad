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
    s.autoRenewItem = false;
    return s;
}

// The 和值 toggles in two lines: 0..10, then 11..18.
constexpr int kSumsFirstLine = 11;

}  // namespace

Frm2Xing::Frm2Xing(const GenerationEnv &env, QWidget *owner)
    : GenerationWindow(env, spec(), owner)
{
    build();
    UpdateJiangHao();
}

Frm2Xing::~Frm2Xing() = default;

void Frm2Xing::build()
{
    using namespace TwoStar;
    const auto [root, left, middle, right] = starColumns();

    // -- left column --------------------------------------------------------
    left->addWidget(baseSetGroup(JiBenDaDi, QStringLiteral("FlatEdit1"), true, &m_baseSet));
    // Only an empty field or whole two-digit entries recount.
    connect(m_baseSet, &BaseSetField::textChanged, this, [this] {
        if (BaseSetRefreshes(m_baseSet->edit()->ruleText()))
            refresh();
    });
    left->addWidget(killPositionGroup(ShaDingWei, {QStringLiteral("十位："), QStringLiteral("个位：")}, m_killRows));
    left->addWidget(bankerGroup(DanMa, 2, m_banker));
    left->addWidget(bankerGroupsGroup(DanZu, QStringLiteral("FlatEdit3"), QStringLiteral("胆组："), m_groups,
                                      QStringLiteral("胆")));
    left->addWidget(toggleGroup(ShaHeZhi, QStringLiteral("杀和值"), HeZhiCaptions().mid(0, kSumsFirstLine),
                                QStringLiteral("和值："), &m_sums, {}, {&m_sumsMore},
                                {HeZhiCaptions().mid(kSumsFirstLine)}));
    left->addStretch(1);

    // -- middle column ------------------------------------------------------
    middle->addWidget(toggleGroup(Sha012Lu, QStringLiteral("杀012路"), Lu012Captions(), QStringLiteral("012路："),
                                  &m_road012, QStringLiteral("清")));
    middle->addWidget(toggleGroup(ShaKuaDu, QStringLiteral("杀跨度"), digitCaptions(0, 9), QStringLiteral("跨度："),
                                  &m_spans, QStringLiteral("清")));
    middle->addWidget(toggleGroup(ShaDaXiao, QStringLiteral("杀大小"), DaXiaoCaptions(), QStringLiteral("大小："), &m_bigSmall));
    middle->addWidget(toggleGroup(ShaJiOu, QStringLiteral("杀奇偶"), JiOuCaptions(), QStringLiteral("奇偶："), &m_oddEven));
    middle->addWidget(toggleGroup(ShaBianZhong, QStringLiteral("杀边中"), BianZhongCaptions(), QStringLiteral("边中："),
                                  &m_edgeMiddle));
    const RecentNumbers recent = recentNumbersGroup(
        ShaKaiChuHao, QStringLiteral("FlatEdit5"), {QStringLiteral("加载"), QStringLiteral("排序"), QStringLiteral("清空")},
        QStringLiteral("FlatEdit4"), 20);
    m_recent = recent.field;
    m_recentPeriods = recent.periods;
    m_recentPeriods->setMinimum(0);
    connect(m_recent->button(QStringLiteral("加载")), &QPushButton::clicked, this, &Frm2Xing::loadRecentNumbers);
    connect(m_recent->button(QStringLiteral("排序")), &QPushButton::clicked, this,
            [this] { m_recent->setText(SortedNumbers(m_recent->edit()->ruleText())); });
    m_positions = new PositionRow(QStringLiteral("位数："), SlotRules::Positions(0b11000), m_recent);
    m_positions->setObjectName(QStringLiteral("WeiShu"));
    connect(m_positions, &ToggleRow::toggled, this, [this] {
        if (positions().count() == 2)
            UpdateJiangHao();
    });
    static_cast<QVBoxLayout *>(m_recent->layout())->addWidget(m_positions);
    middle->addWidget(recent.widget);
    // Here a tolerance toggle recounts as well.
    watch(toleranceRowWidget());
    middle->addWidget(toleranceRow());
    middle->addStretch(1);

    // -- right column -------------------------------------------------------
    right->addWidget(toggleGroup(ShaZhiLuoMa, QStringLiteral("杀直落码"),
                                 {QStringLiteral("直落1码"), QStringLiteral("直落2码")}, {}, &m_directFall));
    buildOutputColumn(right, 300);
    buildBottomRow(root, QStringLiteral("注：杀直落码及兑奖号，以杀最近开出号所选位置为准。"));
}

SlotRules::Positions Frm2Xing::positions() const
{
    return m_positions->Positions();
}

TwoStar::Conditions Frm2Xing::CurrentConditions() const
{
    TwoStar::Conditions c;
    c.baseSet = m_baseSet->edit()->ruleText();
    for (std::size_t p = 0; p < 2; ++p)
        readRow(m_killRows[p], c.killPosition[p]);
    readRow(m_banker.digits, c.bankerDigits);
    readRow(m_banker.hits, c.bankerHits);
    c.bankerWeighted = m_banker.weighted->isChecked();
    c.bankerGroups = m_groups.field->text();
    readRow(m_groups.hits, c.bankerGroupHits);
    readRow(m_sums, c.sums);
    readRow(m_sumsMore, c.sums, kSumsFirstLine);
    readRow(m_road012, c.road012);
    readRow(m_spans, c.spans);
    readRow(m_bigSmall, c.bigSmall);
    readRow(m_oddEven, c.oddEven);
    readRow(m_edgeMiddle, c.edgeMiddle);
    c.recentNumbers = m_recent->edit()->ruleText();
    readRow(m_directFall, c.directFall, 1);
    c.newJiangHao = m_newJiangHao;
    c.toleranceTicked = tickedTolerance();
    c.toleranceShown = shownTolerance();
    return c;
}

void Frm2Xing::applyConditions(const TwoStar::Conditions &c)
{
    quietly([&] {
        m_baseSet->setText(c.baseSet);
        for (std::size_t p = 0; p < 2; ++p)
            writeRow(m_killRows[p], c.killPosition[p]);
        writeRow(m_banker.digits, c.bankerDigits);
        writeRow(m_banker.hits, c.bankerHits);
        m_banker.weighted->setChecked(c.bankerWeighted);
        m_groups.field->setText(c.bankerGroups);
        writeRow(m_groups.hits, c.bankerGroupHits);
        writeRow(m_sums, c.sums);
        writeRow(m_sumsMore, c.sums, kSumsFirstLine);
        writeRow(m_road012, c.road012);
        writeRow(m_spans, c.spans);
        writeRow(m_bigSmall, c.bigSmall);
        writeRow(m_oddEven, c.oddEven);
        writeRow(m_edgeMiddle, c.edgeMiddle);
        m_recent->setText(c.recentNumbers);
        writeRow(m_directFall, c.directFall, 1);
    });
}

void Frm2Xing::RefreshRongCuo()
{
    hideCheckResult();
    showToleranceFor(static_cast<int>(TwoStar::InForce(CurrentConditions()).count()));
}

void Frm2Xing::StartZhuoHao()
{
    outputField()->clear();
    hideCheckResult();
    // An empty tolerance set is used as {0}; no toggle is ticked for it.
    outputField()->setText(TwoStar::Generate(CurrentConditions()).numbers);
}

void Frm2Xing::UpdateJiangHao()
{
    setJiangHaoFrom(positions());
}

void Frm2Xing::DuoJiang()
{
    showMarks(TwoStar::DuoJiang(CurrentConditions(), m_newJiangHao, m_firstJiangHao));
}

void Frm2Xing::loadRecentNumbers()
{
    const SlotRules::Positions p = positions();
    if (!TwoStar::CanLoad(p, m_recentPeriods->text()))
        return;
    const auto numbers = recentDrawNumbers(m_recentPeriods->text(), false);
    if (!numbers)
        return;
    if (const auto text = TwoStar::RecentNumbersText(*numbers, p))
        m_recent->setText(*text);
}

void Frm2Xing::clearAllConditions()
{
    TwoStar::Conditions c = CurrentConditions();
    TwoStar::ClearAll(c);
    applyConditions(c);
}

QJsonObject Frm2Xing::schemeObject() const
{
    return TwoStar::ToScheme(CurrentConditions());
}

QString Frm2Xing::applyScheme(const QJsonObject &scheme)
{
    SchemeReader reader(scheme);
    const TwoStar::Conditions c = TwoStar::FromScheme(reader);
    if (!reader.Error().isEmpty())
        return reader.Error();
    // The window keeps its own newest draw.
    applyConditions(c);
    quietly([&] {
        for (int i = 0; i < 10; ++i)
            toleranceRow()->setChecked(i, c.toleranceTicked.test(static_cast<std::size_t>(i)));
    });
    return {};
}
