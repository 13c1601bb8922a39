// The information pages.
#pragma once

#include "screen/System.h"

namespace divan {

// Four pages of prose, quoted couplets and footnotes, leafed with Up and Down.
void showInfoPages(System& system);

}  // namespace divan
