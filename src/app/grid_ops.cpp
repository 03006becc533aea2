#include "app/grid_ops.h"
