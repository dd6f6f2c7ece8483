// The end-cap compiler: the outlines of the line ends, authored as text under resources/endcaps/,
// become the path records of the resources "ENDCAPS" 1 to 39 and the pictures 1000 to 1038 of
// the end-cap pickers, which the core's path renderer draws from the same records.
//
//   rcgen endcaps DATA.cpp PICTURES.txt FILE...
//
// DATA.cpp holds the typed-resource table (platform/user/impl/restables.h); PICTURES.txt holds
// the pictures in the text format of rcwindow.h, compiled with the other bitmaps.
//
// An outline file holds one or more outlines:
//   endcap ID          1 to 39
//   fill N             fill colour index (0: the line's pen colour; 253: white)
//   style N            style byte (bits 0-2 line style, bits 3-6 placement code)
//   rect L T R B       the bounding rectangle, which must be the extent of the points
//   point X Y          the next point (numbered from 0)
//   move I | edge I | curve I    the next vector, to point I (a curve takes three)
//   end
#pragma once
#include <cstdint>

#include <vector>

int RcEndCaps(const char* dataOut, const char* picturesOut, int argc, char** argv);

// The picker picture of an outline (null: the bare line), rows of '#' (black) and '.' (white).
enum { kCapPictureWidth = 24, kCapPictureHeight = 19 };
std::vector<std::vector<char>> CapPicture(const uint8_t* outline);
