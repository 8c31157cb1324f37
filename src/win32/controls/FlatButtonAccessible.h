#pragma once
// The flat button for screen readers: a push button (MSAA) named by its
// caption, or by the label before it when it has none.
#include <windows.h>
#include <oleacc.h>

#include "win32/ComPtr.h"

namespace tarnlink::win32 {

ComPtr<IAccessible> MakeFlatButtonAccessible(HWND button);
// The button is going: the object answers "not connected" from now on.
void DisconnectFlatButtonAccessible(IAccessible* object);

}  // namespace tarnlink::win32
