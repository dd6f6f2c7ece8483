// Compresses one file of the distribution:  szdd INPUT OUTPUT
// The header keeps the last character of INPUT's name, which the compressed name replaces by '_'.
#include "tools/szddpack.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: szdd INPUT OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot open\n";
        return 1;
    }
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        std::cerr << argv[1] << ": cannot read\n";
        return 1;
    }
    const char* base = std::strrchr(argv[1], '/');
    base = base ? base + 1 : argv[1];
    // "dist/app.exe" gives 'e'; a path that ends in '/' has an empty base and gives a zero byte.
    char missing = *base ? base[std::strlen(base) - 1] : '\0';
    std::vector<unsigned char> packed;
    if (!SzddCompress(data.data(), data.size(), missing, &packed)) {
        std::cerr << argv[1] << ": too large\n";
        return 1;
    }
    // Opened only after compression has succeeded, since opening empties an existing file.
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(packed.data()), std::streamsize(packed.size()));
    // Closing flushes the buffer, so the test below also sees write errors that show up only then.
    out.close();
    if (!out) {
        std::cerr << argv[2] << ": cannot write\n";
        return 1;
    }
    return 0;
}
