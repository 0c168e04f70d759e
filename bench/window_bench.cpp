// The window's Parse on a pasted expression of a megabyte, pressed by a click: Button1Click with the
// text in ed_Bstring and the focus on Button1, then the events it posted (the repaint of the log and
// of the field), on the offscreen platform.
//
// WindowParse/success ends in "Return value: True"; WindowParse/failureAtEnd fails on its last
// character, which the field then selects; WindowParse/failureAtStart fails on its first;
// WindowParse/unbreakable is a megabyte of "(" with no place to break a line of the log.
//
// FieldRepaint/N is one repaint of the focused expression field holding N characters with the
// cursor at the end: the work of each blink of the cursor while the window sits idle.
//
// Widget* set each of the window's two custom widgets beside the stock Qt widget it replaces, on
// the same input, as the reason for keeping them: TExpressionEdit beside a QLineEdit, TTruthTableView
// beside a QTableView on the same TTruthTableModel. Each reports the custom widget's figure, the
// stock one's, and custom/stock, their ratio (the console prints 0.002 as 2m): far below 1 is why
// the custom widget exists; near 1 means a newer Qt has caught up and the custom widget can go.
//   WidgetEditIdle/N         the field focused, its cursor blinking, left alone for two seconds with
//                            N characters in it: CPU time of the main thread, in percent of the time
//   WidgetEditRepaint/N      one repaint of the focused field holding N characters
//   WidgetEditKeystroke/N    typing a character at the end of N characters, with the repaint
//   WidgetTableOpen/V        showing a table of V variables (2^V rows) in a new view, first paint
//                            included, and the heap the view holds then (custom_MB, stock_MB, MB_ratio)
//   WidgetTableSelectAll/V   selecting every cell of that table, with the repaint
// Times are CPU time of the main thread, where the widgets do all their work; the Time column is
// that of the two widgets together.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <time.h>

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <chrono>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "analysis.h"
#include "booleval.h"
#include "expression_edit.h"
#include "fonts.h"
#include "form1.h"
#include "truth_table_model.h"
#include "truth_table_view.h"

namespace {

// The application object for every window benchmark; offscreen unless the caller chose a platform.
QApplication& Application() {
  static int argc = 1;
  static char name[] = "window_bench";
  static char* argv[] = {name, nullptr};
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Never destroyed: among the destructors of statics at exit it would meet Qt's own statics gone
  // (the input devices), and crash.
  static auto* application = new QApplication(argc, argv);
  return *application;
}

// An OR of false AND-terms of about size characters, decided by its last operand.
QString Expression(qsizetype size) {
  const QString piece = QStringLiteral(u"FALSE & \u00ACFALSE ^ (TRUE & FALSE) ^ ");
  QString text;
  text.reserve(size + 16);
  while (text.size() + piece.size() < size) text += piece;
  return text;
}

QString MegabyteExpression() { return Expression(1 << 20); }

enum TOutcome { kSuccess, kFailureAtEnd, kFailureAtStart, kUnbreakable };

void WindowParse(benchmark::State& state, TOutcome outcome) {
  Application();
  const QString body = MegabyteExpression();
  QString text;
  switch (outcome) {
    case kSuccess:
      text = body + QStringLiteral(u"\u00ACFALSE");
      break;
    case kFailureAtEnd:
      text = body + QLatin1Char('1');
      break;
    case kFailureAtStart:
      text = QLatin1Char(')') + body + QStringLiteral("TRUE");
      break;
    case kUnbreakable:
      text = QString(body.size(), QLatin1Char('('));
      break;
  }
  auto form = std::make_unique<TForm1>();
  auto* field = form->findChild<QLineEdit*>(QStringLiteral("ed_Bstring"));
  auto* button = form->findChild<QPushButton*>(QStringLiteral("Button1"));
  if (!field || !button) {
    state.SkipWithError("the window has no ed_Bstring or no Button1");
    return;
  }
  form->show();
  field->setText(text);
  QApplication::processEvents();
  for (auto _ : state) {
    // Parse pressed by a click: the focus is on the button, and the field has repainted without it.
    state.PauseTiming();
    button->setFocus();
    QApplication::processEvents();
    state.ResumeTiming();
    form->Button1Click(button);
    QApplication::processEvents();
  }
  state.SetBytesProcessed(state.iterations() * text.size());
  state.counters["characters"] = static_cast<double>(text.size());
}
BENCHMARK_CAPTURE(WindowParse, success, kSuccess)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WindowParse, failureAtEnd, kFailureAtEnd)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WindowParse, failureAtStart, kFailureAtStart)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WindowParse, unbreakable, kUnbreakable)->Unit(benchmark::kMillisecond);

void FieldRepaint(benchmark::State& state) {
  Application();
  auto form = std::make_unique<TForm1>();
  form->show();
  form->activateWindow();
  auto* field = form->findChild<QLineEdit*>(QStringLiteral("ed_Bstring"));
  if (!field) {
    state.SkipWithError("the window has no ed_Bstring");
    return;
  }
  field->setText(Expression(state.range(0)));
  field->setFocus();
  QApplication::processEvents();
  for (auto _ : state) field->repaint();
  state.counters["characters"] = static_cast<double>(field->text().size());
  state.counters["focused"] = field->hasFocus() ? 1 : 0;
}
BENCHMARK(FieldRepaint)->Arg(1 << 20)->Arg(2 << 20)->Arg(10 << 20)->Unit(benchmark::kMicrosecond);

