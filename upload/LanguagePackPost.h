// One language-pack post and the judgement of the router's answer, with
// nothing shown: the worker shows a verdict box from it, the command-line
// program prints it.
#pragma once

#include "upload/LanguagePackAttempt.h"
#include "upload/UploadOutcome.h"
#include "upload/VerdictMarkers.h"

struct LanguagePackOutcome {
    bool posted = false;       // the request went out and ended
    DWORD status = 0;          // the reply's status; 0 when none came
    LanguagePackVerdict verdict = LanguagePackVerdict::Accepted;
    // Posted, no verdict marker in the reply, and a success status.
    bool accepted = false;
    // The status and the client's error in detail; its failure is None when
    // the router answered with a success status (a verdict may still refuse).
    UploadOutcome detail;
};

// Posts the attempt's pack to its URL with CHttpUploader (its five-second
// wait included) and judges the reply. Blocking; the uploader and its
// connection are gone when it returns.
LanguagePackOutcome PostLanguagePack(const LanguagePackAttempt& attempt);
