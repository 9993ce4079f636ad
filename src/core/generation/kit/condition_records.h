#pragma once
// Condition records: what a generation window hands its pickers (made from
// its engine's conditions when a picker opens) and what a picker answers. The
// conditions themselves belong to the window's engine.

#include <QString>
#include <cstdint>

// The picked texts every generation window's record has (slots 杀和值 .. 杀形态).
struct PickedTexts
{
    QString HeZhi;      // 和值 values joined by ","
    QString Lu012;      // 012路 patterns joined by ","
    QString DaXiao;     // 大小 patterns joined by ","
    QString JiOu;       // 奇偶 patterns joined by ","
    QString BianZhong;  // 边中 patterns joined by ","
    QString XingTai;    // shape names joined by ","

    void ClearPicked() { *this = PickedTexts(); }
};

struct TiaoJian5Xing : PickedTexts
{
    QString RiMaHe;  // two-digit-sum signatures, newest first, joined by "|"
    std::int16_t RiMaHeQiShu = 0;
    QString RiMaHeID;  // their 二码和ID values, same order, joined by ","

    QString RiMaCha;
    std::int16_t RiMaChaQiShu = 0;
    QString RiMaChaID;

    std::int16_t LookKind = 0;  // 1: the viewer shows RiMaHe, 2: RiMaCha

    // What the "清" of 杀最近二码和 / 杀最近二码差 does to the record.
    void ClearRiMaHe();
    void ClearRiMaCha();
    // Every field back to its start value (empty texts, zero counts).
    void Clear();
};

struct TiaoJian3Xing : PickedTexts
{
    QString RiMaHe;  // two-digit-sum signatures of recent draws, newest first, joined by "|"
    std::int16_t RiMaHeQiShu = 0;
    QString RiMaCha;
    std::int16_t RiMaChaQiShu = 0;
    std::int16_t LookKind = 0;  // 1: the viewer shows RiMaHe, 2: RiMaCha

    void ClearRiMaHe();
    void ClearRiMaCha();
    void Clear();
};

struct TiaoJianZhuXuan
{
    QString RiMa;  // pairs confirmed in the pair picker, joined by ","
    QString RiMaHe;  // distinct two-digit-sum signatures, newest first, joined by "|"
    std::int16_t RiMaHeQiShu = 0;
    QString RiMaCha;
    std::int16_t RiMaChaQiShu = 0;
    // Positions last ticked in each picker, as position numbers 1 (万) .. 5 (个), ascending.
    QString RiMaWei, RiMaHeWei, RiMaChaWei;
};

// The four-star record has the three-star record's fields.
struct TiaoJian4Xing : TiaoJian3Xing
{
    void Clear() { *this = TiaoJian4Xing(); }
};

// Positions the group window's pickers last showed, as position numbers 1 (万)
// .. 5 (个), ascending; a picker's answer even when it is cancelled.
struct PickerPositions {
    QString RiMaWei, RiMaHeWei, RiMaChaWei;
};

// What the program keeps for the pickers beyond the engines' conditions, alive
// for the whole run.
struct ConditionRecords
{
    PickerPositions group;
};
