// The standard streams that tarnivel-cli reads and writes, handed to it so that the program, its
// tests and the benchmark run the same code on streams of their own.
#pragma once

#include <cstdio>

struct TCliStreams {
  std::FILE* In = stdin;
  std::FILE* Out = stdout;
  std::FILE* Err = stderr;
  // Whether In is a terminal: then each question shows a prompt on Err.
  bool InIsTerminal = false;
};
