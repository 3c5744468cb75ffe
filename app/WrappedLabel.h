#pragma once

#include <QLabel>
#include <QStringList>

// The lines a text takes at a width in a font: broken at words (inside a
// word only when it is wider than a line), at most maxLines of them, the
// last one cut short with an ellipsis when words are left over.
QStringList WrappedLines(const QString& text, const QFont& font, int width, int maxLines);

// A label whose text wraps onto the lines its height holds, the last one
// cut short, so that a text longer than its place never spills out of it.
// Its text, and so its name to a screen reader, stays whole.
class WrappedLabel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
};
