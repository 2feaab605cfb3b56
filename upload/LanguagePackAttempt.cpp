#include "upload/LanguagePackAttempt.h"

#include "app/UpgradeContext.h"
#include "upload/LanguagePackWorker.h"

LanguagePackAttempt::LanguagePackAttempt() : m_finished(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}

LanguagePackAttempt::~LanguagePackAttempt()
{
    if (m_finished)
        CloseHandle(m_finished);
}

void LanguagePackAttempt::Finish(bool accepted)
{
    m_packData.reset();
    m_bUploadOk = accepted;
    // Failed before done: a popup reads done first and then failed, and must
    // never take a failure for a success it lingers on.
    if (!accepted) {
        UpgradeContext.actionFailed = 1;
        m_failed = 1;
    }
    UpgradeContext.actionDone = 1;
    m_done = 1;
    if (m_finished)
        SetEvent(m_finished);
}

void LanguagePackAttempt::Join() const
{
    if (m_finished)
        WaitForSingleObject(m_finished, INFINITE);
}

bool StartLanguagePackWorker(const std::shared_ptr<LanguagePackAttempt>& attempt)
{
    // The worker's own hold on the attempt, released when it ends.
    auto* held = new std::shared_ptr<LanguagePackAttempt>(attempt);
    if (AfxBeginThread(LanguagePackWorker, held) != nullptr)
        return true;
    delete held;
    attempt->Finish(false);
    return false;
}
