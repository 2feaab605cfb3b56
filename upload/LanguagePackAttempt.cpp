#include "upload/LanguagePackAttempt.h"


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
    if (m_observer)
        m_observer->OnAttemptFinished(accepted);
    // Failed before done: a popup reads done first and then failed, and must
    // never take a failure for a success it lingers on.
    if (!accepted)
        m_failed = 1;
    m_done = 1;
    if (m_finished)
        SetEvent(m_finished);
}

void LanguagePackAttempt::Join() const
{
    if (m_finished)
        WaitForSingleObject(m_finished, INFINITE);
}
