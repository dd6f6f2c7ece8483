/*
 * Fills the object factory's table with one entry for each chart object kind, pairing its type
 * with its creator; lines register themselves, as they need callbacks.
 */
#include "core/objkinds.h"

#include "core/cobject.h"
#include "core/objbitm.h"
#include "core/objline.h"
#include "core/objmeta.h"
#include "core/shapeobj.h"
#include "core/textobj.h"

void RegisterChartObjectKinds()
{
    RegisterObjectKind({otSHAPE, CShapeObj::Create, nullptr, nullptr});
    RegisterObjectKind({otTEXT, CTextObj::Create, nullptr, nullptr});
    RegisterObjectKind({otBITMAP, CBitmapObj::Create, nullptr, nullptr});
    RegisterObjectKind({otMETAFILE, CMetafileObj::Create, nullptr, nullptr});
    RegisterLineKind();
}
