/*
 * The three-star window gathers conditions from its controls, generates numbers from them and
 * marks how each condition fared against recent draws. The rules live in the ThreeStar functions;
 * the window takes a fresh snapshot with CurrentConditions() whenever it counts, generates, marks
 * or saves. State is split: the controls hold what the user sets directly, while the record holds
 * what the pickers write, and the snapshot joins the two. Code that replaces conditions must
 * therefore update both sides and recount last.
 */
#include "generation/windows/three_star_window.h"

#include "data/data_store.h"
#include "data/draw_list_model.h"
#include "generation/kit/scheme.h"
#include "generation/pickers/three_star_pickers.h"
#include "ui/base_set_field.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// A QPointer turns null when the window is destroyed, so Instance() then returns null instead of a
// dangling pointer.
QPointer<Frm3Xing> g_instance;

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

Frm3Xing *Frm3Xing::Open(const GenerationEnv &env, QWidget *owner)
{
    return OpenOnce(g_instance, env, owner);
}

Frm3Xing *Frm3Xing::Instance()
{
    return g_instance;
}

Frm3Xing::Frm3Xing(const GenerationEnv &env, QWidget *owner)
    : GenerationWindow(env, spec(), owner)
{
    // build() must come first: UpdateJiangHao() reads the position row that it creates.
    build();
    UpdateJiangHao();
}

Frm3Xing::~Frm3Xing() = default;

