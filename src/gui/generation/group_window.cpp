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

// The 和值 toggles 1..26 in three lines, each line's first value.
constexpr std::array<int, 3> kSumLines{1, 10, 19};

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
    s.complementMenu = {
        {QStringLiteral("混选反集"), [](const QString &t) { return Complement(t, Kind::Mixed); }},
        {QStringLiteral("组三反集"), [](const QString &t) { return Complement(t, Kind::ZuSan); }},
        {QStringLiteral("组六反集"), [](const QString &t) { return Complement(t, Kind::ZuLiu); }},
    };
    return s;
}

}  // namespace

FrmZhuXuan::FrmZhuXuan(const GenerationEnv &env, QWidget *owner)
    : GenerationWindow(env, spec(), owner)
{
    build();
    UpdateJiangHao();
}

FrmZhuXuan::~FrmZhuXuan() = default;

void FrmZhuXuan::build()
{
    using namespace GroupSelection;
    using Picker = GroupPickers::Kind;
    const auto [root, left, middle, right] = starColumns();
    TiaoJianZhuXuan &r = record();

    // -- left column --------------------------------------------------------
    // Taken as typed: no tidy-up, every change recounts.
    left->addWidget(baseSetGroup(JiBenDaDi, QStringLiteral("FlatEdit1"), false, &m_baseSet));
    connect(m_baseSet, &BaseSetField::textChanged, this, &FrmZhuXuan::refresh);
    left->addWidget(bankerGroup(DanMa, 3, m_banker));
    left->addWidget(bankerGroupsGroup(DanZu, QStringLiteral("FlatEdit2"), QStringLiteral("胆组："), m_groups));
    left->addWidget(toggleGroup(ShaKuaDu, QStringLiteral("杀跨度"), digitCaptions(0, 9), QStringLiteral("跨度："),
                                &m_spans, QStringLiteral("清")));
    left->addWidget(toggleGroup(ShaHeZhi, QStringLiteral("杀和值"), digitCaptions(kSumLines[0], kSumLines[1] - 1),
                                QStringLiteral("和值："), &m_sums[0], QStringLiteral("全清"), {&m_sums[1], &m_sums[2]},
                                {digitCaptions(kSumLines[1], kSumLines[2] - 1), digitCaptions(kSumLines[2], 26)}));
    left->addStretch(1);

    // -- middle column ------------------------------------------------------
    middle->addWidget(toggleGroup(ShaHao, QStringLiteral("杀号"), digitCaptions(0, 9), QStringLiteral("号码："),
                                  &m_killDigits, QStringLiteral("清")));
    {
        QGroupBox *g = groupBox(QStringLiteral("杀形态号"));
        auto *l = new QHBoxLayout(g);
        m_shapes = new ToggleRow(ShapeCaptions(), false, {}, g);
        watch(m_shapes);
        auto *analyse = button(QStringLiteral("分析"));
        // The analysis window stays open beside this one; nothing waits for it.
        connect(analyse, &QPushButton::clicked, this, [this] { GroupPickers::OpenXingTai(m_env.storedDraws, this); });
        l->addWidget(m_shapes);
        l->addStretch(1);
        l->addWidget(analyse);
        middle->addWidget(withMark(g, ShaXingTaiHao));
    }
    QVBoxLayout *middleColumn = middle;  // a structured binding cannot be captured before clang 16
    const auto picked = [&](int slot, const QString &caption, const QString &label, const QString &name,
                            QString *field, Picker kind, std::int16_t *count) {
        PickedField p = pickedField(
            slot, caption, label, name, QStringLiteral("选择"), field,
            [this, kind] { GroupPickers::Open(kind, m_env.storedDraws, record(), this); }, QStringLiteral("清空"),
            [count] {
                if (count)
                    *count = 0;
            });
        middleColumn->addWidget(p.widget);
        return p.field;
    };
    m_pairs = picked(ShaErMaZuHe, QStringLiteral("杀二码组合"), QStringLiteral("二码："), QStringLiteral("FlatEdit3"),
                     &r.RiMa, Picker::RiMa, nullptr);
    m_sumField = picked(ShaRiMaHe, QStringLiteral("杀近期二码和"), QStringLiteral("二码和："),
                        QStringLiteral("FlatEdit4"), &r.RiMaHe, Picker::RiMaHe, &r.RiMaHeQiShu);
    m_diffField = picked(ShaRiMaCha, QStringLiteral("杀近期二码差"), QStringLiteral("二码差："),
                         QStringLiteral("FlatEdit5"), &r.RiMaCha, Picker::RiMaCha, &r.RiMaChaQiShu);

    const RecentNumbers recent = recentNumbersGroup(
        ShaKaiChuHao, QStringLiteral("FlatEdit7"), {QStringLiteral("加载"), QStringLiteral("排序"), QStringLiteral("清空")},
        QStringLiteral("FlatEdit8"), 10);
    m_recent = recent.field;
    m_recentPeriods = recent.periods;
    connect(m_recent->button(QStringLiteral("加载")), &QPushButton::clicked, this, &FrmZhuXuan::loadRecentNumbers);
    connect(m_recent->button(QStringLiteral("排序")), &QPushButton::clicked, this,
            [this] { m_recent->setText(SortedNumbers(m_recent->edit()->ruleText())); });
    m_positions = new PositionRow(QStringLiteral("位数："), SlotRules::Positions(0b11100), m_recent);
    m_positions->setObjectName(QStringLiteral("WeiShu"));
    // Positions do not recount; exactly three of them name the draw's digits.
    connect(m_positions, &ToggleRow::toggled, this, [this] {
        if (positions().count() == 3)
            UpdateJiangHao();
    });
    static_cast<QVBoxLayout *>(m_recent->layout())->addWidget(m_positions);
    middle->addWidget(recent.widget);
    middle->addWidget(toleranceRowWidget());
    middle->addStretch(1);

    // -- right column -------------------------------------------------------
    buildOutputColumn(right, 420);
    m_toStraight = new QAction(QStringLiteral("转换为单式号码"), startMenu());
    connect(m_toStraight, &QAction::triggered, this, &FrmZhuXuan::ZhuanHuanDanShi);
    startMenu()->insertAction(clearAllAction(), m_toStraight);
    buildBottomRow(root, QStringLiteral("注：杀直落码及兑奖号，以杀最近开出号所选位置为准。"));
}

