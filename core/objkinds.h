// The kinds of chart object the program is built with, registered with the object factory by the
// one function the program and the tests call.
#pragma once

// Shapes, free texts, lines, bitmaps and metafile pictures.
void RegisterChartObjectKinds();
