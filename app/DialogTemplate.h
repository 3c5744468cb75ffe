#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

// One control of a dialog template, as the template file describes it.
// Kinds: "button", "defaultButton", "edit", "static", "picture",
// "dropDownList", "progress", "fileChooser" (no widget of its own).
// Control styles: "centre", "vcentre", "sunken", "border", "autoHScroll",
// "digitsOnly", "sorted", "small", "ellipsis" (a text wrapped onto the
// lines its height holds, the last one cut short), "status" (the window's
// status line, to a screen reader). Buttons, edit fields and lists are tab stops;
// texts, pictures and progress bars never take the focus.
struct ControlTemplate {
    int id = -1; // -1: a control nothing addresses, like the About box's texts
    QString kind;
    QString text; // for a picture, what it shows, in words
    QStringList items;
    QRect rect; // dialog units; for a drop-down list, the height when dropped
    QStringList style;
    QString picture; // resource path
    // What the control is for, told to assistive technology; its name there
    // is what it shows.
    QString description;
};

// Dialog styles: "toolWindow", "noSystemMenu", "systemMenu", "minimizeBox",
// "applicationWindow" (the program's main window, not a passing dialog, to a
// screen reader).
// "autoHScroll" and "noSystemMenu" say what an edit field and a dialog
// without "systemMenu" do anyway.
struct DialogTemplate {
    int id = 0;
    QString caption;
    QSize size; // dialog units
    QStringList style;
    QList<ControlTemplate> controls;
};

// Reads ":/dialogs/<id>.json", compiled into the program. A template that is
// missing or malformed is a build fault, so it stops the program.
DialogTemplate LoadDialogTemplate(int id);
