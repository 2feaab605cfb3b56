#include "platform/afx/AfxApp.h"

#include "platform/win32/kernel.h"

#include <semaphore>

namespace {

CWinApp* g_app = nullptr;

struct ThreadStart {
    AFX_THREADPROC proc;
    LPVOID param;
    CWinThread* thread;
    std::binary_semaphore ready{0};
};

DWORD RunThread(LPVOID raw)
{
    auto* start = static_cast<ThreadStart*>(raw);
    start->ready.acquire(); // the handle is stored before the thread may delete itself
    UINT code = start->proc(start->param);
    CWinThread* thread = start->thread;
    delete start;
    if (thread->m_bAutoDelete) {
        CloseHandle(thread->m_hThread);
        delete thread;
    }
    return code;
}

} // namespace

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCSTR appName)
{
    g_app = this;
    if (appName) {
        m_appName = appName;
        m_pszAppName = m_appName;
    }
}

CWinApp::~CWinApp()
{
    if (g_app == this)
        g_app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }
int CWinApp::ExitInstance() { return 0; }
int CWinApp::Run() { return ExitInstance(); }
void CWinApp::OnHelp() {}

CWinApp* AfxGetApp() { return g_app; }

CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

LPCSTR AfxGetAppName()
{
    static CString name;
    if (g_app && g_app->m_pszAppName)
        return g_app->m_pszAppName;
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    CString full(path);
    int slash = full.ReverseFind('\\');
    CString file = slash >= 0 ? full.Mid(slash + 1) : full;
    int dot = file.ReverseFind('.');
    name = dot > 0 ? file.Left(dot) : file;
    return name;
}

HINSTANCE AfxGetInstanceHandle() { return GetModuleHandleA(nullptr); }
HINSTANCE AfxGetResourceHandle() { return GetModuleHandleA(nullptr); }

int AfxMessageBox(LPCSTR text, UINT type, UINT)
{
    CWnd* main = AfxGetMainWnd();
    HWND owner = main ? main->GetSafeHwnd() : nullptr;
    if (owner && !::IsWindow(owner))
        owner = nullptr;
    return ::MessageBoxA(owner, text, AfxGetAppName(), type);
}

int AfxMessageBox(UINT promptId, UINT type, UINT helpId)
{
    char text[1024] = {};
    LoadStringA(AfxGetResourceHandle(), promptId, text, sizeof(text));
    return AfxMessageBox(text, type, helpId);
}

void AfxEnableControlContainer() {}
BOOL Enable3dControlsStatic() { return TRUE; }

CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int, UINT stackSize, DWORD, LPSECURITY_ATTRIBUTES security)
{
    auto* thread = new CWinThread();
    auto* start = new ThreadStart{proc, param, thread};
    HANDLE handle = CreateThread(security, stackSize, RunThread, start, 0, &thread->m_nThreadID);
    if (!handle) {
        delete start;
        delete thread;
        return nullptr;
    }
    thread->m_hThread = handle;
    start->ready.release();
    return thread;
}
