// Parsing the command line by hand: short options may be clustered (-tq), -s and --set take their
// value attached or as the next argument, "--" ends the options, and "-" alone is the batch mode.
#include "options.h"

#include <algorithm>

#include "booleval.h"
#include "shown_text.h"
#include "windows1252.h"

namespace {

// An argument as it may be shown in a message: as Shown writes it, in single quotes.
std::string Quoted(const std::string& text) {
  // Appended piece by piece: "'" + text + "'" trips a false -Wrestrict in g++ 12 at -O3.
  std::string quoted(1, '\'');
  quoted += Shown(text);
  quoted += '\'';
  return quoted;
}

bool IsLetters(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
}

// Reads NAME=VALUE into options.Values; the later of two values for one name wins.
bool ParseSet(const std::string& option, const std::string& assignment, TCliOptions& options,
              std::string& error) {
  const std::size_t equals = assignment.find('=');
  if (equals == std::string::npos) {
    error = option + " " + Quoted(assignment) + ": expected NAME=VALUE";
    return false;
  }
  const std::string name = UpperCase(assignment.substr(0, equals));
  const std::string value = UpperCase(assignment.substr(equals + 1));
  if (!IsLetters(name)) {
    error = option + " " + Quoted(assignment) + ": NAME must be a run of the letters A to Z";
    return false;
  }
  if (name == "TRUE" || name == "FALSE") {
    error = option + " " + Quoted(assignment) + ": TRUE and FALSE are constants, not variables";
    return false;
  }
  if (value != "TRUE" && value != "FALSE") {
    error = option + " " + Quoted(assignment) + ": VALUE must be TRUE or FALSE";
    return false;
  }
  options.Values[name] = value == "TRUE";
  return true;
}

// What the value of an option other than --set is called in messages.
std::string ValueName(const std::string& option) {
  return option == "--equiv" ? "OTHER" : option == "--format" ? "FORMAT" : "FILE";
}

bool TakesValue(const std::string& option) {
  return option == "--equiv" || option == "--equiv-file" || option == "--file" || option == "--format";
}

// Stores the value of --equiv, --equiv-file, --file or --format; the later of two values wins.
bool SetValue(const std::string& option, const std::string& value, TCliOptions& options, std::string& error) {
  if (option == "--format") {
    if (value == "text" || value == "csv" || value == "markdown") {
      options.Format = value == "csv"        ? TCliTableFormat::CSV
                       : value == "markdown" ? TCliTableFormat::MARKDOWN
                                             : TCliTableFormat::TEXT;
      return true;
    }
    error = option + " " + Quoted(value) + ": FORMAT must be text, csv or markdown";
    return false;
  }
  (option == "--equiv" ? options.Other : option == "--equiv-file" ? options.OtherFile : options.File) = value;
  return true;
}

// The checks between options, once all are read.
bool CheckCombinations(const std::vector<std::string>& positional, TCliOptions& options, std::string& error) {
  if (options.File && !positional.empty()) {
    error = "EXPRESSION and --file cannot both be given";
    return false;
  }
  if (options.Other && options.OtherFile) {
    error = "--equiv and --equiv-file cannot both be given";
    return false;
  }
  if (options.File == "-" && options.OtherFile == "-") {
    error = "standard input cannot give both EXPRESSION and OTHER";
    return false;
  }
  // One mode at a time, but --table and --classify go together.
  std::vector<std::string> modes;
  if (options.Table) modes.push_back("--table");
  if (options.Classify) modes.push_back("--classify");
  if (options.Other || options.OtherFile) modes.push_back(options.Other ? "--equiv" : "--equiv-file");
  if (options.Simplify) modes.push_back("--simplify");
  // --cnf with --kmap draws the product of sums; --minterms follows a minimal form or a map.
  if (options.Cnf && !options.Kmap) modes.push_back("--cnf");
  if (options.Kmap) modes.push_back("--kmap");
  if (options.Minterms && !options.Simplify && !options.Cnf && !options.Kmap) modes.push_back("--minterms");
  const bool tableAndClassify = modes.size() == 2 && options.Table && options.Classify;
  // Steps are those of an evaluation, of one expression or of each line in batch mode.
  if (options.Steps && !modes.empty()) {
    error = modes[0] + " and --steps cannot be used together";
    return false;
  }
  if (modes.size() > 1 && !tableAndClassify) {
    error = modes[0] + " and " + modes[1] + " cannot be used together";
    return false;
  }
  if (options.Kmap && options.Format == TCliTableFormat::MARKDOWN) {
    if (options.Tokens) {
      error = "--format and --tokens cannot be used together";
      return false;
    }
    options.Quiet = true;  // the map alone, for the document that takes it
  } else if (options.Format != TCliTableFormat::TEXT) {
    if (options.Kmap) {
      error = "--format csv does not apply to --kmap (text or markdown)";
      return false;
    }
    if (!options.Table) {
      error = options.Format == TCliTableFormat::MARKDOWN ? "--format needs --table or --kmap"
                                                          : "--format needs --table";
      return false;
    }
    if (options.Classify) {
      error = "--format csv and --format markdown need --table alone";
      return false;
    }
    if (options.Tokens) {
      error = "--format and --tokens cannot be used together";
      return false;
    }
    options.Quiet = true;  // the table alone, for the program that reads it
  }
  if (!modes.empty() && !options.Expression && !options.File) {
    error = modes[0] + " needs an EXPRESSION argument or --file FILE";
    return false;
  }
  return true;
}

}  // namespace

