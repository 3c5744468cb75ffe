#pragma once

#include <windows.h>

#include <string>

// Each control's accessible name is what it shows; what it is for goes in
// its description, from the string table (ResourceText.h).
void DescribeControls(HWND dialog);
// The status line's description: its purpose, then what the last reception
// left, as its tooltip says.
void DescribeStatus(HWND dialog, const std::string& outcome);
