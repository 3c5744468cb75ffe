#pragma once

#include <QString>

class QWidget;

// The file chooser: the three operations the receiver window uses, over
// Qt's file dialog. Choosing a name writes nothing, so an existing file is
// not questioned here.
class CCommonDialog1 {
public:
    explicit CCommonDialog1(QWidget* owner) : owner(owner) {}

    void SetFilter(const QString& filter) { this->filter = filter; }
    // Shows the dialog; false when the user cancelled it.
    bool ShowSave();
    QString GetFileName() const { return fileName; }

private:
    QWidget* owner;
    QString filter;
    QString fileName;
};
