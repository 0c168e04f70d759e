// The sweep of minimal forms: generated functions of 8 to 24 variables from fixed seeds, each
// minimised by tarnivel-cli (--simplify and --cnf, one process per form, as a user runs it), with
// per size and kind of function: the share proven minimal, the mean products and literals, the
// slowest run and the largest peak memory. Every form is checked against the function's truth
// table. Where an espresso program is named (--espresso PATH) its default heuristic minimises the
// same truth table, and the columns say on how many cases tarnivel's form has more products (or as
// many and more literals) than espresso's. --before PATH runs a second tarnivel-cli on the same
// cases, alternating with the first, so that both are measured in one run on the same machine.
//
//   minimise_sweep --cli build/bench/src/cli/tarnivel-cli [--before OLD] [--espresso PATH]
//                  [--seeds N] [--sizes 8,10,...] [--large] [--espresso-cache FILE]
//
// Kinds: m25, m50, m75 (sums of minterms, each row True with that probability), expr (a random
// expression tree of 4n leaves); with --large also, above 16 variables and on dense functions:
// p400 (400 random products), dense20/dense100/dense400/dense2000 (True on all rows but that
// many), parity (of 18 variables, the same for every seed).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "analysis.h"

extern char** environ;

namespace {

const std::string kNot = "\xC2\xAC";  // ¬ in UTF-8, as a user types it

std::string Name(int j) { return std::string(1, static_cast<char>('a' + j)); }

std::string Literal(int j, bool positive) { return (positive ? "" : kNot) + Name(j); }

// Every variable in order first, so that the columns are a, b, c, ...: "a & b & ... & FALSE ^ ...".
std::string Header(int n) {
  std::string text;
  for (int j = 0; j < n; ++j) text += Name(j) + " & ";
  return text + "FALSE";
}

std::string Minterm(std::uint32_t m, int n) {
  std::string text;
  for (int j = 0; j < n; ++j) text += (j ? " & " : "") + Literal(j, ((m >> (n - 1 - j)) & 1) != 0);
  return text;
}

std::string SumOfMinterms(int n, double density, std::mt19937_64& random) {
  std::bernoulli_distribution on(density);
  std::string text = Header(n);
  for (std::uint32_t m = 0; m < (1u << n); ++m) {
    if (on(random)) text += " ^ " + Minterm(m, n);
  }
  return text;
}

// A balanced tree whose levels alternate AND and OR (an unbalanced random tree mostly collapses to
// a constant), some subtrees negated.
std::string Tree(int leaves, int n, bool conjunction, std::mt19937_64& random) {
  if (leaves == 1) return Literal(static_cast<int>(random() % n), random() % 2 == 0);
  const int left = leaves / 2 + (leaves > 3 ? static_cast<int>(random() % 3) - 1 : 0);
  const std::string l = Tree(left, n, !conjunction, random);
  const std::string r = Tree(leaves - left, n, !conjunction, random);
  const std::string text = "(" + l + (conjunction ? " & " : " ^ ") + r + ")";
  return random() % 6 == 0 ? kNot + text : text;
}

std::string RandomExpression(int n, std::mt19937_64& random) {
  return Header(n) + " ^ " + Tree(4 * n, n, false, random);
}

// Above 16 variables espresso is given the products the function is written with (rows of 0, 1
// and -), not its truth table: these say whether they are its True rows or its False rows.
struct TCubes {
  std::vector<std::string> Rows;
  bool OnSet = true;
};

std::string RandomProducts(int n, int count, std::mt19937_64& random, TCubes& cubes) {
  std::string text = Header(n);
  for (int p = 0; p < count; ++p) {
    std::string product, row(static_cast<std::size_t>(n), '-');
    for (int j = 0; j < n; ++j) {
      if (random() % 2) continue;
      const bool positive = random() % 2 == 0;
      product += (product.empty() ? "" : " & ") + Literal(j, positive);
      row[static_cast<std::size_t>(j)] = positive ? '1' : '0';
    }
    if (!product.empty()) text += " ^ " + product;
    if (!product.empty()) cubes.Rows.push_back(row);
  }
  return text;
}

// The parity of the variables from first to last (inclusive), halves combined by (x & ¬y ^ ¬x & y).
std::string Parity(int first, int last) {
  if (first == last) return Name(first);
  const int middle = (first + last) / 2;
  const std::string x = Parity(first, middle), y = Parity(middle + 1, last);
  return "(" + x + ") & " + kNot + "(" + y + ") ^ " + kNot + "(" + x + ") & (" + y + ")";
}

std::string AllButRows(int n, int zeros, std::mt19937_64& random, TCubes& cubes) {
  std::string text = Header(n) + " ^ " + kNot + "(";
  cubes.OnSet = false;
  for (int z = 0; z < zeros; ++z) {
    const auto m = static_cast<std::uint32_t>(random() & ((1u << n) - 1));
    text += (z ? " ^ " : "") + Minterm(m, n);
    std::string row;
    for (int j = 0; j < n; ++j) row += ((m >> (n - 1 - j)) & 1) ? '1' : '0';
    cubes.Rows.push_back(row);
  }
  return text + ")";
}

// The truth table of an expression (UTF-8 ¬ turned into the evaluator's byte) over its variables.
std::vector<std::uint64_t> Table(const std::string& utf8) {
  std::string text;
  text.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size(); ++at) {
    if (utf8.compare(at, kNot.size(), kNot) == 0) {
      text += '\xAC';
      at += kNot.size() - 1;
    } else {
      text += utf8[at];
    }
  }
  TBooleanEvaluator evaluator;
  const std::optional<TCompiledExpression> compiled = evaluator.Compile(text);
  if (!compiled) return {};
  const TTruthTableRows rows(*compiled);
  const std::size_t words = std::max<std::uint64_t>(1, rows.RowCount() / 64);
  return rows.ValueWords(0, words).value_or(std::vector<std::uint64_t>{});
}

