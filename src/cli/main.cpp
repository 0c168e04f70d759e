// tarnivel-cli: the evaluator for terminals and scripts.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tool.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  TCliStreams streams;
  streams.InIsTerminal = isatty(fileno(stdin)) == 1;
  return RunCommandLine(args, streams);
}
