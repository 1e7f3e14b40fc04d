#include "platform/tables/database.h"
