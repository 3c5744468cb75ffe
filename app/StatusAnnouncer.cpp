#include "StatusAnnouncer.h"

#include "AccessibleAnnouncement.h"

#include <QAccessible>
#include <QLabel>

namespace {
// More than the phases of one reception, which may all come within a few
// milliseconds; a screen reader reads each within a fraction of a second.
constexpr size_t KeptAnnouncements = 8;
} // namespace

StatusAnnouncer::StatusAnnouncer(QLabel& status, QLabel& outcome) : status(status), outcome(outcome)
{
}

void StatusAnnouncer::Announce()
{
    if (!QAccessible::isActive())
        return;
    auto anchor = std::make_unique<QObject>();
    auto* announcement =
        new AccessibleAnnouncement(anchor.get(), &status, status.text(), outcome.text());
    QAccessible::registerAccessibleInterface(announcement);
    // Sent by its object: an event made from an interface alone is taken
    // for a child of that object.
    QAccessibleEvent shown(anchor.get(), QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    recent.push_back(std::move(anchor));
    if (recent.size() > KeptAnnouncements)
        recent.pop_front();
}
