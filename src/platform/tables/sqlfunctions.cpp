#include "platform/text/collation.h"
#include "platform/text/utf8.h"
