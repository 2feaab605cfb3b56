/*
 * Turns the Qt events of one hosted window into window messages and paints the border and caption
 * the layer draws itself. Mouse presses and releases are offered to the drawn caption first and
 * then go through DeliverInput; painting, size, move, close and focus are dispatched to the window
 * directly. A message handler may destroy the window in the middle of an event, so code that goes
 * on using the window after a dispatch looks its handle up again with FromHandle. The window
 * pointer becomes null on detachWindow, which the event handlers check before they use it.
 */
#include "platform/qt/HostWidget.h"

#include "platform/gdi/PainterDC.h"
#include "platform/qt/Input.h"
#include "platform/qt/Placement.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace platform {

HostWidget::HostWidget(Window* window, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_window(window)
{
    // Without tracking, Qt reports moves just while a button is down, and WM_SETCURSOR,
    // WM_MOUSEMOVE and the hover timing would miss the rest. With NoFocus, neither a click nor Tab
    // moves the focus by itself; it takes an explicit setFocus.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

HostWidget::~HostWidget() = default;

void HostWidget::paintDrawnCaption(QPainter& painter)
{
    int caption = m_window->DrawnCaptionHeight();
    int b = m_window->BorderWidth();
    QRect bar(b, b, width() - 2 * b, caption);
    painter.fillRect(bar, QColor(52, 84, 170));
    QFont font("Arial");
    font.setPixelSize(12);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // Painting, press and release all take the box from DrawnCloseBox, so the visible cross and
    // the area that reacts stay the same.
    QRect close = DrawnCloseBox(m_window);
    // The title keeps clear of the close box: with a box 20 pixels wide, the text ends 30 pixels
    // before the bar's right edge.
    painter.drawText(bar.adjusted(8, 0, -(close.width() + 10), 0), Qt::AlignVCenter | Qt::AlignLeft,
                     ToQString(m_window->text));
    painter.fillRect(close, m_closeBoxPressed ? QColor(30, 50, 110) : QColor(80, 110, 190));
    painter.setPen(QPen(Qt::white, 2));
    QRect cross = close.adjusted(5, 5, -5, -5);
    painter.drawLine(cross.topLeft(), cross.bottomRight());
    painter.drawLine(cross.topRight(), cross.bottomLeft());
}

// Claims each press above the client area, so the window never gets a client message for its
// caption. The left button on the close box arms it; the closing itself waits for the release.
bool HostWidget::captionPress(const QMouseEvent* event)
{
    int caption = m_window->DrawnCaptionHeight();
    if (!caption || event->position().y() >= m_window->ClientOrigin().y())
        return false;
    if (event->button() == Qt::LeftButton && DrawnCloseBox(m_window).contains(event->position().toPoint())) {
        m_closeBoxPressed = true;
        update();
    }
    return true;
}

bool HostWidget::captionRelease(const QMouseEvent* event)
{
    // Without an armed close box, a release is claimed only if it lies over the drawn caption.
    // With one, it is claimed wherever it happens, and letting go outside the box cancels the
    // close.
    if (!m_closeBoxPressed)
        return m_window->DrawnCaptionHeight() && event->position().y() < m_window->ClientOrigin().y();
    // Reset and repaint come before the dispatch, because WM_CLOSE may destroy the window and no
    // member should be touched afterwards.
    m_closeBoxPressed = false;
    update();
    // The close box answers as the desktop's own would: WM_CLOSE.
    if (DrawnCloseBox(m_window).contains(event->position().toPoint()))
        Dispatch(m_window, WM_CLOSE, 0, 0);
    return true;
}

void HostWidget::paintBorder(QPainter& painter)
{
    if (m_window->DrawnCaptionHeight())
        paintDrawnCaption(painter);
    int b = m_window->BorderWidth();
    if (b == 0)
        return;
    QRect r = rect();
    // Grey above and to the left with white below and to the right gives the sunken look. These
    // are single lines on the outermost pixels, whatever the border width.
    if (m_window->exStyle & WS_EX_STATICEDGE) {
        painter.setPen(QColor(160, 160, 160));
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(Qt::white);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
        return;
    }
    // Without a pen drawRect fills exactly the given rectangle; an outline would make each bar a
    // pixel larger.
    painter.setPen(Qt::NoPen);
    painter.setBrush(b == 1 ? QColor(0, 0, 0) : QColor(120, 120, 120));
    painter.drawRect(QRect(0, 0, r.width(), b));
    painter.drawRect(QRect(0, r.height() - b, r.width(), b));
    painter.drawRect(QRect(0, 0, b, r.height()));
    painter.drawRect(QRect(r.width() - b, 0, b, r.height()));
}

void HostWidget::paintEvent(QPaintEvent* event)
{
    if (!m_window || m_window->destroying)
        return;
    QPainter painter(this);
    // The border comes before the clip is set, since it lies outside the client area that the clip
    // allows.
    paintBorder(painter);
    QRect client = m_window->ClientRectInWidget();
    QRegion clip = event->region().intersected(client);
    // A shaped top-level window draws nothing outside its region.
    if (m_window->region && !m_window->IsChild())
        clip = clip.intersected(gdi::RegionOf(m_window->region));
    if (clip.isEmpty())
        return;
    // From here on (0, 0) is the client's top left corner, as window procedures expect. The clip
    // was computed in widget coordinates, so it is shifted by the same amount.
    painter.translate(client.topLeft());
    painter.setClipRegion(clip.translated(-client.topLeft()));
    QRegion clientClip = clip.translated(-client.topLeft());
    HDC dc = gdi::CreatePainterDC(&painter, QRect(QPoint(0, 0), client.size()), clientClip);
    QRect bounds = clientClip.boundingRect();
    m_window->paintDC = dc;
    // QRect names the last pixel inside, RECT the first one outside. An area 100 pixels wide from
    // 0 has right() 99 and needs 100 here.
    m_window->paintRect = RECT{bounds.left(), bounds.top(), bounds.right() + 1, bounds.bottom() + 1};
    m_window->inPaint = true;
    // Copied before the messages go out, because the window record can be gone when they return.
    HWND self = m_window->handle;
    Dispatch(m_window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    if (FromHandle(self))
        Dispatch(m_window, WM_PAINT, 0, 0);
    // The painting state is reset just when the window still exists. The device context was
    // created here and is deleted in either case.
    if (FromHandle(self)) {
        m_window->inPaint = false;
        m_window->paintDC = nullptr;
    }
    gdi::DeletePainterDC(dc);
}

void HostWidget::mousePressEvent(QMouseEvent* event)
{
    if (!m_window || captionPress(event))
        return;
    UINT message = event->button() == Qt::RightButton ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
    DeliverInput(m_window, message, MouseKeyState(event), ClientPointParam(m_window, event));
}

void HostWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // Comes before the early return, so a drag also ends when the release falls on the drawn
    // caption.
    EndCaptionDrag();
    if (!m_window || captionRelease(event))
        return;
    UINT message = event->button() == Qt::RightButton ? WM_RBUTTONUP : WM_LBUTTONUP;
    DeliverInput(m_window, message, MouseKeyState(event), ClientPointParam(m_window, event));
}

void HostWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!m_window)
        return;
    DeliverInput(m_window, WM_LBUTTONDBLCLK, MouseKeyState(event), ClientPointParam(m_window, event));
}

