/*
 * Resets the five-star condition record, one signature list or the whole, and creates the shared
 * record on first use.
 */
#include "generation/condition_records.h"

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

TiaoJian5Xing &TiaoJian5XingRecord()
{
    static TiaoJian5Xing record;
    return record;
}
