// The flat picture button: the font it is given.
#include "win32/controls/FlatButton.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "mainform/FormDesign.h"
#include "mainform/FormFixture.h"
#include "win32/Dpi.h"
#include "win32/Gdi.h"

namespace tarnlink {
namespace {

using testing::FormFixture;

win32::FontHandle Tahoma(int pixels) {
    return win32::FontHandle(::CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                                           DEFAULT_PITCH | FF_DONTCARE, L"Tahoma"));
}

// The rows of the button's face that hold ink (anything not the face colour),
// as WM_PRINTCLIENT draws it.
int InkHeight(HWND button) {
    RECT client{};
    ::GetClientRect(button, &client);
    const win32::WindowDc screen(button);
    const win32::MemoryDc dc(::CreateCompatibleDC(screen.Get()));
    const win32::BitmapHandle canvas(::CreateCompatibleBitmap(screen.Get(), client.right, client.bottom));
    const win32::SelectScope select(dc.Get(), canvas.Get());
    ::SendMessageW(button, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.Get()), PRF_CLIENT);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < client.bottom; ++y) {
        for (int x = 0; x < client.right; ++x) {
            if (::GetPixel(dc.Get(), x, y) != face) {
                if (top < 0) top = y;
                bottom = y;
                break;
            }
        }
    }
    return top < 0 ? 0 : bottom - top + 1;
}

TEST(FlatButtonTest, KeepsTheFontItIsGivenAndDrawsWithIt) {
    const HWND parent = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr,
                                          ::GetModuleHandleW(nullptr), nullptr);
    const HWND button = win32::FlatButton::Create(parent, 1, u"删除");
    ::MoveWindow(button, 0, 0, 120, 60, FALSE);
    EXPECT_EQ(::SendMessageW(button, WM_GETFONT, 0, 0), 0);  // none given: the default GUI font

    const win32::FontHandle small = Tahoma(11);
    const win32::FontHandle large = Tahoma(30);
    ::SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(small.Get()), FALSE);
    EXPECT_EQ(reinterpret_cast<HFONT>(::SendMessageW(button, WM_GETFONT, 0, 0)), small.Get());
    const int smallInk = InkHeight(button);
    ::SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(large.Get()), TRUE);
    EXPECT_EQ(reinterpret_cast<HFONT>(::SendMessageW(button, WM_GETFONT, 0, 0)), large.Get());
    const int largeInk = InkHeight(button);
    EXPECT_GT(smallInk, 5);
    EXPECT_LE(smallInk, 13);
    EXPECT_GT(largeInk, 2 * smallInk);
    ::DestroyWindow(parent);
}

TEST_F(FormFixture, FlatButtonsTakeTheWindowsFontAtEachDpi) {
    for (const int dpi : {96, 144}) {
        RECT outer{};
        ::GetWindowRect(form.Handle(), &outer);
        ::SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&outer));
        for (const ControlId id : {iddeleteSelected, idMoveItemUp, idMoveItemDown, idChangeIcon}) {
            const auto font = reinterpret_cast<HFONT>(::SendMessageW(form.Control(id), WM_GETFONT, 0, 0));
            ASSERT_NE(font, nullptr) << id;
            LOGFONTW described{};
            ASSERT_EQ(::GetObjectW(font, sizeof(described), &described), static_cast<int>(sizeof(described)));
            EXPECT_EQ(described.lfHeight, win32::FontHeightForPoints(8, dpi)) << id << " at " << dpi;
            EXPECT_EQ(std::wstring(described.lfFaceName), L"Tahoma");
        }
    }
}

}  // namespace
}  // namespace tarnlink
