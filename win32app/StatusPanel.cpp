/*
 * Makes the status control owner-drawn and paints two texts in it, the status and the last
 * outcome. The constructor changes the style and creates the smaller font, SetOutcome stores a
 * text and invalidates the control, and Draw measures both texts before placing them. The status
 * is read from its control at each draw, the outcome from the panel's own copy.
 */
#include "StatusPanel.h"

#include <algorithm>

namespace {

// Above the status where the template does not centre it.
constexpr int TopMargin = 2;

std::wstring TextOf(HWND window)
{
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The result depends on the font selected in `dc`, so the caller selects it first. DT_CALCRECT
// changes only this copy of `bounds`.
int HeightOf(HDC dc, const std::wstring& text, RECT bounds, UINT format)
{
    if (text.empty())
        return 0;
    return DrawTextW(dc, text.c_str(), -1, &bounds, format | DT_CALCRECT);
}

} // namespace

StatusPanel::StatusPanel(HWND status, HWND outcome)
    : status(status), outcome(outcome),
      centredVertically((GetWindowLongPtrW(status, GWL_STYLE) & SS_CENTERIMAGE) != 0)
{
    const LONG_PTR style = GetWindowLongPtrW(status, GWL_STYLE);
    // This clears SS_CENTERIMAGE, so centredVertically has to be read before it, in the
    // initialiser list.
    SetWindowLongPtrW(status, GWL_STYLE, (style & ~(SS_TYPEMASK | SS_CENTERIMAGE)) | SS_OWNERDRAW);
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(status, WM_GETFONT, 0, 0)), sizeof font, &font);
    // The sign of lfHeight survives the scaling: -12 becomes -10, as the division drops the
    // fraction.
    font.lfHeight = font.lfHeight * 7 / 8;
    outcomeFont = CreateFontIndirectW(&font);
    if (outcome)
        ShowWindow(outcome, SW_HIDE);
}

StatusPanel::~StatusPanel()
{
    DeleteObject(outcomeFont);
}

void StatusPanel::SetOutcome(const std::wstring& text)
{
    outcomeText = text;
    if (outcome)
        SetWindowTextW(outcome, text.c_str());
    InvalidateRect(status, nullptr, TRUE);
}

void StatusPanel::Draw(const DRAWITEMSTRUCT& item) const
{
    const HDC dc = item.hDC;
    RECT area = item.rcItem;
    FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    InflateRect(&area, -2, 0);

    const UINT format = DT_CENTER | DT_WORDBREAK | DT_NOPREFIX;
    const std::wstring statusText = TextOf(status);
    const HFONT dialogFont = reinterpret_cast<HFONT>(SendMessageW(status, WM_GETFONT, 0, 0));
    const HGDIOBJ previous = SelectObject(dc, dialogFont);
    const int statusHeight = HeightOf(dc, statusText, area, format);
    SelectObject(dc, outcomeFont);
    const int outcomeHeight = HeightOf(dc, outcomeText, area, format | DT_END_ELLIPSIS);

    const int block = statusHeight + outcomeHeight;
    // A block of 40 in an area of 60 starts 10 below the top; one taller than the area starts at
    // the top, so the status stays visible and the outcome is cut.
    LONG top = centredVertically ? area.top + std::max<LONG>(0, (area.bottom - area.top - block) / 2)
                                 : area.top + TopMargin;
    RECT line{area.left, top, area.right, top + statusHeight};
    SelectObject(dc, dialogFont);
    DrawTextW(dc, statusText.c_str(), -1, &line, format);
    top += statusHeight;
    line = {area.left, top, area.right, std::min<LONG>(area.bottom, top + outcomeHeight)};
    SelectObject(dc, outcomeFont);
    DrawTextW(dc, outcomeText.c_str(), -1, &line, format | DT_END_ELLIPSIS);
    // The DC gets its own font back, which also leaves outcomeFont unselected for the destructor
    // to delete.
    SelectObject(dc, previous);
}
