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
// pair of analysis_bench: a rewriting, and the rewriting with one operator changed; groups
// rewritten by distributing AND over OR, which share no gate; the same groups all joined into one
// flat OR, with and without one literal changed; and a sum of products against the same function
// factored, in groups of sixteen variables), of two groupings of one parity of 40 variables (a
// balanced tree over the variables in order and over a shuffled order), and of a parity of 64
// against its groups of four written flat, in wall milliseconds of the whole process. Each
// verdict is checked. Where ABC is installed (`berkeley-abc`), its `cec` runs on the same pair,
// written by the bench in ABC's equation format, after each run: abc_ms is its median wall time,
// x_abc the median of the ratios pair by pair, and its verdict must be ours. A run of ABC beyond
// TARNIVEL_ABC_SECONDS (30 unless set) is stopped and not repeated: its limit is taken for its
// time, and abc_limit is 1. A run of more than 5 s is not repeated either: one run settles a ratio
// that large.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// One run of a program: its wall milliseconds (negative when it could not be started or was
// killed) and its exit status.
struct TRun {
  double Ms = -1;
  int Status = -1;
};

// Runs the program with args, its standard output written to output (thrown away when empty) and
// its errors thrown away; killed after limitSeconds when that is positive (then Ms is the limit and
// Status -1).
TRun Run(const std::vector<std::string>& args, const std::string& output = {}, double limitSeconds = 0) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output.empty() ? "/dev/null" : output.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return {};
  int status = 0;
  if (limitSeconds > 0) {
    const auto deadline = start + std::chrono::duration<double>(limitSeconds);
    while (waitpid(child, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() >= deadline) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return {limitSeconds * 1000, -1};
      }
      usleep(2000);
    }
  } else {
    waitpid(child, &status, 0);
  }
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (!WIFEXITED(status)) return {};
  return {ms, WEXITSTATUS(status)};
}

// The wall milliseconds of one run of the program with args, its output thrown away; negative when
// it could not be started or was killed.
double RunMilliseconds(const std::vector<std::string>& args) { return Run(args).Ms; }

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

// The most seconds ABC's cec runs on one pair: TARNIVEL_ABC_SECONDS, 30 unless set.
double AbcSeconds() {
  const char* seconds = std::getenv("TARNIVEL_ABC_SECONDS");
  return seconds != nullptr ? std::atof(seconds) : 30;
}

