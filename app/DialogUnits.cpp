#include "DialogUnits.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <cmath>

namespace {

// Windows' MulDiv: the product divided, rounded half away from zero.
int MulDiv(int number, int numerator, int denominator)
{
    return static_cast<int>(std::lround(static_cast<double>(number) * numerator / denominator));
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
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    return font;
}

DialogBaseUnits BaseUnitsFromMetrics(int alphabetWidth, int fontHeight)
{
    return {(alphabetWidth + 26) / 52, fontHeight};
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
