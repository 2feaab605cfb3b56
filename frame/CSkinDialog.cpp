#include "frame/CSkinDialog.h"

#include "frame/ControlColours.h"
#include "frame/FocusedButton.h"
#include "res/resource.h"

BEGIN_MESSAGE_MAP(CSkinDialog, CDialog)
ON_WM_CTLCOLOR()
ON_WM_LBUTTONDOWN()
ON_WM_DESTROY()
ON_COMMAND(IDC_MAIN_BACK, OnBack)
ON_COMMAND(IDC_MAIN_NEXT, OnNext)
ON_COMMAND(IDCANCEL, OnCancelCommand)
END_MESSAGE_MAP()

CSkinDialog::CSkinDialog(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent) {}

CSkinDialog::~CSkinDialog() = default;

void CSkinDialog::AddPage(CWizardPage* page, UINT pageId)
{
    m_pages.AddTail(page);
    page->m_pageId = pageId;
}

void CSkinDialog::SetPlaceholderId(UINT id) { m_placeholderId = id; }

CWizardPage* CSkinDialog::PageAt(int index) const
{
    POSITION pos = m_pages.FindIndex(index);
    return pos ? static_cast<CWizardPage*>(m_pages.GetAt(pos)) : nullptr;
}

BOOL CSkinDialog::ActivatePage(CWizardPage* page)
{
    if (!page)
        return FALSE;
    if (!page->m_bCreated) {
        if (!page->Create(LOWORD(page->m_pageId), this))
            return FALSE;
        page->m_bCreated = TRUE;
        if (!page->OnPageCreated())
            return FALSE;
    }
    if (!DeactivateActivePage())
        return FALSE;
    CRect frame;
    if (CWnd* placeholder = GetDlgItem(static_cast<int>(m_placeholderId))) {
        placeholder->GetWindowRect(&frame);
        ScreenToClient(&frame);
    }
    page->SetWindowPos(nullptr, frame.left, frame.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    page->EnableWindow(TRUE);
    page->ShowWindow(SW_SHOW);
    page->InvalidateRect(nullptr, TRUE);
    page->UpdateWindow();
    page->OnPageShown();
    page->m_bActive = TRUE;
    FocusActivePage();
    return TRUE;
}

void CSkinDialog::FocusActivePage()
{
    CWizardPage* page = GetActivePage();
    HWND target = page && page->m_hWnd ? ::GetNextDlgTabItem(page->m_hWnd, nullptr, FALSE) : nullptr;
    if (!target) {
        HWND next = ::GetDlgItem(m_hWnd, IDC_MAIN_NEXT);
        target = next && ::IsWindowVisible(next) && ::IsWindowEnabled(next) ? next
                                                                           : ::GetNextDlgTabItem(m_hWnd, nullptr, FALSE);
    }
    ::SetFocus(target ? target : m_hWnd);
}

BOOL CSkinDialog::DeactivateActivePage()
{
    CWizardPage* active = GetActivePage();
    if (!active)
        return TRUE;
    if (!active->CanLeavePage())
        return FALSE;
    // Keys typed from now on must not reach the hidden page's fields.
    for (HWND focus = ::GetFocus(); focus; focus = ::GetParent(focus))
        if (focus == active->m_hWnd) {
            ::SetFocus(m_hWnd);
            break;
        }
    active->ShowWindow(SW_HIDE);
    active->m_bActive = FALSE;
    return TRUE;
}

BOOL CSkinDialog::DestroyPage(CWizardPage* page)
{
    if (!page->m_bCreated)
        return TRUE;
    if (!page->CanLeavePage())
        return FALSE;
    page->OnPageDestroying();
    page->DestroyWindow();
    page->m_bCreated = FALSE;
    return TRUE;
}

BOOL CSkinDialog::ActivateFirstPage()
{
    if (!DeactivateActivePage())
        return FALSE;
    return m_pages.IsEmpty() ? FALSE : ActivatePage(static_cast<CWizardPage*>(m_pages.GetHead()));
}

CWizardPage* CSkinDialog::GetActivePage() const
{
    for (POSITION pos = m_pages.GetHeadPosition(); pos;) {
        auto* page = static_cast<CWizardPage*>(m_pages.GetNext(pos));
        if (page->m_bActive)
            return page;
    }
    return nullptr;
}

CWizardPage* CSkinDialog::FindPageById(UINT pageId) const
{
    for (POSITION pos = m_pages.GetHeadPosition(); pos;) {
        auto* page = static_cast<CWizardPage*>(m_pages.GetNext(pos));
        if (page->m_pageId == pageId)
            return page;
    }
    return nullptr;
}

int CSkinDialog::GetActivePageIndex() const
{
    int index = 0;
    for (POSITION pos = m_pages.GetHeadPosition(); pos; ++index)
        if (static_cast<CWizardPage*>(m_pages.GetNext(pos))->m_bActive)
            return index;
    return -1;
}

int CSkinDialog::GetPageIndex(CWizardPage* page) const
{
    int index = 0;
    for (POSITION pos = m_pages.GetHeadPosition(); pos; ++index)
        if (static_cast<CWizardPage*>(m_pages.GetNext(pos)) == page)
            return index;
    return -1;
}

void CSkinDialog::OnNext()
{
    CWizardPage* active = GetActivePage();
    if (!active)
        return;
    LRESULT next = active->GetNextPageId();
    if (next == -1)
        return;
    CWizardPage* target = next == 0 ? PageAt(GetPageIndex(active) + 1) : FindPageById(static_cast<UINT>(next));
    if (target)
        ActivatePage(target);
}

void CSkinDialog::OnBack()
{
    CWizardPage* active = GetActivePage();
    int index = GetActivePageIndex();
    // The first page has no Back, whatever its hook would answer.
    if (!active || index <= 0)
        return;
    LRESULT back = active->GetBackPageId();
    if (back == -1)
        return;
    CWizardPage* target = back == 0 ? PageAt(index - 1) : FindPageById(static_cast<UINT>(back));
    if (target)
        ActivatePage(target);
}

void CSkinDialog::DoDataExchange(CDataExchange*) {}

BOOL CSkinDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    ActivateFirstPage();
    m_bDragEnabled = TRUE;
    m_bkBrush.CreateSolidBrush(RGB(103, 125, 210));
    return TRUE;
}

void CSkinDialog::OnCancelCommand() { OnCancel(); }

void CSkinDialog::OnOK() { PressFocusedSkinButton(*this); }

// Pages that were shown may refuse; pages never shown are not asked.
void CSkinDialog::OnCancel()
{
    for (POSITION pos = m_pages.GetHeadPosition(); pos;) {
        auto* page = static_cast<CWizardPage*>(m_pages.GetNext(pos));
        if (page->m_bCreated && !page->CanCancelWizard())
            return;
    }
    CDialog::OnCancel();
}

HBRUSH CSkinDialog::OnCtlColor(CDC* pDC, CWnd*, UINT nCtlColor)
{
    return ColourControl(pDC, nCtlColor, RGB(255, 255, 255), RGB(102, 102, 204), m_bkBrush);
}

void CSkinDialog::OnLButtonDown(UINT, CPoint point)
{
    Default();
    if (m_bDragEnabled)
        PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
}

void CSkinDialog::OnDestroy()
{
    for (POSITION pos = m_pages.GetHeadPosition(); pos;)
        DestroyPage(static_cast<CWizardPage*>(m_pages.GetNext(pos)));
    Default();
}
