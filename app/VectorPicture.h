#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

// Draws a vector picture (SVG) to fill `size`, in pixels of the device that
// shows it, so that it stays sharp when the desktop scales the window.
QPixmap RenderVectorPicture(const QString& source, const QSize& size, qreal devicePixelRatio);
