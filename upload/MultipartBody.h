// The multipart/form-data body of both uploads: the file part, then the field
// "uploading" with the value "no", then the close delimiter and one zero byte,
// which is sent and counted in Content-Length.
//
// Two ways to have it: MultipartFraming, the bytes before and after the
// file's, for a sender that streams the file between them (the firmware
// image is never held whole); and MultipartBody, the whole body in one
// allocation of exactly its size (a language pack, small and in memory).
#pragma once

#include "platform/win32/types.h"
#include "upload/UploadVariant.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The body around the file's bytes: head (the delimiter and the file part's
// headers, items 1 to 3), then the file, then tail (the CR LF that ends the
// file, the "uploading" field, the close delimiter and the zero byte).
struct MultipartFraming {
    std::string head;
    std::string tail;
    DWORD fileSize = 0;

    // The Content-Length value: head + file + tail.
    DWORD Size() const { return static_cast<DWORD>(head.size() + fileSize + tail.size()); }
    // The body's byte at offset (below Size()) is the file's byte
    // offset - FileStart() when it falls inside the file.
    DWORD FileStart() const { return static_cast<DWORD>(head.size()); }
};

class MultipartBody {
public:
    enum class Error {
        None,
        TooLarge, // the body would not fit the decimal Content-Length (2 GiB)
        NoMemory,
        MissingData, // Build without the bytes of a non-empty file
    };

    MultipartBody() = default;
    MultipartBody(MultipartBody&&) noexcept = default;
    MultipartBody& operator=(MultipartBody&&) noexcept = default;
    MultipartBody(const MultipartBody&) = delete;
    MultipartBody& operator=(const MultipartBody&) = delete;

    // Body size for a file name of nameLength characters and a file of fileSize
    // bytes: fileSize + nameLength + 301 (firmware) or + 304 (language pack);
    // 0 when that exceeds the largest Content-Length an int can carry.
    static DWORD SizeFor(UploadVariant variant, std::size_t nameLength, std::size_t fileSize);
    // The largest file whose body still fits that Content-Length, for a file
    // name of nameLength characters; 0 when not even an empty file fits.
    static std::uint64_t LargestFile(UploadVariant variant, std::size_t nameLength);
    // The framing of a body for fileSize bytes of file, fileName written into
    // the form exactly as given (relative paths and backslashes included).
    // TooLarge when the body would not fit Content-Length.
    static Error Frame(UploadVariant variant, std::string_view fileName, DWORD fileSize, MultipartFraming& framing);

    // Lays the whole body out with the file's bytes (contents already in
    // memory) in one block of its size. On failure the object is left empty.
    Error Build(UploadVariant variant, std::string_view fileName, const BYTE* fileData, DWORD fileSize);

    DWORD FileSize() const { return m_fileSize; }

    const BYTE* Data() const { return m_data.get(); }
    // The whole body, trailing zero included: the Content-Length value.
    DWORD Size() const { return m_size; }
    bool IsEmpty() const { return !m_data; }

    void Release();

private:
    struct PagesRelease {
        void operator()(BYTE* pages) const;
    };

    std::unique_ptr<BYTE, PagesRelease> m_data;
    DWORD m_size = 0;
    DWORD m_fileSize = 0;
};
