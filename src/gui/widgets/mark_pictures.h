#pragma once
// The hit and miss marks a window shows beside a condition after a draw: a green
// disc with a tick, a red disc with a cross.

#include <QPixmap>

namespace MarkPictures {

inline constexpr int kSize = 16;  // square, in pixels

QPixmap Dui();
QPixmap Err();

}  // namespace MarkPictures
