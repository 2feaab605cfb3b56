#include "upload/LanguagePackPost.h"

#include "upload/CHttpUploader.h"
#include "upload/HttpStatus.h"

#include <climits>

LanguagePackOutcome PostLanguagePack(const LanguagePackAttempt& attempt)
{
    LanguagePackOutcome outcome;
    if (attempt.m_packSize > INT_MAX)
        return outcome;
    CString reply;
    {
        CHttpUploader uploader;
        outcome.posted = uploader.Upload(reply, attempt.m_uploadUrl, attempt.m_packData.get(),
                                         static_cast<int>(attempt.m_packSize), attempt.m_userName, attempt.m_password,
                                         attempt.m_packPath);
        if (!outcome.posted)
            return outcome;
        outcome.status = uploader.m_statusCode;
    }
    outcome.verdict = JudgeLanguagePackReply(reply.str());
    // A page without a marker counts only when the router did not refuse.
    outcome.accepted = outcome.verdict == LanguagePackVerdict::Accepted && IsSuccessStatus(outcome.status);
    return outcome;
}
