// Reads the firmware image into its place in the request body on a thread of
// its own, so that the file is read while the connection is opened and the
// first pieces are sent, instead of all of it before the first byte goes out.
// The worker writes a piece only once Filled() covers it.
#pragma once

#include "platform/afxcore.h"
#include "upload/ReadOnlyFile.h"

#include <atomic>

class ImageReader {
public:
    // Reads are made in pieces of this size, each announced on its own.
    static constexpr DWORD kPiece = 1u << 20;

    ImageReader() = default;
    // Stops the reading and waits for the thread: the destination must
    // outlive nothing of it.
    ~ImageReader();
    ImageReader(const ImageReader&) = delete;
    ImageReader& operator=(const ImageReader&) = delete;

    // Starts reading size bytes of file into destination; both must stay
    // valid until the reader is destroyed. False when the thread cannot start.
    bool Start(const ReadOnlyFile& file, BYTE* destination, DWORD size);
    // Waits until at least bytes are in; each wait for the next piece is
    // bounded by waitMs. False when the file failed or ended short, or a
    // wait ran out.
    bool WaitFor(DWORD bytes, DWORD waitMs);
    // Ends the reading at the next piece and waits for the thread.
    void Stop();

private:
    static DWORD ThreadMain(LPVOID self);
    void ReadAll();

    const ReadOnlyFile* m_file = nullptr;
    BYTE* m_destination = nullptr;
    DWORD m_size = 0;
    HANDLE m_thread = nullptr;
    HANDLE m_advanced = nullptr; // auto-reset: set after every piece and at the end
    std::atomic<DWORD> m_filled{0};
    std::atomic<bool> m_failed{false};
    std::atomic<bool> m_stop{false};
};
