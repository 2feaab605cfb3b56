// What the upload workers report to whoever started them. The upload page
// turns the reports into its window messages and boxes; the command line into
// lines on standard error. Calls come from the worker's thread or the HTTP
// client's, never from the user-interface thread, and one at a time.
#pragma once

#include "platform/win32/types.h"
#include "upload/VerdictMarkers.h"

#include <cstdint>

class FirmwareUploadObserver {
public:
    virtual ~FirmwareUploadObserver() = default;
    // That many more bytes of the request went out (never 0).
    virtual void OnBytesSent(std::uint64_t bytes) = 0;
    // A header line was refused by the HTTP client, with its error number.
    // The worker waits for the call to return, then the upload fails.
    virtual void OnHeaderRefused(DWORD errorNumber) = 0;
    // The last report of a run: UPLOAD_FINISHED, UPLOAD_FAILED or
    // UPLOAD_NO_CONNECTION (upload/UploadState.h), made once every handle
    // and event of the run has been released.
    virtual void OnFinished(int outcome) = 0;
};

class LanguagePackObserver {
public:
    virtual ~LanguagePackObserver() = default;
    // The router refused the pack with a verdict (never Accepted). The worker
    // waits for the call to return before it finishes the attempt.
    virtual void OnVerdict(LanguagePackVerdict verdict) = 0;
    // The attempt has ended, accepted or not; its pack bytes are freed.
    virtual void OnAttemptFinished(bool accepted) = 0;
};
