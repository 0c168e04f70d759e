// A truth table written to a file, whole or the rows a filter shows.
#pragma once

#include <QString>

#include "analysis.h"

class TShownRows;

// How writing a table's file ended.
struct TTableFileOutcome {
  // DONE, CANCELLED, SINK_FAILED (Error says why), or REFUSED when the file could not be opened or
  // committed (Error says why).
  TAnalysisStatus Status = TAnalysisStatus::REFUSED;
  QString Error;
};

// Writes the whole table of shown in format, or with shownOnly the rows shown (CSV only, as
// WriteShownCsv writes them), to fileName, the header's names as the user wrote them. The file is
// written under a temporary name and takes fileName only once complete: a cancelled or failed
// write leaves whatever was there before. Runs on any thread.
TTableFileOutcome WriteTableFile(const QString& fileName, const TShownRows& shown, bool shownOnly,
                                 TTableFormat format, const TAnalysisControl& control = {});
