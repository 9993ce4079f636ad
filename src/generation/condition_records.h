#pragma once
// Condition records: through these a generation window and its pickers hand
// picked condition texts and recent signature lists to each other. One record
// per window, alive for the whole run, so a hidden or reopened window and every
// picker see the same values.

#include <QString>
#include <cstdint>

struct TiaoJian5Xing
{
    QString HeZhi;      // 和值 values joined by ","
    QString Lu012;      // 012路 patterns joined by ","
    QString DaXiao;     // 大小 patterns joined by ","
    QString JiOu;       // 奇偶 patterns joined by ","
    QString BianZhong;  // 边中 patterns joined by ","
    QString XingTai;    // shape names joined by ","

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

// The program's one five-star record.
TiaoJian5Xing &TiaoJian5XingRecord();
