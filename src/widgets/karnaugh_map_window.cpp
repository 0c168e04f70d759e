/*
 * Builds a top-level window around one expression's map and leaves the drawing to the panel inside
 * it. The constructor does the work: it stacks the expression's label over the panel, hands the
 * panel the map, and then takes the window's size from what the panel reports. The other methods
 * here pass straight on to the panel.
 */
#include "karnaugh_map_window.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QShortcut>
#include <algorithm>

#include "ansi_text.h"
#include "karnaugh_map_panel.h"

namespace {

// Of a longer expression the title and the label show only this many characters.
constexpr qsizetype kMostTitleChars = 200;

}  // namespace

TKarnaughMapWindow::TKarnaughMapWindow(QWidget* parent, const QString& expression,
                                       std::shared_ptr<const TKarnaughMap> map)
    : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("KarnaughMap"));
  // Closing deletes the window, so a plain pointer to it dangles after Escape or Ctrl+W.
  setAttribute(Qt::WA_DeleteOnClose);
  fExpression = Shown(expression);
  QString shown = fExpression;
  if (shown.size() > kMostTitleChars) shown = shown.left(kMostTitleChars) + QStringLiteral("...");
  setWindowTitle(QStringLiteral("Karnaugh Map: ") + shown);
  auto* label = new QLabel(shown, this);
  label->setObjectName(QStringLiteral("Expression"));
  label->setTextFormat(Qt::PlainText);
  // Without this the label's text sets its least width, and a long expression would keep the
  // window from being narrowed.
  label->setMinimumWidth(1);
  label->setToolTip(fExpression);

  fPanel = new TKarnaughMapPanel(this);
  fPanel->SetMap(std::move(map));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(fPanel, 1);

  for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(QStringLiteral("Ctrl+W"))})
    connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);

  // Large enough for the whole map with either form's legend where the screen has room for it.
  const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  const QSize wanted = fPanel->WholeMapSize() + QSize(48, 130);
  const QSize most = screen ? screen->availableGeometry().size() * 9 / 10 : wanted;
  // The inner max keeps the upper bound from falling below the lower, which std::clamp requires.
  // On a screen 1000 wide the most is 900, so a map that wants 1200 gets 900.
  resize(std::clamp(wanted.width(), 420, std::max(420, most.width())),
         std::clamp(wanted.height(), 300, std::max(300, most.height())));
}

TKarnaughMapView* TKarnaughMapWindow::View() const { return fPanel->View(); }

void TKarnaughMapWindow::ShowProductOfSums(bool productOfSums) { fPanel->ShowProductOfSums(productOfSums); }

bool TKarnaughMapWindow::ExportPng(const QString& fileName, bool quiet) {
  return fPanel->ExportPng(fileName, quiet);
}

bool TKarnaughMapWindow::ExportSvg(const QString& fileName, bool quiet) {
  return fPanel->ExportSvg(fileName, quiet);
}
