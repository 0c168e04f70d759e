#include "table_file.h"

#include <QSaveFile>
#include <string_view>

#include "truth_table_model.h"

namespace {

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

}  // namespace

TTableFileOutcome WriteTableFile(const QString& fileName, const TShownRows& shown, bool shownOnly,
                                 TTableFormat format, const TAnalysisControl& control) {
  TTableFileOutcome outcome;
  if (shownOnly && format != TTableFormat::CSV) {
    outcome.Error = QStringLiteral("only CSV holds the rows shown alone");
    return outcome;
  }
  // Written under a temporary name, renamed into place by commit.
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) {
    outcome.Error = file.errorString();
    return outcome;
  }
  QString reason;
  // The header comes first and alone: its names as the user wrote them.
  bool header = true;
  const TTextSink sink = [&](std::string_view text) {
    if (!header) return WriteAll(file, text, reason);
    header = false;
    return WriteAll(file, shown.Respelled(text), reason);
  };
  outcome.Status =
      shownOnly ? WriteShownCsv(shown, sink, control) : shown.Table().Write(format, sink, control);
  if (outcome.Status == TAnalysisStatus::DONE && !FlushAll(file, reason))
    outcome.Status = TAnalysisStatus::SINK_FAILED;
  if (outcome.Status == TAnalysisStatus::DONE) {
    if (!file.commit()) {
      outcome.Status = TAnalysisStatus::REFUSED;
      outcome.Error = file.errorString();
    }
    return outcome;
  }
  if (outcome.Status == TAnalysisStatus::SINK_FAILED) outcome.Error = reason;
  file.cancelWriting();
  return outcome;
}
