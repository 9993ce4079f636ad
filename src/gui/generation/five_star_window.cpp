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

GenerationWindow::Spec spec()
{
    GenerationWindow::Spec s;
    s.objectName = QStringLiteral("Frm5Xing");
    s.title = QStringLiteral("五星做号");
    s.window = QStringLiteral("5");
    s.width = 5;
    s.slotCount = FiveStar::kSlotCount;
    s.outputName = QStringLiteral("RichTextBox1");
    s.progress = true;
    s.menuSeparator = true;
    s.clearHidesMarks = true;
    return s;
}

}  // namespace

Frm5Xing::Frm5Xing(const GenerationEnv &env, QWidget *owner)
    : GenerationWindow(env, spec(), owner)
{
    build();
    UpdateJiangHao();
}

Frm5Xing::~Frm5Xing() = default;

void Frm5Xing::build()
{
    using namespace FiveStar;
    const auto [root, left, middle, right] = starColumns();
    TiaoJian5Xing &r = record();

    // -- left column --------------------------------------------------------
    left->addWidget(baseSetGroup(JiBenDaDi, QStringLiteral("RichTextBox3"), true, &m_c.baseSet));
    connect(m_c.baseSet, &BaseSetField::textChanged, this, &Frm5Xing::onBaseSetChanged);
    left->addWidget(killPositionGroup(ShaDingWei,
                                      {QStringLiteral("万位："), QStringLiteral("千位："), QStringLiteral("百位："),
                                       QStringLiteral("十位："), QStringLiteral("个位：")},
                                      m_c.killRows));
    left->addWidget(bankerGroup(DanMa, 5, m_c.banker));
    left->addWidget(bankerGroupsGroup(DanZu, QStringLiteral("FlatEdit13"), QStringLiteral("胆码："), m_c.groups));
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
        [this](bool difference) { openSignatureViewer(difference); }, [this](bool difference) { clearSignatures(difference); });
    const RecentNumbers recent = recentNumbersGroup(ShaKaiChuHao, QStringLiteral("RichTextBox2"),
                                                    {QStringLiteral("加载"), QStringLiteral("清空")},
                                                    QStringLiteral("FlatEdit8"), 1000);
    m_c.recent = recent.field;
    m_recentPeriods = recent.periods;
    m_load = m_c.recent->button(QStringLiteral("加载"));
    connect(m_load, &QPushButton::clicked, this, &Frm5Xing::loadRecentNumbers);
    middle->addWidget(recent.widget);
    middle->addWidget(toleranceRowWidget());
    middle->addStretch(1);

    // -- right column -------------------------------------------------------
    right->addWidget(toggleGroup(ShaZhiLuoMa, QStringLiteral("杀同位直落码"), digitCaptions(1, 4, QStringLiteral("码")),
                                 {}, &m_c.directFall));
    buildOutputColumn(right, 330);
    buildBottomRow(root);
}

FiveStar::Conditions Frm5Xing::CurrentConditions() const
{
    FiveStar::Conditions c;
    readStar(m_c, c);
    c.TakeLists(records().five);
    return c;
}

void Frm5Xing::applyConditions(const FiveStar::Conditions &c)
{
    applyStar(m_c, c);
}

void Frm5Xing::RefreshRongCuo()
{
    hideCheckResult();
    showToleranceFor(static_cast<int>(FiveStar::InForce(CurrentConditions()).count()));
}

void Frm5Xing::onBaseSetChanged()
{
    if (m_quiet)
        return;
    const QString text = m_c.baseSet->edit()->ruleText();
    if (text.isEmpty() || ModFunction::IsWellFormedDaDi(text, 5))
        RefreshRongCuo();
}

FiveDigitLookup *Frm5Xing::lookup()
{
    if (m_env.lookup)
        return m_env.lookup;
    if (!m_ownLookup)
        m_ownLookup = std::make_unique<StoreFiveDigitLookup>(m_env.dataDir);
    return m_ownLookup.get();
}

void Frm5Xing::StartZhuoHao()
{
    hideCheckResult();
    outputField()->clear();
    startButton()->setEnabled(false);

    const FiveStar::Conditions c = CurrentConditions();
    progressBar()->setValue(0);
    progressBar()->show();
    const FiveStar::Result r = FiveStar::Generate(c, lookup(), [this](int done) { progressBar()->setValue(done); });
    if (r.tolerance.tickedZero)
        toleranceRow()->setChecked(0, true);
    outputField()->setText(r.numbers);

    startButton()->setEnabled(true);
    progressBar()->hide();
}

void Frm5Xing::UpdateJiangHao()
{
    if (!m_env.draws)
        return;
    const QList<DrawRow> &draws = m_env.draws->Draws();
    if (!draws.isEmpty() && !draws[0].kaiJiangHao.isEmpty())
        m_newJiangHao = draws[0].kaiJiangHao;
    if (draws.size() > 1 && !draws[1].kaiJiangHao.isEmpty())
        m_firstJiangHao = draws[1].kaiJiangHao;
}

