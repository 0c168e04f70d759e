// What tarnivel-cli does, on streams handed to it, so that the program, its tests and the
// benchmark run the same code.
#pragma once

#include <string>
#include <vector>

#include "streams.h"

// Parses args (the arguments after the program name), does what they ask and returns the exit
// status (options.h). Usage errors and internal errors are reported on Err.
int RunCommandLine(const std::vector<std::string>& args, const TCliStreams& streams);
