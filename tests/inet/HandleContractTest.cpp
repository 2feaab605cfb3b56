// Handles are checked before use, header additions follow the modifiers'
// rules, and misuse ends in a clear error.
#include "platform/win32/wininet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using ::testing::ElementsAre;

namespace {

class Handles : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_session = InternetOpenA("agent", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
        m_connection = InternetConnectA(m_session, "198.51.100.1", 80, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
        m_request = HttpOpenRequestA(m_connection, "POST", "/x", nullptr, nullptr, nullptr, 0, 0);
        ASSERT_NE(m_request, nullptr);
    }
    void TearDown() override
    {
        InternetCloseHandle(m_request);
        InternetCloseHandle(m_connection);
        InternetCloseHandle(m_session);
    }
    // The request's header lines as they stand, without CR LF.
    std::vector<std::string> RequestLines()
    {
        char text[1024];
        DWORD size = sizeof(text);
        EXPECT_TRUE(HttpQueryInfoA(m_request, HTTP_QUERY_RAW_HEADERS_CRLF | HTTP_QUERY_FLAG_REQUEST_HEADERS, text,
                                   &size, nullptr));
        std::vector<std::string> lines;
        std::string all(text, size);
        for (std::size_t at = 0; (at = all.find("\r\n", at)) != std::string::npos;) {
            std::size_t next = all.find("\r\n", at + 2);
            if (next == std::string::npos || next == at + 2)
                break;
            lines.push_back(all.substr(at + 2, next - at - 2));
            at = next;
        }
        return lines;
    }
    BOOL Add(const char* text, DWORD modifiers)
    {
        return HttpAddRequestHeadersA(m_request, text, static_cast<DWORD>(-1), modifiers);
    }

    HINTERNET m_session = nullptr;
    HINTERNET m_connection = nullptr;
    HINTERNET m_request = nullptr;
};

TEST_F(Handles, aClosedHandleIsRefusedEverywhere)
{
    HINTERNET stale = m_request;
    ASSERT_TRUE(InternetCloseHandle(stale));
    m_request = nullptr;
    EXPECT_FALSE(InternetCloseHandle(stale));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(HttpAddRequestHeadersA(stale, "A: b\r\n", static_cast<DWORD>(-1), HTTP_ADDREQ_FLAG_ADD));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(InternetSetStatusCallback(stale, nullptr), INTERNET_INVALID_STATUS_CALLBACK);
    int notAHandle = 0;
    EXPECT_FALSE(HttpSendRequestExA(&notAHandle, nullptr, nullptr, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(Handles, aHandleOfTheWrongKindIsRefused)
{
    EXPECT_EQ(HttpOpenRequestA(m_session, "GET", "/", nullptr, nullptr, nullptr, 0, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_INCORRECT_HANDLE_TYPE));
    EXPECT_FALSE(HttpAddRequestHeadersA(m_connection, "A: b\r\n", static_cast<DWORD>(-1), HTTP_ADDREQ_FLAG_ADD));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_INCORRECT_HANDLE_TYPE));
    EXPECT_EQ(InternetConnectA(m_request, "h", 80, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_INCORRECT_HANDLE_TYPE));
}

TEST_F(Handles, callsOutOfOrderFailWithTheHandleState)
{
    DWORD count = 0;
    char byte;
    EXPECT_FALSE(InternetWriteFile(m_request, "x", 1, &count));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_INCORRECT_HANDLE_STATE));
    EXPECT_FALSE(HttpEndRequestA(m_request, nullptr, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_INCORRECT_HANDLE_STATE));
    EXPECT_FALSE(InternetReadFile(m_request, &byte, 1, &count));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_INCORRECT_HANDLE_STATE));
    DWORD status = 0;
    DWORD size = sizeof(status);
    EXPECT_FALSE(HttpQueryInfoA(m_request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_INCORRECT_HANDLE_STATE));
}

TEST_F(Handles, headerModifiersKeepEachLineOnceAndInPlace)
{
    ASSERT_TRUE(Add("Accept: */*\r\nX-One: 1\r\n", HTTP_ADDREQ_FLAG_ADD));
    EXPECT_FALSE(Add("accept: text/html\r\n", HTTP_ADDREQ_FLAG_ADD_IF_NEW));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HTTP_HEADER_ALREADY_EXISTS));
    ASSERT_TRUE(Add("Accept: image/gif, */*\r\n", HTTP_ADDREQ_FLAG_REPLACE));
    EXPECT_FALSE(Add("X-Missing: 1\r\n", HTTP_ADDREQ_FLAG_REPLACE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HTTP_HEADER_NOT_FOUND));
    ASSERT_TRUE(Add("X-Two: 2\r\n", HTTP_ADDREQ_FLAG_REPLACE | HTTP_ADDREQ_FLAG_ADD));
    ASSERT_TRUE(Add("X-Two: 3\r\n", HTTP_ADDREQ_FLAG_COALESCE_WITH_COMMA));
    ASSERT_TRUE(Add("X-One:\r\n", HTTP_ADDREQ_FLAG_REPLACE)); // an empty value removes the line
    EXPECT_THAT(RequestLines(), ElementsAre("Accept: image/gif, */*", "X-Two: 2, 3"));
}

TEST_F(Handles, malformedHeaderTextIsRefused)
{
    EXPECT_FALSE(Add("no colon here\r\n", HTTP_ADDREQ_FLAG_ADD));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HTTP_INVALID_HEADER));
    EXPECT_FALSE(Add(": empty name\r\n", HTTP_ADDREQ_FLAG_ADD));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HTTP_INVALID_HEADER));
    EXPECT_FALSE(Add("\r\n", HTTP_ADDREQ_FLAG_ADD));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // The given length ends the text: the second line is never seen.
    ASSERT_TRUE(HttpAddRequestHeadersA(m_request, "X-A: 1\r\nX-B: 2\r\n", 8, HTTP_ADDREQ_FLAG_ADD));
    EXPECT_THAT(RequestLines(), ElementsAre("X-A: 1"));
}

TEST(HandleArguments, badArgumentsGiveClearErrors)
{
    EXPECT_EQ(InternetOpenA("a", 2, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    HINTERNET session = InternetOpenA("a", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    for (const char* host : {"", "bad host", "a/b", "user@host"}) {
        EXPECT_EQ(InternetConnectA(session, host, 80, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0), nullptr) << host;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_INVALID_URL)) << host;
    }
    EXPECT_EQ(InternetConnectA(session, "h", 21, nullptr, nullptr, INTERNET_SERVICE_FTP, 0, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    BOOL on = TRUE;
    EXPECT_FALSE(InternetSetOptionA(session, INTERNET_OPTION_HTTP_DECODING, &on, 1));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_BAD_OPTION_LENGTH));
    EXPECT_FALSE(InternetSetOptionA(session, 12345, &on, sizeof(on)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_INVALID_OPTION));
    InternetCloseHandle(session);
}

TEST(HandleArguments, theStatusCallbackIsSwappedAndReturned)
{
    auto callback = +[](HINTERNET, DWORD_PTR, DWORD, LPVOID, DWORD) {};
    HINTERNET session = InternetOpenA("a", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, INTERNET_FLAG_ASYNC);
    EXPECT_EQ(InternetSetStatusCallback(session, callback), nullptr);
    EXPECT_EQ(InternetSetStatusCallback(session, nullptr), callback);
    InternetCloseHandle(session);
}

} // namespace