bool Bit(const std::vector<std::uint64_t>& table, std::uint64_t row) {
  return (table[row / 64] >> (row % 64)) & 1;
}

struct TRun {
  std::string Out, Err;
  double Seconds = 0;
  double PeakMB = 0;
  int Status = -1;
};

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs argv, through /usr/bin/time where it exists for the peak memory: a child's own peak as the
// kernel reports it to its parent is at least the parent's peak when it was started (the sweep's,
// which holds the largest functions), while /usr/bin/time starts the program from a small process.
TRun Run(std::vector<std::string> argv, double timeoutSeconds = 0) {
  const std::string out = "/tmp/minimise_sweep." + std::to_string(getpid()) + ".out";
  const std::string err = "/tmp/minimise_sweep." + std::to_string(getpid()) + ".err";
  const std::string peak = "/tmp/minimise_sweep." + std::to_string(getpid()) + ".peak";
  const bool timed = timeoutSeconds <= 0 && access("/usr/bin/time", X_OK) == 0;
  if (timed) argv.insert(argv.begin(), {"/usr/bin/time", "-f", "%M", "-o", peak});
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  TRun run;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) return run;
  int status = 0;
  rusage usage{};
  // A run past its time is killed, and its status is then not 0.
  while (timeoutSeconds > 0 && wait4(pid, &status, WNOHANG, &usage) == 0) {
    if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > timeoutSeconds) {
      kill(pid, SIGKILL);
      wait4(pid, &status, 0, &usage);
      status = 1 << 8;
      break;
    }
    usleep(5000);
  }
  if (timeoutSeconds <= 0) wait4(pid, &status, 0, &usage);
  run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.PeakMB = static_cast<double>(usage.ru_maxrss) / 1024;
  if (timed) {
    run.PeakMB = std::atof(Slurp(peak).c_str()) / 1024;
    std::remove(peak.c_str());
  }
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  posix_spawn_file_actions_destroy(&actions);
  run.Out = Slurp(out);
  run.Err = Slurp(err);
  std::remove(out.c_str());
  std::remove(err.c_str());
  return run;
}

