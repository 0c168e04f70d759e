// What tarnivel-cli does, on streams handed to it, so that the program, its tests and the
// benchmark run the same code.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct TCliStreams {
  std::FILE* In = stdin;
  std::FILE* Out = stdout;
  std::FILE* Err = stderr;
  // Whether In is a terminal: then each question shows a prompt on Err.
  bool InIsTerminal = false;
};

// Parses args (the arguments after the program name), does what they ask and returns the exit
// status (options.h). Usage errors and internal errors are reported on Err.
int RunCommandLine(const std::vector<std::string>& args, const TCliStreams& streams);
