// How an upload ended, in more detail than the page's finished/failed: the
// router's reply status when one came, and the HTTP client's error when the
// exchange broke off. The wizard shows its message-file texts whatever the
// detail; the command line tells the user and the script which it was.
#pragma once

#include "platform/win32/types.h"

enum class UploadFailure {
    None,         // the router took it
    Unauthorized, // 401: wrong user name or password
    TooLarge,     // 413: the router refused the size
    HttpError,    // any other status of 400 and above
    Refused,      // nothing listens on the port at the address
    Unreachable,  // no route to the address, or no host holds it
    Timeout,      // the router stopped answering
    Reset,        // the connection broke off
    File,         // the file could not be read
    Other,        // anything else the client reported
};

struct UploadOutcome {
    DWORD httpStatus = 0;    // the reply's status; 0 when none came
    DWORD platformError = 0; // the client's error of the step that failed; 0 when none
    UploadFailure failure = UploadFailure::None;
};

// The failure that a reply status (0: none) and a client error (0: none)
// mean. A status of 400 and above decides over the error.
UploadFailure UploadFailureOf(DWORD httpStatus, DWORD platformError);

// Short machine-readable names: "unauthorized", "too-large", "http-error",
// "refused", "unreachable", "timeout", "reset", "file", "failed"; null for None.
const char* UploadFailureName(UploadFailure failure);