// Lays out the three columns and stores the controls in m_c, from which readStar() and applyStar()
// later read and write. Each group is tied to a slot number of ThreeStar, and MarkTiaoJian()
// reports its results by slot index.
void Frm3Xing::build()
{
    using namespace ThreeStar;
    using Kind = ThreeStarPickers::Kind;
    auto *root = new QVBoxLayout(this);
    root->setSizeConstraint(QLayout::SetFixedSize);  // fixed border
    auto *columns = new QHBoxLayout;
    root->addLayout(columns);
    auto *left = new QVBoxLayout;
    auto *middle = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(middle);
    columns->addLayout(right, 1);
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
    const QString choose = QStringLiteral("选择");
    const QString pick = QStringLiteral("选");
    // Builds one condition whose text comes from a picker, and passes its field out through the
    // last argument so that m_c can keep it. The helper captures by reference because it runs only
    // inside build(); the click handler runs later and so holds its own copy of kind.
    const auto picked = [&](int slot, const char16_t *caption, const char16_t *label, const char16_t *name,
                            const QString &button, QString *field, Kind kind, QLineEdit **out) {
        PickedField p = pickedField(slot, QString::fromUtf16(caption), QString::fromUtf16(label),
                                    QString::fromUtf16(name), button, field,
                                    [this, kind] { openPicker(static_cast<int>(kind)); });
        *out = p.field;
        return p.widget;
    };
    middle->addWidget(picked(ShaHeZhi, u"杀和值", u"和值：", u"FlatEdit4", choose, &r.HeZhi, Kind::HeZhi, &m_c.sums));
    middle->addWidget(picked(Sha012Lu, u"杀012路", u"012路：", u"FlatEdit5", choose, &r.Lu012, Kind::Lu012, &m_c.road012));
    middle->addWidget(
        hbox(this, {picked(ShaDaXiao, u"杀大小", u"", u"FlatEdit6", pick, &r.DaXiao, Kind::DaXiao, &m_c.bigSmall),
                    picked(ShaJiOu, u"杀奇偶", u"", u"FlatEdit7", pick, &r.JiOu, Kind::JiOu, &m_c.oddEven)}));
    middle->addWidget(hbox(
        this, {picked(ShaBianZhong, u"杀边中", u"", u"FlatEdit8", pick, &r.BianZhong, Kind::BianZhong, &m_c.edgeMiddle),
               picked(ShaXingTai, u"杀形态", u"", u"FlatEdit9", pick, &r.XingTai, Kind::XingTai, &m_c.shapes)}));
    // Builds the sum group for false and the difference group for true. The flag is copied into
    // the three handlers, so each pair of buttons keeps working on its own list.
    const auto signature = [&](bool difference) {
        PickedField p = signatureGroup(
            difference ? ShaRiMaCha : ShaRiMaHe,
            difference ? QStringLiteral("杀最近二码差") : QStringLiteral("杀最近二码和"),
            difference ? QStringLiteral("FlatEdit11") : QStringLiteral("FlatEdit10"),
            [this, difference] { openSignaturePicker(difference); }, [this, difference] { openSignatureViewer(difference); },
            [this, difference] { clearSignatures(difference); });
        // Only a numeric period recounts; the value is its leading number.
        connect(p.field, &QLineEdit::textChanged, this, [this](const QString &text) {
            if (SlotRules::IsWhollyNumeric(text))
                refresh();
        });
        (difference ? m_c.diffPeriods : m_c.sumPeriods) = p.field;
        return p.widget;
    };
    middle->addWidget(hbox(this, {signature(false), signature(true)}));
    const RecentNumbers recent = recentNumbersGroup(
        ShaKaiChuHao, QStringLiteral("FlatEdit13"), {QStringLiteral("加载"), QStringLiteral("排序"), QStringLiteral("清空")},
        QStringLiteral("FlatEdit12"), 200);
    m_c.recent = recent.field;
    m_recentPeriods = recent.periods;
    // Loading replaces the text with recent draws from the store, while sorting only rearranges
    // what is already in the field.
    connect(m_c.recent->button(QStringLiteral("加载")), &QPushButton::clicked, this, &Frm3Xing::loadRecentNumbers);
    connect(m_c.recent->button(QStringLiteral("排序")), &QPushButton::clicked, this,
            [this] { m_c.recent->setText(SortedNumbers(m_c.recent->edit()->ruleText())); });
    m_positions = new ToggleRow({QStringLiteral("万"), QStringLiteral("千"), QStringLiteral("百"), QStringLiteral("十"),
                                 QStringLiteral("个")},
                                false, QStringLiteral("位数："), m_c.recent);
    m_positions->setObjectName(QStringLiteral("WeiShu"));
    // Indexes 2 to 4 are 百, 十 and 个, the last three digits of a draw. They are ticked before the
    // signal is connected, so this does not call UpdateJiangHao(); the constructor does that once
    // build() is done.
    for (int i = 2; i < 5; ++i)
        m_positions->setChecked(i, true);
    // Positions do not recount; exactly three of them name the draw's digits.
    connect(m_positions, &ToggleRow::toggled, this, [this] {
        if (positions().count() == 3)
            UpdateJiangHao();
    });
    // The cast is unchecked: the field's layout has to be a QVBoxLayout.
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

// Reads the five ticks afresh on each call. Any number of them may be set, so a caller that needs
// exactly three must check count() itself.
SlotRules::Positions Frm3Xing::positions() const
{
    SlotRules::Positions p;
    readRow(m_positions, p);
    return p;
}

// Joins the two halves of the state: readStar() takes what the controls show, then TakeLists()
// adds the lists, which the record holds. The result is a copy, so changing it affects neither the
// window nor the record.
ThreeStar::Conditions Frm3Xing::CurrentConditions() const
{
    ThreeStar::Conditions c;
    readStar(m_c, c);
    c.TakeLists(records().three);
    return c;
}

// Passes the values to the controls only; a caller that also replaces texts or lists in the record
// has to do so itself.
void Frm3Xing::applyConditions(const ThreeStar::Conditions &c)
{
    applyStar(m_c, c);
}

// Hides the last check result, since it belonged to the earlier conditions, and then fits the
// tolerance row to the number of conditions now in force.
void Frm3Xing::RefreshRongCuo()
{
    hideCheckResult();
    showToleranceFor(static_cast<int>(ThreeStar::InForce(CurrentConditions()).count()));
}

// Clears the old output and check result before generating, so nothing from the previous run stays
// beside the new conditions.
void Frm3Xing::StartZhuoHao()
{
    outputField()->clear();
    hideCheckResult();
    const ThreeStar::Result r = ThreeStar::Generate(CurrentConditions());
    // Generate() may settle on tolerance 0 by itself; the tick is copied back so that the row
    // shows what was used.
    if (r.tolerance.tickedZero)
        toleranceRow()->setChecked(0, true);
    outputField()->setText(r.numbers);
}

// Caches the chosen digits of the first two draws in the list for MarkTiaoJian() and renewLists().
// With one draw the second text is empty, and with none both are. Without a draw list the old
// values stay. It has to run again when the draws or the positions change, as nothing else here
// refreshes the two texts.
void Frm3Xing::UpdateJiangHao()
{
    if (!m_env.draws)
        return;
    const QList<DrawRow> &draws = m_env.draws->Draws();
    const SlotRules::Positions p = positions();
    m_newJiangHao = draws.isEmpty() ? QString() : SlotRules::TongJiHao(draws[0].kaiJiangHao, p);
    m_firstJiangHao = draws.size() < 2 ? QString() : SlotRules::TongJiHao(draws[1].kaiJiangHao, p);
}

// Checks the current conditions against the two cached draws and sorts the slots by outcome. A
// slot that is neither hit nor miss goes into neither list.
void Frm3Xing::MarkTiaoJian()
{
    const auto marks = ThreeStar::MarkTiaoJian(CurrentConditions(), m_newJiangHao, m_firstJiangHao);
    std::vector<int> hits, misses;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if (marks[i] == ThreeStar::Mark::Hit)
            hits.push_back(static_cast<int>(i));
        else if (marks[i] == ThreeStar::Mark::Miss)
            misses.push_back(static_cast<int>(i));
    }
    showMarks(hits, misses);
}

