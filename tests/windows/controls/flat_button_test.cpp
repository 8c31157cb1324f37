// The flat picture button: the font it is given.
#include "win32/controls/FlatButton.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mainform/FormDesign.h"
#include "../../native/tree/TreeText.h"
#include "core/text/Text.h"
#include "mainform/FormFixture.h"
#include "win32/Dpi.h"
#include "win32/Gdi.h"
#include "support/SkipOutsideCi.h"
#include "win32/VisualStyles.h"

namespace tarnlink {
namespace {

using testing::FormFixture;

win32::FontHandle Tahoma(int pixels) {
    return win32::FontHandle(::CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                                           DEFAULT_PITCH | FF_DONTCARE, L"Tahoma"));
}

// The button's face as WM_PRINTCLIENT draws it.
std::vector<COLORREF> Face(HWND button) {
    RECT client{};
    ::GetClientRect(button, &client);
    const win32::WindowDc screen(button);
    const win32::MemoryDc dc(::CreateCompatibleDC(screen.Get()));
    const win32::BitmapHandle canvas(::CreateCompatibleBitmap(screen.Get(), client.right, client.bottom));
    const win32::SelectScope select(dc.Get(), canvas.Get());
    ::SendMessageW(button, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.Get()), PRF_CLIENT);
    std::vector<COLORREF> face;
    for (int y = 0; y < client.bottom; ++y) {
        for (int x = 0; x < client.right; ++x) face.push_back(::GetPixel(dc.Get(), x, y));
    }
    return face;
}

// The rows of the button's face that hold ink (anything not the face colour),
// as WM_PRINTCLIENT draws it.
int InkHeight(HWND button) {
    RECT client{};
    ::GetClientRect(button, &client);
    const std::vector<COLORREF> pixels = Face(button);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < client.bottom; ++y) {
        const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(y) * client.right;
        if (std::any_of(row, row + client.right, [&](COLORREF pixel) { return pixel != face; })) {
            if (top < 0) top = y;
            bottom = y;
        }
    }
    return top < 0 ? 0 : bottom - top + 1;
}

TEST(FlatButtonTest, HotAndPressedLooksComeFromTheThemeWhenThereIsOne) {
    const HWND parent = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr,
                                          ::GetModuleHandleW(nullptr), nullptr);
    const HWND button = win32::FlatButton::Create(parent, 1, u"上移");
    ::MoveWindow(button, 0, 0, 74, 25, FALSE);
    if (HTHEME theme = ::OpenThemeData(button, L"TOOLBAR")) {
        ::CloseThemeData(theme);
    } else {
        ::DestroyWindow(parent);
        TARNLINK_SKIP_OUTSIDE_CI("visual styles are off in this prefix");
    }
    // Flat, hot (the pointer over it), pressed (the button down on it), each themed and classic.
    std::vector<std::vector<COLORREF>> themed;
    std::vector<std::vector<COLORREF>> classic;
    for (auto* looks : {&themed, &classic}) {
        looks->push_back(Face(button));
        ::SendMessageW(button, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
        looks->push_back(Face(button));
        ::SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        looks->push_back(Face(button));
        ::SendMessageW(button, WM_CAPTURECHANGED, 0, 0);
        ::SendMessageW(button, WM_MOUSELEAVE, 0, 0);
        ::SetWindowTheme(button, L" ", L" ");  // visual styles off for the button
    }
    EXPECT_EQ(themed[0], classic[0]);  // flat either way
    EXPECT_NE(themed[1], classic[1]);
    EXPECT_NE(themed[2], classic[2]);
    EXPECT_NE(themed[1], themed[2]);
    EXPECT_NE(themed[0], themed[1]);
    ::DestroyWindow(parent);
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

TEST_F(FormFixture, BmClickOnEachFlatButtonActsAsAClickAndLeavesTheFocus) {
    for (int i = 0; i < 3; ++i) form.Entries().eintragHinzufuegen(u"e" + ToDecimal(i), u"C:\\windows\\notepad.exe", u"", u"");
    form.Grid().Refresh();
    ::SetFocus(form.Control(idnewEntry));
    const HWND focus = ::GetFocus();
    ASSERT_EQ(focus, form.Control(idnewEntry));
    tree().SetSelected(*Entry(0, 1), true);

    ::SendMessageW(form.Control(idMoveItemUp), BM_CLICK, 0, 0);
    EXPECT_EQ(testing::Render(tree()), "Group 1[e1*,e0,e2]");
    ::SendMessageW(form.Control(idMoveItemDown), BM_CLICK, 0, 0);
    EXPECT_EQ(testing::Render(tree()), "Group 1[e0,e1*,e2]");
    files = {u"C:\\windows\\regedit.exe"};
    ::SendMessageW(form.Control(idChangeIcon), BM_CLICK, 0, 0);
    EXPECT_TRUE(files.empty());  // the picture dialog was asked
    ::SendMessageW(form.Control(iddeleteSelected), BM_CLICK, 0, 0);
    EXPECT_EQ(testing::Render(tree()), "Group 1[e0,e2]");
    EXPECT_EQ(::GetFocus(), focus);

    // A disabled button is not clicked.
    tree().SetSelected(*Entry(0, 0), true);
    ::EnableWindow(form.Control(iddeleteSelected), FALSE);
    ::SendMessageW(form.Control(iddeleteSelected), BM_CLICK, 0, 0);
    EXPECT_EQ(testing::Render(tree()), "Group 1[e0*,e2]");
}

}  // namespace
}  // namespace tarnlink
