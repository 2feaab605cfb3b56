// Splitting URLs the original's way: pointers into the URL when asked with
// a length and no buffer, copies when given a buffer, clear errors for text
// that is not an http URL with a host.
#include "platform/win32/wininet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

URL_COMPONENTSA PointerRequest()
{
    URL_COMPONENTSA parts{};
    parts.dwStructSize = URL_COMPONENTSA_SIZE_32BIT;
    parts.dwSchemeLength = parts.dwHostNameLength = parts.dwUserNameLength = parts.dwPasswordLength =
        parts.dwUrlPathLength = parts.dwExtraInfoLength = 1;
    return parts;
}

std::string Part(LPCSTR pointer, DWORD length) { return pointer ? std::string(pointer, length) : "<null>"; }

struct GoodUrl {
    const char* name;
    const char* url;
    INTERNET_SCHEME scheme;
    const char* host;
    INTERNET_PORT port;
    const char* user;
    const char* password;
    const char* path;
    const char* extra;
};

class CrackGoodUrl : public ::testing::TestWithParam<GoodUrl> {};

TEST_P(CrackGoodUrl, pointsIntoTheUrlForEveryPart)
{
    const GoodUrl& c = GetParam();
    URL_COMPONENTSA parts = PointerRequest();
    ASSERT_TRUE(InternetCrackUrlA(c.url, 0, 0, &parts)) << GetLastError();
    EXPECT_EQ(parts.nScheme, c.scheme);
    EXPECT_EQ(parts.nPort, c.port);
    EXPECT_EQ(Part(parts.lpszHostName, parts.dwHostNameLength), c.host);
    EXPECT_EQ(Part(parts.lpszUserName, parts.dwUserNameLength), c.user);
    EXPECT_EQ(Part(parts.lpszPassword, parts.dwPasswordLength), c.password);
    EXPECT_EQ(Part(parts.lpszUrlPath, parts.dwUrlPathLength), c.path);
    EXPECT_EQ(Part(parts.lpszExtraInfo, parts.dwExtraInfoLength), c.extra);
    const char* end = c.url + std::strlen(c.url);
    for (LPCSTR pointer : {parts.lpszScheme, parts.lpszHostName, parts.lpszUrlPath, parts.lpszExtraInfo})
        EXPECT_TRUE(pointer >= c.url && pointer <= end);
}

INSTANTIATE_TEST_SUITE_P(
    Urls, CrackGoodUrl,
    ::testing::Values(
        GoodUrl{"LanguagePack", "http://198.51.100.1/upload_lang.cgi", INTERNET_SCHEME_HTTP, "198.51.100.1", 80, "",
                "", "/upload_lang.cgi", ""},
        GoodUrl{"PortAndQuery", "http://router.local:8080/setup.cgi?next_file=FirmwareUpgrade.htm",
                INTERNET_SCHEME_HTTP, "router.local", 8080, "", "", "/setup.cgi", "?next_file=FirmwareUpgrade.htm"},
        GoodUrl{"Credentials", "http://admin:secret@203.0.113.9:81/a/b#top", INTERNET_SCHEME_HTTP, "203.0.113.9", 81,
                "admin", "secret", "/a/b", "#top"},
        GoodUrl{"NoPath", "HTTP://203.0.113.9", INTERNET_SCHEME_HTTP, "203.0.113.9", 80, "", "", "", ""},
        GoodUrl{"Https", "https://router/x", INTERNET_SCHEME_HTTPS, "router", 443, "", "", "/x", ""},
        GoodUrl{"Ipv6", "http://[::1]:8000/p", INTERNET_SCHEME_HTTP, "::1", 8000, "", "", "/p", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadUrl {
    const char* name;
    const char* url;
    DWORD error;
};

class CrackBadUrl : public ::testing::TestWithParam<BadUrl> {};

TEST_P(CrackBadUrl, failsWithTheMatchingError)
{
    URL_COMPONENTSA parts = PointerRequest();
    EXPECT_FALSE(InternetCrackUrlA(GetParam().url, 0, 0, &parts));
    EXPECT_EQ(GetLastError(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Urls, CrackBadUrl,
    ::testing::Values(BadUrl{"Empty", "", ERROR_INTERNET_UNRECOGNIZED_SCHEME},
                      BadUrl{"NoScheme", "198.51.100.1/upload_lang.cgi", ERROR_INTERNET_UNRECOGNIZED_SCHEME},
                      BadUrl{"OtherScheme", "ftp://198.51.100.1/x", ERROR_INTERNET_UNRECOGNIZED_SCHEME},
                      BadUrl{"NoSlashes", "http:198.51.100.1/x", ERROR_INTERNET_INVALID_URL},
                      BadUrl{"NoHost", "http:///upload_lang.cgi", ERROR_INTERNET_INVALID_URL},
                      BadUrl{"OnlyCredentials", "http://user@/x", ERROR_INTERNET_INVALID_URL},
                      BadUrl{"PortNotNumber", "http://host:80a/x", ERROR_INTERNET_INVALID_URL},
                      BadUrl{"PortTooLarge", "http://host:65536/x", ERROR_INTERNET_INVALID_URL},
                      BadUrl{"UnclosedBracket", "http://[::1/x", ERROR_INTERNET_INVALID_URL},
                      BadUrl{"ControlCharacter", "http://host/a\nb", ERROR_INTERNET_INVALID_URL}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CrackUrl, copiesIntoBuffersAndTellsTheSizeNeeded)
{
    const char url[] = "http://198.51.100.7/upload_lang.cgi";
    char host[8];
    char path[64];
    URL_COMPONENTSA parts{};
    parts.dwStructSize = sizeof(URL_COMPONENTSA);
    parts.lpszHostName = host;
    parts.dwHostNameLength = sizeof(host);
    parts.lpszUrlPath = path;
    parts.dwUrlPathLength = sizeof(path);
    EXPECT_FALSE(InternetCrackUrlA(url, 0, 0, &parts));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(parts.dwHostNameLength, 13u); // "198.51.100.7" and its terminator

    char bigHost[13];
    parts.lpszHostName = bigHost;
    parts.dwHostNameLength = sizeof(bigHost);
    parts.dwUrlPathLength = sizeof(path);
    ASSERT_TRUE(InternetCrackUrlA(url, 0, 0, &parts));
    EXPECT_STREQ(bigHost, "198.51.100.7");
    EXPECT_EQ(parts.dwHostNameLength, 12u);
    EXPECT_STREQ(path, "/upload_lang.cgi");
}

TEST(CrackUrl, readsNoFurtherThanTheGivenLength)
{
    // The length ends the URL before its path; nothing past it is looked at.
    const char url[] = "http://router/upload_lang.cgi";
    URL_COMPONENTSA parts = PointerRequest();
    ASSERT_TRUE(InternetCrackUrlA(url, 13, 0, &parts));
    EXPECT_EQ(Part(parts.lpszHostName, parts.dwHostNameLength), "router");
    EXPECT_EQ(parts.dwUrlPathLength, 0u);
}

TEST(CrackUrl, refusesMissingArgumentsAndUnknownRecordSizes)
{
    URL_COMPONENTSA parts = PointerRequest();
    EXPECT_FALSE(InternetCrackUrlA(nullptr, 0, 0, &parts));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(InternetCrackUrlA("http://h/", 0, 0, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    parts.dwStructSize = 12;
    EXPECT_FALSE(InternetCrackUrlA("http://h/", 0, 0, &parts));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

} // namespace
