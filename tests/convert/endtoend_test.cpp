// A chart of the predecessor with a dozen shapes and their texts imported whole: the chart as text
// against its golden file, then saved as a chart of this program, opened again and the same.
#include "convert/convopen.h"
#include "core/cchart.h"
#include "core/sessionstamp.h"
#include "core/settings.h"
#include "core/sharedfile.h"
#include "tests/convert/chartdump.h"
#include "tests/convert/convworld.h"
#include "tests/convert/sample.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

class EndToEnd : public CConvertWorld {
protected:
    void SetUp() override
    {
        fRealFonts = true;
        CConvertWorld::SetUp();
        gSession.prefs.SetUserName("Bea");
        gSessionStamp.Get();
    }
};

const std::string kGolden = std::string(TANDRIL_TEST_DATA) + "/convert/sample.txt";

}  // namespace

TEST_F(EndToEnd, ADozenShapesToTheirGoldenTextAndBackFromAChartFile)
{
    std::string path = File("sample.tdd", v3chart::Tdd(sample::Chart()));
    std::string saved = Path("SAMPLE.TDC");
    std::string dump;
    {
        CChart chart;
        ASSERT_TRUE(ConvertChartFile(path.c_str(), chart));
        dump = DescribeChart(chart);
        // TANDRIL_UPDATE_GOLDEN=1 writes the golden file anew, for a person to read before it is kept.
        if (std::getenv("TANDRIL_UPDATE_GOLDEN")) std::ofstream(kGolden) << dump;
        EXPECT_EQ(dump, ReadAll(kGolden));
        EXPECT_GE(chart.ItemQty(), 12);
        EXPECT_FALSE(chart.IsModified() && !chart.IsUntitled());
        CChartFile* file = new CChartFile;
        ASSERT_EQ(file->Create(saved.c_str(), CSharedFile::kChartMagic), CSharedFile::shCREATED);
        ASSERT_TRUE(chart.SaveAs(file));
    }
    CChart again;
    ASSERT_TRUE(again.Open(saved.c_str()));
    EXPECT_EQ(DescribeChart(again), dump);
    EXPECT_EQ(ShownMessageQty(), 0);
}
