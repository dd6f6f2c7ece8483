// For targets whose cost grows with the input: libFuzzer makes inputs of at most `maxLen`
// bytes unless the command line sets -max_len itself. Called from LLVMFuzzerInitialize, which
// libFuzzer runs before it reads its flags.
#pragma once
#include <cstring>
#include <string>
#include <vector>

inline void BoundInputLength(int* argc, char*** argv, size_t maxLen)
{
    for (int i = 1; i < *argc; i++)
        if (std::strncmp((*argv)[i], "-max_len=", 9) == 0)
            return;
    static std::string flag;
    static std::vector<char*> args;
    flag = "-max_len=" + std::to_string(maxLen);
    args.assign(*argv, *argv + *argc);
    args.push_back(flag.data());
    args.push_back(nullptr);
    *argv = args.data();
    ++*argc;
}
