#include "window_place.h"

#include <algorithm>

QPoint PlaceWithin(const QPoint& wanted, const QSize& frame, const QRect& available) {
  // The far edge first, then the near one: a window too large for the area keeps its near edge in.
  const auto place = [](int at, int size, int start, int length) {
    return std::max(std::min(at, start + length - size), start);
  };
  return QPoint(place(wanted.x(), frame.width(), available.x(), available.width()),
                place(wanted.y(), frame.height(), available.y(), available.height()));
}
