// The window program: one window, no command-line arguments; exits with 0 when the window closes.
#include <QApplication>
#include <memory>

#include "form1.h"

int main(int argc, char* argv[]) {
  // Qt sees the program's name only: the program takes no arguments, not even Qt's own.
  char name[] = "tarnivel";
  char* qtArgv[] = {argc > 0 && argv[0] ? argv[0] : name, nullptr};
  int qtArgc = 1;
  QApplication application(qtArgc, qtArgv);

  auto form = std::make_unique<TForm1>();
  Form1 = form.get();
  form->show();
  const int status = QApplication::exec();
  Form1 = nullptr;
  form.reset();
  return status;
}
