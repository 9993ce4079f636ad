#include "generation/five_star_pickers.h"

namespace FiveStarPickers {

bool Open(Kind, const Context &, QWidget *)
{
    return false;  // the dialogs are not built yet
}

}  // namespace FiveStarPickers
