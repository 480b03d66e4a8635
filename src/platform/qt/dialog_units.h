// Dialog units: every position and size of the program's windows is given in units of the
// program-wide dialog font (a quarter of its average character width, an eighth of its height).
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

namespace domicra {

// The program-wide dialog font.
QFont DialogFont();

// Pixels of one horizontal and one vertical unit, from the dialog font's metrics.
struct DialogUnitScale {
  double x;  // average character width / 4
  double y;  // character height / 8
};
DialogUnitScale DialogUnits();

int DluToPixelsX(int units);
int DluToPixelsY(int units);
QRect DluRect(int x, int y, int width, int height);
QSize DluSize(int width, int height);

}  // namespace domicra