// --- The custom widgets beside the stock ones ---------------------------------------------------

// The CPU time of the calling thread, in seconds. The widgets do all their work on the main thread,
// and its CPU time, unlike the wall clock, stays the same on a machine busy with other work.
double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The seconds of CPU time that work takes on the calling thread.
template <typename TWork>
double Seconds(TWork&& work) {
  const double start = ThreadCpuSeconds();
  work();
  return ThreadCpuSeconds() - start;
}

// The bytes of heap in use (malloc's arena and its mapped blocks): Qt allocates its containers
// with malloc, which the operator new of the evaluator's benchmarks does not see.
double HeapBytes() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
}

// Runs the event loop for the given time.
void RunEventLoop(std::chrono::milliseconds time) {
  QEventLoop loop;
  QTimer::singleShot(time, &loop, &QEventLoop::quit);
  loop.exec();
}

// Makes widget's window the active one and gives widget the focus.
void Focus(QWidget* widget) {
  widget->activateWindow();
  widget->setFocus();
  QApplication::processEvents();
}

// The totals of one quantity over the iterations, for the custom widget and for the stock one.
struct TPair {
  double custom = 0;
  double stock = 0;
};

// Reports pair as the counters custom_<unit>, stock_<unit> (averages over the iterations, each
// total multiplied by scale) and <ratioName>, custom over stock.
void Report(benchmark::State& state, const TPair& pair, const std::string& unit, double scale,
            const std::string& ratioName = "custom/stock") {
  state.counters["custom_" + unit] =
      benchmark::Counter(pair.custom * scale, benchmark::Counter::kAvgIterations);
  state.counters["stock_" + unit] =
      benchmark::Counter(pair.stock * scale, benchmark::Counter::kAvgIterations);
  state.counters[ratioName] = pair.stock > 0 ? pair.custom / pair.stock : 0;
}

// The expression field beside a stock QLineEdit, each in a window of its own as large as the field
// in the main window, with the same font, holding the same text with the cursor at the end. The
// stock field takes text of any length, as the custom one does (its default limit is 32767).
struct TEditPair {
  TExpressionEdit custom;
  QLineEdit stock;

  explicit TEditPair(qsizetype characters) {
    const QString text = Expression(characters);
    for (QLineEdit* field : {static_cast<QLineEdit*>(&custom), &stock}) {
      field->setMaxLength(std::numeric_limits<int>::max());
      field->setFont(CourierFont(13));
      field->resize(521, 24);
      field->setText(text);
      field->show();
    }
    QApplication::processEvents();
  }

  // Whether both hold the whole text.
  bool Holds(qsizetype characters) const {
    return custom.text().size() == stock.text().size() && stock.text().size() + 64 >= characters;
  }
};

void WidgetEditIdle(benchmark::State& state) {
  Application();
  TEditPair fields(state.range(0));
  if (!fields.Holds(state.range(0))) {
    state.SkipWithError("a field did not take the whole text");
    return;
  }
  constexpr std::chrono::milliseconds kIdle{2000};
  TPair cpu;
  for (auto _ : state) {
    for (QLineEdit* field : {static_cast<QLineEdit*>(&fields.custom), &fields.stock}) {
      Focus(field);
      if (!field->hasFocus()) {
        state.SkipWithError("a field did not get the focus");
        return;
      }
      const double start = ThreadCpuSeconds();
      RunEventLoop(kIdle);
      (field == &fields.stock ? cpu.stock : cpu.custom) += ThreadCpuSeconds() - start;
    }
  }
  Report(state, cpu, "cpu%", 100.0 / std::chrono::duration<double>(kIdle).count());
}
BENCHMARK(WidgetEditIdle)->Arg(2 << 20)->Iterations(1)->Unit(benchmark::kSecond);

void WidgetEditRepaint(benchmark::State& state) {
  Application();
  TEditPair fields(state.range(0));
  if (!fields.Holds(state.range(0))) {
    state.SkipWithError("a field did not take the whole text");
    return;
  }
  TPair time;
  for (auto _ : state) {
    // Only the active window's field has the focus, and with it the cursor: each is focused in
    // turn, which is not timed.
    Focus(&fields.custom);
    const double custom = Seconds([&] { fields.custom.repaint(); });
    Focus(&fields.stock);
    const double stock = Seconds([&] { fields.stock.repaint(); });
    time.custom += custom;
    time.stock += stock;
    state.SetIterationTime(custom + stock);
  }
  Report(state, time, "us", 1e6);
}
BENCHMARK(WidgetEditRepaint)->Arg(2 << 20)->UseManualTime()->Unit(benchmark::kMillisecond);

