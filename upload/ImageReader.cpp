#include "upload/ImageReader.h"

#include "platform/win32/kernel.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

ImageReader::~ImageReader() { Stop(); }

bool ImageReader::Start(const ReadOnlyFile& file, const MultipartFraming& framing, DWORD pieceSize)
{
    Stop();
    if (pieceSize == 0 || pieceSize > kLargestPiece)
        return false;
    const DWORD total = framing.Size();
    m_file = &file;
    m_framing = &framing;
    m_pieceSize = std::min(pieceSize, total);
    m_pieces = static_cast<DWORD>((std::uint64_t{total} + m_pieceSize - 1) / m_pieceSize);
    m_filled = 0;
    m_freed = 0;
    m_handedOut = 0;
    m_failed = false;
    m_stop = false;
    // Only as many buffers as the body has pieces: a small body takes one.
    const std::size_t slots = std::min(kSlots, m_pieces);
    m_ring = static_cast<BYTE*>(VirtualAlloc(nullptr, slots * m_pieceSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    m_filledEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    m_freedEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (m_ring == nullptr || m_filledEvent == nullptr || m_freedEvent == nullptr) {
        Stop();
        return false;
    }
    m_thread = CreateThread(nullptr, 0, &ImageReader::ThreadMain, this, 0, nullptr);
    if (m_thread == nullptr) {
        Stop();
        return false;
    }
    return true;
}

DWORD ImageReader::ThreadMain(LPVOID self)
{
    static_cast<ImageReader*>(self)->FillAll();
    return 0;
}

void ImageReader::FillAll()
{
    const DWORD total = m_framing->Size();
    for (DWORD piece = 0; piece < m_pieces && !m_stop; ++piece) {
        // The buffer this piece goes into is free once the piece kSlots
        // before it has come back.
        while (piece - m_freed.load(std::memory_order_acquire) >= kSlots && !m_stop)
            WaitForSingleObject(m_freedEvent, INFINITE);
        if (m_stop)
            break;
        const DWORD begin = piece * m_pieceSize;
        const DWORD end = std::min(total, begin + m_pieceSize);
        if (!Fill(Slot(piece), begin, end)) {
            m_failed = true; // a read error, or the file became shorter than its size said
            break;
        }
        m_filled.store(piece + 1, std::memory_order_release);
        SetEvent(m_filledEvent);
    }
    SetEvent(m_filledEvent);
}

// Lays out the body's bytes [begin, end) in slot: the head's, the file's (read
// in order: the pieces are filled one after the other), the tail's. A file
// that has grown since its size was taken is read no further than that size.
bool ImageReader::Fill(BYTE* slot, DWORD begin, DWORD end)
{
    const std::string& head = m_framing->head;
    const std::string& tail = m_framing->tail;
    const DWORD fileStart = m_framing->FileStart();
    const DWORD fileEnd = fileStart + m_framing->fileSize;
    BYTE* at = slot;
    DWORD position = begin;
    if (position < fileStart) {
        const DWORD length = std::min(end, fileStart) - position;
        std::memcpy(at, head.data() + position, length);
        at += length;
        position += length;
    }
    while (position < std::min(end, fileEnd)) {
        DWORD read = 0;
        if (!m_file->Read(at, std::min(end, fileEnd) - position, &read) || read == 0)
            return false;
        at += read;
        position += read;
    }
    if (position < end)
        std::memcpy(at, tail.data() + (position - fileEnd), end - position);
    return true;
}

bool ImageReader::Next(Piece& piece, DWORD waitMs)
{
    piece = Piece{};
    if (m_handedOut > 0) {
        m_freed.store(m_handedOut, std::memory_order_release);
        SetEvent(m_freedEvent);
    }
    if (m_thread == nullptr || m_handedOut >= m_pieces)
        return false;
    // The event is set after the count, so a piece that lands between the
    // check and the wait leaves it set and the wait returns at once.
    while (m_filled.load(std::memory_order_acquire) <= m_handedOut) {
        if (m_failed)
            return false;
        if (WaitForSingleObject(m_filledEvent, waitMs) != WAIT_OBJECT_0)
            return false;
    }
    const DWORD begin = m_handedOut * m_pieceSize;
    piece.data = Slot(m_handedOut);
    piece.length = std::min(m_framing->Size() - begin, m_pieceSize);
    ++m_handedOut;
    return true;
}

void ImageReader::Stop()
{
    m_stop = true;
    if (m_thread != nullptr) {
        SetEvent(m_freedEvent);
        WaitForSingleObject(m_thread, INFINITE);
        CloseHandle(m_thread);
        m_thread = nullptr;
    }
    for (HANDLE* event : {&m_filledEvent, &m_freedEvent}) {
        if (*event != nullptr)
            CloseHandle(*event);
        *event = nullptr;
    }
    if (m_ring != nullptr)
        VirtualFree(m_ring, 0, MEM_RELEASE);
    m_ring = nullptr;
}
