// The application object, threads of the class library, and the library's
// global helpers (message box, main window, start-up switches).
#pragma once

#include "platform/afx/AfxWin.h"
#include "platform/win32/kernel.h"

class CWinThread : public CCmdTarget {
public:
    HANDLE m_hThread = nullptr;
    DWORD m_nThreadID = 0;
    CWnd* m_pMainWnd = nullptr;
    BOOL m_bAutoDelete = TRUE;
};

class CWinApp : public CWinThread {
public:
    explicit CWinApp(LPCSTR appName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // The application's own message loop; this program runs only modal loops.
    virtual int Run();
    void OnHelp();

    // The executable's name without extension when none was given.
    LPCSTR m_pszAppName = nullptr;
    HINSTANCE m_hInstance = nullptr;

    DECLARE_MESSAGE_MAP()

private:
    CString m_appName;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
LPCSTR AfxGetAppName();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
int AfxMessageBox(LPCSTR text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(UINT promptId, UINT type = MB_OK, UINT helpId = UINT(-1));
void AfxEnableControlContainer();
BOOL Enable3dControlsStatic();

using AFX_THREADPROC = UINT (*)(LPVOID);
#define THREAD_PRIORITY_NORMAL 0
// Starts a thread at once; the CWinThread deletes itself when the thread ends.
CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int priority = THREAD_PRIORITY_NORMAL,
                           UINT stackSize = 0, DWORD createFlags = 0, LPSECURITY_ATTRIBUTES security = nullptr);
