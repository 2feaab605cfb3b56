// The upload workers' reports as the pages show them. The firmware worker's
// become WM_UPLOAD_STATUS messages posted to the upload page (its handler
// moves the bar and ends the page); the header error number becomes a box.
// The language-pack worker's verdict becomes the page's warning box, and the
// end of an attempt the busy popup's shared flags.
#pragma once

#include "platform/afxwin.h"
#include "upload/LanguagePackAttempt.h"
#include "upload/UploadObserver.h"

#include <memory>

// Posted to the upload page. wParam > 0 (lParam 0): that many more bytes of
// the request went out. wParam 0: the upload ended, lParam says how
// (UPLOAD_FINISHED, UPLOAD_FAILED, UPLOAD_NO_CONNECTION).
#define WM_UPLOAD_STATUS (WM_USER + 101)

class WindowUploadObserver : public FirmwareUploadObserver {
public:
    explicit WindowUploadObserver(HWND window = nullptr) : m_window(window) {}
    void SetWindow(HWND window) { m_window = window; }
    void OnBytesSent(std::uint64_t bytes) override;
    // The error number in decimal, in the application's box.
    void OnHeaderRefused(DWORD errorNumber) override;
    void OnFinished(int outcome) override;

private:
    HWND m_window;
};

class PageLanguagePackObserver : public LanguagePackObserver {
public:
    explicit PageLanguagePackObserver(HWND owner = nullptr) : m_owner(owner) {}
    void SetOwner(HWND owner) { m_owner = owner; }
    // The verdict's warning box, owned by the page, on the worker's thread.
    void OnVerdict(LanguagePackVerdict verdict) override;
    // UpgradeContext.actionFailed (when not accepted), then actionDone.
    void OnAttemptFinished(bool accepted) override;

private:
    HWND m_owner;
};

// Starts LanguagePackWorker on the attempt with AfxBeginThread; the worker
// holds the attempt until it ends. False when no thread could be started: the
// attempt is then finished as failed, so its popup closes at its first tick.
bool StartLanguagePackWorker(const std::shared_ptr<LanguagePackAttempt>& attempt);
