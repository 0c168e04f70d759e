#include "truth_table_window.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QSignalBlocker>
#include <algorithm>
#include <string_view>

#include "ansi_text.h"
#include "background_job.h"
#include "exception_display.h"
#include "truth_table_model.h"
#include "truth_table_view.h"
#include "windows1252.h"

namespace {

// The expression in the title is cut to this many characters.
constexpr std::size_t kTitleChars = 60;
// A clipboard of more would run to hundreds of megabytes; Export CSV... takes any size.
constexpr qint64 kMaxCopiedCells = qint64{1} << 22;

QString RowsText(std::uint64_t rows) { return CountText(rows, "row"); }

// Writes the whole of text to file; false when it cannot, with reason set to why. A write that
// stops short, as one to a full disk does, gives no reason of its own (Qt says "Unknown error"),
// so what is left in Qt's buffer is written once more, which fails with the system's reason.
bool WriteAll(QFileDevice& file, std::string_view text, QString& reason) {
  const char* data = text.data();
  auto left = static_cast<qint64>(text.size());
  while (left > 0) {
    const qint64 written = file.write(data, left);
    if (written <= 0) {
      reason = file.errorString();
      if (!file.flush()) reason = file.errorString();
      return false;
    }
    data += written;
    left -= written;
  }
  return true;
}

// Writes out what Qt still holds of file, as WriteAll writes. QSaveFile's commit must not be left
// to do this: when its own flush fails it still renames the short file into place.
bool FlushAll(QFileDevice& file, QString& reason) {
  if (file.flush()) return true;
  reason = file.errorString();
  if (!file.flush()) reason = file.errorString();
  return false;
}

// The filters in the order of the combo box.
constexpr TRowFilter kFilters[] = {TRowFilter::ALL, TRowFilter::TRUE_ROWS, TRowFilter::FALSE_ROWS};

}  // namespace

TTruthTableWindow::TTruthTableWindow(QWidget* parent, const QString& expression,
                                     std::shared_ptr<const TTruthTableRows> table)
    : QWidget(parent, Qt::Window), fTable(std::move(table)) {
  setObjectName(QStringLiteral("TruthTable"));
  setAttribute(Qt::WA_DeleteOnClose);
  QString name = expression;
  const std::u16string_view units = Utf16(expression);
  if (Utf16IndexOfChar(units, kTitleChars) < units.size()) {
    name = expression.left(static_cast<qsizetype>(Utf16IndexOfChar(units, kTitleChars - 3))) +
           QStringLiteral("...");
  }
  setWindowTitle(QStringLiteral("Truth Table: ") + name);

  fModel = new TTruthTableModel(fTable, this);

  fFilter = new QComboBox(this);
  fFilter->setObjectName(QStringLiteral("Filter"));
  fFilter->addItems({QStringLiteral("All rows"), QStringLiteral("True rows"), QStringLiteral("False rows")});
  auto* filterLabel = new QLabel(QStringLiteral("&Show:"), this);
  filterLabel->setBuddy(fFilter);
  fRowCount = new QLabel(this);
  fRowCount->setObjectName(QStringLiteral("RowCount"));
  fExport = new QPushButton(QStringLiteral("&Export CSV..."), this);
  fExport->setObjectName(QStringLiteral("ExportCsv"));
  fExport->setAutoDefault(false);

  fView = new TTruthTableView(this);
  fView->setObjectName(QStringLiteral("Table"));
  fView->SetModel(fModel);
  fView->setContextMenuPolicy(Qt::CustomContextMenu);

  fStatus = new QLabel(this);
  fStatus->setObjectName(QStringLiteral("Status"));

  auto* controls = new QHBoxLayout;
  controls->addWidget(filterLabel);
  controls->addWidget(fFilter);
  controls->addSpacing(12);
  controls->addWidget(fRowCount);
  controls->addStretch();
  controls->addWidget(fExport);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(controls);
  layout->addWidget(fView);
  layout->addWidget(fStatus);

  fJob = new TBackgroundJob(this, QStringLiteral("Truth Table"));

  connect(fFilter, &QComboBox::currentIndexChanged, this, &TTruthTableWindow::FilterChosen);
  connect(fExport, &QPushButton::clicked, this, &TTruthTableWindow::ExportClicked);
  connect(fView, &TTruthTableView::CopyRequested, this, &TTruthTableWindow::CopySelection);
  connect(fView, &QWidget::customContextMenuRequested, this, &TTruthTableWindow::ShowViewMenu);

  ShowRowCount();
  // Wide enough to show every column where the screen has room for them.
  const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  const QMargins margins = layout->contentsMargins();
  const int wanted = fView->FullWidth() + margins.left() + margins.right();
  const int widest = screen ? screen->availableGeometry().width() * 9 / 10 : wanted;
  resize(std::clamp(wanted, 480, std::max(480, widest)), 420);
  fView->setFocus();
}

// The work stops before anything it might be told about goes.
TTruthTableWindow::~TTruthTableWindow() { delete fJob; }

bool TTruthTableWindow::Busy() const { return fJob->Running(); }

void TTruthTableWindow::SetBusy(bool busy) {
  fFilter->setEnabled(!busy);
  fExport->setEnabled(!busy);
}

void TTruthTableWindow::ShowRowCount() {
  const TShownRows& shown = fModel->ShownRows();
  fRowCount->setText(shown.Filter() == TRowFilter::ALL
                         ? RowsText(shown.Count())
                         : GroupedNumber(shown.Count()) + QStringLiteral(" of ") +
                               RowsText(fTable->RowCount()));
}

