#include "upload/UploadOutcome.h"

#include "platform/win32/WinsockErrors.h"
#include "platform/win32/wininet.h"
#include "upload/HttpStatus.h"

UploadFailure UploadFailureOf(DWORD httpStatus, DWORD platformError)
{
    if (httpStatus == 401)
        return UploadFailure::Unauthorized;
    if (httpStatus == 413)
        return UploadFailure::TooLarge;
    if (httpStatus != 0 && !IsSuccessStatus(httpStatus))
        return UploadFailure::HttpError;
    switch (platformError) {
    case 0:
        return httpStatus != 0 ? UploadFailure::None : UploadFailure::Other;
    case ERROR_INTERNET_CANNOT_CONNECT:
    case WSAECONNREFUSED:
        return UploadFailure::Refused;
    case WSAEHOSTUNREACH:
    case WSAENETUNREACH:
    case ERROR_INTERNET_NAME_NOT_RESOLVED:
        return UploadFailure::Unreachable;
    case ERROR_INTERNET_TIMEOUT:
        return UploadFailure::Timeout;
    case ERROR_INTERNET_CONNECTION_RESET:
    case ERROR_INTERNET_CONNECTION_ABORTED:
        return UploadFailure::Reset;
    default:
        return UploadFailure::Other;
    }
}

const char* UploadFailureName(UploadFailure failure)
{
    switch (failure) {
    case UploadFailure::None:
        return nullptr;
    case UploadFailure::Unauthorized:
        return "unauthorized";
    case UploadFailure::TooLarge:
        return "too-large";
    case UploadFailure::HttpError:
        return "http-error";
    case UploadFailure::Refused:
        return "refused";
    case UploadFailure::Unreachable:
        return "unreachable";
    case UploadFailure::Timeout:
        return "timeout";
    case UploadFailure::Reset:
        return "reset";
    case UploadFailure::File:
        return "file";
    case UploadFailure::Other:
        break;
    }
    return "failed";
}
