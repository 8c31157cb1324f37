#pragma once
// The shell's destination-list interfaces. mingw-w64's shobjidl.h declares
// ICustomDestinationList and IObjectArray with the platform's method order and
// identifiers (checked against the published ones), so they are used as they
// are; this header only makes sure the Windows 7 declarations are visible and
// names the constants the commit uses.
#include <windows.h>

#include <objectarray.h>
#include <propkey.h>
#include <propsys.h>
#include <shobjidl.h>

#if !defined(__ICustomDestinationList_INTERFACE_DEFINED__)
#error "ICustomDestinationList needs the Windows 7 declarations (_WIN32_WINNT >= 0x0601)"
#endif

namespace tarnlink::win32 {

// {77F10CF0-3DB5-4966-B520-B7C54FD35ED6}
inline constexpr CLSID kClsidDestinationList = {0x77f10cf0, 0x3db5, 0x4966, {0xb5, 0x20, 0xb7, 0xc5, 0x4f, 0xd3, 0x5e, 0xd6}};
// {00021401-0000-0000-C000-000000000046}
inline constexpr CLSID kClsidShellLink = {0x00021401, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// Property id 2 of {F29F85E0-4FF9-1068-AB91-08002B27B3D9}.
inline constexpr PROPERTYKEY kPkeyTitle = {{0xf29f85e0, 0x4ff9, 0x1068, {0xab, 0x91, 0x08, 0x00, 0x2b, 0x27, 0xb3, 0xd9}}, 2};

// In-process or local server, as the destination list object is asked for.
inline constexpr DWORD kDestinationListClassContext = CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER;
static_assert(kDestinationListClassContext == 5);

}  // namespace tarnlink::win32
