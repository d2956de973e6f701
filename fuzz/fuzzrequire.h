#pragma once
// What a fuzz target holds true of every input; libFuzzer keeps the input
// that breaks it.

#include <cstdlib>

inline void require(bool condition)
{
    if (!condition)
        std::abort();
}
