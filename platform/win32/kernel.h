// Kernel services: files, module path, private-profile INI reading, global
// memory, threads, events and sleeping on the program's clock.
#pragma once

#include "platform/win32/types.h"

// ---- Files ---------------------------------------------------------------
#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define INVALID_FILE_SIZE 0xFFFFFFFFu

struct SECURITY_ATTRIBUTES;
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;
struct OVERLAPPED;
using LPOVERLAPPED = OVERLAPPED*;

// Paths may use backslashes (".\Firmware\x.lang"); the layer maps them to the
// host's separators. Relative paths resolve against the current directory.
HANDLE CreateFileA(LPCSTR fileName, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                   DWORD creation, DWORD flags, HANDLE templateFile);
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPOVERLAPPED overlapped);
DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh);
BOOL CloseHandle(HANDLE object);

// The executable's full path in the platform's form (backslash separators,
// e.g. "\opt\fwupgrade\fwupgrade.exe" style becomes "/opt/..." mapped to
// backslashes). With a null module the running program is meant.
DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);

// The full path of a file name in the platform's form: a relative name is
// taken against the current directory, "." and ".." parts are resolved.
// Returns the length without the terminator; when the buffer is too small,
// the size it needs with the terminator; 0 on failure. filePart, when given,
// points at the name after the last backslash (null when it ends in one).
DWORD GetFullPathNameA(LPCSTR fileName, DWORD size, LPSTR buffer, LPSTR* filePart);

// Private-profile reading. The file is read afresh on every call.
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR fileName);

// ---- Global memory ---------------------------------------------------------
#define GMEM_FIXED 0x0000u
#define GMEM_ZEROINIT 0x0040u
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
HGLOBAL GlobalFree(HGLOBAL memory);

// ---- Virtual memory ----------------------------------------------------------
// Whole pages straight from the system, zero-filled by it; for large buffers.
// Only a fresh reserve-and-commit is offered, and only a release of all of it.
#define MEM_COMMIT 0x00001000u
#define MEM_RESERVE 0x00002000u
#define MEM_RELEASE 0x00008000u
#define PAGE_READWRITE 0x04u
LPVOID VirtualAlloc(LPVOID address, std::size_t size, DWORD allocationType, DWORD protect);
BOOL VirtualFree(LPVOID address, std::size_t size, DWORD freeType);

// ---- Threads and events ------------------------------------------------------
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu
#define STILL_ACTIVE 259u

using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID);

HANDLE CreateThread(LPSECURITY_ATTRIBUTES security, std::size_t stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD flags, LPDWORD threadId);
HANDLE CreateEventA(LPSECURITY_ATTRIBUTES security, BOOL manualReset, BOOL initialState, LPCSTR name);
BOOL SetEvent(HANDLE event);
// Waits on an event or a thread. Timeouts are in milliseconds of the program's clock.
DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds);

// Blocks the calling thread for the given time of the program's clock
// (see platform/Clock.h): no messages are processed meanwhile.
void Sleep(DWORD milliseconds);
DWORD GetTickCount();
