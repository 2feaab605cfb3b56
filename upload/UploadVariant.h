// The two uploads share one request shape and differ in their boundary, their
// header lines and their user agent.
#pragma once

enum class UploadVariant {
    Firmware,     // POST /upgrade_flash.cgi, asynchronous client
    LanguagePack, // POST /upload_lang.cgi, synchronous client
};

// The boundary token of the variant's multipart form: 27 hyphens and a fixed
// tail ("---------------------------7d622213f01c4" for the firmware).
const char* BoundaryToken(UploadVariant variant);
