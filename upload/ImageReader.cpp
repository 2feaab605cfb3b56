#include "upload/ImageReader.h"

#include <algorithm>

ImageReader::~ImageReader() { Stop(); }

bool ImageReader::Start(const ReadOnlyFile& file, BYTE* destination, DWORD size)
{
    Stop();
    m_file = &file;
    m_destination = destination;
    m_size = size;
    m_filled = 0;
    m_failed = false;
    m_stop = false;
    if (size == 0)
        return true;
    m_advanced = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (m_advanced == nullptr)
        return false;
    m_thread = CreateThread(nullptr, 0, &ImageReader::ThreadMain, this, 0, nullptr);
    return m_thread != nullptr;
}

DWORD ImageReader::ThreadMain(LPVOID self)
{
    static_cast<ImageReader*>(self)->ReadAll();
    return 0;
}

void ImageReader::ReadAll()
{
    DWORD filled = 0;
    while (filled < m_size && !m_stop) {
        DWORD read = 0;
        if (!m_file->Read(m_destination + filled, std::min(kPiece, m_size - filled), &read) || read == 0) {
            m_failed = true; // an error, or the file became shorter than its size said
            break;
        }
        filled += read;
        m_filled.store(filled, std::memory_order_release);
        SetEvent(m_advanced);
    }
    SetEvent(m_advanced);
}

bool ImageReader::WaitFor(DWORD bytes, DWORD waitMs)
{
    bytes = std::min(bytes, m_size);
    // The event is set after the count, so a piece that lands between the
    // check and the wait leaves it set and the wait returns at once.
    while (m_filled.load(std::memory_order_acquire) < bytes) {
        if (m_failed || m_thread == nullptr)
            return false;
        if (WaitForSingleObject(m_advanced, waitMs) != WAIT_OBJECT_0)
            return false;
    }
    return true;
}

void ImageReader::Stop()
{
    m_stop = true;
    if (m_thread != nullptr) {
        WaitForSingleObject(m_thread, INFINITE);
        CloseHandle(m_thread);
        m_thread = nullptr;
    }
    if (m_advanced != nullptr) {
        CloseHandle(m_advanced);
        m_advanced = nullptr;
    }
}
