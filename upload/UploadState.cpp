#include "upload/UploadState.h"

UploadStateRecord UploadState;
