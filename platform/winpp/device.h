// Drawing devices of windows and the window timer.
#pragma once
#include "platform/winpp/values.h"
#include "platform/kernel/memory.h"

class BCWindow;

class BCDevice : public CMemObject {
public:
    virtual ~BCDevice() {}
    HDC  GetHDC() const { return hdc; }
    virtual BOOL SelectDC() = 0;    // takes the DC; FALSE when there is none
    virtual void ReleaseDC() = 0;
protected:
    HDC hdc = nullptr;
};

// The client area of a window.
class BCDisplayDevice : public BCDevice {
public:
    explicit BCDisplayDevice(BCWindow* window);
    ~BCDisplayDevice() override;
    BOOL SelectDC() override;
    void ReleaseDC() override;
    // The outline of a rectangle (logical coordinates) with the selected pen, nothing filled.
    void PutRect(const BCRectangle& r);
private:
    BCWindow* pWindow;
};

class BCTimerDevice : public CMemObject {
public:
    BCTimerDevice(BCWindow* window, UINT id);
    ~BCTimerDevice();
    BOOL Start(UINT ms);
    void Stop();
    UINT GetId() const { return id; }
private:
    BCWindow* pWindow;
    UINT id;
    bool fRunning = false;
};
