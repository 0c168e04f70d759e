#include "form1.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>
#include <exception>

#include "analysis_commands.h"
#include "ansi_text.h"
#include "command_log.h"
#include "exception_display.h"
#include "expression_edit.h"
#include "fonts.h"
#include "value_prompt.h"
#include "window_place.h"

TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
  CreateControls();
  FormCreate(this);
}

TForm1::~TForm1() { FormDestroy(this); }

// The controls from the window description, then what it cannot hold: the window's frame and
// place, the fonts with their fallbacks, and colours taken from the platform's palette.
void TForm1::CreateControls() {
  setupUi(this);
  // The window's place, unless that would put part of it, Parse perhaps, off its screen (a small
  // screen, or a large scale factor).
  const QPoint place(191, 107);
  const QScreen* target = QGuiApplication::screenAt(place);
  if (!target) target = screen();
  move(target ? PlaceWithin(place, frameGeometry().size(), target->availableGeometry()) : place);
  setFont(WindowFont());
  Memo2->setFont(CourierFont(11));
  ed_Bstring->setFont(CourierFont(13));
  Memo1->setFont(CourierFont(13));
  Label1->resize(Label1->sizeHint().expandedTo(Label1->size()));  // grows to fit its text

  // The help text blends into the window.
  QPalette helpPalette = Memo2->palette();
  helpPalette.setColor(QPalette::Base, palette().color(QPalette::Window));
  Memo2->setPalette(helpPalette);
  // The selection shows only while the field has the focus, not while another window is active.
  QPalette inputPalette = ed_Bstring->palette();
  inputPalette.setColor(QPalette::Inactive, QPalette::Highlight,
                        inputPalette.color(QPalette::Inactive, QPalette::Base));
  inputPalette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                        inputPalette.color(QPalette::Inactive, QPalette::Text));
  ed_Bstring->setPalette(inputPalette);

  // Click, Space on the button and Enter in the field all press the button; Alt+P too (below).
  Button1->installEventFilter(this);
  connect(Button1, &QPushButton::clicked, this, &TForm1::Parse);
  connect(ed_Bstring, &QLineEdit::returnPressed, Button1, &QPushButton::click);

  fLog = std::make_unique<TCommandLog>(Memo1);
  auto* commands = new TAnalysisCommands(this, ed_Bstring, fLog.get());  // the field's menu and shortcuts
  // Evaluate Step by Step asks for the values with Parse's own question.
  commands->SetAskValue(
      [this](const std::string& name, bool& abort, bool& value) { EvaluatorGetValue(name, abort, value); });
}

void TForm1::FormCreate(QObject* /*Sender*/) {
  fEvaluator = std::make_unique<TBooleanEvaluator>();
  fEvaluator->OnLog = [this](const std::string& line) { EvaluatorLog(line); };
  fEvaluator->OnGetValue = [this](const std::string& name, bool& abort, bool& value) {
    EvaluatorGetValue(name, abort, value);
  };
}

void TForm1::FormShow(QObject* /*Sender*/) { FocusInput(); }

void TForm1::FormDestroy(QObject* /*Sender*/) { fEvaluator.reset(); }

void TForm1::Button1Click(QObject* /*Sender*/) {
  const QString expression = ed_Bstring->text();
  fLog->Begin(expression);
  bool result = false;
  if (!fEvaluator->Evaluate(EncodeWindows1252(expression), result)) {
    AddLine(QStringLiteral("Evaluation Succeeded."));
    AddLine(QStringLiteral("Return value: ") + DecodeWindows1252(BoolToStr(result)));
    return;
  }
  ed_Bstring->SelectFailure(fEvaluator->ErrorPos());
  fLog->AddFailureLines(DecodeWindows1252(fEvaluator->ErrorMessage()));
}

void TForm1::AddLine(const QString& Msg) { fLog->AddLine(Msg); }

void TForm1::EvaluatorLog(const std::string& Msg) { AddLine(DecodeWindows1252(Msg)); }

void TForm1::EvaluatorGetValue(const std::string& Name, bool& Abort, bool& Value) {
  const QString name = DecodeWindows1252(Name);
  const QString caption = QStringLiteral("Set Value for ") + name;
  const QString prompt = QStringLiteral("Set a value (TRUE/FALSE) for variable \"") + name + QLatin1Char('"');
  for (;;) {
    QString answer = QStringLiteral("FALSE");
    if (!InputQuery(this, caption, prompt, answer)) {
      Abort = true;
      return;
    }
    // The evaluator's upper-casing (a to z only), so that no other letter turns into T, R, U or E.
    const std::string word = UpperCase(EncodeWindows1252(answer));
    if (word == "TRUE" || word == "FALSE") {
      Value = word == "TRUE";
      return;
    }
  }
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A spontaneous show is a restore from the task bar, not the window being shown.
  if (event->spontaneous()) return;
  // The window's frame may now be known, and larger than the window; it too must fit.
  // The window's frame, larger than the window, must fit too. A window manager tells its size a
  // moment after the show, by the time the window first gets the focus, so the check runs again then.
  const auto fit = [this] {
    const QScreen* shownOn = screen();
    if (!shownOn) return;
    const QRect available = shownOn->availableGeometry();
    if (!available.contains(frameGeometry())) move(PlaceWithin(pos(), frameGeometry().size(), available));
  };
  fit();
  connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, fit, Qt::SingleShotConnection);
  FormShow(this);
}

// Alt+P presses Parse where the focus is, as a click would, instead of Qt's default of first
// moving the focus onto the button.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Button1 && event->type() == QEvent::Shortcut) {
    Button1->click();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// One press of Parse. Qt's frames must never be unwound by an exception, so one that escapes
// Button1Click ends here, in the application's error box; the window stays as the handler left it.
void TForm1::Parse() {
  try {
    Button1Click(Button1);
  } catch (const std::exception& error) {
    ShowException(this, error.what());
  } catch (...) {
    ShowException(this, "Unknown exception");
  }
}

// The focus into ed_Bstring; arriving from elsewhere, it selects the whole text, as on Tab.
void TForm1::FocusInput() {
  if (focusWidget() == ed_Bstring) return;
  ed_Bstring->setFocus();
  ed_Bstring->selectAll();
}
