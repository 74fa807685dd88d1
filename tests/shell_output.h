// A shell command's standard output, for tests that look at the program from outside.
#pragma once

#include <string>

std::string shell_output(const std::string& command);