void HostWidget::mouseMoveEvent(QMouseEvent* event)
{
    // During a caption drag the move belongs to the drag, and the window sees neither WM_SETCURSOR
    // nor WM_MOUSEMOVE.
    if (ContinueCaptionDrag(event) || !m_window)
        return;
    HWND self = m_window->handle;
    LRESULT handled = Dispatch(m_window, WM_SETCURSOR, reinterpret_cast<WPARAM>(self), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    // A zero result means the window chose no cursor, so one left from an earlier move is taken
    // away.
    if (!handled && FromHandle(self))
        unsetCursor();
    if (!FromHandle(self))
        return;
    DeliverInput(m_window, WM_MOUSEMOVE, MouseKeyState(event), ClientPointParam(m_window, event));
    // Follows the delivery, so that tracking requested by the WM_MOUSEMOVE handler is already
    // counted.
    if (FromHandle(self))
        OnMouseMoveForTracking(m_window);
}

void HostWidget::enterEvent(QEnterEvent*)
{
    if (m_window)
        m_window->mouseInside = true;
}

void HostWidget::leaveEvent(QEvent*)
{
    if (!m_window)
        return;
    m_window->mouseInside = false;
    OnMouseLeaveForTracking(m_window);
}

void HostWidget::resizeEvent(QResizeEvent*)
{
    if (!m_window || m_window->destroying)
        return;
    QRect client = m_window->ClientRectInWidget();
    WPARAM kind = isMinimized() ? SIZE_MINIMIZED : SIZE_RESTORED;
    // The message carries the client size, not the widget's, with the width in the low word. A
    // client area of 300 by 200 is sent as 0x00C8012C.
    Dispatch(m_window, WM_SIZE, kind, MAKELPARAM(static_cast<WORD>(client.width()), static_cast<WORD>(client.height())));
}

void HostWidget::moveEvent(QMoveEvent*)
{
    if (!m_window || m_window->destroying)
        return;
    QPoint origin = m_window->ClientOrigin();
    // Reports where the client area starts: a widget at (100, 50) with its client origin at (4,
    // 24) sends (104, 74).
    Dispatch(m_window, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(x() + origin.x()), static_cast<WORD>(y() + origin.y())));
}

// Ignoring the event keeps Qt from hiding the widget, so it stays until the WM_CLOSE handler acts.
void HostWidget::closeEvent(QCloseEvent* event)
{
    // The window decides itself: a dialog turns the close into IDCANCEL.
    event->ignore();
    if (m_window && !m_window->destroying)
        Dispatch(m_window, WM_CLOSE, 0, 0);
}

void HostWidget::keyPressEvent(QKeyEvent* event)
{
    if (!m_window) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Space is the one key passed on as a message here. The base class gets the others and by
    // default ignores them, which lets Qt offer them to the parent widget.
    UINT vk = event->key() == Qt::Key_Space ? 0x20 : 0;
    if (vk)
        Dispatch(m_window, WM_KEYDOWN, vk, 0);
    else
        QWidget::keyPressEvent(event);
}

// Controls that draw their focus repaint on these.
void HostWidget::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (m_window && !m_window->destroying)
        Dispatch(m_window, WM_SETFOCUS, 0, 0);
}

void HostWidget::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    if (m_window && !m_window->destroying)
        Dispatch(m_window, WM_KILLFOCUS, 0, 0);
}

void HostWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Minimising need not resize the widget, so resizeEvent alone could miss it; the state change
    // sends WM_SIZE as well.
    if (event->type() == QEvent::WindowStateChange && m_window && !m_window->destroying) {
        QRect client = m_window->ClientRectInWidget();
        WPARAM kind = isMinimized() ? SIZE_MINIMIZED : SIZE_RESTORED;
        Dispatch(m_window, WM_SIZE, kind,
                 MAKELPARAM(static_cast<WORD>(client.width()), static_cast<WORD>(client.height())));
    }
}

} // namespace platform
