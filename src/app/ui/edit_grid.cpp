#include "app/ui/edit_grid.h"
