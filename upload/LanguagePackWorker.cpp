#include "upload/LanguagePackWorker.h"

#include "upload/LanguagePackAttempt.h"
#include "upload/LanguagePackPost.h"

#include <memory>

namespace {

// True when the router took the pack. The post's connection is closed before
// the flags go up: once the popup has closed, nothing of this attempt is left.
bool PostAndJudge(const LanguagePackAttempt& attempt)
{
    LanguagePackOutcome outcome = PostLanguagePack(attempt);
    if (outcome.posted && outcome.verdict != LanguagePackVerdict::Accepted && attempt.m_observer)
        attempt.m_observer->OnVerdict(outcome.verdict);
    return outcome.accepted;
}

} // namespace

UINT LanguagePackWorker(LPVOID heldAttempt)
{
    using Hold = std::shared_ptr<LanguagePackAttempt>;
    std::unique_ptr<Hold> held(static_cast<Hold*>(heldAttempt));
    if (!held || !*held)
        return 0;
    LanguagePackAttempt& attempt = **held;
    bool accepted = PostAndJudge(attempt);
    attempt.Finish(accepted);
    return accepted ? 1 : 0;
}
