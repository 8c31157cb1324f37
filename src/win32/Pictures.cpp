#include "win32/Pictures.h"

#include <shellapi.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/picture/ScaleBitmap.h"
#include "win32/WideText.h"

namespace tarnlink::win32 {

namespace {
BITMAPINFO TopDown32(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // negative: rows top to bottom, as Bitmap keeps them
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}
}  // namespace

BitmapHandle ToHBitmap(const Bitmap& bitmap) {
    BITMAPINFO info = TopDown32(bitmap.Width(), bitmap.Height());
    void* bits = nullptr;
    BitmapHandle handle(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (handle && bits && !bitmap.Pixels().empty()) {
        std::memcpy(bits, bitmap.Pixels().data(), bitmap.Pixels().size() * sizeof(Pixel));
    }
    return handle;
}

Bitmap FromHBitmap(HBITMAP handle) {
    BITMAP header{};
    if (!handle || !::GetObjectW(handle, sizeof(header), &header)) return {};
    Bitmap bitmap(header.bmWidth, std::abs(header.bmHeight));
    BITMAPINFO info = TopDown32(bitmap.Width(), bitmap.Height());
    std::vector<Pixel> pixels(static_cast<std::size_t>(bitmap.Width()) * bitmap.Height());
    const WindowDc screen(nullptr);
    if (!::GetDIBits(screen.Get(), handle, 0, static_cast<UINT>(bitmap.Height()), pixels.data(), &info,
                     DIB_RGB_COLORS)) {
        return bitmap;
    }
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            bitmap.Set(x, y, pixels[static_cast<std::size_t>(y) * bitmap.Width() + x] & 0x00FFFFFF);
        }
    }
    return bitmap;
}

IconHandle AssociatedIcon(const std::u16string& path) {
    // The shell may write the path of the file that supplied the icon back
    // into the argument, so it gets a buffer of its own with room for it.
    std::vector<wchar_t> buffer(std::max<std::size_t>(MAX_PATH, path.size() + 1), L'\0');
    std::copy(path.begin(), path.end(), buffer.begin());
    WORD index = 0;
    return IconHandle(::ExtractAssociatedIconW(::GetModuleHandleW(nullptr), buffer.data(), &index));
}

Bitmap FileIconBitmap(const std::u16string& path) {
    const IconHandle icon = AssociatedIcon(path);
    if (!icon) return {};
    ICONINFO parts{};
    if (!::GetIconInfo(icon.Get(), &parts)) return {};
    // GetIconInfo hands over copies of the icon's bitmaps; they are ours to free.
    const BitmapHandle colour(parts.hbmColor);
    const BitmapHandle mask(parts.hbmMask);
    BITMAP header{};
    int width = 0;
    int height = 0;
    if (colour && ::GetObjectW(colour.Get(), sizeof(header), &header)) {
        width = header.bmWidth;
        height = header.bmHeight;
    } else if (mask && ::GetObjectW(mask.Get(), sizeof(header), &header)) {
        width = header.bmWidth;
        height = header.bmHeight / 2;  // a monochrome icon's mask holds both halves
    }
    return IconBitmap(icon.Get(), width, height);
}

Bitmap IconBitmap(HICON icon, int width, int height) {
    if (!icon || width <= 0 || height <= 0) return {};
    const Bitmap white(width, height);
    const BitmapHandle canvas = ToHBitmap(white);
    const MemoryDc dc(::CreateCompatibleDC(nullptr));
    {
        const SelectScope select(dc.Get(), canvas.Get());
        ::DrawIconEx(dc.Get(), 0, 0, icon, width, height, 0, nullptr, DI_NORMAL);
    }
    return FromHBitmap(canvas.Get());
}

Bitmap EntryPicture(const std::u16string& path) { return ScaleBitmap(FileIconBitmap(path), 16, 16); }

}  // namespace tarnlink::win32