SlotRules::Positions FrmZhuXuan::positions() const
{
    return m_positions->Positions();
}

GroupSelection::Conditions FrmZhuXuan::CurrentConditions() const
{
    GroupSelection::Conditions c;
    c.baseSet = m_baseSet->edit()->ruleText();
    readRow(m_banker.digits, c.bankerDigits);
    readRow(m_banker.hits, c.bankerHits);
    c.bankerWeighted = m_banker.weighted->isChecked();
    c.bankerGroups = m_groups.field->text();
    readRow(m_groups.hits, c.bankerGroupHits);
    readRow(m_spans, c.spans);
    for (std::size_t i = 0; i < m_sums.size(); ++i)
        readRow(m_sums[i], c.sums, kSumLines[i]);
    readRow(m_killDigits, c.killDigits);
    readRow(m_shapes, c.shapes);
    c.pairs = m_pairs->text();
    c.sumField = m_sumField->text();
    c.diffField = m_diffField->text();
    c.TakeRecord(records().group);
    c.recentNumbers = m_recent->edit()->ruleText();
    c.newJiangHao = m_newJiangHao;
    c.toleranceTicked = tickedTolerance();
    return c;
}

void FrmZhuXuan::applyConditions(const GroupSelection::Conditions &c)
{
    quietly([&] {
        m_baseSet->setText(c.baseSet);
        writeRow(m_banker.digits, c.bankerDigits);
        writeRow(m_banker.hits, c.bankerHits);
        m_banker.weighted->setChecked(c.bankerWeighted);
        m_groups.field->setText(c.bankerGroups);
        writeRow(m_groups.hits, c.bankerGroupHits);
        writeRow(m_spans, c.spans);
        for (std::size_t i = 0; i < m_sums.size(); ++i)
            writeRow(m_sums[i], c.sums, kSumLines[i]);
        writeRow(m_killDigits, c.killDigits);
        writeRow(m_shapes, c.shapes);
        m_pairs->setText(c.pairs);
        m_sumField->setText(c.sumField);
        m_diffField->setText(c.diffField);
        m_recent->setText(c.recentNumbers);
    });
}