// The terms of a printed form and their literals: (products, literals); products -1 when unreadable.
std::pair<long, long> Count(const std::string& form, bool productOfSums) {
  if (form == "TRUE" || form == "FALSE") return {(form == "TRUE") == productOfSums ? 0 : 1, 0};
  long terms = 1, literals = 1;
  int depth = 0;
  const char outer = productOfSums ? '&' : '^';
  for (char c : form) {
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (c == '&' || c == '^') {
      ++literals;
      if (c == outer && depth == 0) ++terms;
    }
  }
  return {terms, literals};
}

struct TResult {
  long Products = -1, Literals = 0;
  bool Proven = false, Correct = false;
  std::string Form;
  double Seconds = 0, PeakMB = 0;
};

TResult Minimise(const std::string& cli, const std::string& file, int n, bool productOfSums,
                 const std::vector<std::uint64_t>& table) {
  const TRun run = Run({cli, productOfSums ? "--cnf" : "--simplify", "-q", "-f", file});
  TResult result;
  result.Seconds = run.Seconds;
  result.PeakMB = run.PeakMB;
  if (run.Status != 0) return result;
  std::string form = run.Out;
  while (!form.empty() && (form.back() == '\n' || form.back() == '\r')) form.pop_back();
  std::tie(result.Products, result.Literals) = Count(form, productOfSums);
  result.Form = form;
  result.Proven = run.Err.empty();
  // The form over the same variables in the same order: the header names them all first.
  const std::vector<std::uint64_t> got = Table(Header(n) + " ^ (" + form + ")");
  result.Correct = !got.empty() && got == table;
  return result;
}

// espresso's default heuristic on the truth table's True rows (a sum of products) or its False rows
// (whose products are the sums of a product of sums).
// Given cubes, espresso reads them as the True rows (.type f) or as the False rows (.type r) of the
// function to cover: the function's, or for a product of sums its complement's.
std::pair<long, long> Espresso(const std::string& espresso, const std::vector<std::uint64_t>& table, int n,
                               bool productOfSums, const TCubes& cubes) {
  const std::string path = "/tmp/minimise_sweep." + std::to_string(getpid()) + ".pla";
  {
    std::ofstream pla(path);
    if (!cubes.Rows.empty()) {
      // Under .type r a row is a False row when its output is 0.
      const bool onSet = cubes.OnSet != productOfSums;
      pla << ".i " << n << "\n.o 1\n.type " << (onSet ? "f" : "r") << "\n";
      for (const std::string& row : cubes.Rows) pla << row << (onSet ? " 1\n" : " 0\n");
    } else {
      pla << ".i " << n << "\n.o 1\n.type f\n";
      for (std::uint64_t row = 0; row < (std::uint64_t{1} << n); ++row) {
        if (Bit(table, row) == productOfSums) continue;
        for (int j = 0; j < n; ++j) pla << (((row >> (n - 1 - j)) & 1) ? '1' : '0');
        pla << " 1\n";
      }
    }
    pla << ".e\n";
  }
  // espresso takes very long on some large complements: those cases go without its figures.
  const TRun run = Run({espresso, path}, 120);
  std::remove(path.c_str());
  if (run.Status != 0) return {-1, 0};
  long products = 0, literals = 0;
  std::istringstream lines(run.Out);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '.' || line[0] == '#') continue;
    ++products;
    for (char c : line.substr(0, static_cast<std::size_t>(n))) literals += c == '0' || c == '1';
  }
  return {products, literals};
}

