#pragma once

class QLabel;
class QString;
class WrappedLabel;

// The status line's sunken panel, and inside it, under the status text, the
// outcome of the last reception. The status alone is centred in the panel;
// with an outcome the two are centred together, the outcome in its smaller
// font on as many lines as its words need and the panel holds under the
// status, so that it never covers the status text.
class StatusPanel {
public:
    StatusPanel(QLabel& status, WrappedLabel& outcome);

    // Empty takes the outcome away.
    void ShowOutcome(const QString& text);

private:
    // Puts the outcome under the status text; returns how far under the
    // panel's top the status text goes.
    int PlaceOutcome();

    QLabel& status;
    WrappedLabel& outcome;
};
