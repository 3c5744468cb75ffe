/*
 * Reads the string table, where a control's block of sixteen entries holds up to fifteen list
 * items and then its description.
 */
#include "ResourceText.h"

#include <windows.h>

namespace {
constexpr int StringsPerControl = 16;
constexpr int DescriptionPlace = 15;
}

std::wstring LoadResourceString(int id)
{
    const wchar_t* text = nullptr;
    // A length of 0 asks for a pointer into the resource itself.
    const int length = LoadStringW(GetModuleHandleW(nullptr), static_cast<UINT>(id),
                                   reinterpret_cast<wchar_t*>(&text), 0);
    // Strings in the resource are not null-terminated, so the length must bound the copy.
    return length > 0 ? std::wstring(text, static_cast<size_t>(length)) : std::wstring();
}

std::vector<std::wstring> ListItems(int controlId)
{
    std::vector<std::wstring> items;
    // Control 1006 has its items from 16096 and its description at 16111; an empty entry ends the
    // list.
    for (int item = 0; item < DescriptionPlace; ++item) {
        std::wstring text = LoadResourceString(controlId * StringsPerControl + item);
        if (text.empty())
            break;
        items.push_back(std::move(text));
    }
    return items;
}

std::wstring ControlDescription(int controlId)
{
    return LoadResourceString(controlId * StringsPerControl + DescriptionPlace);
}
