#include "cli/UploadFailureText.h"

std::string UploadFailureText(const UploadOutcome& outcome, const std::string& what, const std::string& address)
{
    std::string status = std::to_string(outcome.httpStatus);
    switch (outcome.failure) {
    case UploadFailure::None:
        return what + " was taken";
    case UploadFailure::Unauthorized:
        return "the router at " + address + " refused the user name or password for " + what + " (HTTP 401)";
    case UploadFailure::TooLarge:
        return "the router at " + address + " refused " + what + " as too large (HTTP 413)";
    case UploadFailure::HttpError:
        return "the router at " + address + " answered " + what + " with HTTP " + status;
    case UploadFailure::Refused:
        return "nothing listens on port 80 at " + address + " (connection refused); " + what + " was not sent";
    case UploadFailure::Unreachable:
        return address + " cannot be reached (no route, or no device holds the address); " + what +
               " was not sent";
    case UploadFailure::Timeout:
        return "the router at " + address + " stopped answering during the upload of " + what + " (timed out)";
    case UploadFailure::Reset:
        return "the connection to " + address + " broke off during the upload of " + what;
    case UploadFailure::File:
        return "the file of " + what + " could not be read while it was sent";
    case UploadFailure::Other:
        break;
    }
    return what + " to " + address + " failed (error " + std::to_string(outcome.platformError) + ")";
}
