// A program killed while it saves a chart, again and again at random moments: after every kill
// the chart opens in a new program as the generation that was there or the one being saved,
// every object of it, the folder holds at most one temporary file, and the next save removes it.
// The moments come from a seed, printed with every failure; TANDRIL_KILL_SEED repeats a run.
#include "core/cchart.h"

#include "tests/cedit/chartfiles.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <thread>

using namespace charttest;
using namespace chartfiles;
using namespace sharedtmp;

namespace {

int SayNo(const CPromptInfo&) { return idNO; }

// Generation g: boxes that all carry g, as many as g asks for.
int CountOf(int g) { return 20 + g * 7 % 31; }

void MakeGeneration(CChart& chart, int g)
{
    chart.DeleteObjects(chart);
    chart.Commit();
    for (int i = 0; i < CountOf(g); i++) chart.AddLast(MakeBox(i * 30 % 900, i * 17 % 700, 20, 20, WORD(g)));
    chart.Commit();
}

// The generation the chart holds whole, or -1.
int GenerationOf(CChart& chart)
{
    int g = -1, n = 0;
    for (CObjIter it(chart); CObject* obj = it.Next(); n++) {
        if (obj->GetType() != otSHAPE || obj->GetState() != stsNORMAL) return -1;
        int tag = static_cast<CTestBox*>(obj)->tag;
        if (g >= 0 && tag != g) return -1;
        g = tag;
    }
    return g >= 0 && n == CountOf(g) ? g : -1;
}

void Send(int fd, int value)
{
    if (write(fd, &value, sizeof value) != sizeof value) _exit(3);
}

// Runs body in a child process; the values it sends come back, in order.
template <class F> std::vector<int> InChild(F body, pid_t* pPid = nullptr)
{
    int up[2];
    if (pipe(up) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        close(up[0]);
        SetMessagePresenter(SayNo);   // an odd counter is never read as it stands
        body(up[1]);
        _exit(0);
    }
    close(up[1]);
    if (pPid) *pPid = pid;
    std::vector<int> got;
    if (!pPid) {
        int v;
        while (read(up[0], &v, sizeof v) == sizeof v) got.push_back(v);
        close(up[0]);
        waitpid(pid, nullptr, 0);
    } else {
        got.push_back(up[0]);   // the caller reads and closes it
    }
    return got;
}

int TempFiles(const std::string& dir)
{
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        if (name.size() == 12 && name.compare(0, 3, "TD4") == 0 && name.compare(8, 4, ".TDC") == 0) n++;
    }
    return n;
}

TEST_F(ChartFiles, KilledSavesLeaveTheChartWhole)
{
    const char* given = std::getenv("TANDRIL_KILL_SEED");
    unsigned seed = given ? unsigned(std::strtoul(given, nullptr, 10)) : std::random_device{}();
    SCOPED_TRACE("TANDRIL_KILL_SEED=" + std::to_string(seed));
    RecordProperty("kill_seed", int(seed));
    std::mt19937 rng(seed);

    MakeGeneration(*pChart, 0);
    std::string path = SaveNew("kill.tdc");
    pChart->GetFile()->Close();

    const auto start = std::chrono::steady_clock::now();
    int kills = 0, generation = 0, inFlight = 0;
    while (kills < 60 && std::chrono::steady_clock::now() - start < std::chrono::seconds(40)) {
        SCOPED_TRACE("kill " + std::to_string(kills));
        // The saver: opens the chart, then saves one generation after the other, telling each.
        pid_t saver = -1;
        int fromSaver = InChild(
            [&](int fd) {
                CChart chart;
                int g = chart.Open(path.c_str()) ? GenerationOf(chart) : -1;
                Send(fd, g);
                if (g < 0) return;
                for (;;) {
                    MakeGeneration(chart, ++g);
                    if (!chart.Save()) _exit(4);
                    Send(fd, g);
                }
            },
            &saver)[0];
        int opened = -2;
        ASSERT_EQ(read(fromSaver, &opened, sizeof opened), ssize_t(sizeof opened));
        ASSERT_EQ(opened, generation);
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 4000)(rng)));
        kill(saver, SIGKILL);
        int status = 0;
        waitpid(saver, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself: " << status;
        int done = generation, v;
        while (read(fromSaver, &v, sizeof v) == sizeof v) done = v;
        close(fromSaver);
        kills++;

        // A new program opens the chart, counts the temporary files and saves once more.
        std::vector<int> seen = InChild([&](int fd) {
            CChart chart;
            Send(fd, chart.Open(path.c_str()) ? GenerationOf(chart) : -1);
            Send(fd, TempFiles(dir));
            Send(fd, chart.Save());
            Send(fd, TempFiles(dir));
        });
        ASSERT_EQ(seen.size(), 4u);
        EXPECT_TRUE(seen[0] == done || seen[0] == done + 1) << seen[0] << " after " << done;
        EXPECT_LE(seen[1], 1);
        EXPECT_EQ(seen[2], 1);
        EXPECT_EQ(seen[3], 0);
        if (seen[1]) inFlight++;
        if (seen[0] < 0) break;
        generation = seen[0];
    }
    EXPECT_GE(kills, 50);
    EXPECT_GT(generation, 0);   // saves went through between the kills
    EXPECT_GT(inFlight, 0);     // and some kills came in the middle of one
}

}  // namespace