void TTruthTableWindow::FilterChosen(int index) {
  if (index == 0 || fRowValues) {
    ApplyFilter();
    return;
  }
  // The True and False rows are found from the value of every row, read once.
  auto values = std::make_shared<std::optional<TRowValues>>();
  SetBusy(true);
  fJob->Start(
      QStringLiteral("Reading every row of the table..."),
      [table = fTable, values](const TAnalysisControl& control) {
        *values = TRowValues::Read(*table, control);
      },
      [this, values] {
        SetBusy(false);
        if (fJob->Error()) ShowException(this, *fJob->Error());
        if (*values) {
          fRowValues = std::make_shared<const TRowValues>(std::move(**values));
        } else {
          const QSignalBlocker blocker(fFilter);
          fFilter->setCurrentIndex(0);
        }
        ApplyFilter();
      });
}

void TTruthTableWindow::ApplyFilter() {
  const int index = std::max(fFilter->currentIndex(), 0);
  fModel->SetShownRows(TShownRows(fTable, kFilters[index], fRowValues));
  ShowRowCount();
}

void TTruthTableWindow::ExportClicked() {
  QFileDialog dialog(this, QStringLiteral("Export CSV"));
  dialog.setObjectName(QStringLiteral("ExportDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters({QStringLiteral("CSV files (*.csv)"), QStringLiteral("All files (*)")});
  dialog.setDefaultSuffix(QStringLiteral("csv"));
  dialog.selectFile(QStringLiteral("truth-table.csv"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  ExportCsv(dialog.selectedFiles().constFirst());
}

void TTruthTableWindow::ExportCsv(const QString& fileName) {
  if (Busy()) return;
  struct TOutcome {
    TAnalysisStatus Status = TAnalysisStatus::REFUSED;
    QString Error;  // why the file could not be written
  };
  auto outcome = std::make_shared<TOutcome>();
  const QString shownName = QFileInfo(fileName).fileName();
  SetBusy(true);
  fStatus->clear();
  fJob->Start(
      QStringLiteral("Exporting the truth table to ") + shownName + QStringLiteral("..."),
      [table = fTable, fileName, outcome](const TAnalysisControl& control) {
        // Written under a temporary name, renamed into place by commit.
        QSaveFile file(fileName);
        if (!file.open(QIODevice::WriteOnly)) {
          outcome->Error = file.errorString();
          return;
        }
        QString reason;
        outcome->Status = table->Write(
            TTableFormat::CSV,
            [&file, &reason](std::string_view text) { return WriteAll(file, text, reason); }, control);
        if (outcome->Status == TAnalysisStatus::DONE && !FlushAll(file, reason))
          outcome->Status = TAnalysisStatus::SINK_FAILED;
        if (outcome->Status == TAnalysisStatus::DONE) {
          if (!file.commit()) outcome->Error = file.errorString();
          return;
        }
        if (outcome->Status == TAnalysisStatus::SINK_FAILED) outcome->Error = reason;
        file.cancelWriting();
      },
      [this, outcome, fileName, shownName] {
        SetBusy(false);
        if (fJob->Error()) {
          fStatus->setText(QStringLiteral("Export failed"));
          ShowException(this, *fJob->Error());
        } else if (!outcome->Error.isEmpty()) {
          fStatus->setText(QStringLiteral("Export failed"));
          QMessageBox::warning(
              this, QStringLiteral("Export CSV"),
              QStringLiteral("Cannot write ") + fileName + QStringLiteral(": ") + outcome->Error);
        } else if (outcome->Status == TAnalysisStatus::DONE) {
          fStatus->setText(QStringLiteral("Exported all ") + RowsText(fTable->RowCount()) +
                           QStringLiteral(" to ") + shownName);
        } else {
          fStatus->setText(QStringLiteral("Export cancelled"));
        }
      });
}

void TTruthTableWindow::CopySelection() {
  const QRect cells = fView->Selection();
  if (cells.isEmpty() || Busy()) return;
  const qint64 count = qint64{cells.width()} * cells.height();
  if (count > kMaxCopiedCells) {
    QMessageBox::information(
        this, QStringLiteral("Copy"),
        QStringLiteral("Too many cells to copy: %1 (at most %2). Export CSV... writes the whole "
                       "table to a file.")
            .arg(count)
            .arg(kMaxCopiedCells));
    return;
  }
  auto text = std::make_shared<std::optional<QString>>();
  SetBusy(true);
  fJob->Start(
      QStringLiteral("Copying the cells..."),
      [shown = fModel->ShownRows(), cells, text](const TAnalysisControl& control) {
        *text = CellsText(shown, cells, control);
      },
      [this, text] {
        SetBusy(false);
        if (fJob->Error()) ShowException(this, *fJob->Error());
        if (*text) QGuiApplication::clipboard()->setText(**text);
      });
}

void TTruthTableWindow::ShowViewMenu(const QPoint& at) {
  QMenu menu(this);
  QAction* copy = menu.addAction(QStringLiteral("&Copy"), this, &TTruthTableWindow::CopySelection);
  copy->setShortcut(QKeySequence::Copy);
  copy->setEnabled(!fView->Selection().isEmpty() && !Busy());
  QAction* selectAll = menu.addAction(QStringLiteral("Select &All"), fView, &TTruthTableView::SelectAll);
  selectAll->setShortcut(QKeySequence::SelectAll);
  menu.exec(fView->viewport()->mapToGlobal(at));
}
