// The language-pack upload thread: posts the pack with CHttpUploader, judges
// the router's reply and reports through the busy popup's flags.
#pragma once

#include "platform/afxwin.h"

// Thread function (AfxBeginThread); started by StartLanguagePackWorker
// (upload/LanguagePackAttempt.h), whose argument is the worker's own hold on
// its LanguagePackAttempt, released when the worker ends. Ends with 1 when the
// router accepted the pack: the post went through, no verdict marker is in
// the reply and its status is a success. A marker shows its warning box
// first. Any other outcome is a failed attempt and shows nothing. Either way
// the attempt is finished last (LanguagePackAttempt::Finish): its answer, the
// popup's flags, then the end that LanguagePackAttempt::Join waits for.
UINT LanguagePackWorker(LPVOID heldAttempt);
