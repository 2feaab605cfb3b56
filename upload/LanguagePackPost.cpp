#include "upload/LanguagePackPost.h"

#include "upload/CHttpUploader.h"
#include "upload/HttpStatus.h"

#include <climits>

LanguagePackOutcome PostLanguagePack(const LanguagePackAttempt& attempt)
{
    LanguagePackOutcome outcome;
    if (attempt.m_packSize > INT_MAX) {
        outcome.detail.failure = UploadFailure::TooLarge;
        return outcome;
    }
    CString reply;
    {
        CHttpUploader uploader;
        outcome.posted = uploader.Upload(reply, attempt.m_uploadUrl, attempt.m_packData.get(),
                                         static_cast<int>(attempt.m_packSize), attempt.m_userName, attempt.m_password,
                                         attempt.m_packPath);
        outcome.status = uploader.m_statusCode;
        outcome.detail.httpStatus = uploader.m_statusCode;
        if (!outcome.posted) {
            outcome.detail.platformError = static_cast<DWORD>(uploader.m_lastError);
            outcome.detail.failure = UploadFailureOf(0, outcome.detail.platformError);
            return outcome;
        }
        outcome.detail.failure = UploadFailureOf(outcome.status, 0);
    }
    outcome.verdict = JudgeLanguagePackReply(reply.str());
    // A page without a marker counts only when the router did not refuse.
    outcome.accepted = outcome.verdict == LanguagePackVerdict::Accepted && IsSuccessStatus(outcome.status);
    return outcome;
}
