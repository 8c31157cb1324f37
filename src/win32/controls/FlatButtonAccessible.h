#pragma once
// The flat button for screen readers: a push button (MSAA) and a Button with
// Invoke (UI Automation), named by its caption, or by the label before it
// when it has none, and described by its hint.
#include <windows.h>
#include <oleacc.h>
#include <uiautomationcore.h>

#include <string>

#include "win32/ComPtr.h"

namespace tarnlink::win32 {

// The name a reader reads: the caption without its access-key mark, or the label's.
std::u16string FlatButtonName(HWND button);

ComPtr<IAccessible> MakeFlatButtonAccessible(HWND button);
// The button is going: the object answers "not connected" from now on.
void DisconnectFlatButtonAccessible(IAccessible* object);

// FlatButtonAutomation.cpp
ComPtr<IRawElementProviderSimple> MakeFlatButtonAutomation(HWND button);
// The button is going: the provider answers "not available" from now on.
void DisconnectFlatButtonAutomation(IRawElementProviderSimple* provider);

}  // namespace tarnlink::win32
