// The workbench's session file: the expressions of a session, one per line, as tarnivel-cli reads
// them in its batch mode.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "analysis.h"

// One line of a session file and what checking it found.
struct TSessionLine {
  int Number = 0;  // from 1
  QString Expression;
  QString Failure;  // the evaluator's message for a line that fails its checks; empty otherwise
};

// The file of expressions: UTF-8, each line ended by a line feed.
QByteArray SessionBytes(const QStringList& expressions);

// The lines of a session file, each checked: a line feed ends a line, with a carriage return
// before it dropped; a last line without one counts too. Every line is kept, an empty or faulty one
// with its failure. Nothing when control cancels first; runs on any thread.
std::optional<std::vector<TSessionLine>> ReadSession(const QByteArray& bytes,
                                                     const TAnalysisControl& control = {});
