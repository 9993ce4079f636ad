#pragma once
// Pictures of the digits 0..9 for the latest-draw panel, drawn by the program
// itself (a red ball with the digit in white).

#include <QPixmap>

namespace DigitPictures {

QPixmap Picture(int digit, int size = 40);
// The picture's name as the draw step hands it over ("0.gif" ... "9.gif").
int DigitOfName(const QString &name);

}  // namespace DigitPictures
