#include "karnaugh_map_window.h"

#include <QBoxLayout>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QSvgGenerator>
#include <algorithm>

#include "ansi_text.h"
#include "karnaugh_map_view.h"

namespace {

// Of a longer expression the title and the label show only this many characters.
constexpr qsizetype kMostTitleChars = 200;

}  // namespace

TKarnaughMapWindow::TKarnaughMapWindow(QWidget* parent, const QString& expression,
                                       std::shared_ptr<const TKarnaughMap> map)
    : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("KarnaughMap"));
  setAttribute(Qt::WA_DeleteOnClose);
  fExpression = Shown(expression);
  QString shown = fExpression;
  if (shown.size() > kMostTitleChars) shown = shown.left(kMostTitleChars) + QStringLiteral("...");
  setWindowTitle(QStringLiteral("Karnaugh Map: ") + shown);
  auto* label = new QLabel(shown, this);
  label->setObjectName(QStringLiteral("Expression"));
  label->setTextFormat(Qt::PlainText);
  label->setMinimumWidth(1);
  label->setToolTip(fExpression);

  fSum = new QRadioButton(QStringLiteral("&Sum of products (ones)"), this);
  fSum->setObjectName(QStringLiteral("SumOfProducts"));
  fProduct = new QRadioButton(QStringLiteral("&Product of sums (zeros)"), this);
  fProduct->setObjectName(QStringLiteral("ProductOfSums"));
  fSum->setChecked(true);
  fExportPng = new QPushButton(QStringLiteral("Export P&NG..."), this);
  fExportPng->setObjectName(QStringLiteral("ExportPng"));
  fExportSvg = new QPushButton(QStringLiteral("Export S&VG..."), this);
  fExportSvg->setObjectName(QStringLiteral("ExportSvg"));
  for (QPushButton* button : {fExportPng, fExportSvg}) button->setAutoDefault(false);

  fView = new TKarnaughMapView;
  fView->setObjectName(QStringLiteral("Map"));
  fView->SetMap(std::move(map));
  fScroll = new QScrollArea(this);
  fScroll->setWidget(fView);
  fScroll->setWidgetResizable(true);
  fScroll->setBackgroundRole(QPalette::Base);
  fScroll->setAlignment(Qt::AlignCenter);
  fView->setMinimumSize(fView->sizeHint());

  fCell = new QLabel(this);
  fCell->setObjectName(QStringLiteral("Cell"));
  fCell->setTextFormat(Qt::PlainText);
  fCell->setText(QStringLiteral("Point at a cell for its row and values."));

  auto* controls = new QHBoxLayout;
  controls->addWidget(fSum);
  controls->addWidget(fProduct);
  controls->addStretch();
  controls->addWidget(fExportPng);
  controls->addWidget(fExportSvg);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addLayout(controls);
  layout->addWidget(fScroll, 1);
  layout->addWidget(fCell);

  connect(fProduct, &QRadioButton::toggled, this, &TKarnaughMapWindow::ShowProductOfSums);
  connect(fView, &TKarnaughMapView::CellHovered, this, [this](const QString& text) {
    if (!text.isEmpty()) fCell->setText(text);
  });
  connect(fExportPng, &QPushButton::clicked, this, [this] { ExportClicked(false); });
  connect(fExportSvg, &QPushButton::clicked, this, [this] { ExportClicked(true); });
  for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(QStringLiteral("Ctrl+W"))})
    connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);

  // Large enough for the whole map with either form's legend where the screen has room for it.
  const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  fView->SetProductOfSums(true);
  const QSize productSize = fView->sizeHint();
  fView->SetProductOfSums(false);
  const QSize wanted = fView->sizeHint().expandedTo(productSize) + QSize(48, 130);
  const QSize most = screen ? screen->availableGeometry().size() * 9 / 10 : wanted;
  resize(std::clamp(wanted.width(), 420, std::max(420, most.width())),
         std::clamp(wanted.height(), 300, std::max(300, most.height())));
}

void TKarnaughMapWindow::ShowProductOfSums(bool productOfSums) {
  if (fProduct->isChecked() != productOfSums) (productOfSums ? fProduct : fSum)->setChecked(true);
  fView->SetProductOfSums(productOfSums);
  fView->setMinimumSize(fView->sizeHint());
}

bool TKarnaughMapWindow::ExportPng(const QString& fileName, bool quiet) {
  QImage image(fView->sizeHint(), QImage::Format_ARGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    fView->Paint(painter);
  }
  if (image.save(fileName, "PNG")) return true;
  if (!quiet) QMessageBox::warning(this, windowTitle(), QStringLiteral("Could not write ") + fileName);
  return false;
}

bool TKarnaughMapWindow::ExportSvg(const QString& fileName, bool quiet) {
  QSvgGenerator generator;
  generator.setFileName(fileName);
  generator.setSize(fView->sizeHint());
  generator.setViewBox(QRect(QPoint(0, 0), fView->sizeHint()));
  generator.setTitle(QStringLiteral("Karnaugh map"));
  QPainter painter;
  if (painter.begin(&generator)) {
    fView->Paint(painter);
    if (painter.end()) return true;
  }
  if (!quiet) QMessageBox::warning(this, windowTitle(), QStringLiteral("Could not write ") + fileName);
  return false;
}

void TKarnaughMapWindow::ExportClicked(bool svg) {
  const QString fileName = QFileDialog::getSaveFileName(
      this, svg ? QStringLiteral("Export SVG") : QStringLiteral("Export PNG"),
      svg ? QStringLiteral("karnaugh-map.svg") : QStringLiteral("karnaugh-map.png"),
      svg ? QStringLiteral("SVG images (*.svg)") : QStringLiteral("PNG images (*.png)"));
  if (fileName.isEmpty()) return;
  if (svg)
    ExportSvg(fileName);
  else
    ExportPng(fileName);
}
