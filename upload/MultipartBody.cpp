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

// Appends bytes at a moving position inside the one body buffer.
class BodyWriter {
public:
    explicit BodyWriter(BYTE* at) : m_at(at) {}
    void Put(std::string_view text)
    {
        std::memcpy(m_at, text.data(), text.size());
        m_at += text.size();
    }
    void PutDelimiter(std::string_view token, bool closing)
    {
        Put("--");
        Put(token);
        if (closing)
            Put("--");
        Put("\r\n");
    }
    void PutZero() { *m_at++ = 0; }
    void Skip(std::size_t bytes) { m_at += bytes; }
    BYTE* Position() const { return m_at; }

private:
    BYTE* m_at;
};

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

MultipartBody::Error MultipartBody::Prepare(UploadVariant variant, std::string_view fileName, DWORD fileSize)
{
    Release();
    DWORD size = SizeFor(variant, fileName.size(), fileSize);
    if (size == 0)
        return Error::TooLarge;
    // No pass of our own over the hole: the file's bytes come in over it.
    // Every other byte, the trailing zero included, is written below.
    std::unique_ptr<BYTE, PagesRelease> data(
        static_cast<BYTE*>(VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)));
    if (!data)
        return Error::NoMemory;

    std::string_view token = BoundaryToken(variant);
    BodyWriter writer(data.get());
    writer.PutDelimiter(token, false);
    writer.Put(kDispositionHead);
    writer.Put(fileName);
    writer.Put(kDispositionTail);
    writer.Put(kFilePartType);
    BYTE* file = writer.Position();
    writer.Skip(fileSize);
    writer.Put(kFileEnd);
    writer.PutDelimiter(token, false);
    writer.Put(kUploadingDisposition);
    writer.Put(kUploadingValue);
    writer.PutDelimiter(token, true);
    writer.PutZero();

    m_fileOffset = static_cast<DWORD>(file - data.get());
    m_fileSize = fileSize;
    m_size = size;
    m_data = std::move(data);
    return Error::None;
}

MultipartBody::Error MultipartBody::Build(UploadVariant variant, std::string_view fileName, const BYTE* fileData,
                                          DWORD fileSize)
{
    if (fileSize > 0 && fileData == nullptr) {
        Release();
        return Error::MissingData;
    }
    Error error = Prepare(variant, fileName, fileSize);
    if (error == Error::None && fileSize > 0)
        std::memcpy(FileData(), fileData, fileSize);
    return error;
}

void MultipartBody::PagesRelease::operator()(BYTE* pages) const { VirtualFree(pages, 0, MEM_RELEASE); }

void MultipartBody::Release()
{
    m_data.reset();
    m_size = 0;
    m_fileOffset = 0;
    m_fileSize = 0;
}