void FrmZhuXuan::RefreshRongCuo()
{
    hideCheckResult();
    showToleranceFor(static_cast<int>(GroupSelection::InForce(CurrentConditions()).count()));
}

void FrmZhuXuan::StartZhuoHao()
{
    // The marks of the last check stay; only its result and time go.
    resultLabel()->hide();
    timeLabel()->hide();
    outputField()->clear();
    const GroupSelection::Result r = GroupSelection::Generate(CurrentConditions());
    if (r.tolerance.tickedZero)
        toleranceRow()->setChecked(0, true);
    outputField()->setText(r.numbers);
}

void FrmZhuXuan::ZhuanHuanDanShi()
{
    const QString text = outputField()->edit()->ruleText();
    if (text.isEmpty())
        return;
    outputField()->setText(GroupSelection::ToStraight(text));
}

void FrmZhuXuan::UpdateJiangHao()
{
    setJiangHaoFrom(positions(), GroupSelection::GroupForm);
}

void FrmZhuXuan::MarkTiaoJian()
{
    resultLabel()->hide();
    hideMarks();
    showMarks(GroupSelection::MarkTiaoJian(CurrentConditions(), m_newJiangHao));
}

void FrmZhuXuan::loadRecentNumbers()
{
    const SlotRules::Positions p = positions();
    if (p.count() != 3) {
        MsgBox::Information(this, GroupSelection::LoadMessage());
        return;
    }
    const auto numbers = recentDrawNumbers(m_recentPeriods->text(), true);
    if (!numbers)
        return;
    if (const auto text = GroupSelection::RecentNumbersText(*numbers, p))
        m_recent->setText(*text);
}

void FrmZhuXuan::clearAllConditions()
{
    GroupSelection::Conditions c = CurrentConditions();
    GroupSelection::ClearAll(c, record());
    applyConditions(c);
}

QJsonObject FrmZhuXuan::schemeObject() const
{
    const TiaoJianZhuXuan &r = records().group;
    return GroupSelection::ToScheme(CurrentConditions(), r.RiMaHeQiShu, r.RiMaChaQiShu);
}

QString FrmZhuXuan::applyScheme(const QJsonObject &scheme)
{
    SchemeReader reader(scheme);
    const GroupSelection::Conditions c = GroupSelection::FromScheme(reader);
    if (!reader.Error().isEmpty())
        return reader.Error();
    // The window keeps its own newest draw; the pairs and lists go to the record, so
    // the pickers open on them and the lists match as loaded.
    TiaoJianZhuXuan &r = record();
    const auto periods = [&](const char *key) {
        return static_cast<std::int16_t>(scheme.value(QLatin1String(key)).toObject().value(QStringLiteral("periods")).toInt());
    };
    r.RiMa = c.pairs;
    r.RiMaHe = c.sumSignatures;
    r.RiMaHeQiShu = periods("recent_sums");
    r.RiMaCha = c.diffSignatures;
    r.RiMaChaQiShu = periods("recent_diffs");
    applyConditions(c);
    quietly([&] {
        for (int i = 0; i < 10; ++i)
            toleranceRow()->setChecked(i, c.toleranceTicked.test(static_cast<std::size_t>(i)));
    });
    return {};
}
