// Produces the firmware request's body piece by piece on a thread of its own:
// each piece is the body's next run of bytes (the framing's head, the file's
// bytes read from the file, the tail), laid out in one buffer of a small ring
// that the reader fills ahead of the writes. The image is never held whole:
// memory stays at kSlots pieces (4 MiB at most) whatever its size, and the
// buffers are reused, so their pages are taken from the system once.
//
// The worker asks for the pieces in order with Next and writes each; asking
// for the next piece gives the previous one's buffer back to the reader (its
// write has returned by then, and the HTTP client keeps no pointer into it).
#pragma once

#include "platform/afxwin.h"
#include "upload/MultipartBody.h"
#include "upload/ReadOnlyFile.h"

#include <atomic>

class ImageReader {
public:
    // Buffers in the ring: the reader runs up to kSlots - 1 pieces ahead of
    // the one being written.
    static constexpr DWORD kSlots = 4;
    static constexpr DWORD kLargestPiece = 1u << 20;

    struct Piece {
        const BYTE* data = nullptr;
        DWORD length = 0;
    };

    ImageReader() = default;
    // Stops the reading and waits for the thread.
    ~ImageReader();
    ImageReader(const ImageReader&) = delete;
    ImageReader& operator=(const ImageReader&) = delete;

    // Starts laying out the body of framing, whose file's bytes come from
    // file, in pieces of pieceSize bytes (1 to kLargestPiece; the last one
    // may be shorter). file and framing must stay valid until the reader is
    // stopped. False when the ring or the thread cannot be had.
    bool Start(const ReadOnlyFile& file, const MultipartFraming& framing, DWORD pieceSize);
    // The next piece of the body, once it is filled; each wait for it is
    // bounded by waitMs. False when the body has been handed out whole, the
    // file failed or ended before its size (the pieces before that one are
    // good), or the wait ran out.
    bool Next(Piece& piece, DWORD waitMs);
    // Ends the reading at the next piece and waits for the thread.
    void Stop();

private:
    static DWORD ThreadMain(LPVOID self);
    void FillAll();
    bool Fill(BYTE* slot, DWORD begin, DWORD end);
    BYTE* Slot(DWORD piece) const { return m_ring + static_cast<std::size_t>(piece % kSlots) * m_pieceSize; }

    const ReadOnlyFile* m_file = nullptr;
    const MultipartFraming* m_framing = nullptr;
    DWORD m_pieceSize = 0;
    DWORD m_pieces = 0; // pieces in the whole body
    BYTE* m_ring = nullptr;
    HANDLE m_thread = nullptr;
    HANDLE m_filledEvent = nullptr; // auto-reset: set after every piece filled and at the end
    HANDLE m_freedEvent = nullptr;  // auto-reset: set when a buffer is given back, and to stop
    std::atomic<DWORD> m_filled{0}; // pieces filled so far
    std::atomic<DWORD> m_freed{0};  // pieces whose buffer came back
    DWORD m_handedOut = 0;          // pieces given to the worker (its thread only)
    std::atomic<bool> m_failed{false};
    std::atomic<bool> m_stop{false};
};
