// The multipart/form-data body of both uploads: the file part, then the field
// "uploading" with the value "no", then the close delimiter and one zero byte,
// which is sent and counted in Content-Length.
//
// The body is laid out once in a single allocation of exactly its final size,
// with a hole where the file's bytes go; the caller reads the file straight
// into FileData(). A 64 MiB firmware image is therefore held once, never
// copied, and never written twice (the hole is not zero-filled first). The
// memory comes whole from the system (VirtualAlloc), which fills a large
// block in far fewer page faults than the heap would.
#pragma once

#include "platform/win32/types.h"
#include "upload/UploadVariant.h"

#include <memory>
#include <string_view>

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

    // Allocates and frames the body. fileName is written into the form exactly
    // as given (relative paths and backslashes included). The file's place is
    // left unwritten: the caller fills all of it before the body is used. On
    // failure the object is left empty.
    Error Prepare(UploadVariant variant, std::string_view fileName, DWORD fileSize);
    // Prepare, then copy the file's bytes in (for contents already in memory).
    Error Build(UploadVariant variant, std::string_view fileName, const BYTE* fileData, DWORD fileSize);

    BYTE* FileData() { return m_data.get() + m_fileOffset; }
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
    DWORD m_fileOffset = 0;
    DWORD m_fileSize = 0;
};
