// The router of squared lines: a short-lived job that lays out the horizontal and vertical legs of
// a line from its first to its last point, leaving and entering the objects at its ends on given
// sides and keeping a margin around them. The constructor gathers what it needs, routes at once
// and puts the new points in the line; the caller then destroys the job. The ways of laying out
// the legs are in routestrat.cpp.
#pragma once
#include "core/virtual.h"
#include "platform/kernel/wintypes.h"

class CLineObj;
class CObject;

// The way a route was laid out.
enum : SHORT {
    rsNONE = 0,       // nothing routed: the line has no points
    rsSTRAIGHT,       // an end had no side to leave by: its two ends joined directly
    rsAPART,          // route rectangles apart
    rsONEENDFREE,     // overlapping, one end free
    rsFACING,         // overlapping, the ends facing each other
    rsCORNER,         // overlapping, one corner joins the ends
    rsAROUNDUNION,    // overlapping, around both route rectangles
    rsLOOP,           // both ends on one object
    rsBETWEENLINES,   // both ends on lines
};

class CLineRouter {
public:
    enum { kMaxRoutePoints = 16 };

    // Routes the line's path from its first to its last point between the objects given, leaving
    // and entering by the sides given (the line tasks, while the user drags).
    CLineRouter(CLineObj* line, CObject* src, SHORT srcSide, CObject* dst, SHORT dstSide);
    // Routes the line from start to end between the objects its ends are attached to, by the
    // sides its path keeps, else the sides the objects report, else those of its end segments.
    CLineRouter(CLineObj* line, CPoint16 start, CPoint16 end);
    ~CLineRouter();
    CLineRouter(const CLineRouter&) = delete;
    CLineRouter& operator=(const CLineRouter&) = delete;

    // The point one unit outside r on that side; any other side leaves it unchanged.
    static CPoint16 PointOutside(CPoint16 pt, const CRect16& r, SHORT side);

    SHORT GetStrategy() const { return strategy; }
    // The line took the new points (0 when memory was short and it kept its own).
    BOOL IsPlaced() const { return fPlaced; }

    CLineObj* pLineObj;
    CPoint16 startPt;
    CPoint16 endPt;
    CObject* pSrcObj;     // null for a free end
    CObject* pDstObj;
    CLineObj* pSrcLine;   // the objects when they are lines
    CLineObj* pDstLine;
    SHORT srcSide;        // where the route leaves its current start point; turns as it goes
    SHORT dstSide;        // where it enters its current end point
    SHORT fSrcHorizontal;
    SHORT fDstHorizontal;
    SHORT routeMargin;    // the room kept around an object: twice the grid step
    SHORT clearance;      // the least gap worth splitting: the grid step
    CRect16 srcBounds{0, 0, 0, 0};
    CRect16 srcRouteRect{0, 0, 0, 0};   // the rectangle the route keeps out of
    CRect16 dstBounds{0, 0, 0, 0};
    CRect16 dstRouteRect{0, 0, 0, 0};

private:
    void Route();
    void BuildRouteRects();
    // A side that is none of the four becomes that of the line's end segment.
    void SettleSides();
    void PlaceRoute();

    // routestrat.cpp
    void RouteApart();
    void RouteOverlapping();
    void RouteOneEndFree();
    void RouteFacing();
    void RouteAroundUnion();
    void RouteLoop();
    void RouteBetweenLines();
    // The one corner that joins S and E leaving and entering by their sides, if there is one.
    BOOL SingleCorner(CPoint16& corner) const;
    BOOL RouteCorner(CPoint16 corner, BOOL squared);

    void Append(CPoint16 p);
    static CRect16 Grown(const CRect16& r, int by);
    static CRect16 PointRect(CPoint16 p) { return CRect16(p.x, p.y, p.x, p.y); }

    CPoint16 route[kMaxRoutePoints];
    SHORT routeQty;
    SHORT strategy;
    BOOL16 fFailed;   // a working path could not be had: the line keeps its points
    BOOL16 fPlaced;
};
