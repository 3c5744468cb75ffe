#pragma once

#include <QObject>

// Refuses typed characters other than the digits 0 to 9 in the field it
// watches. Editing keys, shortcuts and pasted text pass untouched: a paste is
// read by whoever reads the field, not judged here.
class DigitsOnlyFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
