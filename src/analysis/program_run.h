// One integer program of a covering table, as the CBC module runs it. The module (program_run.cpp,
// built as a shared object of its own) is loaded the first time a covering table needs it, so that
// a program that never minimises anything, such as a classification from the command line, does
// not pay for loading CBC and the numerical libraries it pulls in. This header is all the module
// and the library share: plain data, and one C entry point.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace analysis {

// A covering table numbered locally: rows of column numbers 0 to Columns - 1 (the table's TRows,
// spelled out so that the module needs no other header of the library).
struct TLocalTable {
  std::vector<std::vector<std::uint32_t>> Rows;
  std::size_t Columns = 0;
  std::uint64_t Entries = 0;
};

// Minimise Objective over the covers of Table with exactly MaxColumns columns (any number when 0),
// from the cover Start, within Pivots pivots after the root, branching first on the columns of the
// lowest Priorities (when given); Stop(Context) is polled at each node and ends the program when
// it returns true.
struct TRunRequest {
  const TLocalTable* Table = nullptr;
  const std::vector<double>* Objective = nullptr;
  std::size_t MaxColumns = 0;
  const std::vector<char>* Start = nullptr;
  std::int64_t Pivots = 0;
  bool (*Stop)(void* context) = nullptr;
  void* Context = nullptr;
  const std::vector<int>* Priorities = nullptr;
};

struct TRun {
  std::vector<char> Solution;  // empty when the program found none
  std::uint64_t Pivots = 0;    // after the root
  bool Proven = false;
};

}  // namespace analysis

// The module's entry point, looked up by this name.
#define TARNIVEL_RUN_PROGRAM_SYMBOL "tarnivel_run_cover_program"
extern "C" void tarnivel_run_cover_program(const analysis::TRunRequest* request, analysis::TRun* run);
