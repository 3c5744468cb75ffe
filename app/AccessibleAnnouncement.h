#pragma once

#include <QAccessibleObject>
#include <QPointer>

// One thing said of a status line, as it stood when it was said. A screen
// reader reads an object's name when it comes to the event, and on a fast
// line the status has moved on by then; this keeps the words it was sent
// for. Orca speaks an unfocused object when a notification shows, and only
// then.
class AccessibleAnnouncement : public QAccessibleObject {
public:
    // `anchor` lives as long as the announcement may still be read; `line`
    // is what it speaks for.
    AccessibleAnnouncement(QObject* anchor, QWidget* line, QString name, QString description);

    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text kind) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QRect rect() const override;

private:
    QPointer<QWidget> line;
    QString name;
    QString description;
};
