#pragma once

#include <QAccessibleWidget>

class QComboBox;

// A drop-down list whose current item is also its text. Orca reads a closed
// list's value from its text or from a selection in its popup, neither of
// which Qt's own interface offers, so it said "Vitesse liste deroulante" and
// never "115200 bps". Its label, a hidden buddy, still tells the purpose.
class AccessibleDropDownList : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit AccessibleDropDownList(QComboBox* list);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text kind) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

    // The current item's text, read only, with no caret and no selection.
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    QComboBox* List() const;
};
