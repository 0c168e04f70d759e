// Where a window goes on its screen.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// The top-left corner for a window of size frame that should stand at wanted: wanted itself while
// the window fits there within available (a screen's area free for windows), else moved just enough
// to fit; a window larger than available keeps its top-left corner in it, where its title bar and
// first controls are.
QPoint PlaceWithin(const QPoint& wanted, const QSize& frame, const QRect& available);
