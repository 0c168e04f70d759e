// The SAT path as a user meets it: tarnivel-cli --classify and --equiv run as whole processes, the
// reading, checks, compilation and encoding included, beside the standalone CaDiCaL program on the
// same formula's clauses (when `cadical` is on the PATH; without it, tarnivel-cli's figures alone).
//
// SatCli/<mode>/<formula>: the pigeonhole problem of p pigeons in p - 1 holes, and random 3-SAT of n
// variables at 4.26 distinct clauses per variable (seeds 1 to 3), each written as a product of sums; the
// DIMACS file numbers the variables in order of first occurrence, as an encoder reading the
// expression does. --classify decides it; --equiv compares it with FALSE (equivalent exactly when it
// is unsatisfiable). Each iteration runs both programs in turn: ms and cadical_ms are the median
// wall times, x_cadical the median of the ratios pair by pair. TARNIVEL_CLI_BASELINE=PATH runs that
// tarnivel-cli too (an older build, say) and adds baseline_ms and x_baseline.
//
// SatCliLarge/<case>: --equiv of two expressions of about 1 MB over 100,000 variables (the bench
// pair of analysis_bench: a rewriting, and the rewriting with one operator changed; and groups
// rewritten by distributing AND over OR, which share no gate), and of two
// groupings of one parity of 40 variables (a balanced tree over the variables in order and over
// a shuffled order), in wall milliseconds of the whole process.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

extern char** environ;

namespace {

const std::string kNot = "\u00AC";

// A program found on the PATH, or empty.
std::string OnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string rest = path != nullptr ? path : "";
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string dir = rest.substr(0, colon);
    rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
    const std::string candidate = dir + "/" + name;
    if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// The wall milliseconds of one run of the program with args, its output thrown away; negative when
// it could not be started or was killed.
double RunMilliseconds(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return -1;
  int status = 0;
  waitpid(child, &status, 0);
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return WIFEXITED(status) ? ms : -1;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// A clause list over variables 1, 2, ... and the name of each variable in the expression.
struct TFormula {
  std::vector<std::vector<int>> Clauses;
  std::string Prefix;
};

std::string Letters(int i) {
  std::string text;
  for (int k = 0; k < 3; ++k, i /= 26) text += static_cast<char>('A' + i % 26);
  return text;
}

TFormula Pigeonhole(int pigeons) {
  const int holes = pigeons - 1;
  auto var = [&](int p, int h) { return p * holes + h + 1; };
  TFormula formula{{}, "P"};
  for (int p = 0; p < pigeons; ++p) {
    formula.Clauses.emplace_back();
    for (int h = 0; h < holes; ++h) formula.Clauses.back().push_back(var(p, h));
  }
  for (int h = 0; h < holes; ++h) {
    for (int p = 0; p < pigeons; ++p) {
      for (int q = p + 1; q < pigeons; ++q) formula.Clauses.push_back({-var(p, h), -var(q, h)});
    }
  }
  return formula;
}

TFormula Random3Sat(int variables, std::uint32_t seed) {
  std::mt19937 random(seed);
  TFormula formula{{}, "X"};
  std::set<std::vector<int>> seen;
  const int clauses = static_cast<int>(4.26 * variables + 0.5);
  for (int c = 0; c < clauses; ++c) {
    std::vector<int> clause;
    while (clause.size() < 3) {
      const int v = 1 + static_cast<int>(random() % static_cast<unsigned>(variables));
      if (std::find_if(clause.begin(), clause.end(), [&](int l) { return std::abs(l) == v; }) != clause.end())
        continue;
      clause.push_back(random() % 2 ? v : -v);
    }
    // No clause twice (in any order of its literals): a repeated clause says nothing, and the
    // encoder drops it, which sends a search on another path.
    std::vector<int> sorted = clause;
    std::sort(sorted.begin(), sorted.end());
    if (!seen.insert(sorted).second) {
      --c;
      continue;
    }
    formula.Clauses.push_back(clause);
  }
  return formula;
}

// Writes the formula as an expression (UTF-8) and as DIMACS, its variables numbered in order of
// first occurrence.
void WriteFormula(const TFormula& formula, const std::string& expressionPath, const std::string& dimacsPath) {
  std::map<int, int> number;
  for (const auto& clause : formula.Clauses) {
    for (int literal : clause) number.try_emplace(std::abs(literal), static_cast<int>(number.size()) + 1);
  }
  std::ofstream expression(expressionPath), dimacs(dimacsPath);
  dimacs << "p cnf " << number.size() << ' ' << formula.Clauses.size() << '\n';
  bool first = true;
  for (const auto& clause : formula.Clauses) {
    expression << (first ? "(" : " & (");
    first = false;
    for (std::size_t i = 0; i < clause.size(); ++i) {
      expression << (i ? " ^ " : "") << (clause[i] < 0 ? kNot : "") << formula.Prefix
                 << Letters(std::abs(clause[i]));
      dimacs << (clause[i] < 0 ? -number[std::abs(clause[i])] : number[std::abs(clause[i])]) << ' ';
    }
    expression << ')';
    dimacs << "0\n";
  }
}

std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() /
          ("tarnivel-sat-bench-" + std::to_string(getpid()) + "-" + name))
      .string();
}

