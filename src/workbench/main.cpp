// tarnivel-workbench: the workbench window, opened on the expression given, if any.
#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QIcon>
#include <cstdio>
#include <memory>

#include "tarnivel_version.h"
#include "workbench_window.h"

// Runs in a fixed order: the application object first, since icons and widgets need it, then the
// command line, the expression, the window and the event loop. Returns 66 when the --file FILE
// cannot be opened, before a window is built, otherwise the event loop's status.
int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("tarnivel-workbench"));
  QApplication::setOrganizationName(QStringLiteral("Tarnivel"));
  QApplication::setApplicationVersion(QStringLiteral(TARNIVEL_VERSION));
  QIcon icon;
  for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    icon.addFile(QStringLiteral(":/icons/%1x%1/apps/tarnivel.png").arg(size), QSize(size, size));
  }
  QApplication::setWindowIcon(icon);
  QGuiApplication::setDesktopFileName(QStringLiteral("org.tarnivel.Workbench"));

  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Truth tables, minimal forms, comparison and classification of "
                     "Boolean expressions, in a window."));
  parser.addHelpOption();
  parser.addVersionOption();
  const QCommandLineOption file({QStringLiteral("f"), QStringLiteral("file")},
                                QStringLiteral("Read the expression from FILE (UTF-8)."),
                                QStringLiteral("FILE"));
  const QCommandLineOption session(
      {QStringLiteral("s"), QStringLiteral("session")},
      QStringLiteral("Open FILE of expressions, one per line, into the history."), QStringLiteral("FILE"));
  // The window program's Open in Workbench hands a long expression over in a file of its own.
  QCommandLineOption removeFile(QStringLiteral("remove-file"),
                                QStringLiteral("Remove the --file FILE once read."));
  removeFile.setFlags(QCommandLineOption::HiddenFromHelp);
  parser.addOption(removeFile);
  parser.addOption(file);
  parser.addOption(session);
  parser.addPositionalArgument(QStringLiteral("expression"), QStringLiteral("The expression to open with."),
                               QStringLiteral("[EXPRESSION]"));
  // On --help, --version or an unknown option this call ends the program itself, so nothing below
  // runs.
  parser.process(application);

  QString expression;
  // --file wins: an expression given as an argument beside it is ignored.
  if (parser.isSet(file)) {
    QFile input(parser.value(file));
    if (!input.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "tarnivel-workbench: cannot read %s: %s\n", qPrintable(parser.value(file)),
                   qPrintable(input.errorString()));
      return 66;
    }
    QByteArray bytes = input.readAll();
    // Removed only now that its bytes are in memory.
    if (parser.isSet(removeFile)) input.remove();
    // One line end at the end of the file is dropped, as tarnivel-cli drops it.
    if (bytes.endsWith('\n')) bytes.chop(1);
    // After the line feed, so that "a\r\n" comes down to "a"; "a\n\n" keeps one line feed.
    if (bytes.endsWith('\r')) bytes.chop(1);
    expression = QString::fromUtf8(bytes);
  } else if (!parser.positionalArguments().isEmpty()) {
    // Words the shell has split are joined by single blanks: the three arguments a, ^ and b give
    // "a ^ b".
    expression = parser.positionalArguments().join(QLatin1Char(' '));
  }

  auto window = std::make_unique<TWorkbenchWindow>();
  // OpenFile only starts the reading, which goes on once the event loop runs.
  if (parser.isSet(session)) window->OpenFile(parser.value(session));
  if (!expression.isEmpty()) window->SetExpression(expression);
  window->show();
  const int status = QApplication::exec();
  // The window goes while the application object still exists, as widgets need it.
  window.reset();
  return status;
}
