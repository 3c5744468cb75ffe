/*
 * Converts a template's dialog units to pixels. A font is measured into base units, and each
 * coordinate is then scaled by them: horizontal ones by width / 4, vertical ones by height / 8.
 */
#include "DialogUnits.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>

namespace {

// As Windows' MulDiv: the product divided, rounded half away from zero.
int MulDiv(int number, qreal numerator, int denominator)
{
    // Position and size are rounded separately: at a base width of 6, x = 5 and width = 5 each
    // give 7.5, so 8, and the right edge falls at 16, though 10 units alone give 15.
    return static_cast<int>(std::lround(number * numerator / denominator));
}

int HorizontalPixels(int dialogUnits, DialogBaseUnits base)
{
    return MulDiv(dialogUnits, base.width, 4);
}

int VerticalPixels(int dialogUnits, DialogBaseUnits base)
{
    return MulDiv(dialogUnits, base.height, 8);
}

} // namespace

QFont DialogFont()
{
    QFont font = QGuiApplication::font();
    // QFontInfo reports a point size even for a font set in pixels, whose own pointSizeF() is -1.
    font.setPointSizeF(std::clamp(QFontInfo(font).pointSizeF(), MinimumDialogPoints, MaximumDialogPoints));
    return font;
}

DialogBaseUnits BaseUnitsFromMetrics(int alphabetWidth, int fontHeight)
{
    // Dividing by 52.0 keeps the fraction: 338 pixels give 6.5.
    return {alphabetWidth / 52.0, fontHeight};
}

DialogBaseUnits BaseUnitsOf(const QFont& font)
{
    const QFontMetrics metrics(font);
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return BaseUnitsFromMetrics(metrics.horizontalAdvance(alphabet), metrics.height());
}

QRect DialogUnitsToPixels(const QRect& dialogUnits, DialogBaseUnits base)
{
    return QRect(HorizontalPixels(dialogUnits.x(), base), VerticalPixels(dialogUnits.y(), base),
                 HorizontalPixels(dialogUnits.width(), base),
                 VerticalPixels(dialogUnits.height(), base));
}

QSize DialogUnitsToPixels(const QSize& dialogUnits, DialogBaseUnits base)
{
    return QSize(HorizontalPixels(dialogUnits.width(), base),
                 VerticalPixels(dialogUnits.height(), base));
}
