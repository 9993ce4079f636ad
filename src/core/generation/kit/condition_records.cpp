/*
 * Empties a recent-signature list together with its count, and its IDs in the five-star record,
 * leaving LookKind alone; a full clear assigns a fresh record.
 */
#include "core/generation/kit/condition_records.h"

void TiaoJian5Xing::ClearRiMaHe()
{
    RiMaHeQiShu = 0;
    RiMaHe.clear();
    RiMaHeID.clear();
}

void TiaoJian5Xing::ClearRiMaCha()
{
    RiMaChaQiShu = 0;
    RiMaCha.clear();
    RiMaChaID.clear();
}

void TiaoJian5Xing::Clear()
{
    *this = TiaoJian5Xing();
}

void TiaoJian3Xing::ClearRiMaHe()
{
    RiMaHeQiShu = 0;
    RiMaHe.clear();
}

void TiaoJian3Xing::ClearRiMaCha()
{
    RiMaChaQiShu = 0;
    RiMaCha.clear();
}

void TiaoJian3Xing::Clear()
{
    *this = TiaoJian3Xing();
}
