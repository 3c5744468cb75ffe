#pragma once

#include <QLineEdit>

// An edit field whose arrival of the focus a screen reader speaks. Qt tells
// of the caret and the selection that the focus sets before it tells of the
// focus itself; Orca takes the caret's move for the focus arriving, reads the
// text at the caret, which is nothing while the field is empty, and stays
// silent at the focus that follows: a user tabbing onto the empty
// destination field heard nothing. Those caret and selection events are held
// back, so the focus is told first and spoken; the caret's place is read
// from the field whenever asked.
class FocusFirstLineEdit : public QLineEdit {
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* event) override;
};
