#include "platform/tables/cursor.h"
