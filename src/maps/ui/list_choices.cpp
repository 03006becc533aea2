/*
 * Installs a drop-down editor on each grid column that has choices.
 */
#include "maps/ui/list_choices.h"

#include "app/ui/choice_delegate.h"
#include "app/ui/edit_grid.h"

namespace gw {

void offerListChoices(EditGrid &grid, const map_lists::MapList &list)
{
    for (const map_lists::ListColumn &column : list.columns) {
        if (column.choices.isEmpty())
            continue;
        // The view takes no ownership of a delegate; the parent frees it.
        auto *delegate = new ChoiceDelegate(&grid);
        delegate->setChoices(column.choices);
        delegate->setEditable(column.otherText);
        // View columns start one lower: gridColumn 3 is view column 2.
        grid.setItemDelegateForColumn(column.gridColumn - 1, delegate);
    }
}

} // namespace gw