void Frm5Xing::MarkTiaoJian()
{
    showMarks(FiveStar::MarkTiaoJian(CurrentConditions(), m_newJiangHao, m_firstJiangHao, lookup()));
}

void Frm5Xing::renewLists()
{
    const FiveStar::Renewal r =
        FiveStar::RenewRecentLists(record(), m_newJiangHao, m_c.sumPeriods->text(), m_c.diffPeriods->text(), lookup());
    showListsRenewing(r.sumUpdating, r.diffUpdating, m_pauseMs);
}

void Frm5Xing::openPicker(int slot)
{
    using FiveStarPickers::Kind;
    Kind kind;
    switch (slot) {
    case FiveStar::ShaHeZhi: kind = Kind::HeZhi; break;
    case FiveStar::Sha012Lu: kind = Kind::Lu012; break;
    case FiveStar::ShaDaXiao: kind = Kind::DaXiao; break;
    case FiveStar::ShaJiOu: kind = Kind::JiOu; break;
    case FiveStar::ShaBianZhong: kind = Kind::BianZhong; break;
    case FiveStar::ShaXingTai: kind = Kind::XingTai; break;
    default: return;
    }
    FiveStarPickers::Open(kind, {m_env.storedDraws, today(), &record()}, this);
}

void Frm5Xing::openSignaturePicker(bool difference)
{
    FiveStarPickers::Open(difference ? FiveStarPickers::Kind::RiMaCha : FiveStarPickers::Kind::RiMaHe,
                          {m_env.storedDraws, today(), &record()}, this);
    const TiaoJian5Xing &r = record();
    QLineEdit *periods = difference ? m_c.diffPeriods : m_c.sumPeriods;
    periods->setText(QString::number(difference ? r.RiMaChaQiShu : r.RiMaHeQiShu));
}

void Frm5Xing::openSignatureViewer(bool difference)
{
    record().LookKind = difference ? 2 : 1;
    FiveStarPickers::Open(FiveStarPickers::Kind::LookRiMa, {m_env.storedDraws, today(), &record()}, this);
}

void Frm5Xing::clearSignatures(bool difference)
{
    TiaoJian5Xing &r = record();
    if (difference) {
        r.ClearRiMaCha();
        m_c.diffPeriods->setText(QStringLiteral("0"));
    } else {
        r.ClearRiMaHe();
        m_c.sumPeriods->setText(QStringLiteral("0"));
    }
}

void Frm5Xing::loadRecentNumbers()
{
    m_load->setEnabled(false);
    // An unreadable data file leaves the field as the user had it.
    const bool readable = m_env.storedDraws && m_env.storedDraws->IsOpen();
    QStringList numbers;
    if (readable)
        for (const KaiJiangRecord &r :
             m_env.storedDraws->RecentDraws(m_recentPeriods->text(), DrawTable::DrawOrder::ByQiHao))
            numbers << r.kaiJiangHao;
    m_load->setEnabled(true);
    if (readable)
        m_c.recent->setText(FiveStar::RecentNumbersText(numbers));
}

void Frm5Xing::clearAllConditions()
{
    FiveStar::Conditions c = CurrentConditions();
    FiveStar::ClearAll(c, record());
    applyConditions(c);
    RefreshRongCuo();
}

QJsonObject Frm5Xing::schemeObject() const
{
    return FiveStar::ToScheme(CurrentConditions());
}

QString Frm5Xing::applyScheme(const QJsonObject &scheme)
{
    SchemeReader reader(scheme);
    FiveStar::Conditions c = FiveStar::FromScheme(reader);
    if (!reader.Error().isEmpty())
        return reader.Error();
    // The window keeps its own newest draw; the lists and their ids go to the record.
    TiaoJian5Xing &r = record();
    takePicked(r, c);
    r.RiMaHe = c.sumSignatures;
    r.RiMaHeQiShu = static_cast<std::int16_t>(FiveStar::PeriodValue(c.sumPeriods));
    r.RiMaHeID = FiveStar::SignatureIds(c.sumSignatures, false, lookup());
    r.RiMaCha = c.diffSignatures;
    r.RiMaChaQiShu = static_cast<std::int16_t>(FiveStar::PeriodValue(c.diffPeriods));
    r.RiMaChaID = FiveStar::SignatureIds(c.diffSignatures, true, lookup());
    applyConditions(c);
    for (int i = 0; i < 10; ++i)
        toleranceRow()->setChecked(i, c.toleranceTicked.test(static_cast<std::size_t>(i)));
    RefreshRongCuo();
    return {};
}
