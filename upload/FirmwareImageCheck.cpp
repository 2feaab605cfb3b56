#include "upload/FirmwareImageCheck.h"

#include "upload/MultipartBody.h"

ImageCheck CheckFirmwareImage(const ReadOnlyFile& file, std::string_view formName)
{
    ImageCheck check;
    check.largest = MultipartBody::LargestFile(UploadVariant::Firmware, formName.size());
    std::optional<std::uint64_t> size = file.FullSize();
    if (!size)
        return check;
    check.size = *size;
    if (check.size == 0)
        check.fault = ImageFault::Empty;
    else if (check.size > check.largest)
        check.fault = ImageFault::TooLarge;
    return check;
}

std::string ImageRefusalText(const ImageCheck& check, std::string_view shownName)
{
    std::string text = "the firmware image ";
    text += shownName;
    switch (check.fault) {
    case ImageFault::None:
        return {};
    case ImageFault::Empty:
        return text + " is empty (0 bytes): there is no firmware to send";
    case ImageFault::TooLarge:
        return text + " is too large to send: " + std::to_string(check.size) + " bytes, one upload carries at most " +
               std::to_string(check.largest);
    }
    return {};
}

std::string FirmwareImageRefusal(const char* path)
{
    ReadOnlyFile file(path);
    return ImageRefusalText(CheckFirmwareImage(file, path), path);
}
