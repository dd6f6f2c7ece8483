// Help compiler: builds a help file from a folder of topics, one file N.md a context, its first
// line the topic's title ("# Title"). Links in the topics read topic:N; one to a context that no
// file gives stops the build.
//
//   helpgen OUT.HLP DIR
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>

int main(int argc, char** argv)
{
    if (argc != 3) { std::cerr << "usage: helpgen OUT.HLP DIR\n"; return 2; }
    std::map<long, std::string> topics;
    for (const auto& e : std::filesystem::directory_iterator(argv[2])) {
        if (e.path().extension() != ".md") continue;
        std::string stem = e.path().stem().string();
        char* end = nullptr;
        long ctx = std::strtol(stem.c_str(), &end, 10);
        if (stem.empty() || *end || ctx < 0 || ctx > 65535) { std::cerr << e.path() << ": name it CONTEXT.md\n"; return 1; }
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string text = ss.str();
        if (text.rfind("# ", 0) != 0) { std::cerr << e.path() << ":1: the title comes first, as \"# Title\"\n"; return 1; }
        topics[ctx] = text;
    }
    if (!topics.count(1000)) { std::cerr << argv[2] << ": topic 1000, the index, is missing\n"; return 1; }
    std::regex link("topic:([0-9]+)");
    for (auto& [ctx, text] : topics)
        for (std::sregex_iterator it(text.begin(), text.end(), link), none; it != none; ++it)
            if (!topics.count(std::atol((*it)[1].str().c_str()))) {
                std::cerr << argv[2] << "/" << ctx << ".md: link to a missing topic " << (*it)[1] << "\n";
                return 1;
            }
    std::ofstream out(argv[1], std::ios::binary);
    out << "TANDHELP 1\n";
    for (auto& [ctx, text] : topics) out << "@" << ctx << " " << text.size() << "\n" << text;
    return out ? 0 : 1;
}
