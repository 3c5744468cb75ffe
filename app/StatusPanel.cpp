#include "StatusPanel.h"

#include "WrappedLabel.h"

#include <algorithm>

StatusPanel::StatusPanel(QLabel& status, WrappedLabel& outcome) : status(status), outcome(outcome)
{
    ShowOutcome({});
}

void StatusPanel::ShowOutcome(const QString& text)
{
    outcome.setText(text);
    outcome.setToolTip(text);
    outcome.setVisible(!text.isEmpty());
    if (text.isEmpty()) {
        status.setMargin(0);
        status.setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        return;
    }
    // Over the outcome: a frame's contents margins would move the frame too.
    status.setMargin(PlaceOutcome());
    status.setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

int StatusPanel::PlaceOutcome()
{
    // The block of the status line and the outcome's lines, centred in the
    // panel's inside.
    const int frame = status.frameWidth();
    const QRect inside = status.geometry().adjusted(frame, frame, -frame, -frame);
    const int statusHeight = status.fontMetrics().height();
    const int spacing = outcome.fontMetrics().lineSpacing();
    const int room = std::max(1, (inside.height() - statusHeight) / spacing);
    const auto lines = WrappedLines(outcome.text(), outcome.font(), outcome.width(), room).size();
    const int height = spacing * static_cast<int>(lines);
    const int top = inside.top() + (inside.height() - height - statusHeight) / 2;
    outcome.setGeometry(outcome.x(), top + statusHeight, outcome.width(), height);
    return top - inside.top();
}