bool ParseArguments(const std::vector<std::string>& args, TCliOptions& options, std::string& error) {
  std::vector<std::string> positional;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg == "-" || arg.size() < 2 || arg[0] != '-') {
      positional.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg.compare(0, 2, "--") == 0) {
      const std::size_t equals = arg.find('=');
      const std::string name = arg.substr(0, equals);
      const bool hasValue = equals != std::string::npos;
      if (name == "--set") {
        if (!hasValue && i + 1 == args.size()) {
          error = "option '--set' needs NAME=VALUE";
          return false;
        }
        if (!ParseSet(name, hasValue ? arg.substr(equals + 1) : args[++i], options, error)) return false;
        continue;
      }
      if (TakesValue(name)) {
        if (!hasValue && i + 1 == args.size()) {
          error = "option " + Quoted(name) + " needs " + ValueName(name);
          return false;
        }
        if (!SetValue(name, hasValue ? arg.substr(equals + 1) : args[++i], options, error)) return false;
        continue;
      }
      bool* flag = name == "--table"      ? &options.Table
                   : name == "--classify" ? &options.Classify
                   : name == "--simplify" ? &options.Simplify
                   : name == "--cnf"      ? &options.Cnf
                   : name == "--kmap"     ? &options.Kmap
                   : name == "--minterms" ? &options.Minterms
                   : name == "--steps"    ? &options.Steps
                   : name == "--tokens"   ? &options.Tokens
                   : name == "--quiet"    ? &options.Quiet
                   : name == "--help"     ? &options.Help
                   : name == "--version"  ? &options.Version
                                          : nullptr;
      if (flag == nullptr) {
        error = "unknown option " + Quoted(name);
        return false;
      }
      if (hasValue) {
        error = "option " + Quoted(name) + " takes no value";
        return false;
      }
      *flag = true;
    } else {
      for (std::size_t k = 1; k < arg.size(); ++k) {
        const char letter = arg[k];
        if (letter == 's' || letter == 'f') {
          // The rest of the cluster is the value, or else the next argument.
          if (k + 1 == arg.size() && i + 1 == args.size()) {
            error = letter == 's' ? "option '-s' needs NAME=VALUE" : "option '-f' needs FILE";
            return false;
          }
          const std::string value = k + 1 < arg.size() ? arg.substr(k + 1) : args[++i];
          if (letter == 'f') {
            options.File = value;
          } else if (!ParseSet("-s", value, options, error)) {
            return false;
          }
          break;
        }
        bool* flag = letter == 't'   ? &options.Table
                     : letter == 'v' ? &options.Tokens
                     : letter == 'q' ? &options.Quiet
                     : letter == 'h' ? &options.Help
                                     : nullptr;
        if (flag == nullptr) {
          // Show the whole character, which may take several bytes.
          char32_t code;
          const std::size_t length = DecodeUtf8(arg, k, code);
          error = "unknown option " + Quoted("-" + arg.substr(k, length));
          return false;
        }
        *flag = true;
      }
    }
  }

  if (options.Help || options.Version) return true;
  if (positional.size() > 1) {
    error = "more than one EXPRESSION given (" + Quoted(positional[0]) + ", " + Quoted(positional[1]) +
            "); quote the whole expression";
    return false;
  }
  if (!positional.empty() && positional[0] != "-") options.Expression = positional[0];
  if (options.Quiet && options.Tokens) {
    error = "--quiet and --tokens cannot be used together";
    return false;
  }
  return CheckCombinations(positional, options, error);
}

