// The world of the custom shape tests: the import's pens as a job sets them up, and the
// custom shapes' reports ready to show once again.
#pragma once
#include "convert/convjob.h"
#include "convert/custoutline.h"
#include "core/cchart.h"
#include "tests/convert/convworld.h"

class CCustomWorld : public CConvertWorld {
protected:
    void SetUp() override
    {
        CConvertWorld::SetUp();
        CChart chart;
        CConvertJob pens(nullptr, &chart);
        ResetCustMessages();
    }
};
