// What the firmware upload's three parties share: the upload page (user-
// interface thread), UploadWorker (its own thread) and UploadStatusCallback
// (the HTTP client's threads). The worker and the callback meet through the
// two auto-reset events; everything that reaches the page goes through the
// observer the page set (it posts WM_UPLOAD_STATUS to its window).
#pragma once

#include "platform/win32/types.h"
#include "platform/win32/wininet.h"
#include "upload/ProgressThrottle.h"
#include "upload/UploadObserver.h"
#include "upload/UploadOutcome.h"

#include <atomic>
#include <cstdint>

// How a run ended (FirmwareUploadObserver::OnFinished).
#define UPLOAD_FINISHED 0
#define UPLOAD_FAILED 1
#define UPLOAD_NO_CONNECTION 2

// Context values the worker gives its handles; the callback tells them apart by these.
#define UPLOAD_CONTEXT_CONNECTION 1
#define UPLOAD_CONTEXT_REQUEST 2

struct UploadStateRecord {
    // Written by the page before the worker starts; hears every report.
    FirmwareUploadObserver* observer = nullptr;
    // Written by the worker from a call's result and by the callback from the
    // handle-created notification (the same value); atomics because both
    // threads may store at once.
    std::atomic<HINTERNET> hInternet{nullptr};
    std::atomic<HINTERNET> hConnect{nullptr};
    std::atomic<HINTERNET> hRequest{nullptr};
    // Made by the worker, set by the callback, released by the worker.
    std::atomic<HANDLE> connectCreated{nullptr};
    std::atomic<HANDLE> requestDone{nullptr};
    // Which sent-byte reports are posted: set up by the worker before the
    // request is sent, used by the callback (one notification at a time),
    // and emptied by the worker once the request is closed.
    ProgressThrottle progress;
    // Sum of the progress notifications; touched by the page only. 64 bits, so
    // that the percentage of a large image never overflows.
    std::uint64_t bytesReported = 0;
    // How the run ended, in detail: written by the worker before it posts the
    // final notification, read by the page after it.
    UploadOutcome outcome;
};

extern UploadStateRecord UploadState;
