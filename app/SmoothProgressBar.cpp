/*
 * Paints the bar as nested flat rectangles: a darker border, the field one pixel in, and the
 * filled part one pixel further in, as wide as the value's share of the range.
 */
#include "SmoothProgressBar.h"

#include <QPainter>
#include <QStyle>

SmoothProgressBar::SmoothProgressBar(QWidget* parent) : QProgressBar(parent)
{
    setTextVisible(false);
    // Every pixel is painted here, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SmoothProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& colours = palette();
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    painter.fillRect(rect(), colours.color(group, QPalette::Window).darker(140));
    const QRect field = rect().adjusted(1, 1, -1, -1);
    painter.fillRect(field, colours.color(group, QPalette::Base));
    painter.fillRect(FilledPart(field), colours.color(group, QPalette::Highlight));
}

QRect SmoothProgressBar::FilledPart(const QRect& field) const
{
    // Taken in 64 bits: both this difference and the product of width and progress below can
    // overflow an int.
    const qint64 span = qint64(maximum()) - minimum();
    if (span <= 0 || value() <= minimum())
        return {};
    const QRect inner = field.adjusted(1, 1, -1, -1);
    const qint64 done = qint64(value()) - minimum();
    // With an inner width of 200 and 50 done of 150, 10000 / 150 is cut to 66 pixels.
    const int width = static_cast<int>(inner.width() * done / span);
    const QRect filled(inner.topLeft(), QSize(width, inner.height()));
    // Mirrored in a right-to-left layout, so the bar grows from the right.
    return QStyle::visualRect(layoutDirection(), inner, filled);
}
