#include "upload/LanguagePackAttempt.h"

#include "upload/CHttpUploader.h"
#include "upload/HttpStatus.h"

#include <climits>

LanguagePackOutcome PostLanguagePack(const LanguagePackUpload& upload)
{
    LanguagePackOutcome outcome;
    if (upload.m_packSize > INT_MAX)
        return outcome;
    CString reply;
    CHttpUploader uploader;
    outcome.posted = uploader.Upload(reply, upload.m_uploadUrl, upload.m_packData.get(),
                                     static_cast<int>(upload.m_packSize), upload.m_userName, upload.m_password,
                                     upload.m_packPath);
    if (!outcome.posted)
        return outcome;
    outcome.status = uploader.m_statusCode;
    outcome.verdict = JudgeLanguagePackReply(reply.str());
    outcome.accepted = outcome.verdict == LanguagePackVerdict::Accepted && IsSuccessStatus(outcome.status);
    return outcome;
}
