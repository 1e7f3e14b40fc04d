#include "platform/tables/workspace.h"

#include "platform/tables/cursor.h"
#include "platform/tables/settings.h"
