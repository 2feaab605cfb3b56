// Whether a firmware image can be sent at all, decided before anything goes
// to the router. An empty file is no firmware (a router takes the empty form
// part as an upload and answers success), and an image whose form would not
// fit the request's length field (2 GiB) cannot be announced. The upload
// page and fwupgrade-cli both refuse these with ImageRefusalText.
#pragma once

#include "upload/ReadOnlyFile.h"

#include <cstdint>
#include <string>
#include <string_view>

enum class ImageFault {
    None,
    Empty,
    TooLarge,
};

struct ImageCheck {
    ImageFault fault = ImageFault::None;
    std::uint64_t size = 0;    // the file's size in bytes
    std::uint64_t largest = 0; // the largest image one upload carries, with this form name
    bool Refused() const { return fault != ImageFault::None; }
};

// file: the image, open for reading; formName: the file name string the form
// will carry (its length counts against the limit). A file that is not open
// or whose size cannot be taken is not refused here: reading it fails later,
// as for any unreadable image.
ImageCheck CheckFirmwareImage(const ReadOnlyFile& file, std::string_view formName);

// Why a refused image is refused, naming it: "the firmware image NAME is
// empty (0 bytes): there is no firmware to send" or "... is too large to
// send: N bytes, one upload carries at most M". Empty when not refused.
std::string ImageRefusalText(const ImageCheck& check, std::string_view shownName);

// The same for the image at path, opened for the check and closed again;
// path is both the form's name and the one shown. Empty when it is not
// refused (an image that cannot be opened included).
std::string FirmwareImageRefusal(const char* path);
