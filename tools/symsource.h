// Symbol sources: the text form of a template symbol, read into a CSymbol built from the core's
// own primitives. A source holds, one item a line ('#' starts a comment):
//
//   name TEXT               the symbol's name (at most 39 bytes)
//   design L T R B          the natural frame, centred on (0, 0)
//   size W H                the default size in grid steps
//   shadow N                shadow mode 0 to 4
//   minprop X               least proportion, a decimal number (1 for shapes that stay round)
//   parametric              coordinates are expressions over the frame, not design units
//   path [solid|dash|dot|none]   a primitive with its line style, up to "end":
//     move X Y  /  line X Y  /  curve X Y  /  close
//                           a move starts a figure; curve points come in threes (two controls
//                           and the end); close returns to the figure's first point, as an edge
//                           or as the end of a curve
//   wrap X1 Y1 X2 Y2        the rectangle the text wraps in
//   attach X Y              an attach point, as many as there are
//
// A coordinate is an integer, or in a parametric symbol an expression without blanks over the
// frame's L, T, R, B, its width W, height H and centre CX, CY, with + - * / and parentheses,
// evaluated as the core evaluates expressions (32-bit, division truncating toward zero).
#pragma once
#include <string>

class CSymbol;

// The symbol of a source file; null, with the reason in error ("file:line: ..."), when the source
// is wrong or memory is short.
CSymbol* ReadSymbolSource(const std::string& path, std::string& error);
