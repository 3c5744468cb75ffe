#pragma once

#include "ModalDialog.h"

// The program's name and version, a legal notice and a contact address. It
// has no buttons: Escape, Enter, its close box and Alt+F4 close it.
class CAboutBox : public ModalDialog {
public:
    CAboutBox();

protected:
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};