std::string HelpText() {
  return R"(Usage: tarnivel-cli [OPTION]... [EXPRESSION]
Check and evaluate a Boolean expression, as the Tarnivel window does.

With EXPRESSION, evaluate it and print the window's log lines: the echo line,
then "Evaluation Succeeded." and "Return value: True" or "... False", or else
"Evaluation failed with message: " and the message. A failure also shows the
expression with a caret under the offending character on standard error.
A variable without a --set value is asked for: on a terminal with a prompt,
where Enter alone means FALSE, any other answer than TRUE or FALSE asks again
and end of input (Ctrl-D) cancels; otherwise one answer per line of standard
input, without prompts, where an answer other than TRUE, FALSE or an empty
line fails the evaluation, as does one longer than 4096 bytes.

Without EXPRESSION, or with -, read one expression per line of standard input
(a line ends in LF or CR LF), report each, and end with a count. Variables take
their values from --set only; a variable without one fails its line. A line
longer than 2147483647 bytes, the most the evaluator takes, fails and ends the
input.
A UTF-8 byte-order mark at the start of standard input is skipped.

Text from the input is shown with control characters as symbols (a tab as ␉)
and bidirectional controls by their code (<U+202E>); the caret line also shows
characters that would show nothing by their code (<U+200B>).

Expressions: the constants TRUE and FALSE and variables (any other run of the
letters A to Z), in any letter case; the operators ¬ (NOT), & (AND) and ^ (OR);
brackets. NOT binds tightest, then AND, then OR; equal ranks apply from the
left. Positions count characters from 1.

Options:
  -s, --set NAME=VALUE  give variable NAME the value TRUE or FALSE (both in any
                        letter case); repeatable, the last value for a name wins
  -f, --file FILE       read EXPRESSION from FILE (UTF-8; - for standard
                        input), a file of any size up to 2147483647 bytes
                        (a longer one fails); one line end (LF or CR LF) at
                        the end of the file is dropped
  -t, --table           print the truth table of EXPRESSION over its variables
                        without a --set value, in order of first occurrence,
                        FALSE before TRUE (at most 24 variables)
      --format FORMAT   the form of --table: text (aligned columns, the
                        default), csv or markdown; csv and markdown print the
                        table alone, as --quiet does; it needs --table
                        (markdown: --table or --kmap)
      --classify        say whether EXPRESSION is a tautology (True under
                        every assignment), a contradiction (False under every
                        one) or satisfiable (True under some), for any number
                        of variables, with an assignment that makes it True
                        and one that makes it False where they exist, and the
                        count of rows when the table is small enough to count
      --equiv OTHER     say whether EXPRESSION and OTHER have the same value
                        under every assignment of their variables, or show an
                        assignment under which they differ; any size
      --equiv-file FILE read OTHER from FILE, as --file reads EXPRESSION
      --simplify        print a minimal sum of products equal to EXPRESSION
                        (fewest products, then fewest literals); it is proven
                        minimal only when the search finished within its
                        budget, which it can up to 16 variables; otherwise
                        (many random functions of 9 or more variables, and
                        always from 17 to 24) a short irredundant sum of prime
                        implicants, said to be not proven minimal; at most
                        about 2 s and 100 MB up to 16 variables, 10 s and
                        500 MB up to 24; more than 24 variables are refused
      --cnf             the same for a minimal product of sums (fewest sums,
                        then fewest literals); when not proven minimal, an
                        irredundant product of prime implicates
      --kmap            print the Karnaugh map of EXPRESSION over its variables
                        without a --set value (at most 6): Gray-coded rows and
                        columns, 1 and 0 in the cells, two or four maps side
                        by side for 5 or 6 variables; then the minimal sum of
                        products, each product named by a letter, and the map
                        again with each cell showing the letters of the
                        products that cover it; with --cnf the zeros and the
                        minimal product of sums; --format markdown for a
                        document
      --minterms        print the truth-table rows where EXPRESSION is True as
                        minterms, Σm(...), and where it is False as maxterms,
                        ΠM(...), the first 64 of each with the count of the
                        rest (at most 24 variables); after the form or the map
                        with --simplify, --cnf or --kmap
      --steps           show the evaluation step by step before its outcome:
                        the expression with the values put in, then one line
                        per reduction, in the order of the precedence rules,
                        with the expression after it and beside it what was
                        reduced ("FALSE ^ TRUE  =>  TRUE"); at most 2000 steps
  -v, --tokens          print the token list once the checks have passed
  -q, --quiet           print only True or False, or the failure message
                        (with --table, the table alone)
  -h, --help            print this help and exit
      --version         print the version and exit

Exit status:
  0   True; --classify: a tautology; --equiv: equivalent; --table,
      --simplify, --cnf, --kmap, --minterms: printed; batch: every line was
      evaluated
  1   False; --classify: a contradiction; --equiv: not equivalent
  2   the evaluation failed: an expression was rejected or too long, a
      prompt was cancelled, a variable had no value, --table met more than 24
      variables, --simplify, --cnf or --minterms more than 24, --kmap more
      than 6, or --steps more than 2000 steps; batch: at least one line failed
  3   --classify: satisfiable, True under some assignments and False under
      others
  64  usage error
  66  --file or --equiv-file could not be read
  70  internal error of the evaluator, or out of memory
  74  output could not be written, or standard input could not be read

Examples:
  tarnivel-cli '¬a & b' --set a=false -s B=TRUE
  tarnivel-cli --steps '¬a & (b ^ c)' -s a=false -s b=true -s c=false
  tarnivel-cli --table 'a ^ b & c'
  tarnivel-cli --table --format csv 'a ^ b & c' > table.csv
  tarnivel-cli --classify 'a ^ ¬a'
  tarnivel-cli '¬(a & b)' --equiv '¬a ^ ¬b'
  tarnivel-cli --simplify 'a & b ^ a & ¬b ^ ¬a & c'
  tarnivel-cli --cnf -q 'a & b ^ ¬a & c'
  tarnivel-cli --kmap 'a & ¬c ^ b & d ^ ¬a & ¬b & ¬d'
  tarnivel-cli --minterms 'a ^ b & c'
  tarnivel-cli -f big.txt --equiv-file other.txt
  printf 'a & b\ntrue ^ x\n' | tarnivel-cli -s a=TRUE -s b=FALSE
)";
}