std::string Baseline() {
  const char* baseline = std::getenv("TARNIVEL_CLI_BASELINE");
  return baseline != nullptr ? baseline : "";
}

void RunSatCli(benchmark::State& state, const std::string& mode, const TFormula& formula,
               const std::string& name) {
  const std::string expression = TempPath(name + ".txt"), dimacs = TempPath(name + ".cnf");
  WriteFormula(formula, expression, dimacs);
  const std::string cadical = OnPath("cadical"), baseline = Baseline();
  auto command = [&](const std::string& program) {
    std::vector<std::string> args = {program, "-q", "-f", expression};
    if (mode == "classify") {
      args.insert(args.begin() + 1, "--classify");
    } else {
      args.insert(args.end(), {"--equiv", "FALSE"});
    }
    return args;
  };
  std::vector<double> ours, theirs, ratios, olds, oldRatios;
  for (auto _ : state) {
    const double ms = RunMilliseconds(command(TARNIVEL_CLI_PATH));
    if (ms < 0) {
      state.SkipWithError("tarnivel-cli failed");
      break;
    }
    ours.push_back(ms);
    state.PauseTiming();
    if (!cadical.empty()) {
      const double other = RunMilliseconds({cadical, "-q", dimacs});
      theirs.push_back(other);
      ratios.push_back(ms / other);
    }
    if (!baseline.empty()) {
      const double old = RunMilliseconds(command(baseline));
      olds.push_back(old);
      oldRatios.push_back(ms / old);
    }
    state.ResumeTiming();
  }
  std::filesystem::remove(expression);
  std::filesystem::remove(dimacs);
  if (ours.empty()) return;
  state.counters["ms"] = Median(ours);
  if (!theirs.empty()) {
    state.counters["cadical_ms"] = Median(theirs);
    state.counters["x_cadical"] = Median(ratios);
  }
  if (!olds.empty()) {
    state.counters["baseline_ms"] = Median(olds);
    state.counters["x_baseline"] = Median(oldRatios);
  }
}

// The large pairs of --equiv.
struct TLargePair {
  std::string Left, Right;
};

std::string Name(int i) {
  std::string text = "VX";
  for (int k = 0; k < 4; ++k, i /= 26) text += static_cast<char>('A' + i % 26);
  return text;
}

TLargePair LargePair(bool changed) {
  TLargePair pair;
  std::vector<std::string> groups;
  for (int g = 0; g < 25'000; ++g) {
    const std::string a = Name(4 * g), b = Name(4 * g + 1), c = Name(4 * g + 2), d = Name(4 * g + 3);
    pair.Left += (g ? " ^ " : "") + ("(" + a + " & " + kNot + b + " ^ " + c + ") & " + d);
    groups.push_back(d + " & " + kNot + "(" + kNot + c + " & " + kNot + "(" + kNot + b + " & " + a + "))");
  }
  for (auto group = groups.rbegin(); group != groups.rend(); ++group)
    pair.Right += (pair.Right.empty() ? "" : " ^ ") + *group;
  if (changed) pair.Right.replace(pair.Right.rfind(" & "), 3, " ^ ");
  return pair;
}

// Groups A & (¬B ^ C) ^ D joined by &, against D ^ C & A ^ A & ¬B in the reverse order: no gate
// is shared, but each group is one function of four variables on both sides.
TLargePair DistributedPair() {
  TLargePair pair;
  std::vector<std::string> groups;
  for (int g = 0; g < 25'000; ++g) {
    const std::string a = Name(4 * g), b = Name(4 * g + 1), c = Name(4 * g + 2), d = Name(4 * g + 3);
    pair.Left += (g ? " & " : "") + ("(" + a + " & (" + kNot + b + " ^ " + c + ") ^ " + d + ")");
    groups.push_back("(" + d + " ^ " + c + " & " + a + " ^ " + a + " & " + kNot + b + ")");
  }
  for (auto group = groups.rbegin(); group != groups.rend(); ++group)
    pair.Right += (pair.Right.empty() ? "" : " & ") + *group;
  return pair;
}

