// The QWidget behind one window: turns Qt's paint, mouse, size and close
// events into the window's messages.
#pragma once

#include "platform/qt/Window.h"

#include <QWidget>

namespace platform {

class HostWidget : public QWidget {
    Q_OBJECT
public:
    HostWidget(Window* window, QWidget* parent, Qt::WindowFlags flags);
    ~HostWidget() override;

    Window* window() const { return m_window; }
    void detachWindow() { m_window = nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void paintBorder(class QPainter& painter);
    void paintDrawnCaption(class QPainter& painter);
    // A press or release on the caption the layer draws; true when it was one.
    bool captionPress(const QMouseEvent* event);
    bool captionRelease(const QMouseEvent* event);
    Window* m_window;
    bool m_closeBoxPressed = false;
};

} // namespace platform
