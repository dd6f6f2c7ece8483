// The product's group in the desktop's menu, from DefPMGroup and [PM Info].
#pragma once

// Makes the group and sends its items: 1 when all were accepted, 0 otherwise (no items are sent
// after a refused one).
int CreateProgmanGroup();

// Item `index`: its caption (the text before any ",icon"), and its program's path: the folder its
// file was installed into (or gSourceDir for a file of no entry when AddUser is on) and the file,
// or "{REPLACE}" / "{DELETE}" as they stand. Answers the icon number, -1 for an item to skip.
int ResolvePmItem(int index, char* caption, int captionSize, char* path, int pathSize);
