// Stands in for tarnivel-workbench beside the test program: writes its arguments, each ended by a
// NUL byte, to the file that TARNIVEL_FAKE_WORKBENCH_OUT names, then the text of a --file FILE
// after a line "FILE:", and whether FILE is still there once read (--remove-file asks to remove it).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

int main(int argc, char* argv[]) {
  const char* out = std::getenv("TARNIVEL_FAKE_WORKBENCH_OUT");
  if (out == nullptr) return 2;
  std::vector<std::string> arguments(argv + 1, argv + argc);
  std::string report;
  std::string file;
  bool remove = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    report += arguments[i] + '\0';
    if (arguments[i] == "--file" && i + 1 < arguments.size()) file = arguments[i + 1];
    if (arguments[i] == "--remove-file") remove = true;
  }
  if (!file.empty()) {
    std::ifstream input(file, std::ios::binary);
    std::ostringstream text;
    text << input.rdbuf();
    report += "FILE:" + text.str();
    input.close();
    if (remove) std::remove(file.c_str());
  }
  // Written under another name first, so that the test never reads half of it.
  const std::string part = std::string(out) + ".part";
  std::ofstream(part, std::ios::binary) << report;
  return std::rename(part.c_str(), out) == 0 ? 0 : 1;
}
