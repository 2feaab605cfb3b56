/*
 * Registers a small dialog template, creates a modeless window from it and binds its four items to
 * the probe members through DDX. Open() has to succeed before Place() or Snapshot() are of use,
 * because the controls get their windows during creation. The free functions at the end work on
 * the images that Snapshot() returns, and treat right and bottom edges as exclusive.
 */
#include "tests/skin/SkinHostDialog.h"

#include "platform/testing/Testing.h"

#include <QColor>

#include <algorithm>

namespace skintest {
namespace {

constexpr UINT kHostTemplateId = 4600;

const DialogItemTemplate kHostItems[] = {
    {"Static", "", kPictureId, WS_VISIBLE | SS_LEFT, 0, 0, 0, 20, 10},
    {"Static", "", kLabelId, WS_VISIBLE | SS_LEFT, 0, 0, 0, 20, 10},
    {"Static", "", kCentredLabelId, WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE, 0, 0, 0, 20, 10},
    {"Button", "", kButtonId, WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 0, 20, 10},
};
const DialogTemplate kHostTemplate = {kHostTemplateId, WS_POPUP | DS_SETFONT, 0, 0, 0, 740, 400, "Skin host",
                                      "Arial", 8, kHostItems, 4};

} // namespace

// The base class receives only the id, so the template must be registered before Open() calls
// Create().
SkinHostDialog::SkinHostDialog() : CDialog(kHostTemplateId) { platform::RegisterDialogTemplate(kHostTemplate); }

SkinHostDialog::~SkinHostDialog()
{
    // Done here because the control members are still alive; they are gone by the time the base
    // destructor runs.
    if (m_hWnd)
        DestroyWindow();
}

bool SkinHostDialog::Open()
{
    if (!Create(kHostTemplateId, nullptr))
        return false;
    // Hidden explicitly: the platform shows children along with their parent
    // whether or not they have WS_VISIBLE.
    for (CWnd* control : {static_cast<CWnd*>(&m_picture), static_cast<CWnd*>(&m_label),
                          static_cast<CWnd*>(&m_centredLabel), static_cast<CWnd*>(&m_button)})
        control->ShowWindow(SW_HIDE);
    ShowWindow(SW_SHOW);
    return true;
}

void SkinHostDialog::Place(CWnd& control, int x, int y, int width, int height)
{
    control.SetWindowPos(nullptr, x, y, width, height, SWP_NOZORDER);
    control.ShowWindow(SW_SHOW);
}

QImage SkinHostDialog::Snapshot() const { return platform::testing::Grab(m_hWnd); }

void SkinHostDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kPictureId, m_picture);
    DDX_Control(pDX, kLabelId, m_label);
    DDX_Control(pDX, kCentredLabelId, m_centredLabel);
    DDX_Control(pDX, kButtonId, m_button);
}

BOOL SkinHostDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Copied by value, so tests can read the header after the sender's structure is gone.
    if (auto* header = reinterpret_cast<const NMHDR*>(lParam))
        m_notifications.push_back(*header);
    return CDialog::OnNotify(wParam, lParam, pResult);
}

COLORREF PixelAt(const QImage& image, int x, int y)
{
    QColor c(image.pixel(x, y));
    return RGB(c.red(), c.green(), c.blue());
}

bool AllPixelsAre(const QImage& image, const RECT& rect, COLORREF color)
{
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            if (PixelAt(image, x, y) != color)
                return false;
    return true;
}

RECT BoundsOfOtherPixels(const QImage& image, const RECT& rect, COLORREF background)
{
    // Starts inside out, so the first differing pixel sets all four edges: with a rectangle from
    // 20 to 220, a pixel at x = 50 gives left min(220, 50) = 50 and right max(20, 51) = 51.
    RECT bounds{rect.right, rect.bottom, rect.left, rect.top};
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            if (PixelAt(image, x, y) != background) {
                bounds.left = std::min<LONG>(bounds.left, x);
                bounds.top = std::min<LONG>(bounds.top, y);
                bounds.right = std::max<LONG>(bounds.right, x + 1);
                bounds.bottom = std::max<LONG>(bounds.bottom, y + 1);
            }
    // Still inside out: no pixel differed.
    if (bounds.right <= bounds.left)
        return RECT{0, 0, 0, 0};
    return bounds;
}

} // namespace skintest