struct TCell {
  int Cases = 0, Proven = 0, Wrong = 0, Behind = 0, Espressos = 0, LostProof = 0, Changed = 0;
  long Products = 0, Literals = 0, EspressoProducts = 0, EspressoLiterals = 0;
  double WorstSeconds = 0, PeakMB = 0, Seconds = 0;
};

void Add(TCell& cell, const TResult& r, std::pair<long, long> espresso) {
  ++cell.Cases;
  cell.Proven += r.Proven;
  cell.Wrong += !r.Correct;
  cell.Products += r.Products;
  cell.Literals += r.Literals;
  cell.WorstSeconds = std::max(cell.WorstSeconds, r.Seconds);
  cell.Seconds += r.Seconds;
  cell.PeakMB = std::max(cell.PeakMB, r.PeakMB);
  if (espresso.first >= 0) {
    ++cell.Espressos;
    cell.EspressoProducts += espresso.first;
    cell.EspressoLiterals += espresso.second;
    cell.Behind +=
        r.Products > espresso.first || (r.Products == espresso.first && r.Literals > espresso.second);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string cli = "build/bench/src/cli/tarnivel-cli", before, espresso, cachePath;
  int seeds = 4;
  bool large = false;
  std::vector<int> sizes = {8, 10, 12, 14, 16};
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--cli" && i + 1 < argc)
      cli = argv[++i];
    else if (arg == "--before" && i + 1 < argc)
      before = argv[++i];
    else if (arg == "--espresso" && i + 1 < argc)
      espresso = argv[++i];
    else if (arg == "--seeds" && i + 1 < argc)
      seeds = std::stoi(argv[++i]);
    else if (arg == "--large")
      large = true;
    else if (arg == "--espresso-cache" && i + 1 < argc)
      cachePath = argv[++i];
    else if (arg == "--sizes" && i + 1 < argc) {
      sizes.clear();
      std::istringstream list(argv[++i]);
      for (std::string size; std::getline(list, size, ',');) sizes.push_back(std::stoi(size));
    } else {
      std::cerr << "usage: minimise_sweep [--cli PATH] [--before PATH] [--espresso PATH] [--seeds N] "
                   "[--sizes 8,10,...] [--large] [--espresso-cache FILE]\n";
      return 64;
    }
  }
  if (access(espresso.c_str(), X_OK) != 0) espresso.clear();
  struct TCase {
    int N;
    std::string Kind;
  };
  std::vector<TCase> cases;
  for (int n : sizes) {
    for (const char* kind : {"m25", "m50", "m75", "expr"}) cases.push_back({n, kind});
  }
  if (large) {
    for (const char* kind : {"dense20", "dense100", "dense400"}) cases.push_back({16, kind});
    for (int n : {17, 20, 24}) cases.push_back({n, "p400"});
    for (int n : {20, 24}) cases.push_back({n, "dense100"});
    for (const char* kind : {"dense400", "dense2000"}) cases.push_back({24, kind});
    cases.push_back({18, "parity"});
  }
  // The cache of espresso's results: "n kind seed form products literals" per line.
  std::map<std::string, std::pair<long, long>> cache;
  if (!cachePath.empty()) {
    std::ifstream in(cachePath);
    for (std::string line; std::getline(in, line);) {
      std::istringstream fields(line);
      std::string n, kind, seed, form;
      long products = 0, literals = 0;
      if (fields >> n >> kind >> seed >> form >> products >> literals)
        cache[n + " " + kind + " " + seed + " " + form] = {products, literals};
    }
  }
  const std::string file = "/tmp/minimise_sweep." + std::to_string(getpid()) + ".txt";
  std::printf("%-3s %-8s %-4s %5s | %7s %9s %9s %7s %6s %6s | %9s %9s | %6s %7s %7s %7s\n", "n", "kind",
              "form", "cases", "proven", "products", "literals", "worst_s", "peakMB", "wrong", "esp_prod",
              "esp_lit", "behind", "b_prov", "b_prod", "b_worst");
  for (const TCase& c : cases) {
    for (bool productOfSums : {false, true}) {
      TCell now, old;
      for (int seed = 0; seed < seeds; ++seed) {
        std::mt19937_64 random(static_cast<std::uint64_t>(c.N * 1000 + seed * 7 + c.Kind.size()) ^
                               std::hash<std::string>{}(c.Kind));
        std::string text;
        TCubes cubes;
        if (c.Kind == "m25") text = SumOfMinterms(c.N, 0.25, random);
        if (c.Kind == "m50") text = SumOfMinterms(c.N, 0.50, random);
        if (c.Kind == "m75") text = SumOfMinterms(c.N, 0.75, random);
        if (c.Kind == "expr") text = RandomExpression(c.N, random);
        if (c.Kind == "p400") text = RandomProducts(c.N, 400, random, cubes);
        if (c.Kind.starts_with("dense")) text = AllButRows(c.N, std::stoi(c.Kind.substr(5)), random, cubes);
        if (c.Kind == "parity") text = Header(c.N) + " ^ " + Parity(0, c.N - 1);
        std::ofstream(file, std::ios::binary) << text;
        // SWEEP_KEEP=DIR keeps each case's expression there, to look into one.
        if (const char* keep = std::getenv("SWEEP_KEEP"))
          std::ofstream(std::string(keep) + "/" + std::to_string(c.N) + "-" + c.Kind + "-" +
                            std::to_string(seed) + ".txt",
                        std::ios::binary)
              << text;
        const std::vector<std::uint64_t> table = Table(text);
        // espresso's results are kept in a cache file by case, since it is slow at 16 variables.
        const std::string key = std::to_string(c.N) + " " + c.Kind + " " + std::to_string(seed) + " " +
                                (productOfSums ? "pos" : "sop");
        std::pair<long, long> reference{-1, 0};
        if (cache.count(key)) {
          reference = cache[key];
        } else if (!espresso.empty()) {
          reference = Espresso(espresso, table, c.N, productOfSums, cubes);
          cache[key] = reference;
          std::ofstream(cachePath, std::ios::app)
              << key << " " << reference.first << " " << reference.second << "\n";
        }
        const TResult r = Minimise(cli, file, c.N, productOfSums, table);
        Add(now, r, reference);
        if (!before.empty()) {
          const TResult b = Minimise(before, file, c.N, productOfSums, table);
          Add(old, b, reference);
          // A form proven before stays the same where it is still proven.
          if (b.Proven && !r.Proven) ++now.LostProof;
          if (b.Proven && r.Proven && b.Form != r.Form) ++now.Changed;
        }
      }
      std::printf("%-3d %-8s %-4s %5d | %6.0f%% %9.1f %9.1f %7.3f %6.1f %6d | ", c.N, c.Kind.c_str(),
                  productOfSums ? "pos" : "sop", now.Cases, 100.0 * now.Proven / now.Cases,
                  static_cast<double>(now.Products) / now.Cases,
                  static_cast<double>(now.Literals) / now.Cases, now.WorstSeconds, now.PeakMB, now.Wrong);
      if (now.Espressos)
        std::printf("%9.1f %9.1f | %6d ", static_cast<double>(now.EspressoProducts) / now.Espressos,
                    static_cast<double>(now.EspressoLiterals) / now.Espressos, now.Behind);
      else
        std::printf("%9s %9s | %6s ", "-", "-", "-");
      if (!before.empty())
        std::printf(
            "%6.0f%% %7.1f %7.3f  (before: behind %d, peak %.1f MB, wrong %d; lost proof %d, changed %d)",
            100.0 * old.Proven / old.Cases, static_cast<double>(old.Products) / old.Cases, old.WorstSeconds,
            old.Behind, old.PeakMB, old.Wrong, now.LostProof, now.Changed);
      std::printf("\n");
      std::fflush(stdout);
    }
  }
  std::remove(file.c_str());
  return 0;
}
