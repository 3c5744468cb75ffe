#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

// Dialog units scale with the dialog's font, as in the Windows dialog
// manager: a horizontal unit is a quarter of the average character width, a
// vertical unit an eighth of the font's height.
struct DialogBaseUnits {
    int width = 0;
    int height = 0;
};

// The templates' font: the platform's sans-serif at 8 points.
QFont DialogFont();

// `alphabetWidth` is the width of "A".."Z" followed by "a".."z".
DialogBaseUnits BaseUnitsFromMetrics(int alphabetWidth, int fontHeight);
DialogBaseUnits BaseUnitsOf(const QFont& font);

QRect DialogUnitsToPixels(const QRect& dialogUnits, DialogBaseUnits base);
QSize DialogUnitsToPixels(const QSize& dialogUnits, DialogBaseUnits base);
