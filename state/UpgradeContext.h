// The values the wizard's pages hand to one another during one run.
#pragma once

#include "platform/afxwin.h"

#include <atomic>
#include <cstdint>

struct UpgradeContextState {
    // 1 English ("EN"), 2 French ("FR"), 3 German ("DE").
    std::int32_t languageIndex = 1;
    // The router's address as typed on the login page, "%d.%d.%d.%d".
    char deviceIpText[96] = {};
    CString userName;
    // At most 127 characters; the login page's field keeps it within that.
    char password[128] = {};
    // Build number of the firmware the router runs (an unsigned 16-bit value).
    std::int32_t firmwareBuild = 0;
    // Busy-popup flags: written by the action behind the popup (possibly on a
    // worker thread), polled by the popup's timer. The search writes them at
    // any of its ends, so the Upgrade popup closes by its attempt's own flags
    // (upload/LanguagePackAttempt.h); the worker still sets these too.
    std::atomic<std::uint8_t> actionDone{0};
    std::atomic<std::uint8_t> actionFailed{0};
    // The router found by the language-pack page's detection.
    std::uint8_t deviceAddress[4] = {};
    std::uint8_t deviceId[6] = {};
    // Language-pack detection: 0 discovery (broadcast), 1 set phase.
    std::int32_t detectionPhase = 0;
};

extern UpgradeContextState UpgradeContext;

// The full path of "MSG.ini" beside the executable.
CString GetMessageFilePath();
