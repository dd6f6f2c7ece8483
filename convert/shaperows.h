// Where the text of a recognised shape lies: for the kind of shape (the shape id of the rule that
// matched), the rows of grid cells inside its outline, found from the shape's cell box and the
// points the rule recorded. Rows are cut to the inside of the box: a row that would reach past
// it (as the row rules of some kinds do on small drawings) keeps only its cells in the box.
#pragma once
#include "convert/textrange.h"

// The number of rows and a new array of them (BCFreeMem), null and 0 for a kind without text,
// for points the kind needs but the match did not record, or when memory is short.
int ShapeTextRows(const CRect16& box, const CPoint16* points, int pointQty, WORD shapeId, CTextRange** ppRows);
