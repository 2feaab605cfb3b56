// router-sim's web server over loopback: authorization, the saved upload and
// its fingerprint, verdict markers, compression, and the connection faults.

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/lab/SimClient.h"
#include "tests/support/lab/Lab.h"

namespace fwu::lab::test {
namespace {

std::string Sha256Hex(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
  static const char hex[] = "0123456789abcdef";
  std::string text;
  for (unsigned i = 0; i < length; ++i) text += {hex[digest[i] >> 4], hex[digest[i] & 15]};
  return text;
}

std::string Inflate(const std::string& compressed) {
  z_stream stream{};
  inflateInit2(&stream, 15 + 32);  // gzip or zlib, whichever it is
  std::string out(1 << 16, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  stream.avail_in = static_cast<uInt>(compressed.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = inflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  inflateEnd(&stream);
  return result == Z_STREAM_END ? out : "<not a complete stream>";
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

bool IsHttp(const JsonValue& e) { return e.Is("event", "http"); }

std::string FirmwarePost(const std::string& body, const std::vector<std::string>& extra = {}) {
  std::vector<std::string> lines{FirmwareContentType()};
  lines.insert(lines.end(), extra.begin(), extra.end());
  return PostRequest("/upgrade_flash.cgi", lines, body);
}

std::string LanguagePost(const std::string& body, const std::vector<std::string>& extra = {}) {
  return PostRequest("/upload_lang.cgi", [&] {
    std::vector<std::string> lines{FirmwareContentType()};
    lines.insert(lines.end(), extra.begin(), extra.end());
    return lines;
  }(), body);
}

std::optional<HttpReply> Exchange(const RouterSim& sim, const std::string& request) {
  TcpClient client("127.0.0.1", sim.HttpPort());
  if (!client.ok() || !client.Send(request)) return std::nullopt;
  return client.ReadReply();
}

const std::string kSmallBody = WizardBody(kFirmwareBoundary, "fw.bin", "image");

struct AuthRow {
  const char* name;
  std::vector<std::string> args;
  std::vector<std::string> headers;
  int status;
  const char* auth;
};

class FirmwareAuthTest : public ::testing::TestWithParam<AuthRow> {};

TEST_P(FirmwareAuthTest, ChecksBasicCredentials) {
  auto sim = StartOnLoopback(GetParam().args);
  ASSERT_TRUE(sim);
  const auto reply = Exchange(*sim, FirmwarePost(kSmallBody, GetParam().headers));
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, GetParam().status);
  EXPECT_EQ(reply->HasHeader("WWW-Authenticate"), GetParam().status == 401);
  if (GetParam().status == 401) {
    EXPECT_EQ(reply->Header("WWW-Authenticate"), "Basic realm=\"router-sim\"");
  }

  const auto entry = sim->WaitForEvent(IsHttp);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->Str("auth"), GetParam().auth);
  EXPECT_EQ(entry->Int("status"), GetParam().status);
  // Only an authorised upload is kept.
  EXPECT_EQ((*entry)["saved_as"].IsNull(), GetParam().status == 401);
}

INSTANTIATE_TEST_SUITE_P(
    RouterSim, FirmwareAuthTest,
    ::testing::Values(
        AuthRow{"Missing", {}, {}, 401, "missing"},
        AuthRow{"Wrong", {}, {"Authorization: Basic " + Base64("admin:nope")}, 401, "wrong"},
        AuthRow{"NotBase64", {}, {"Authorization: Basic !!!"}, 401, "malformed"},
        AuthRow{"OtherScheme", {}, {"Authorization: Digest x=1"}, 401, "malformed"},
        AuthRow{"Right", {}, {"Authorization: Basic " + Base64("admin:admin")}, 200, "ok"},
        AuthRow{"ChosenCredentials", {"--user", "root", "--pass", ""}, {"Authorization: Basic " + Base64("root:")}, 200, "ok"},
        AuthRow{"ForcedStatus", {"--firmware-status", "500"}, {"Authorization: Basic " + Base64("admin:admin")}, 500, "ok"}),
    [](const auto& info) { return std::string(info.param.name); });

struct UploadRow {
  const char* name;
  std::string clientFileName;
  std::size_t size;
  const char* savedAs;
};

class UploadSavedTest : public ::testing::TestWithParam<UploadRow> {};

TEST_P(UploadSavedTest, KeepsTheFileUnderASafeNameWithItsFingerprint) {
  auto sim = StartOnLoopback({"--save-raw"});
  ASSERT_TRUE(sim);
  const std::string content = PatternBytes(GetParam().size);
  const std::string body = WizardBody(kFirmwareBoundary, GetParam().clientFileName, content);
  const std::string request = FirmwarePost(body, {"Authorization: Basic " + Base64("admin:admin")});
  const auto reply = Exchange(*sim, request);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);

  const auto entry = sim->WaitForEvent(IsHttp);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->Str("file_name"), GetParam().clientFileName);
  EXPECT_EQ(entry->Int("file_size"), static_cast<std::int64_t>(content.size()));
  EXPECT_EQ(entry->Str("file_sha256"), Sha256Hex(content));
  EXPECT_EQ(entry->Str("saved_as"), GetParam().savedAs);
  EXPECT_EQ(ReadFile(sim->OutDir() + "/" + entry->Str("saved_as")), content);
  // The wizard's framing around the file: the "uploading" field and the zero byte.
  EXPECT_EQ(entry->Int("body_length"), static_cast<std::int64_t>(body.size()));
  EXPECT_EQ(entry->Int("epilogue_length"), 1);
  ASSERT_EQ((*entry)["parts"].Items().size(), 2u);
  EXPECT_EQ((*entry)["parts"].Items()[1].Str("value"), "no");
  EXPECT_FALSE(entry->Has("form_error"));
  // --save-raw keeps the request byte for byte.
  EXPECT_EQ(ReadFile(sim->OutDir() + "/" + entry->Str("raw_file")), request);
}

INSTANTIATE_TEST_SUITE_P(
    RouterSim, UploadSavedTest,
    ::testing::Values(UploadRow{"WindowsPath", ".\\Firmware\\Brevane_EN.lang", 1000, "001-Brevane_EN.lang"},
                      UploadRow{"Empty", "fw.bin", 0, "001-fw.bin"},
                      UploadRow{"OneShortOfABlock", "a.bin", 55, "001-a.bin"},
                      UploadRow{"WholeBlock", "b.bin", 64, "001-b.bin"},
                      UploadRow{"Large", "image.bin", 3 * 1024 * 1024 + 7, "001-image.bin"},
                      UploadRow{"ClimbsOutOfTheFolder", "../../etc/passwd", 10, "001-passwd"},
                      UploadRow{"OnlyDots", "..", 10, "001-upload"},
                      UploadRow{"OddCharacters", "C:\\x\\my fw;1.bin", 10, "001-my_fw_1.bin"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RouterSimHttp, AcceptsAnUploadFromAnIndependentClient) {
  auto sim = StartOnLoopback({});
  ASSERT_TRUE(sim);
  const std::string content = PatternBytes(20000);
  httplib::Client client("127.0.0.1", sim->HttpPort());
  client.set_basic_auth("admin", "admin");
  const httplib::MultipartFormDataItems items = {{"mtenFWUpload", content, "fw.bin", "application/octet-stream"},
                                                 {"uploading", "no", "", ""}};
  const auto result = client.Post("/upgrade_flash.cgi", items);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 200);
  const auto entry = sim->WaitForEvent(IsHttp);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->Str("file_sha256"), Sha256Hex(content));
  EXPECT_EQ(ReadFile(sim->OutDir() + "/001-fw.bin"), content);
}

TEST(RouterSimHttp, ReadsAChunkedBody) {
  auto sim = StartOnLoopback({});
  ASSERT_TRUE(sim);
  const std::string content = PatternBytes(3000);
  const std::string body = WizardBody(kFirmwareBoundary, "fw.bin", content);
  std::string request = "POST /upgrade_flash.cgi HTTP/1.1\r\nHost: router\r\n" + FirmwareContentType() +
                        "\r\nAuthorization: Basic " + Base64("admin:admin") + "\r\nTransfer-Encoding: chunked\r\n\r\n";
  for (std::size_t at = 0; at < body.size(); at += 1000) {
    const std::string chunk = body.substr(at, 1000);
    char size[16];
    std::snprintf(size, sizeof size, "%zx", chunk.size());
    request += std::string(size) + ";note=x\r\n" + chunk + "\r\n";
  }
  request += "0\r\nX-Trailer: 1\r\n\r\n";
  const auto reply = Exchange(*sim, request);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  const auto entry = sim->WaitForEvent(IsHttp);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->Int("body_length"), static_cast<std::int64_t>(body.size()));
  EXPECT_EQ(entry->Str("file_sha256"), Sha256Hex(content));
}

