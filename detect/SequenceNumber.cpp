#include "detect/SequenceNumber.h"

WORD NextSequence(WORD current)
{
    WORD next = static_cast<WORD>(current + 1);
    return next > 10000 ? static_cast<WORD>(1000) : next;
}
