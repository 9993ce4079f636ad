/*
 * Recomputes the statistics columns of the grid for the positions that are on. TongJiJiangHao()
 * works in two passes over the same rows: the first derives digits, form and style, the second
 * counts gaps by comparing the finished forms from the oldest row upward. The second therefore
 * cannot be merged into a newest-first first pass.
 */
#include "core/analysis/draw_statistics.h"

#include "core/model/digit_attributes.h"
#include "core/model/positions.h"

#include <QHash>

namespace DrawStatistics {

QString TongJiHao(const QString &kaiJiangHao, const std::array<bool, 5> &positions)
{
    return ModWeiShu::TongJiHao(kaiJiangHao, ModWeiShu::Selection(positions));
}

FormStyle StyleOfForm(const QString &form)
{
    // The keys match character by character, inner spaces included, so they must equal the form
    // texts exactly. An unlisted or empty form gets kNoColour.
    static const QHash<QString, std::uint32_t> colours{
        {QStringLiteral("组三"), 0xFF0000},  {QStringLiteral("组六"), 0xDA921C},
        {QStringLiteral("组 6"), 0xFF0000},  {QStringLiteral("组12"), 0x00FF00},
        {QStringLiteral("组 4"), 0xDA921C},  {QStringLiteral("组24"), 0xDA921C},
        {QStringLiteral("组  5"), 0x00FF00}, {QStringLiteral("组 10"), 0x999966},
        {QStringLiteral("组 20"), 0x0000FF}, {QStringLiteral("组 30"), 0xFF00FF},
        {QStringLiteral("组 60"), 0x008498}, {QStringLiteral("组120"), 0xDA921C},
    };
    if (form == u"豹子")
        return {0x810000, true};
    return {colours.value(form, kNoColour), false};
}

void TongJiJiangHao(QList<Row> &rows, const std::array<bool, 5> &positions)
{
    int k = 0;
    for (bool on : positions)
        k += on;
    for (Row &r : rows) {
        r.tongJiHao = TongJiHao(r.kaiJiangHao, positions);
        switch (k) {
        case 0: break;  // 组选 keeps its text
        // With every form empty, each row matches the one just below it and 遗漏 becomes 0
        // throughout.
        case 1: r.zuXuan.clear(); break;
        case 2: r.zuXuan = modXingTai::GetZuXuan2(r.tongJiHao); break;
        case 3: r.zuXuan = modXingTai::GetZuXuan3(r.tongJiHao); break;
        case 4: r.zuXuan = modXingTai::GetZuXuan4(r.tongJiHao); break;
        default: r.zuXuan = modXingTai::GetZuXuan5(r.tongJiHao); break;
        }
        if (k >= 3) {
            const FormStyle s = StyleOfForm(r.zuXuan);
            r.zuXuanColour = s.colour;
            r.zuXuanBold = s.bold;
        }
    }
    // 遗漏: rows passed below before the nearest older row with the same form.
    QHash<QString, int> nearestBelow;
    const int n = static_cast<int>(rows.size());
    for (int i = n - 1; i >= 0; --i) {
        Row &r = rows[i];
        const auto it = nearestBelow.constFind(r.zuXuan);
        // For 组六, 组三, 组六, newest first, this gives 1, 1, 0.
        r.yiLou = it == nearestBelow.constEnd() ? n - 1 - i : it.value() - i - 1;
        nearestBelow.insert(r.zuXuan, i);
    }
}

}  // namespace DrawStatistics
