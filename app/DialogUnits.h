#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

// Dialog units scale with the dialog's font, as in the Windows dialog
// manager: a horizontal unit is a quarter of the average character width, a
// vertical unit an eighth of the font's height. Unlike Windows, the average
// width is not rounded to whole pixels, so that the window grows with the
// font in proportion: rounded, a 9-point font would get the widths of an
// 8-point one, and its texts would overflow their controls.
struct DialogBaseUnits {
    qreal width = 0;
    int height = 0;
};

// The desktop's general font (Qt's application font follows it), so that a
// larger desktop font makes a proportionally larger window. Its size is kept
// from the templates' own 8 points, below which their controls would be too
// small to read, to 16 points, at which the receiver window (about 920 by
// 450 pixels at 96 dpi) still fits a 1024 by 768 screen; beyond that,
// enlarging is the desktop's scaling's job, which scales everything.
inline constexpr qreal MinimumDialogPoints = 8;
inline constexpr qreal MaximumDialogPoints = 16;
QFont DialogFont();

// `alphabetWidth` is the width of "A".."Z" followed by "a".."z".
DialogBaseUnits BaseUnitsFromMetrics(int alphabetWidth, int fontHeight);
DialogBaseUnits BaseUnitsOf(const QFont& font);

QRect DialogUnitsToPixels(const QRect& dialogUnits, DialogBaseUnits base);
QSize DialogUnitsToPixels(const QSize& dialogUnits, DialogBaseUnits base);
