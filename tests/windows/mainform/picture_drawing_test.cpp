// The entry pictures as the window's tree paints them: the 16x16 image at
// 96 dpi, the picture's own larger image at high DPI (not the 16x16 one blown up).
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>

#include "../../native/picture/ImageOfSize.h"
#include "FormFixture.h"
#include "core/picture/ScaleBitmap.h"
#include "win32/Pictures.h"

namespace tarnlink {
namespace {

using testing::FormFixture;

struct PictureDrawingTest : FormFixture {
    // A control's client area as it paints it (the tree by default).
    Bitmap Painted(HWND control = nullptr) {
        if (!control) control = form.Grid().Handle();
        RECT client{};
        ::GetClientRect(control, &client);
        const win32::BitmapHandle canvas = win32::ToHBitmap(Bitmap(client.right, client.bottom));
        const win32::MemoryDc dc(::CreateCompatibleDC(nullptr));
        {
            const win32::SelectScope select(dc.Get(), canvas.Get());
            ::SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.Get()), PRF_CLIENT);
        }
        return win32::FromHBitmap(canvas.Get());
    }
    // Where `picture` shows inside the row of `node`, or none.
    std::optional<POINT> Find(const Bitmap& painted, const RECT& row, const Bitmap& picture) {
        for (int y = row.top; y + picture.Height() <= row.bottom; ++y) {
            for (int x = row.left; x + picture.Width() <= painted.Width() && x < row.left + 200; ++x) {
                bool same = true;
                for (int py = 0; py < picture.Height() && same; ++py) {
                    for (int px = 0; px < picture.Width() && same; ++px) {
                        same = painted.At(x + px, y + py) == picture.At(px, py);
                    }
                }
                if (same) return POINT{x, y};
            }
        }
        return std::nullopt;
    }
    void ToDpi(int dpi) {
        RECT outer{};
        ::GetWindowRect(form.Handle(), &outer);
        ::SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&outer));
    }
};

TEST_F(PictureDrawingTest, TheTreeDrawsThe16x16At96DpiAndTheOwnLargerImageAbove) {
    files = {u"C:\\windows\\notepad.exe"};
    Press(idaddEntry);
    const PictureSet& picture = form.Icons().Picture(Entry(0, 0)->Data().IconIndex);
    ASSERT_EQ(picture.Images().size(), 4u);
    const Pixel window = MakePixel(GetRValue(::GetSysColor(COLOR_WINDOW)), GetGValue(::GetSysColor(COLOR_WINDOW)),
                                   GetBValue(::GetSysColor(COLOR_WINDOW)));
    // Unselected, so the row shows the window's colour behind the picture.
    tree().ClearSelection();
    form.Grid().Refresh();

    EXPECT_TRUE(Find(Painted(), form.Grid().RowRect(*Entry(0, 0)), OverBackground(picture.Small(), window)));

    for (const auto& [dpi, size] : {std::pair{144, 24}, {192, 32}, {120, 20}}) {
        ToDpi(dpi);
        const Bitmap painted = Painted();
        const RECT row = form.Grid().RowRect(*Entry(0, 0));
        EXPECT_TRUE(Find(painted, row, OverBackground(testing::ImageOfSize(picture, size), window))) << dpi;
        EXPECT_FALSE(Find(painted, row, OverBackground(ScaleNearest(picture.Small(), size, size), window))) << dpi;
    }
}

TEST_F(PictureDrawingTest, ThePictureButtonShowsThePendingPictureWithItsTransparencyAtTheDpisSize) {
    files = {u"C:\\windows\\notepad.exe"};
    Press(idaddEntry);
    ASSERT_TRUE(form.PendingPicture().has_value());
    const PictureSet& picture = *form.PendingPicture();
    const COLORREF faceColour = ::GetSysColor(COLOR_BTNFACE);
    const Pixel face = MakePixel(GetRValue(faceColour), GetGValue(faceColour), GetBValue(faceColour));
    const HWND button = form.Control(idChangeIcon);
    RECT whole{};
    ::GetClientRect(button, &whole);
    EXPECT_TRUE(Find(Painted(button), whole, OverBackground(picture.Small(), face)));
    ToDpi(144);
    ::GetClientRect(button, &whole);
    EXPECT_TRUE(Find(Painted(button), whole, OverBackground(testing::ImageOfSize(picture, 24), face)));
}

}  // namespace
}  // namespace tarnlink
