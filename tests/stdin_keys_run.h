// Keys read through StdinKeys, as the program reads them, until the input ends.
#pragma once

#include <vector>

#include "stdin_keys.h"

// The characters READKEY delivers for every key from `input` (UTF-8), read through StdinKeys
// into the console over an in-memory screen.
std::vector<int> keys_until_the_end(Platforms::StdinInput input = {});
