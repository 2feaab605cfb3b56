// The fixed texts of both upload requests: user agents, object paths and the
// header lines the senders add, each complete with its CR LF, in the order the
// senders add them. Lines with a value are built by the functions below.
#pragma once

#include "upload/UploadVariant.h"

#include <optional>
#include <string>
#include <string_view>

// ---- Firmware variant --------------------------------------------------------
inline constexpr char kFirmwareUserAgent[] =
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; Maxthon; .NET CLR 1.1.4322; InfoPath.1)";
inline constexpr char kFirmwareObjectPath[] = "/upgrade_flash.cgi";
inline constexpr unsigned short kFirmwareServerPort = 80;

// 1. Accept  2. Accept-Language  3. Content-Type  4. Accept-Encoding
// 5. Content-Length  6. Referer  7. Authorization
inline constexpr char kFirmwareAcceptLine[] =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, "
    "application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, */*\r\n";
inline constexpr char kFirmwareAcceptLanguageLine[] = "Accept-Language: zh-cn\r\n";

// ---- Language-pack variant ---------------------------------------------------
inline constexpr char kLanguagePackUserAgent[] = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)";
// Filled with the four bytes of the router's address in dotted order.
inline constexpr char kLanguagePackUrlFormat[] = "http://%d.%d.%d.%d/upload_lang.cgi";
// The request is opened with this single accept type; the Accept line below
// then replaces it.
inline constexpr char kLanguagePackOpenAcceptType[] = "*/*";

// 1. Accept (replacing)  2. Content-Type  3. Accept-Encoding  4. Content-Length
inline constexpr char kLanguagePackAcceptLine[] =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/vnd.ms-powerpoint, "
    "application/vnd.ms-excel, application/msword, */*\r\n";

// ---- Both variants -----------------------------------------------------------
inline constexpr char kAcceptEncodingLine[] = "Accept-Encoding: gzip, deflate\r\n";

// "Content-Type: multipart/form-data; boundary=<the variant's token>\r\n"
std::string ContentTypeLine(UploadVariant variant);
// "Content-Length: <decimal>\r\n"
std::string ContentLengthLine(unsigned long bodyLength);
// "Referer: http://<server>/setup.cgi?next_file=FirmwareUpgrade.htm\r\n", the
// server text as the user typed it.
std::string FirmwareRefererLine(std::string_view serverText);
// "Authorization: Basic <base64 of user:password>\r\n" on one line, for
// credentials of any length. Empty only when the credentials are too long for
// the encoder's int lengths (gigabytes).
std::optional<std::string> BasicAuthorizationLine(std::string_view userName, std::string_view password);
