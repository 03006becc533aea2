#pragma once

#include "maps/map_lists.h"

namespace gw {

class EditGrid;

// Gives every column of `grid` that the list describes with choices its
// drop-down editor: the choices in order, other texts too where the column
// takes them.
void offerListChoices(EditGrid &grid, const map_lists::MapList &list);

} // namespace gw
