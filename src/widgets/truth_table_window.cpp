#include "truth_table_window.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <algorithm>
#include <string_view>

#include "ansi_text.h"
#include "truth_table_panel.h"
#include "truth_table_view.h"
#include "windows1252.h"

namespace {

// Of a longer expression the title and the label consider only this many characters: no window
// is wide enough for more, and eliding a text of megabytes would take long.
constexpr std::size_t kMostShownChars = 2000;

// The panel in the window program's words: no Copy button (Ctrl+C and the context menu copy), and
// a file that cannot be written said in a message box.
TTruthTablePanelLook WindowLook() {
  return {.FilterLabel = QStringLiteral("&Show:"),
          .ExportText = QStringLiteral("&Export CSV..."),
          .ExportObjectName = QStringLiteral("ExportCsv"),
          .StatusObjectName = QStringLiteral("Status")};
}

}  // namespace

TTruthTableWindow::TTruthTableWindow(QWidget* parent, const QString& expression,
                                     std::shared_ptr<const TTruthTableRows> table,
                                     std::vector<std::string> spellings)
    : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("TruthTable"));
  setAttribute(Qt::WA_DeleteOnClose);
  fExpression = Shown(expression);
  const std::u16string_view units = Utf16(fExpression);
  if (Utf16IndexOfChar(units, kMostShownChars) < units.size()) {
    fExpression = fExpression.left(static_cast<qsizetype>(Utf16IndexOfChar(units, kMostShownChars))) +
                  QStringLiteral("...");
  }
  fExpressionLabel = new QLabel(this);
  fExpressionLabel->setObjectName(QStringLiteral("Expression"));
  fExpressionLabel->setTextFormat(Qt::PlainText);
  fExpressionLabel->setMinimumWidth(1);  // it is cut to the window, never the window to it
  fExpressionLabel->setToolTip(fExpression);
  setToolTip(fExpression);

  fPanel = new TTruthTablePanel(WindowLook(), this);
  fPanel->layout()->setContentsMargins(QMargins());  // the window's own margins are the panel's
  fPanel->SetTable(std::move(table), std::move(spellings));
  TTruthTableView* view = fPanel->View();
  view->setContextMenuPolicy(Qt::CustomContextMenu);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fExpressionLabel);
  layout->addWidget(fPanel, 1);

  connect(view, &QWidget::customContextMenuRequested, this, &TTruthTableWindow::ShowViewMenu);
  // Escape and Ctrl+W close the window, as they close a dialog and a document.
  for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(QStringLiteral("Ctrl+W"))})
    connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);

  // Wide enough to show every column where the screen has room for them.
  const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  const QMargins margins = layout->contentsMargins();
  const int wanted = view->FullWidth() + margins.left() + margins.right();
  const int widest = screen ? screen->availableGeometry().width() * 9 / 10 : wanted;
  resize(std::clamp(wanted, 480, std::max(480, widest)), 420);
  ShowExpression();
  view->setFocus();
}

TTruthTableModel* TTruthTableWindow::Model() const { return fPanel->Model(); }

TTruthTableView* TTruthTableWindow::View() const { return fPanel->View(); }

bool TTruthTableWindow::Busy() const { return fPanel->Busy(); }

void TTruthTableWindow::ExportCsv(const QString& fileName, bool shownOnly) {
  fPanel->Export(fileName, TTableFormat::CSV, shownOnly);
}

void TTruthTableWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ShowExpression();
}

void TTruthTableWindow::ShowExpression() {
  const QString prefix = QStringLiteral("Truth Table: ");
  // The title bar's font is the window manager's; the window's own is near enough to cut by.
  const QFontMetrics metrics(font());
  const int room = std::max(width() - metrics.horizontalAdvance(prefix) - 120, 40);
  setWindowTitle(prefix + metrics.elidedText(fExpression, Qt::ElideRight, room));
  const QFontMetrics labelMetrics(fExpressionLabel->font());
  fExpressionLabel->setText(
      labelMetrics.elidedText(fExpression, Qt::ElideRight, std::max(fExpressionLabel->width(), 40)));
}

void TTruthTableWindow::ShowViewMenu(const QPoint& at) {
  TTruthTableView* view = fPanel->View();
  QMenu menu(this);
  QAction* copy = menu.addAction(QStringLiteral("&Copy"), fPanel, &TTruthTablePanel::Copy);
  copy->setShortcut(QKeySequence::Copy);
  copy->setEnabled(!view->Selection().isEmpty() && !Busy());
  QAction* selectAll = menu.addAction(QStringLiteral("Select &All"), view, &TTruthTableView::SelectAll);
  selectAll->setShortcut(QKeySequence::SelectAll);
  menu.exec(view->viewport()->mapToGlobal(at));
}
