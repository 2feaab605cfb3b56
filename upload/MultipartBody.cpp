#include "upload/MultipartBody.h"

#include "platform/win32/kernel.h"

#include <climits>
#include <cstring>
#include <new>
#include <string>

namespace {

constexpr std::string_view kDispositionHead = "Content-Disposition: form-data; name=\"mtenFWUpload\"; filename=\"";
constexpr std::string_view kDispositionTail = "\"\r\n";
constexpr std::string_view kFilePartType = "Content-Type: application/octet-stream\r\n\r\n";
constexpr std::string_view kFileEnd = "\r\n";
constexpr std::string_view kUploadingDisposition = "Content-Disposition: form-data; name=\"uploading\"\r\n\r\n";
constexpr std::string_view kUploadingValue = "no\r\n";

void PutDelimiter(std::string& out, std::string_view token, bool closing)
{
    out += "--";
    out += token;
    if (closing)
        out += "--";
    out += "\r\n";
}

std::size_t FramingSize(UploadVariant variant)
{
    std::size_t token = std::strlen(BoundaryToken(variant));
    std::size_t delimiter = 2 + token + 2;
    std::size_t closeDelimiter = 2 + token + 2 + 2;
    return 2 * delimiter + kDispositionHead.size() + kDispositionTail.size() + kFilePartType.size() +
           kFileEnd.size() + kUploadingDisposition.size() + kUploadingValue.size() + closeDelimiter +
           1; // the trailing zero byte
}

} // namespace

DWORD MultipartBody::SizeFor(UploadVariant variant, std::size_t nameLength, std::size_t fileSize)
{
    std::size_t framing = FramingSize(variant);
    if (nameLength > INT_MAX || fileSize > INT_MAX || framing + nameLength + fileSize > INT_MAX)
        return 0;
    return static_cast<DWORD>(framing + nameLength + fileSize);
}

std::uint64_t MultipartBody::LargestFile(UploadVariant variant, std::size_t nameLength)
{
    std::uint64_t fixed = std::uint64_t{FramingSize(variant)} + nameLength;
    return fixed > INT_MAX ? 0 : INT_MAX - fixed;
}

MultipartBody::Error MultipartBody::Frame(UploadVariant variant, std::string_view fileName, DWORD fileSize,
                                          MultipartFraming& framing)
{
    if (SizeFor(variant, fileName.size(), fileSize) == 0)
        return Error::TooLarge;
    std::string_view token = BoundaryToken(variant);
    framing.head.clear();
    PutDelimiter(framing.head, token, false);
    framing.head += kDispositionHead;
    framing.head += fileName;
    framing.head += kDispositionTail;
    framing.head += kFilePartType;
    framing.tail.assign(kFileEnd);
    PutDelimiter(framing.tail, token, false);
    framing.tail += kUploadingDisposition;
    framing.tail += kUploadingValue;
    PutDelimiter(framing.tail, token, true);
    framing.tail.push_back('\0');
    framing.fileSize = fileSize;
    return Error::None;
}

MultipartBody::Error MultipartBody::Build(UploadVariant variant, std::string_view fileName, const BYTE* fileData,
                                          DWORD fileSize)
{
    Release();
    if (fileSize > 0 && fileData == nullptr)
        return Error::MissingData;
    MultipartFraming framing;
    if (Error error = Frame(variant, fileName, fileSize, framing); error != Error::None)
        return error;
    const DWORD size = framing.Size();
    std::unique_ptr<BYTE, PagesRelease> data(
        static_cast<BYTE*>(VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)));
    if (!data)
        return Error::NoMemory;
    BYTE* at = data.get();
    std::memcpy(at, framing.head.data(), framing.head.size());
    at += framing.head.size();
    if (fileSize > 0)
        std::memcpy(at, fileData, fileSize);
    at += fileSize;
    std::memcpy(at, framing.tail.data(), framing.tail.size());
    m_fileSize = fileSize;
    m_size = size;
    m_data = std::move(data);
    return Error::None;
}

void MultipartBody::PagesRelease::operator()(BYTE* pages) const { VirtualFree(pages, 0, MEM_RELEASE); }

void MultipartBody::Release()
{
    m_data.reset();
    m_size = 0;
    m_fileSize = 0;
}
