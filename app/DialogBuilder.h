#pragma once

#include "DialogTemplate.h"

#include <QHash>

class QDialog;
class QWidget;

// Sets the dialog's caption, window flags, font and fixed size, then creates
// each control as a child of `dialog`, in template order (so Tab follows
// creation order), placed by dialog units. Returns the widgets by control id;
// controls with no id (-1) and the file chooser, which has no widget, are not
// in it.
QHash<int, QWidget*> BuildDialog(QDialog& dialog, const DialogTemplate& dialogTemplate);
