// The firmware upload: a thread that posts the multipart form of the image to
// "/upgrade_flash.cgi" with the asynchronous HTTP client, and the client's
// status callback that reports progress and completes its pending calls.
//
// Contract with the page (UploadState.observer):
// - OnBytesSent(n), n > 0, for the bytes of the request that went out,
//   headers and body alike: held back until the bar's position would change,
//   at most one every 50 ms, with the one that fills the bar at once
//   (ProgressThrottle); the sum of all of them is every byte sent;
// - OnHeaderRefused(error) when the Referer line is refused, before the end;
// - exactly one OnFinished, after every handle and event of the run has been
//   released: UPLOAD_FINISHED, UPLOAD_FAILED or UPLOAD_NO_CONNECTION.
//
// The exchange counts as finished when the router answered with a success
// status (200 to 399); an error status (401, 403, 404, 5xx ...) or no answer
// is a failure. The reply body is read to its end either way and not examined.
// When reading the body fails after a success status, the router has taken
// the whole image and said so: that run still finishes.
//
// Every wait on an event is bounded (longer than any of the HTTP client's own
// time limits), so the worker always ends and always posts.
#pragma once

#include "platform/win32/types.h"
#include "platform/win32/wininet.h"

// Thread start routine; the argument is the UploadJobRecord to send. Its exit
// code is not used.
DWORD UploadWorker(LPVOID job);

// The HTTP client's status callback for the firmware upload.
void CALLBACK UploadStatusCallback(HINTERNET handle, DWORD_PTR context, DWORD status, LPVOID info,
                                   DWORD infoLength);
