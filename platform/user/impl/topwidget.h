// Internal: the Qt widget of a top-level window. It shows the backing image and hands every
// input event to the queue as raw input; it never calls a window procedure itself.
#pragma once
#include "platform/user/impl/wnd.h"
#include <QWidget>

class CTopWidget : public QWidget {
public:
    CTopWidget(HWND h, QWidget* ownerWidget);
    HWND hwnd;
    bool fSettingGeometry = false;   // our own move or resize: not news from the window manager
protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void changeEvent(QEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    bool event(QEvent* e) override;
};

// Shared by the widgets of top-levels and of open menus.
void UserQueueMouse(QWidget* source, QMouseEvent* e, UINT msg);
void UserQueueKey(QWidget* source, QKeyEvent* e, bool down);
// Geometry news from the window manager, applied when the queue is next read.
void UserQueueGeometry(HWND h);
void UserApplyGeometry(HWND h);