// The large pairs of --equiv, and whether the two are equivalent.
struct TLargePair {
  std::string Left, Right;
  bool Equivalent = true;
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
  pair.Equivalent = !changed;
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

// Groups A & (¬B ^ C) ^ D against D ^ C & A ^ A & ¬B in the reverse order, all joined by ^ into
// one flat OR on each side, so that no group is an operand of its own: the OR of AND gates over
// three variables and of single variables on the left, of AND gates over two on the right. With
// changed, one group on the right reads ¬C for C.
TLargePair FlatOrPair(bool changed) {
  TLargePair pair;
  std::vector<std::string> groups;
  for (int g = 0; g < 25'000; ++g) {
    const std::string a = Name(4 * g), b = Name(4 * g + 1), c = Name(4 * g + 2), d = Name(4 * g + 3);
    pair.Left += (g ? " ^ " : "") + (a + " & (" + kNot + b + " ^ " + c + ") ^ " + d);
    const std::string flipped = changed && g == 12'345 ? kNot + c : c;
    groups.push_back(d + " ^ " + flipped + " & " + a + " ^ " + a + " & " + kNot + b);
  }
  for (auto group = groups.rbegin(); group != groups.rend(); ++group)
    pair.Right += (pair.Right.empty() ? "" : " ^ ") + *group;
  pair.Equivalent = !changed;
  return pair;
}

// A sum of products against the same function factored: groups of sixteen variables, each the
// AND of four ORs of four, (A ^ B ^ C ^ D) & (E ^ F ^ G ^ H) & ..., joined by ^ on the left; on
// the right each group multiplied out into its 256 products, and all of them joined by ^ into one
// flat OR, the groups in the reverse order. Each group is beyond what a truth table of its inputs
// proves cheaply, and the right side shares no gate with the left.
TLargePair FactoredPair(int groupCount) {
  TLargePair pair;
  std::vector<std::string> groups;
  for (int g = 0; g < groupCount; ++g) {
    std::vector<std::string> names;
    for (int i = 0; i < 16; ++i) names.push_back(Name(16 * g + i));
    std::string factored;
    for (int s = 0; s < 4; ++s) {
      factored += (s ? " & (" : "(") + names[4 * s] + " ^ " + names[4 * s + 1] + " ^ " + names[4 * s + 2] +
                  " ^ " + names[4 * s + 3] + ")";
    }
    pair.Left += (g ? " ^ " : "") + factored;
    std::string products;
    for (int p = 0; p < 256; ++p) {
      products += p ? " ^ " : "";
      for (int s = 0; s < 4; ++s) products += (s ? " & " : "") + names[4 * s + ((p >> (2 * s)) & 3)];
    }
    groups.push_back(products);
  }
  for (auto group = groups.rbegin(); group != groups.rend(); ++group)
    pair.Right += (pair.Right.empty() ? "" : " ^ ") + *group;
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

// A parity of 64 variables as a balanced tree over the variables in order, against the parities of
// its groups of four written flat, as the OR of their eight products, and joined by a balanced tree
// over the groups in a shuffled order.
TLargePair FlatParityPair() {
  std::vector<std::string> names;
  for (int i = 0; i < 64; ++i) names.push_back(Name(i));
  TLargePair pair;
  pair.Left = Parity(names, 0, names.size());
  std::vector<std::string> groups;
  for (std::size_t g = 0; g < 16; ++g) {
    std::string products;
    for (int p = 0; p < 16; ++p) {
      if (std::popcount(static_cast<unsigned>(p)) % 2 == 0) continue;
      products += products.empty() ? "" : " ^ ";
      for (std::size_t i = 0; i < 4; ++i)
        products += (i ? " & " : "") + ((p >> i) & 1 ? "" : kNot) + names[4 * g + i];
    }
    groups.push_back(products);
  }
  std::shuffle(groups.begin(), groups.end(), std::mt19937(1));
  pair.Right = Parity(groups, 0, groups.size());
  return pair;
}

// The pair as ABC's equation format, over the same inputs on both sides: & as *, ^ as +, ¬ as !.
std::string Equations(const std::string& expression, const std::vector<std::string>& inputs) {
  std::string text = "INORDER =";
  for (const std::string& input : inputs) text += " " + input;
  text += ";\nOUTORDER = F;\nF = ";
  for (std::size_t i = 0; i < expression.size(); ++i) {
    if (expression.compare(i, kNot.size(), kNot) == 0) {
      text += '!';
      i += kNot.size() - 1;
    } else {
      text += expression[i] == '&' ? '*' : expression[i] == '^' ? '+' : expression[i];
    }
  }
  return text + ";\n";
}

// The names in both expressions, each once, in order of first occurrence.
std::vector<std::string> Inputs(const TLargePair& pair) {
  std::vector<std::string> inputs;
  std::set<std::string> seen;
  for (const std::string* text : {&pair.Left, &pair.Right}) {
    for (std::size_t i = 0; i < text->size();) {
      if (std::isalnum(static_cast<unsigned char>((*text)[i])) == 0) {
        ++i;
        continue;
      }
      std::size_t end = i;
      while (end < text->size() && std::isalnum(static_cast<unsigned char>((*text)[end])) != 0) ++end;
      std::string name = text->substr(i, end - i);
      if (seen.insert(name).second) inputs.push_back(std::move(name));
      i = end;
    }
  }
  return inputs;
}

// The baseline runs too unless withBaseline is false (an older build's plain search on the parity
// takes minutes).
void RunLarge(benchmark::State& state, const TLargePair& pair, const std::string& name,
              bool withBaseline = true) {
  const std::string left = TempPath(name + "-left.txt"), right = TempPath(name + "-right.txt");
  std::ofstream(left) << pair.Left;
  std::ofstream(right) << pair.Right;
  const std::string baseline = withBaseline ? Baseline() : "";
  // ABC's cec on the same pair, from its equation format.
  const std::string abc = OnPath("berkeley-abc");
  const std::string leftEquations = TempPath(name + "-left.eqn"),
                    rightEquations = TempPath(name + "-right.eqn");
  const std::string abcOutput = TempPath(name + "-abc.txt");
  if (!abc.empty()) {
    const std::vector<std::string> inputs = Inputs(pair);
    std::ofstream(leftEquations) << Equations(pair.Left, inputs);
    std::ofstream(rightEquations) << Equations(pair.Right, inputs);
  }
  std::vector<double> ours, olds, ratios, abcs, abcRatios;
  bool abcTimedOut = false, abcSlow = false;
  for (auto _ : state) {
    const TRun run = Run({TARNIVEL_CLI_PATH, "-q", "-f", left, "--equiv-file", right});
    if (run.Ms < 0 || run.Status > 1) {
      state.SkipWithError("tarnivel-cli failed");
      break;
    }
    if ((run.Status == 0) != pair.Equivalent) {
      state.SkipWithError("tarnivel-cli gave the wrong verdict");
      break;
    }
    const double ms = run.Ms;
    ours.push_back(ms);
    state.PauseTiming();
    if (!baseline.empty()) {
      const double old = RunMilliseconds({baseline, "-q", "-f", left, "--equiv-file", right});
      olds.push_back(old);
      ratios.push_back(ms / old);
    }
    if (!abc.empty() && !abcTimedOut && !abcSlow) {
      const TRun theirs =
          Run({abc, "-c", "cec " + leftEquations + " " + rightEquations}, abcOutput, AbcSeconds());
      if (theirs.Status < 0 && theirs.Ms > 0) {
        // Beyond the limit: the limit stands for its time (x_abc is then at most what it says), and
        // it is not run again.
        abcTimedOut = true;
        abcs.push_back(theirs.Ms);
        abcRatios.push_back(ms / theirs.Ms);
        state.ResumeTiming();
        continue;
      }
      std::ifstream read(abcOutput);
      const std::string said((std::istreambuf_iterator<char>(read)), std::istreambuf_iterator<char>());
      const bool equivalent = said.find("Networks are equivalent") != std::string::npos;
      const bool different = said.find("NOT EQUIVALENT") != std::string::npos;
      if (theirs.Ms < 0 || equivalent == different) {
        state.SkipWithError("berkeley-abc gave no verdict");
        break;
      }
      if (equivalent != pair.Equivalent) {
        state.SkipWithError("berkeley-abc's verdict differs from tarnivel-cli's");
        break;
      }
      abcs.push_back(theirs.Ms);
      abcRatios.push_back(ms / theirs.Ms);
      abcSlow = theirs.Ms > 5000;
    }
    state.ResumeTiming();
  }
  for (const std::string& path : {left, right, leftEquations, rightEquations, abcOutput})
    std::filesystem::remove(path);
  if (ours.empty()) return;
  state.counters["ms"] = Median(ours);
  state.counters["MB"] = static_cast<double>(pair.Left.size() + pair.Right.size()) / 1e6;
  if (!olds.empty()) {
    state.counters["baseline_ms"] = Median(olds);
    state.counters["x_baseline"] = Median(ratios);
  }
  if (!abcRatios.empty()) {
    state.counters["abc_ms"] = Median(abcs);
    state.counters["x_abc"] = Median(abcRatios);
    if (abcTimedOut) state.counters["abc_limit"] = 1;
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
      // The runs of 100 variables take a few milliseconds, the start-up a good part of it: more pairs
      // settle their ratio.
      cases.push_back({"3sat" + std::to_string(n) + "-" + std::to_string(seed), Random3Sat(n, seed),
                       n == 100  ? 15
                       : n < 300 ? 3
                                 : 1});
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
  benchmark::RegisterBenchmark(
      "SatCliLarge/flatParity64",
      [](benchmark::State& state) { RunLarge(state, FlatParityPair(), "flat-parity", false); })
      ->Iterations(3)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("SatCliLarge/flatOr1MB",
                               [](benchmark::State& state) { RunLarge(state, FlatOrPair(false), "flat-or"); })
      ->Iterations(3)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark(
      "SatCliLarge/flatOrChanged1MB",
      [](benchmark::State& state) { RunLarge(state, FlatOrPair(true), "flat-or-changed"); })
      ->Iterations(3)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark(
      "SatCliLarge/factored1MB",
      [](benchmark::State& state) { RunLarge(state, FactoredPair(100), "factored"); })
      ->Iterations(3)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  return true;
}();

}  // namespace