TEST(RouterSimHttp, LogsAClientThatLeftInsideTheHead) {
  auto sim = StartOnLoopback({});
  ASSERT_TRUE(sim);
  const std::string partial = "POST /upgrade_flash.cgi HTTP/1.1\r\nHost: rou";
  {
    TcpClient client("127.0.0.1", sim->HttpPort());
    ASSERT_TRUE(client.Send(partial));
  }
  const auto entry = sim->WaitForEvent(IsHttp);
  ASSERT_TRUE(entry);
  EXPECT_TRUE((*entry)["incomplete"].AsBool());
  EXPECT_EQ(entry->Int("head_bytes"), static_cast<std::int64_t>(partial.size()));
}

struct VerdictRow {
  const char* name;
  std::vector<std::string> args;
  int status;
  const char* marker;  // null: no marker at all
};

class LanguageVerdictTest : public ::testing::TestWithParam<VerdictRow> {};

TEST_P(LanguageVerdictTest, ReplyCarriesTheChosenMarker) {
  auto sim = StartOnLoopback(GetParam().args);
  ASSERT_TRUE(sim);
  const auto reply = Exchange(*sim, LanguagePost(kSmallBody));
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, GetParam().status);
  if (GetParam().marker != nullptr) {
    EXPECT_NE(reply->body.find(GetParam().marker), std::string::npos) << reply->body;
  } else {
    EXPECT_EQ(reply->body.find("AutoUpgradeRet"), std::string::npos) << reply->body;
  }
}

