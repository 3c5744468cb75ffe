#pragma once

class QDialog;

// Centres the dialog over its owner's window, then moves it inside the work
// area of the owner's screen where it would stick out, as a dialog opens on
// Windows. Call before each opening; a dialog without owner is left to Qt,
// which centres it on the screen.
void CentreOverOwner(QDialog& dialog);
