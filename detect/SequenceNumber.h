// Sequence numbers of the detection exchanges.
#pragma once

#include "platform/win32/types.h"

// Adds 1 in 16 bits; a result above 10000 wraps round to 1000, so the
// numbers of a long session stay in 1000..10000.
WORD NextSequence(WORD current);
