#pragma once

#include <QProgressBar>

// A smooth progress bar: a framed field filled in one piece up to the
// position. It is drawn with plain rectangles, not the style's gradients
// and rounded corners, because it repaints at every shown step of a
// reception, and the style's bar cost several times what receiving the
// bytes of that step did.
class SmoothProgressBar : public QProgressBar {
public:
    explicit SmoothProgressBar(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect FilledPart(const QRect& field) const;
};
