// Laying out 1000 paragraphs of 200 words through the font manager with its fixed-width back-end
// (parse, wrap, align: the streams are taken down outside the timing), beside measuring the same
// characters once through the manager alone: the ratio of the two is the cost of the layout over
// bare measuring. The whole round trip (layout, MakeText, taking the streams down) and the
// layout with drawing are reported beside.
#include "cedit/fontmgr.h"
#include "cedit/scrdev.h"
#include "core/textstream.h"
#include "platform/gdi/gdi.h"
#include "tests/cedit/fontfake.h"
#include "tests/pixeldc.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

CFakeFontBackEnd gBackEnd(7);

const std::string& Paragraphs()
{
    static std::string text;
    if (text.empty()) {
        const char* words[] = {"chart", "a", "shape", "connects", "to", "lines", "routed", "around"};
        for (int p = 0; p < 1000; ++p) {
            for (int w = 0; w < 200; ++w) {
                text += words[(p + w) % 8];
                text += w == 199 ? '\r' : ' ';
            }
        }
    }
    return text;
}

// Fonts from the fixed-width back-end; output on a screen device over an image.
void StartFonts()
{
    static bool started = false;
    if (started) return;
    SetFontBackEnd(&gBackEnd);
    gFontMgr.Init();
    gFontMgr.Start();
    // Kept for the whole run: never destroyed while it holds its DC.
    CPixelDC* surface = new CPixelDC(1600, 1000);
    CScreenDevice* dev = new CScreenDevice;
    dev->SetViewportExt(300, 300);
    dev->SetSize(1600, 1000);
    dev->SetDC(surface->hdc);
    gpDevice = dev;
    started = true;
}

std::unique_ptr<CText> Plain(const std::string& chars)
{
    // Built by hand: one line per paragraph as a stored text carries it.
    auto t = std::make_unique<CText>(WORD(2));
    CText::minGrow = 4096;
    t->InsertPos(0, 0, 0);
    t->InsertFont(WORD(t->used - 2), 0);
    t->InsertColor(WORD(t->used - 2), 0xFD00);
    for (char c : chars) {
        if (!t->InsertChar(WORD(t->used - 2), BYTE(c))) break;
        if (c == '\r') t->InsertPos(WORD(t->used - 2), 0, 0);
    }
    t->InsertChar(WORD(t->used - 2), chEOT);
    CText::minGrow = 1;
    t->formatRect = CRect16(0, 0, 1499, 999);
    t->justify = jfLEFT | jfTOP;
    return t;
}

// A text holds at most 32000 bytes: the paragraphs go through in texts of 20 paragraphs.
std::vector<std::unique_ptr<CText>>& Texts()
{
    static std::vector<std::unique_ptr<CText>> texts;
    if (texts.empty()) {
        const std::string& all = Paragraphs();
        size_t start = 0;
        while (start < all.size()) {
            size_t end = start;
            for (int p = 0; p < 20 && end < all.size(); ++p) end = all.find('\r', end) + 1;
            texts.push_back(Plain(all.substr(start, end - start)));
            start = end;
        }
    }
    return texts;
}

// Parsing, wrapping and aligning every text; each stream is taken down with the timing paused.
void BM_LayOut(benchmark::State& state)
{
    StartFonts();
    auto& texts = Texts();
    for (auto _ : state) {
        for (auto& t : texts) {
            CTextStream* s = new CTextStream(CVirtPoint(0, 0), *t);
            state.PauseTiming();
            if (!s->IsValid()) state.SkipWithError("layout");
            delete s;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(Paragraphs().size()));
}
BENCHMARK(BM_LayOut)->Unit(benchmark::kMillisecond);

// The round trip: layout, with fDraw drawing every line, writing back, taking down.
void RoundTrip(benchmark::State& state, bool fDraw)
{
    StartFonts();
    auto& texts = Texts();
    for (auto _ : state) {
        for (auto& t : texts) {
            CTextStream s(CVirtPoint(0, 0), *t);
            if (fDraw) s.Draw(1, 0);
            std::unique_ptr<CText> made(s.MakeText());
            benchmark::DoNotOptimize(made.get());
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(Paragraphs().size()));
}

void BM_RoundTrip(benchmark::State& state) { RoundTrip(state, false); }
void BM_LayOutAndDraw(benchmark::State& state) { RoundTrip(state, true); }
BENCHMARK(BM_RoundTrip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayOutAndDraw)->Unit(benchmark::kMillisecond);

void BM_MeasureOnce(benchmark::State& state)
{
    StartFonts();
    const std::string& all = Paragraphs();
    for (auto _ : state) {
        gFontMgr.SelectFont(0);
        int32_t width = 0;
        for (char c : all) {
            CCharABC abc;
            gFontMgr.GetCharABC(BYTE(c), abc);
            width += abc.a + abc.b + abc.c;
        }
        benchmark::DoNotOptimize(width);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(all.size()));
}
BENCHMARK(BM_MeasureOnce)->Unit(benchmark::kMillisecond);

}  // namespace
