// One language-pack post and the judgement of the router's answer, without
// anything shown: what LanguagePackWorker does, for callers that report the
// outcome themselves.
#pragma once

#include "upload/LanguagePackWorker.h"
#include "upload/VerdictMarkers.h"

struct LanguagePackOutcome {
    bool posted = false;       // the request went out and ended
    DWORD status = 0;          // the reply's status; 0 when none came
    LanguagePackVerdict verdict = LanguagePackVerdict::Accepted;
    // Posted, no verdict marker in the reply, and a success status.
    bool accepted = false;
};

// Posts upload.m_packData to upload.m_uploadUrl with CHttpUploader (its
// five-second wait included) and judges the reply. Blocking; run it on a
// worker thread when the message loop must go on.
LanguagePackOutcome PostLanguagePack(const LanguagePackUpload& upload);
