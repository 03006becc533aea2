#include "app/value_text.h"