// Types key into field, and processes the events it posts (the repaint).
void Type(QWidget* field, Qt::Key key, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(field, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(field, &release);
  QApplication::processEvents();
}

void WidgetEditKeystroke(benchmark::State& state) {
  Application();
  TEditPair fields(state.range(0));
  if (!fields.Holds(state.range(0))) {
    state.SkipWithError("a field did not take the whole text");
    return;
  }
  TPair time;
  for (auto _ : state) {
    double seconds = 0;
    for (QLineEdit* field : {static_cast<QLineEdit*>(&fields.custom), &fields.stock}) {
      Focus(field);
      const double typing = Seconds([&] { Type(field, Qt::Key_A, QStringLiteral("A")); });
      // Back to the same length for the next iteration, untimed.
      Type(field, Qt::Key_Backspace);
      (field == &fields.stock ? time.stock : time.custom) += typing;
      seconds += typing;
    }
    state.SetIterationTime(seconds);
  }
  Report(state, time, "ms", 1e3);
}
// At 10M characters most of a keystroke, in either field, is the layout of the whole line by
// QLineEdit's own text control, which the custom field inherits; it saves the repaint.
BENCHMARK(WidgetEditKeystroke)->Arg(10 << 20)->UseManualTime()->Unit(benchmark::kMillisecond);

// The truth table of an expression over the given number of variables, A to X, as the truth-table
// window builds it.
std::shared_ptr<const TTruthTableRows> Table(int variables) {
  std::string expression;
  for (int i = 0; i < variables; ++i) {
    if (i > 0) expression += i % 2 ? " & " : " ^ ";
    expression += static_cast<char>('A' + i);
  }
  TBooleanEvaluator evaluator;
  const std::optional<TCompiledExpression> compiled = evaluator.Compile(expression);
  if (!compiled) return nullptr;
  return std::make_shared<const TTruthTableRows>(*compiled);
}

// A view of model in a window of its own, the size the truth-table window opens its view at, shown
// and painted.
template <typename TView>
std::unique_ptr<TView> OpenView(TTruthTableModel& model) {
  auto view = std::make_unique<TView>();
  if constexpr (std::is_same_v<TView, TTruthTableView>) {
    view->SetModel(&model);
  } else {
    view->setModel(&model);
  }
  view->resize(480, 400);
  view->show();
  QApplication::processEvents();
  return view;
}

void WidgetTableOpen(benchmark::State& state) {
  Application();
  const std::shared_ptr<const TTruthTableRows> table = Table(static_cast<int>(state.range(0)));
  if (!table) {
    state.SkipWithError("the expression did not compile");
    return;
  }
  TTruthTableModel model(table);
  TPair time;
  TPair heap;
  for (auto _ : state) {
    const double heapBefore = HeapBytes();
    std::unique_ptr<TTruthTableView> custom;
    const double customTime = Seconds([&] { custom = OpenView<TTruthTableView>(model); });
    heap.custom += HeapBytes() - heapBefore;
    custom.reset();
    QApplication::processEvents();

    const double stockHeapBefore = HeapBytes();
    std::unique_ptr<QTableView> stock;
    const double stockTime = Seconds([&] { stock = OpenView<QTableView>(model); });
    heap.stock += HeapBytes() - stockHeapBefore;
    stock.reset();
    QApplication::processEvents();

    time.custom += customTime;
    time.stock += stockTime;
    state.SetIterationTime(customTime + stockTime);
  }
  Report(state, time, "ms", 1e3);
  Report(state, heap, "MB", 1.0 / (1 << 20), "MB_ratio");
  state.counters["rows"] = static_cast<double>(model.rowCount());
}
// The stock view keeps a header section per row (about 16 bytes each): 2^16 and 2^20 rows show how
// its time and heap grow towards 2^24.
BENCHMARK(WidgetTableOpen)->Arg(16)->Arg(20)->Arg(24)->UseManualTime()->Unit(benchmark::kMillisecond);

void WidgetTableSelectAll(benchmark::State& state) {
  Application();
  const std::shared_ptr<const TTruthTableRows> table = Table(static_cast<int>(state.range(0)));
  if (!table) {
    state.SkipWithError("the expression did not compile");
    return;
  }
  TTruthTableModel model(table);
  const std::unique_ptr<TTruthTableView> custom = OpenView<TTruthTableView>(model);
  const std::unique_ptr<QTableView> stock = OpenView<QTableView>(model);
  TPair time;
  int selectedRows = 0;
  for (auto _ : state) {
    const double customTime = Seconds([&] {
      custom->SelectAll();
      QApplication::processEvents();
    });
    const double stockTime = Seconds([&] {
      stock->selectAll();
      QApplication::processEvents();
    });
    selectedRows = custom->Selection().height();
    // Back to one selected cell for the next iteration, untimed.
    custom->SetCurrentCell(0, 0);
    stock->setCurrentIndex(model.index(0, 0));
    QApplication::processEvents();
    time.custom += customTime;
    time.stock += stockTime;
    state.SetIterationTime(customTime + stockTime);
  }
  Report(state, time, "ms", 1e3);
  state.counters["selected_rows"] = selectedRows;
}
BENCHMARK(WidgetTableSelectAll)->Arg(16)->Arg(20)->Arg(24)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
