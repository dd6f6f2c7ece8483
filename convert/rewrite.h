// The rewriting pass before the custom shapes: what is left of the old program's box and arrow
// drawing after the shapes and lines were taken out (outline pieces no rule took, arrowheads
// touching outlines, stray corners) is turned, cell by cell with its neighbours, into the custom
// characters the custom shapes are traced from, into other outline characters, or into blanks.
#pragma once
#include "core/virtual.h"
#include "resources/importrules.h"

class CChartFileReader;

// The eight steps to a cell's neighbours: up, left, right, down, up-left, up-right, down-right,
// down-left.
extern const CPoint16 gNeighbours[8];

// Applies the first group of the rule whose tests hold at the cell (x, y); 1 when one did.
int xlatChar(CChartFileReader& reader, const TXlatRule& rule, int x, int y);