INSTANTIATE_TEST_SUITE_P(
    RouterSim, LanguageVerdictTest,
    ::testing::Values(VerdictRow{"NoneByDefault", {}, 200, nullptr},
                      VerdictRow{"None", {"--lang-verdict", "none"}, 200, nullptr},
                      VerdictRow{"WrongFile", {"--lang-verdict", "1"}, 200, "AutoUpgradeRet\"value=\"1"},
                      VerdictRow{"NoResources", {"--lang-verdict", "2"}, 200, "AutoUpgradeRet\"value=\"2"},
                      VerdictRow{"Refused", {"--lang-verdict", "3"}, 200, "AutoUpgradeRet\"value=\"3"},
                      VerdictRow{"ChosenStatus", {"--lang-status", "503", "--lang-verdict", "2"}, 503,
                                 "AutoUpgradeRet\"value=\"2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RouterSimHttp, LanguageChallengeIsAnsweredOnTheSameConnection) {
  auto sim = StartOnLoopback({"--lang-auth", "basic", "--lang-user", "admin", "--lang-pass", "secret",
                              "--lang-verdict", "1"});
  ASSERT_TRUE(sim);
  TcpClient client("127.0.0.1", sim->HttpPort());
  ASSERT_TRUE(client.Send(LanguagePost(kSmallBody)));
  const auto challenge = client.ReadReply();
  ASSERT_TRUE(challenge);
  EXPECT_EQ(challenge->status, 401);
  EXPECT_EQ(challenge->Header("WWW-Authenticate"), "Basic realm=\"router-sim\"");
  EXPECT_EQ(challenge->body.find("AutoUpgradeRet"), std::string::npos);

  ASSERT_TRUE(client.Send(LanguagePost(kSmallBody, {"Authorization: Basic " + Base64("admin:secret")})));
  const auto accepted = client.ReadReply();
  ASSERT_TRUE(accepted);
  EXPECT_EQ(accepted->status, 200);
  EXPECT_NE(accepted->body.find("AutoUpgradeRet\"value=\"1"), std::string::npos);

  EXPECT_EQ(sim->Stop(), 0);
  const auto entries = sim->EventsWhere(IsHttp);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_TRUE(entries[0].Is("auth", "missing"));
  EXPECT_TRUE(entries[1].Is("auth", "ok"));
  EXPECT_EQ(entries[1].Str("credentials"), "admin:secret");
  EXPECT_EQ(entries[0].Int("connection"), entries[1].Int("connection"));
  EXPECT_EQ(entries[1].Int("request_index"), 2);
}

struct CodingRow {
  const char* name;
  bool gzipOption;
  const char* acceptEncoding;  // null: no header
  const char* coding;          // expected Content-Encoding, null: none
};

class ReplyCodingTest : public ::testing::TestWithParam<CodingRow> {};

TEST_P(ReplyCodingTest, CompressesOnlyWhenAskedAndAccepted) {
  std::vector<std::string> args{"--lang-verdict", "3"};
  if (GetParam().gzipOption) args.push_back("--gzip");
  auto sim = StartOnLoopback(args);
  ASSERT_TRUE(sim);
  std::vector<std::string> headers;
  if (GetParam().acceptEncoding != nullptr) headers.push_back(std::string("Accept-Encoding: ") + GetParam().acceptEncoding);
  const auto reply = Exchange(*sim, LanguagePost(kSmallBody, headers));
  ASSERT_TRUE(reply);
  const std::string text = GetParam().coding != nullptr ? Inflate(reply->body) : reply->body;
  EXPECT_EQ(reply->Header("Content-Encoding"), GetParam().coding != nullptr ? GetParam().coding : "");
  EXPECT_NE(text.find("AutoUpgradeRet\"value=\"3"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(
    RouterSim, ReplyCodingTest,
    ::testing::Values(CodingRow{"WizardAcceptList", true, "gzip, deflate", "gzip"},
                      CodingRow{"DeflateOnly", true, "deflate", "deflate"},
                      CodingRow{"GzipRefused", true, "gzip;q=0, identity", nullptr},
                      CodingRow{"NoAcceptEncoding", true, nullptr, nullptr},
                      CodingRow{"OptionOff", false, "gzip, deflate", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RouterSimHttp, LogsHeaderLinesRawAndInArrivalOrder) {
  auto sim = StartOnLoopback({});
  ASSERT_TRUE(sim);
  const std::vector<std::string> lines{"Accept: */*", "accept-language: zh-cn", FirmwareContentType(),
                                       "X-Twice: 1", "X-Twice:  2 ", "Referer: http://198.51.100.1/setup.cgi"};
  ASSERT_TRUE(Exchange(*sim, PostRequest("/upgrade_flash.cgi", lines, kSmallBody)));
  const auto entry = sim->WaitForEvent(IsHttp);
  ASSERT_TRUE(entry);
  std::vector<std::string> expected{"Host: router"};
  expected.insert(expected.end(), lines.begin(), lines.end());
  expected.push_back("Content-Length: " + std::to_string(kSmallBody.size()));
  EXPECT_EQ(entry->StrArray("headers"), expected);
  EXPECT_EQ(entry->Str("request_line"), "POST /upgrade_flash.cgi HTTP/1.1");
}

TEST(RouterSimHttp, SendsContinueBeforeReadingABodyThatWaitsForIt) {
  auto sim = StartOnLoopback({});
  ASSERT_TRUE(sim);
  TcpClient client("127.0.0.1", sim->HttpPort());
  const std::string request = FirmwarePost(kSmallBody, {"Expect: 100-continue"});
  const std::size_t headEnd = request.find("\r\n\r\n") + 4;
  ASSERT_TRUE(client.Send(request.substr(0, headEnd)));
  EXPECT_EQ(client.ReadBytes(25), "HTTP/1.1 100 Continue\r\n\r\n");
  ASSERT_TRUE(client.Send(request.substr(headEnd)));
  const auto reply = client.ReadReply();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 401);
}

struct DropRow {
  const char* name;
  std::size_t bodySize;
  bool dropped;
};

class DropAfterTest : public ::testing::TestWithParam<DropRow> {};

TEST_P(DropAfterTest, ClosesTheConnectionAfterThatManyBodyBytes) {
  auto sim = StartOnLoopback({"--drop-after", "1000"});
  ASSERT_TRUE(sim);
  TcpClient client("127.0.0.1", sim->HttpPort());
  const std::string body = PatternBytes(GetParam().bodySize);
  client.Send(FirmwarePost(body));  // may fail part way once the server has closed
  if (GetParam().dropped) {
    EXPECT_TRUE(client.ClosedByServer());
  } else {
    const auto reply = client.ReadReply();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 401);
  }
  const auto entry = sim->WaitForEvent(IsHttp);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->Int("body_length"), static_cast<std::int64_t>(std::min<std::size_t>(body.size(), 1000)));
  EXPECT_EQ((*entry)["dropped"].AsBool(), GetParam().dropped);
  EXPECT_EQ(entry->Has("status"), !GetParam().dropped);
}

INSTANTIATE_TEST_SUITE_P(RouterSim, DropAfterTest,
                         ::testing::Values(DropRow{"LongerBody", 5000, true}, DropRow{"ShorterBody", 800, false},
                                           DropRow{"ExactlyThatLong", 1000, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DiscardRow {
  const char* name;
  std::vector<std::string> extraHeaders;
  int status;
};

class DiscardTest : public ::testing::TestWithParam<DiscardRow> {};

// The benchmark receiver answers as the default server does, counts the
// body and keeps, reads and saves none of it.
TEST_P(DiscardTest, AnswersAsUsualAndOnlyCountsTheBody) {
  auto hashing = StartOnLoopback({});
  auto discarding = StartOnLoopback({"--discard"});
  ASSERT_TRUE(hashing && discarding);
  const std::string body = WizardBody(kFirmwareBoundary, "fw.bin", PatternBytes(3u << 20));
  const std::string request = FirmwarePost(body, GetParam().extraHeaders);
  const auto expected = Exchange(*hashing, request);
  const auto reply = Exchange(*discarding, request);
  ASSERT_TRUE(expected && reply);
  EXPECT_EQ(reply->status, GetParam().status);
  EXPECT_EQ(reply->statusLine, expected->statusLine);
  EXPECT_EQ(reply->headers, expected->headers);
  EXPECT_EQ(reply->body, expected->body);
  const auto entry = discarding->WaitForEvent(IsHttp);
  ASSERT_TRUE(entry);
  EXPECT_TRUE((*entry)["discarded"].AsBool());
  EXPECT_EQ(entry->Int("body_length"), static_cast<std::int64_t>(body.size()));
  EXPECT_FALSE(entry->Has("parts"));
  EXPECT_FALSE(entry->Has("file_sha256"));
  EXPECT_TRUE(std::filesystem::is_empty(discarding->OutDir()));
}

INSTANTIATE_TEST_SUITE_P(
    RouterSim, DiscardTest,
    ::testing::Values(DiscardRow{"Authorised", {"Authorization: Basic " + Base64("admin:admin")}, 200},
                      DiscardRow{"WithoutCredentials", {}, 401}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RouterSimHttp, NeverAnswerHoldsTheConnectionUntilStopped) {
  auto sim = StartOnLoopback({"--never-answer"});
  ASSERT_TRUE(sim);
  TcpClient client("127.0.0.1", sim->HttpPort());
  ASSERT_TRUE(client.Send(FirmwarePost(kSmallBody)));
  const auto entry = sim->WaitForEvent(IsHttp);
  ASSERT_TRUE(entry);
  EXPECT_TRUE((*entry)["held"].AsBool());
  EXPECT_EQ(entry->Int("body_length"), static_cast<std::int64_t>(kSmallBody.size()));
  EXPECT_FALSE(client.ReadReply(300ms));
  // Stopping ends the held connection instead of waiting for the client.
  EXPECT_EQ(sim->Stop(), 0);
  EXPECT_TRUE(client.ClosedByServer());
}

TEST(RouterSimHttp, SlowDelaysTheReply) {
  auto sim = StartOnLoopback({"--slow-ms", "300"});
  ASSERT_TRUE(sim);
  TcpClient client("127.0.0.1", sim->HttpPort());
  const auto sent = std::chrono::steady_clock::now();
  ASSERT_TRUE(client.Send(FirmwarePost(kSmallBody)));
  const auto reply = client.ReadReply();
  ASSERT_TRUE(reply);
  EXPECT_GE(std::chrono::steady_clock::now() - sent, 300ms);
}

struct BadRequestRow {
  const char* name;
  std::string request;
  int status;
  const char* logged;  // the "error" or "form_error" text
};

class BadRequestTest : public ::testing::TestWithParam<BadRequestRow> {};

TEST_P(BadRequestTest, GetsAClearAnswerAndTheServerGoesOn) {
  auto sim = StartOnLoopback({});
  ASSERT_TRUE(sim);
  const auto reply = Exchange(*sim, GetParam().request);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, GetParam().status);
  const auto entry = sim->WaitForEvent(IsHttp);
  ASSERT_TRUE(entry);
  const std::string logged = entry->Has("error") ? entry->Str("error") : entry->Str("form_error");
  EXPECT_EQ(logged, GetParam().logged);

  const auto next = Exchange(*sim, FirmwarePost(kSmallBody, {"Authorization: Basic " + Base64("admin:admin")}));
  ASSERT_TRUE(next);
  EXPECT_EQ(next->status, 200);
}

const std::string kAuthorized = "Authorization: Basic " + Base64("admin:admin");

INSTANTIATE_TEST_SUITE_P(
    RouterSim, BadRequestTest,
    ::testing::Values(
        BadRequestRow{"RequestLine", "NONSENSE\r\n\r\n", 400, "malformed request line"},
        BadRequestRow{"HeaderWithoutColon", "POST /upgrade_flash.cgi HTTP/1.1\r\nHost router\r\n\r\n", 400,
                      "malformed header line"},
        BadRequestRow{"LengthNotANumber", "POST /upgrade_flash.cgi HTTP/1.1\r\nContent-Length: 1x\r\n\r\n", 400,
                      "malformed Content-Length"},
        BadRequestRow{"HugeLength", "POST /upgrade_flash.cgi HTTP/1.1\r\nContent-Length: 99999999999\r\n\r\n", 413,
                      "body too large"},
        BadRequestRow{"NoBoundary", PostRequest("/upgrade_flash.cgi", {"Content-Type: multipart/form-data", kAuthorized}, kSmallBody),
                      200, "no boundary in Content-Type"},
        BadRequestRow{"BodyCutShort",
                      PostRequest("/upgrade_flash.cgi", {FirmwareContentType(), kAuthorized},
                                  kSmallBody.substr(0, kSmallBody.size() - 47)),  // no close delimiter
                      200, "part without a following delimiter"},
        BadRequestRow{"UnknownPage", "GET /setup.cgi HTTP/1.1\r\nHost: router\r\n\r\n", 404, ""},
        BadRequestRow{"WrongMethod", "GET /upgrade_flash.cgi HTTP/1.1\r\nHost: router\r\n\r\n", 405, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fwu::lab::test
