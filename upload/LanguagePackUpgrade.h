// The language-pack upgrade's decisions, the one place both the language-pack
// page and the command line take them from: how long after the page is shown
// the router is searched for again, the wait before each attempt, how many
// attempts, and what the attempts come to. The pack file and the credentials
// are chosen in LanguagePackChoice.h, the router's verdict judged in
// LanguagePackPost.h.
#pragma once

#include "platform/win32/types.h"

#include <functional>
#include <string>

// The second search starts this long after the language-pack page is first
// shown (the command line's --pack-delay by default).
constexpr UINT kSecondSearchDelayMs = 20000;
// The router may still be settling after the previous reply.
constexpr DWORD kBeforeAttemptMs = 2000;
constexpr int kLanguagePackAttempts = 2;

enum class PackAttemptResult {
    Accepted,     // the router took the pack
    Failed,       // this attempt failed; the next one may follow
    Stopped,      // the attempt stopped before sending (no router, no pack) and said why
    StillRunning, // the attempt's worker has not ended: no attempt may follow
};

enum class PackUpgradeResult {
    Accepted, // an attempt was accepted
    Failed,   // every attempt failed: "upgrade language pack error"
    Stopped,  // the first attempt stopped, or a worker still runs: nothing more to say
};

// Up to kLanguagePackAttempts attempts, each kBeforeAttemptMs after the
// previous step (Sleep: the caller's thread waits), until one is accepted. A
// first attempt that stops ends the upgrade; a second that stops counts as
// failed. `attempt` gets the attempt's number from 0; `beforeWait`, when
// given, hears of each wait before it begins (the command line announces it).
PackUpgradeResult RunLanguagePackAttempts(const std::function<PackAttemptResult(int attempt)>& attempt,
                                          const std::function<void(int attempt, DWORD waitMs)>& beforeWait = {});

// "http://%d.%d.%d.%d/upload_lang.cgi" for the router's four address bytes.
std::string LanguagePackUrl(const BYTE deviceAddress[4]);

// Shown when every attempt failed.
inline constexpr char kLanguagePackErrorText[] = "upgrade language pack error";
