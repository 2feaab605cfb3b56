// A small synchronous HTTP client for the language-pack upload: posts one
// file as the language pack's multipart form to a URL, waits five seconds,
// reads the router's whole reply and closes its handles. One object serves
// one upload, on the worker thread that made it; it never shows anything.
//
// The credentials go to the connection only and answer the server's
// authentication challenge; the request carries no Authorization line of
// the program's own. A compressed reply is decoded before it is handed back.
#pragma once

#include "platform/afxcore.h"
#include "platform/win32/wininet.h"

#include <vector>

class CHttpUploader {
public:
    CHttpUploader();
    ~CHttpUploader();
    CHttpUploader(const CHttpUploader&) = delete;
    CHttpUploader& operator=(const CHttpUploader&) = delete;

    // Posts the form with data as the file's bytes (length of them, or -1 for
    // a zero-terminated text) and fileName as its file name string. True when
    // the request was sent and ended; false with m_lastError set otherwise,
    // also for a URL that is not a plain "http://host[:port]/path" URL.
    bool PostMultipart(LPCSTR url, const BYTE* data, int length, CString userName, CString password,
                       CString fileName);
    // PostMultipart, then the whole reply into reply (up to its first zero
    // byte) and every handle closed. False only when the post failed; a
    // failed read ends the reply where it stopped. m_statusCode tells how the
    // router answered.
    bool Upload(CString& reply, LPCSTR url, const BYTE* data, int length, CString userName, CString password,
                CString fileName);

    HINTERNET m_hInternet = nullptr;
    HINTERNET m_hRequest = nullptr;
    HINTERNET m_hConnect = nullptr;
    // The collected reply, zero-terminated.
    std::vector<char> m_replyBuffer;
    // Platform error code of the step that failed last; -1 when the URL was missing.
    int m_lastError = 0;
    // Status of the router's reply; 0 until one came.
    DWORD m_statusCode = 0;

private:
    bool Fail();
    bool CrackUrl(LPCSTR url, CString* host, INTERNET_PORT* port, CString* path);
    bool OpenRequest(LPCSTR url, const CString& host, INTERNET_PORT port, const CString& path,
                     const CString& userName, const CString& password);
    bool AddHeaders(DWORD bodyLength);
    bool Send(const BYTE* body, DWORD length);
    void ReadReply();
    void CloseHandles();
};