void Frm3Xing::renewLists()
{
    // Both captions show the renewal together; it takes no pause.
    QGroupBox *sumBox = group(ThreeStar::ShaRiMaHe);
    QGroupBox *diffBox = group(ThreeStar::ShaRiMaCha);
    const QString updating = QStringLiteral("正在更新...");
    setGroupCaption(sumBox, updating, QColor(255, 0, 0));
    setGroupCaption(diffBox, updating, QColor(255, 0, 0));
    // The renewal works from the cached newest draw, so UpdateJiangHao() has to run before this
    // when a new draw has arrived.
    ThreeStar::RenewRecentLists(record(), m_newJiangHao);
    // These captions are typed a second time here and must match the ones build() gave the two
    // groups.
    setGroupCaption(sumBox, QStringLiteral("杀最近二码和"), QColor(0, 0, 0));
    setGroupCaption(diffBox, QStringLiteral("杀最近二码差"), QColor(0, 0, 0));
}

// kind is a ThreeStarPickers::Kind passed as an int, which build() casts one way and this casts
// back. The picker gets a pointer to the window's own record.
void Frm3Xing::openPicker(int kind)
{
    ThreeStarPickers::Open(static_cast<ThreeStarPickers::Kind>(kind), {m_env.store, &record()}, this);
}

void Frm3Xing::openSignaturePicker(bool difference)
{
    ThreeStarPickers::Open(difference ? ThreeStarPickers::Kind::RiMaCha : ThreeStarPickers::Kind::RiMaHe,
                           {m_env.store, &record()}, this);
    // The period field is set from the record once the picker returns. If the record now says 20
    // and the field said 10, the text changes to "20", which is numeric, so the handler connected
    // in build() recounts. An equal number changes nothing and sends no signal.
    const TiaoJian3Xing &r = record();
    (difference ? m_c.diffPeriods : m_c.sumPeriods)->setText(QString::number(difference ? r.RiMaChaQiShu : r.RiMaHeQiShu));
}

void Frm3Xing::openSignatureViewer(bool difference)
{
    // Set before the viewer opens, since this is how it is told which list to show: 1 for sums, 2
    // for differences.
    record().LookKind = difference ? 2 : 1;
    ThreeStarPickers::Open(ThreeStarPickers::Kind::LookRiMa, {m_env.store, &record()}, this);
}

void Frm3Xing::clearSignatures(bool difference)
{
    // The record and the period field are reset together, because the field keeps its own text and
    // would otherwise still show the old number.
    quietly([&] {
        if (difference) {
            record().ClearRiMaCha();
            m_c.diffPeriods->setText(QStringLiteral("0"));
        } else {
            record().ClearRiMaHe();
            m_c.sumPeriods->setText(QStringLiteral("0"));
        }
    });
}

// Fills the recent-numbers field from the store. It needs exactly three positions ticked, since a
// three-star number has three digits; with any other count it does nothing.
void Frm3Xing::loadRecentNumbers()
{
    const SlotRules::Positions p = positions();
    if (p.count() != 3)
        return;
    // An unreadable data file leaves the field as the user had it.
    if (!m_env.store || !m_env.store->IsOpen())
        return;
    QStringList numbers;
    for (const KaiJiangRecord &r : m_env.store->RecentDraws(m_recentPeriods->text(), DataStore::DrawOrder::ByQiHao))
        numbers << r.kaiJiangHao;
    // When the rule gives no text, the field also stays as it was.
    if (const auto text = ThreeStar::RecentNumbersText(numbers, p))
        m_c.recent->setText(*text);
}

// ClearAll() gets both the snapshot and the record, since each holds part of the conditions. The
// cleared snapshot then goes to the controls, and the recount comes last because it reads both
// again.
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

// Returns an empty string on success, otherwise the reader's message. The whole scheme is read
// before anything is assigned, so a scheme with an error leaves the window and the record
// untouched.
QString Frm3Xing::applyScheme(const QJsonObject &scheme)
{
    SchemeReader reader(scheme);
    const ThreeStar::Conditions c = ThreeStar::FromScheme(reader);
    if (!reader.Error().isEmpty())
        return reader.Error();
    // The window keeps its own newest draw; picked texts and lists go to the record.
    TiaoJian3Xing &r = record();
    // The record is filled before the controls: CurrentConditions() takes its lists from the
    // record, so a recount set off by a changing control already finds the new ones.
    r.HeZhi = c.sums;
    r.Lu012 = c.road012;
    r.DaXiao = c.bigSmall;
    r.JiOu = c.oddEven;
    r.BianZhong = c.edgeMiddle;
    r.XingTai = c.shapes;
    r.RiMaHe = c.sumSignatures;
    r.RiMaHeQiShu = static_cast<std::int16_t>(SlotRules::PeriodValue(c.sumPeriods));
    r.RiMaCha = c.diffSignatures;
    r.RiMaChaQiShu = static_cast<std::int16_t>(SlotRules::PeriodValue(c.diffPeriods));
    applyConditions(c);
    // The ten tolerance ticks are set separately from the conditions, and the recount follows once
    // both are in place.
    for (int i = 0; i < 10; ++i)
        toleranceRow()->setChecked(i, c.toleranceTicked.test(static_cast<std::size_t>(i)));
    RefreshRongCuo();
    return {};
}
