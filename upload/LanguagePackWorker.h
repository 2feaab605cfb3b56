// The language-pack upload thread: posts the pack with CHttpUploader, judges
// the router's reply and reports to the attempt's observer.
#pragma once

#include "platform/win32/types.h"

// Thread function (AfxBeginThread, as the language-pack page starts it); its
// argument is the worker's own hold on its LanguagePackAttempt, a
// new std::shared_ptr<LanguagePackAttempt>, released when the worker ends.
// Ends with 1 when the router accepted the pack: the post went through, no
// verdict marker is in the reply and its status is a success. A marker is
// reported first (OnVerdict). Any other outcome is a failed attempt and
// reports nothing more. Either way the attempt is finished last
// (LanguagePackAttempt::Finish): its answer, the observer, the popup's flags,
// then the end that LanguagePackAttempt::Join waits for.
UINT LanguagePackWorker(LPVOID heldAttempt);
