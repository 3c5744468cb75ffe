#pragma once

#include "ModalDialog.h"

#include <cstdint>
#include <string>

// Asks how many data bytes a 1.7 or 1.6 sender will send. The window keeps
// one for its whole life, so `value` keeps the last number read from the
// field on OK, also one that the range check then refused.
class CByteCountDlg : public ModalDialog {
public:
    CByteCountDlg();

    int32_t value = 0;

protected:
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnInitDialog();
    // Whether the field holds a count in range; `value` takes any number read.
    bool ReadField();
    void Refuse(const std::string& message);
};
