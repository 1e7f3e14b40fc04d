#include "platform/tables/condition.h"
