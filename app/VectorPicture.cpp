#include "VectorPicture.h"

#include <QPainter>
#include <QSvgRenderer>

QPixmap RenderVectorPicture(const QString& source, const QSize& size, qreal devicePixelRatio)
{
    QSvgRenderer renderer(source);
    // The pictures are compiled into the program: a bad one is a build fault.
    if (!renderer.isValid())
        qFatal("Picture %s is missing or malformed", qPrintable(source));
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}
