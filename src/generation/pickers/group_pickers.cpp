#include "generation/pickers/group_pickers.h"

// Placeholder until the pickers land: nothing is shown and nothing is confirmed.
namespace GroupPickers {

bool Open(Kind, DataStore *, TiaoJianZhuXuan &, QWidget *)
{
    return false;
}

QWidget *OpenXingTai(DataStore *, QWidget *)
{
    return nullptr;
}

}  // namespace GroupPickers
