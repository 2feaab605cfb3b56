#include "upload/UploadJob.h"

#include "upload/UploadRequestLines.h"

#include <cstring>

UploadJobRecord UploadJob{};

namespace {

template <std::size_t N>
bool CopyWhole(char (&field)[N], const char* text)
{
    std::size_t length = text != nullptr ? std::strlen(text) : 0;
    if (length >= N)
        return false;
    std::memcpy(field, text != nullptr ? text : "", length);
    field[length] = '\0';
    return true;
}

} // namespace

bool FillUploadJob(UploadJobRecord& job, const char* firmwarePath, const char* host, const char* userName,
                   const char* password)
{
    job = UploadJobRecord{};
    if (CopyWhole(job.firmwarePath, firmwarePath) && CopyWhole(job.host, host) &&
        CopyWhole(job.objectPath, kFirmwareObjectPath) && CopyWhole(job.password, password)) {
        job.userName = userName != nullptr ? userName : "";
        return true;
    }
    job = UploadJobRecord{};
    return false;
}
