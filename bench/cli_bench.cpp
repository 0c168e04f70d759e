// tarnivel-cli's throughput: --table in rows per second, and batch mode in expressions per second,
// both writing to /dev/null through the program's own code (RunCommandLine).
//
// CliTable/n prints the table of an expression over n variables; CliClassify/n counts its true rows
// over the same rows without printing, which shows how much of a table is evaluation and how much
// is writing. CliTableCsv100KB/n writes the CSV table of a 100 KB expression over n variables and
// compares it with --simplify of the same expression, which builds the same table. CliBatch evaluates
// generated lines of 10 to 60 characters, every variable bound by
// --set; CliBatchQuiet does the same with --quiet.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "tool.h"

namespace {

const std::string kNot = "\u00AC";

// A, B, ... Z, AA, AB, ...: the i-th variable name.
std::string Name(int i) {
  std::string name(1, static_cast<char>('A' + i % 26));
  return i < 26 ? name : std::string(1, static_cast<char>('A' + i / 26 - 1)) + name;
}

// An expression over n variables that uses every operator and brackets:
// (A & ¬B ^ C) & (D & ¬E ^ F) ^ ...
std::string TableExpression(int n) {
  std::string expression;
  for (int i = 0; i < n; i += 3) {
    std::string group = Name(i);
    if (i + 1 < n) group += " & " + kNot + Name(i + 1);
    if (i + 2 < n) group += " ^ " + Name(i + 2);
    if (i > 0) expression += (i / 3) % 2 ? " & " : " ^ ";
    expression += "(" + group + ")";
  }
  return expression;
}

// Streams on /dev/null for the output and the error stream.
struct TSink {
  TCliStreams streams;
  TSink() {
    streams.Out = std::fopen("/dev/null", "w");
    streams.Err = streams.Out;
  }
  ~TSink() { std::fclose(streams.Out); }
};

void RunTable(benchmark::State& state, const char* mode) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<std::string> args = {mode, "-q", TableExpression(n)};
  TSink sink;
  for (auto _ : state) {
    const int status = RunCommandLine(args, sink.streams);
    if (status > 3) state.SkipWithError("tarnivel-cli failed");
  }
  state.SetItemsProcessed(state.iterations() * (std::int64_t{1} << n));
  state.counters["rows"] = static_cast<double>(std::int64_t{1} << n);
}

void CliTable(benchmark::State& state) { RunTable(state, "--table"); }
void CliClassify(benchmark::State& state) { RunTable(state, "--classify"); }
BENCHMARK(CliTable)->Arg(8)->Arg(16)->Arg(20)->Arg(24)->Unit(benchmark::kMillisecond);
BENCHMARK(CliClassify)->Arg(8)->Arg(16)->Arg(20)->Arg(24)->Unit(benchmark::kMillisecond);

// About 100 KB over the n variables A, B, ...: groups such as (A & ¬F ^ K) of variables drawn from a
// fixed seed, joined by & and ^.
std::string LargeExpression(int n) {
  std::mt19937 random(24);
  std::string expression;
  while (expression.size() < 100'000) {
    if (!expression.empty()) expression += random() % 2 ? " & " : " ^ ";
    expression += '(';
    for (int k = 0; k < 3; ++k) {
      if (k > 0) expression += k == 1 ? " & " : " ^ ";
      if (random() % 2) expression += kNot;
      expression += Name(static_cast<int>(random() % static_cast<unsigned>(n)));
    }
    expression += ')';
  }
  return expression;
}

double WallMilliseconds(const std::vector<std::string>& args, const TCliStreams& streams) {
  const auto start = std::chrono::steady_clock::now();
  RunCommandLine(args, streams);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// --table --format csv of a 100 KB expression over n variables, against --simplify of the same
// expression, whose first stage builds the same table by the same block evaluation; one run of
// each per iteration, in the same stretch. table_ms and simplify_ms are the medians of the wall
// times, x_simplify their ratio.
void CliTableCsv100KB(benchmark::State& state) {
  const std::string expression = LargeExpression(static_cast<int>(state.range(0)));
  const std::vector<std::string> table = {"--table", "--format", "csv", "-q", expression};
  const std::vector<std::string> simplify = {"--simplify", "-q", expression};
  TSink sink;
  std::vector<double> tables, simplifies;
  for (auto _ : state) {
    tables.push_back(WallMilliseconds(table, sink.streams));
    state.PauseTiming();
    simplifies.push_back(WallMilliseconds(simplify, sink.streams));
    state.ResumeTiming();
  }
  std::sort(tables.begin(), tables.end());
  std::sort(simplifies.begin(), simplifies.end());
  const double tableMs = tables[tables.size() / 2], simplifyMs = simplifies[simplifies.size() / 2];
  state.counters["table_ms"] = tableMs;
  state.counters["simplify_ms"] = simplifyMs;
  state.counters["x_simplify"] = tableMs / simplifyMs;
}
BENCHMARK(CliTableCsv100KB)->Arg(20)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CliTableCsv100KB)->Arg(24)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Lines of expressions over the variables A to H, from a fixed seed.
std::string BatchInput(int lines) {
  std::mt19937 random(5);
  std::string input;
  for (int line = 0; line < lines; ++line) {
    const int operands = 2 + static_cast<int>(random() % 8);
    for (int k = 0; k < operands; ++k) {
      if (k > 0) input += random() % 2 ? " & " : " ^ ";
      if (random() % 4 == 0) input += kNot;
      input += random() % 5 == 0 ? (random() % 2 ? "TRUE" : "false")
                                 : std::string(1, static_cast<char>('a' + random() % 8));
    }
    input += '\n';
  }
  return input;
}

void RunBatch(benchmark::State& state, bool quiet) {
  constexpr int kLines = 10000;
  std::string input = BatchInput(kLines);
  std::vector<std::string> args;
  for (char name = 'a'; name <= 'h'; ++name)
    args.insert(args.end(), {"-s", std::string(1, name) + "=" + (name % 2 ? "TRUE" : "FALSE")});
  if (quiet) args.push_back("-q");
  TSink sink;
  for (auto _ : state) {
    sink.streams.In = fmemopen(input.data(), input.size(), "r");
    const int status = RunCommandLine(args, sink.streams);
    std::fclose(sink.streams.In);
    if (status != 0) state.SkipWithError("a line failed");
  }
  state.SetItemsProcessed(state.iterations() * kLines);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}

void CliBatch(benchmark::State& state) { RunBatch(state, false); }
void CliBatchQuiet(benchmark::State& state) { RunBatch(state, true); }
BENCHMARK(CliBatch)->Unit(benchmark::kMillisecond);
BENCHMARK(CliBatchQuiet)->Unit(benchmark::kMillisecond);

}  // namespace
