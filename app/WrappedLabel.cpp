/*
 * Breaks text into lines with QTextLayout and draws them one below another at the font's line
 * spacing. The label breaks its text again at each paint, from its current size, so no wrapped
 * lines are stored.
 */
#include "WrappedLabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <algorithm>

QStringList WrappedLines(const QString& text, const QFont& font, int width, int maxLines)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // The last line allowed takes all the remaining text, which elidedText shortens only if it
        // is too wide. With maxLines 3 this happens once two lines are held; 0 or less still gives
        // one line.
        if (lines.size() + 1 >= maxLines) {
            const QString rest = text.mid(line.textStart()).trimmed();
            lines.append(QFontMetrics(font).elidedText(rest, Qt::ElideRight, width));
            break;
        }
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

void WrappedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect();
    const int spacing = fontMetrics().lineSpacing();
    // Only the horizontal alignment is kept, since each line's rectangle already sets its height.
    const Qt::Alignment alignment = (this->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
    QRect line(area.left(), area.top(), area.width(), spacing);
    for (const QString& text : WrappedLines(text(), font(), area.width(), std::max(1, area.height() / spacing))) {
        style()->drawItemText(&painter, line, alignment, palette(), isEnabled(), text, foregroundRole());
        line.translate(0, spacing);
    }
}
