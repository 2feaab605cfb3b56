#include "upload/UploadRequestLines.h"

#include "upload/Base64Encode.h"

#include <climits>

std::string ContentTypeLine(UploadVariant variant)
{
    return std::string("Content-Type: multipart/form-data; boundary=") + BoundaryToken(variant) + "\r\n";
}

std::string ContentLengthLine(unsigned long bodyLength)
{
    return "Content-Length: " + std::to_string(bodyLength) + "\r\n";
}

std::string FirmwareRefererLine(std::string_view serverText)
{
    std::string line = "Referer: http://";
    line += serverText;
    line += "/setup.cgi?next_file=FirmwareUpgrade.htm\r\n";
    return line;
}

std::optional<std::string> BasicAuthorizationLine(std::string_view userName, std::string_view password)
{
    std::string credentials;
    credentials.reserve(userName.size() + 1 + password.size());
    credentials += userName;
    credentials += ':';
    credentials += password;
    if (credentials.size() > INT_MAX / 2)
        return std::nullopt;

    int sourceLength = static_cast<int>(credentials.size());
    // A line length beyond the whole encoded text keeps the break test from
    // ever firing: the header must stay a single line.
    int unbrokenLength = Base64EncodedLength(sourceLength, INT_MAX);
    int lineLength = unbrokenLength + 4;
    std::string encoded(static_cast<std::size_t>(unbrokenLength) + 1, '\0');
    int written = Base64Encode(reinterpret_cast<const unsigned char*>(credentials.data()), encoded.data(),
                               sourceLength, lineLength);
    encoded.resize(static_cast<std::size_t>(written));
    return "Authorization: Basic " + encoded + "\r\n";
}
