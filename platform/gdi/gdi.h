// The whole drawing interface.
#pragma once
#include "platform/gdi/gditypes.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/mapping.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/region.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/metafile.h"
#include "platform/gdi/printdc.h"