std::string Parity(const std::vector<std::string>& names, std::size_t first, std::size_t last) {
  if (last - first == 1) return names[first];
  const std::size_t middle = (first + last) / 2;
  const std::string a = Parity(names, first, middle), b = Parity(names, middle, last);
  return "(" + a + ") & " + kNot + "(" + b + ") ^ " + kNot + "(" + a + ") & (" + b + ")";
}

TLargePair ParityPair(int variables) {
  std::vector<std::string> names;
  for (int i = 0; i < variables; ++i) names.push_back(Name(i));
  TLargePair pair;
  pair.Left = Parity(names, 0, names.size());
  std::shuffle(names.begin(), names.end(), std::mt19937(1));
  pair.Right = Parity(names, 0, names.size());
  return pair;
}

// The baseline runs too unless withBaseline is false (an older build's plain search on the parity
// takes minutes).
void RunLarge(benchmark::State& state, const TLargePair& pair, const std::string& name,
              bool withBaseline = true) {
  const std::string left = TempPath(name + "-left.txt"), right = TempPath(name + "-right.txt");
  std::ofstream(left) << pair.Left;
  std::ofstream(right) << pair.Right;
  const std::string baseline = withBaseline ? Baseline() : "";
  std::vector<double> ours, olds, ratios;
  for (auto _ : state) {
    const double ms = RunMilliseconds({TARNIVEL_CLI_PATH, "-q", "-f", left, "--equiv-file", right});
    if (ms < 0) {
      state.SkipWithError("tarnivel-cli failed");
      break;
    }
    ours.push_back(ms);
    if (!baseline.empty()) {
      state.PauseTiming();
      const double old = RunMilliseconds({baseline, "-q", "-f", left, "--equiv-file", right});
      olds.push_back(old);
      ratios.push_back(ms / old);
      state.ResumeTiming();
    }
  }
  std::filesystem::remove(left);
  std::filesystem::remove(right);
  if (ours.empty()) return;
  state.counters["ms"] = Median(ours);
  state.counters["MB"] = static_cast<double>(pair.Left.size() + pair.Right.size()) / 1e6;
  if (!olds.empty()) {
    state.counters["baseline_ms"] = Median(olds);
    state.counters["x_baseline"] = Median(ratios);
  }
}

// The formulas, and how many paired runs each takes (the slowest take tens of seconds a run).
const bool kRegistered = [] {
  struct TCase {
    std::string Name;
    TFormula Formula;
    int Iterations;
  };
  std::vector<TCase> cases;
  for (int pigeons = 8; pigeons <= 11; ++pigeons)
    cases.push_back({"pigeonhole" + std::to_string(pigeons), Pigeonhole(pigeons), pigeons < 11 ? 3 : 1});
  for (int n = 100; n <= 300; n += 50) {
    for (std::uint32_t seed = 1; seed <= 3; ++seed)
      cases.push_back(
          {"3sat" + std::to_string(n) + "-" + std::to_string(seed), Random3Sat(n, seed), n < 300 ? 3 : 1});
  }
  for (const std::string mode : {"classify", "equiv"}) {
    for (const TCase& c : cases) {
      benchmark::RegisterBenchmark(
          ("SatCli/" + mode + "/" + c.Name).c_str(),
          [=](benchmark::State& state) { RunSatCli(state, mode, c.Formula, c.Name); })
          ->Iterations(c.Iterations)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
    }
  }
  benchmark::RegisterBenchmark("SatCliLarge/equivalent1MB",
                               [](benchmark::State& state) { RunLarge(state, LargePair(false), "same"); })
      ->Iterations(5)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("SatCliLarge/changed1MB",
                               [](benchmark::State& state) { RunLarge(state, LargePair(true), "changed"); })
      ->Iterations(5)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark(
      "SatCliLarge/distributed1MB",
      [](benchmark::State& state) { RunLarge(state, DistributedPair(), "distributed"); })
      ->Iterations(3)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark(
      "SatCliLarge/parity40",
      [](benchmark::State& state) { RunLarge(state, ParityPair(40), "parity", false); })
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  return true;
}();

}  // namespace
