#include "upload/UploadVariant.h"

const char* BoundaryToken(UploadVariant variant)
{
    return variant == UploadVariant::Firmware ? "---------------------------7d622213f01c4"
                                              : "---------------------------7d53c8371101be";
}
