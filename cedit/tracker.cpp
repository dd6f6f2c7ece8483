/*
 * Draws and erases the guide lines by the same exclusive-or call, so the flags must match what is
 * on screen.
 */
#include "cedit/tracker.h"
#include "cedit/chartview.h"

CTracker::CTracker(CChartView* view) : pView(view), fShown(0), fDrawn(0) {}

void CTracker::Toggle()
{
    if (fShown && pView) pView->DrawGuides(point, gdBOTH);
    fDrawn = SHORT(!fDrawn);
}

void CTracker::Show()
{
    if (fShown) Hide();
    fShown = 1;
    if (!fDrawn) Toggle();
}

void CTracker::Hide()
{
    // Erase while fShown is still set, because Toggle draws nothing without it.
    if (fDrawn) Toggle();
    fShown = 0;
}

void CTracker::Move(const CVirtPoint& p)
{
    if (p == point) return;
    SHORT which = SHORT((p.x != point.x ? gdVERT : 0) + (p.y != point.y ? gdHORZ : 0));
    if (fDrawn && pView) {
        pView->DrawGuides(point, which);
        pView->DrawGuides(p, which);
    }
    point = p;
}
