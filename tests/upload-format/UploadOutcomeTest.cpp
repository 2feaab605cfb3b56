// Which failure a reply status and an HTTP client error stand for, as the
// command line reports them.
#include "platform/win32/WinsockErrors.h"
#include "platform/win32/wininet.h"
#include "upload/UploadOutcome.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Row {
  DWORD status;
  DWORD error;
  UploadFailure failure;
  const char* name;
};

TEST(UploadOutcome, StatusDecidesOverErrorAndEachErrorHasItsKind) {
  const Row rows[] = {
      {200, 0, UploadFailure::None, nullptr},
      {302, 0, UploadFailure::None, nullptr},  // a form's usual redirect
      {401, 0, UploadFailure::Unauthorized, "unauthorized"},
      {413, 0, UploadFailure::TooLarge, "too-large"},
      {403, 0, UploadFailure::HttpError, "http-error"},
      {500, 0, UploadFailure::HttpError, "http-error"},
      // A status that came decides, whatever broke afterwards.
      {401, ERROR_INTERNET_CONNECTION_RESET, UploadFailure::Unauthorized, "unauthorized"},
      {0, ERROR_INTERNET_CANNOT_CONNECT, UploadFailure::Refused, "refused"},
      {0, WSAEHOSTUNREACH, UploadFailure::Unreachable, "unreachable"},
      {0, WSAENETUNREACH, UploadFailure::Unreachable, "unreachable"},
      {0, ERROR_INTERNET_TIMEOUT, UploadFailure::Timeout, "timeout"},
      {0, ERROR_INTERNET_CONNECTION_RESET, UploadFailure::Reset, "reset"},
      {0, ERROR_INTERNET_CONNECTION_ABORTED, UploadFailure::Reset, "reset"},
      {0, ERROR_INTERNET_INTERNAL_ERROR, UploadFailure::Other, "failed"},
      {0, 0, UploadFailure::Other, "failed"},  // neither a status nor an error: still no success
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.status) + "/" + std::to_string(row.error));
    UploadFailure failure = UploadFailureOf(row.status, row.error);
    EXPECT_EQ(failure, row.failure);
    const char* name = UploadFailureName(failure);
    EXPECT_EQ(name ? std::string(name) : "(none)", row.name ? std::string(row.name) : "(none)");
  }
  EXPECT_STREQ(UploadFailureName(UploadFailure::File), "file");
}

}  // namespace
