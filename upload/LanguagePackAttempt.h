// One language-pack upload attempt: what the page hands to the worker, the
// pack bytes, and what the worker answers. Each attempt owns its data; the
// page and the worker share the attempt, so it lives until both have let go
// and nothing of it is freed while the worker can still touch it.
#pragma once

#include "platform/afxcore.h"
#include "upload/UploadObserver.h"

#include <atomic>
#include <cstdint>
#include <memory>

class LanguagePackAttempt {
public:
    LanguagePackAttempt();
    ~LanguagePackAttempt();
    LanguagePackAttempt(const LanguagePackAttempt&) = delete;
    LanguagePackAttempt& operator=(const LanguagePackAttempt&) = delete;

    // Written by the page before the worker starts, then only read.
    CString m_packPath;
    CString m_uploadUrl;
    CString m_userName;
    CString m_password;
    // The pack file's contents; the worker frees them when it has sent them.
    std::unique_ptr<BYTE[]> m_packData;
    DWORD m_packSize = 0;
    // Hears the verdict and the end of the attempt (the page: its warning box
    // and the busy popup's shared flags). May be null.
    LanguagePackObserver* m_observer = nullptr;

    // The worker's answer, for the page once the attempt has finished.
    bool IsAccepted() const { return m_bUploadOk.load(); }

    // The flags the attempt's busy popup closes by. Only this attempt's worker
    // writes them, so no other action (a late reply of the search) can close
    // the popup while the upload still runs.
    const std::atomic<std::uint8_t>& DoneFlag() const { return m_done; }
    const std::atomic<std::uint8_t>& FailedFlag() const { return m_failed; }
    bool IsDone() const { return m_done.load() != 0; }

    // The worker's last steps: its answer, the observer, the popup's flags
    // (failed before done), then the end of the attempt.
    void Finish(bool accepted);

    // Waits until the worker has finished with the attempt. Only for an
    // attempt whose done flag is up: the worker may need the user-interface
    // thread for a verdict box before that.
    void Join() const;

private:
    std::atomic<bool> m_bUploadOk{false};
    std::atomic<std::uint8_t> m_done{0};
    std::atomic<std::uint8_t> m_failed{0};
    // Manual reset: set once by Finish, seen by every Join.
    HANDLE m_finished;
};
