// The window for screen readers: fields named by the labels before them, the
// flat buttons as push buttons (called in-process: Wine cannot hand an
// IAccessible to another process).
#include <gtest/gtest.h>
#include <windows.h>
#include <oleacc.h>

#include <string>
#include <vector>

#include "../../native/tree/TreeText.h"
#include "FormFixture.h"
#include "support/DestroyProbe.h"
#include "core/text/Text.h"
#include "win32/Accessibility.h"
#include "win32/ComPtr.h"
#include "win32/UiAutomation.h"
#include "win32/controls/FlatButton.h"
#include "win32/controls/SpinEdit.h"

namespace tarnlink {
namespace {

using namespace std::chrono_literals;
using testing::FormFixture;
using testing::Pump;
using testing::TextOf;

VARIANT Self() {
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = CHILDID_SELF;
    return v;
}

std::u16string Take(BSTR text) {
    std::u16string result = text ? win32::FromWide(text) : u"<none>";
    ::SysFreeString(text);
    return result;
}

std::u16string ClassOf(HWND window) {
    wchar_t name[32] = {};
    ::GetClassNameW(window, name, 32);
    return win32::FromWide(name);
}


TEST_F(FormFixture, EveryFieldIsNamedByTheLabelRightBeforeIt) {
    // The system names a field by the static control right before it in z-order.
    const std::pair<HWND, std::u16string> fields[] = {
        {form.Control(idParameter), u"参数:"},
        {form.Control(idnewEntry), u"名称:"},
        {form.Control(idFilePath), u"路径:"},
        {form.Control(idMaxJumplistItemsSpinEdit), u"最大项目数"},
        {win32::SpinEdit::EditOf(form.Control(idMaxJumplistItemsSpinEdit)), u"最大项目数"},  // inside the spin edit
        {form.Control(idChangeIcon), u"图标:"},
    };
    for (const auto& [field, label] : fields) {
        const HWND before = ::GetWindow(field, GW_HWNDPREV);
        ASSERT_NE(before, nullptr) << ToUtf8(label);
        EXPECT_EQ(ClassOf(before), u"Static") << ToUtf8(label);
        EXPECT_EQ(TextOf(before), label);
        EXPECT_EQ(win32::LabelBefore(field), label);
    }
    // The label inside the spin edit is not seen; the one before it is.
    const HWND inner = ::GetWindow(win32::SpinEdit::EditOf(form.Control(idMaxJumplistItemsSpinEdit)), GW_HWNDPREV);
    const auto shown = [](HWND window) { return (::GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0; };
    EXPECT_FALSE(shown(inner));
    EXPECT_TRUE(shown(form.Control(idLabel4)));
}

TEST_F(FormFixture, FlatButtonsArePushButtonsToScreenReaders) {
    struct Expected {
        ControlId id;
        std::u16string name;
        std::u16string description;
    };
    const Expected buttons[] = {
        {iddeleteSelected, u"删除", u"删除选定的项目"},
        {idMoveItemUp, u"上移", u"上移分组或单项"},
        {idMoveItemDown, u"下移", u"下移分组或单项"},
        {idChangeIcon, u"图标:", u"<none>"},  // no caption: named by its label
    };
    for (const Expected& expected : buttons) {
        SCOPED_TRACE(ToUtf8(expected.name));
        const HWND button = form.Control(expected.id);
        IAccessible* object = win32::FlatButton::Accessible(button);
        ASSERT_NE(object, nullptr);
        BSTR text = nullptr;
        object->get_accName(Self(), &text);
        EXPECT_EQ(Take(text), expected.name);
        object->get_accDescription(Self(), &text);
        EXPECT_EQ(Take(text), expected.description);
        object->get_accHelp(Self(), &text);
        EXPECT_EQ(Take(text), expected.description);
        // Never focused; the fixture's window is not the foreground window.
        VARIANT focus;
        focus.vt = VT_I4;
        EXPECT_EQ(object->get_accFocus(&focus), S_FALSE);
        EXPECT_EQ(focus.vt, VT_EMPTY);
        object->get_accDefaultAction(Self(), &text);
        EXPECT_EQ(Take(text), u"Press");
        VARIANT v;
        ASSERT_EQ(object->get_accRole(Self(), &v), S_OK);
        EXPECT_EQ(v.lVal, ROLE_SYSTEM_PUSHBUTTON);
        ASSERT_EQ(object->get_accState(Self(), &v), S_OK);
        EXPECT_EQ(v.lVal, STATE_SYSTEM_INVISIBLE);  // the fixture's window is not shown; never focusable
        ::EnableWindow(button, FALSE);
        object->get_accState(Self(), &v);
        EXPECT_EQ(v.lVal, STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_UNAVAILABLE);
        ::EnableWindow(button, TRUE);
        long count = -1;
        EXPECT_EQ(object->get_accChildCount(&count), S_OK);
        EXPECT_EQ(count, 0);
        // Where it is, and what lies under a point.
        RECT rect{};
        ::GetWindowRect(button, &rect);
        long left = 0, top = 0, width = 0, height = 0;
        ASSERT_EQ(object->accLocation(&left, &top, &width, &height, Self()), S_OK);
        EXPECT_EQ((std::vector<long>{left, top, width, height}),
                  (std::vector<long>{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top}));
        EXPECT_EQ(object->accHitTest(rect.left + 2, rect.top + 2, &v), S_OK);
        EXPECT_EQ(v.lVal, CHILDID_SELF);
        EXPECT_EQ(object->accHitTest(rect.right + 2, rect.top, &v), S_FALSE);
        EXPECT_EQ(object->accSelect(SELFLAG_TAKEFOCUS, Self()), DISP_E_MEMBERNOTFOUND);
        VARIANT child = Self();
        child.lVal = 1;
        EXPECT_EQ(object->get_accName(child, &text), E_INVALIDARG);
    }
}

TEST_F(FormFixture, PressingAFlatButtonThroughItsObjectClicksItWithoutTheFocus) {
    for (int i = 0; i < 2; ++i) form.Entries().eintragHinzufuegen(u"e" + ToDecimal(i), u"C:\\windows\\notepad.exe", u"", u"");
    form.Grid().Refresh();
    tree().SetSelected(*Entry(0, 1), true);
    ::SetFocus(form.Control(idnewEntry));
    const HWND focus = ::GetFocus();
    IAccessible* up = win32::FlatButton::Accessible(form.Control(idMoveItemUp));
    EXPECT_EQ(up->accDoDefaultAction(Self()), S_OK);
    Pump(100ms);  // the press is posted, as the system's buttons post it
    EXPECT_EQ(testing::Render(tree()), "Group 1[e1*,e0]");
    EXPECT_EQ(::GetFocus(), focus);
    ::EnableWindow(form.Control(idMoveItemDown), FALSE);
    IAccessible* down = win32::FlatButton::Accessible(form.Control(idMoveItemDown));
    EXPECT_EQ(down->accDoDefaultAction(Self()), E_FAIL);
    Pump(100ms);
    EXPECT_EQ(testing::Render(tree()), "Group 1[e1*,e0]");
}

std::u16string UiaProperty(IRawElementProviderSimple* element, PROPERTYID property) {
    VARIANT v;
    if (FAILED(element->GetPropertyValue(property, &v))) return u"<error>";
    std::u16string text = v.vt == VT_BSTR   ? win32::FromWide(v.bstrVal)
                          : v.vt == VT_I4   ? ToDecimal(v.lVal)
                          : v.vt == VT_BOOL ? (v.boolVal ? u"true" : u"false")
                          : v.vt == VT_EMPTY ? u"<none>"
                                             : u"<?>";
    ::VariantClear(&v);
    return text;
}

win32::ComPtr<win32::IInvokeProvider> InvokePattern(IRawElementProviderSimple* element) {
    win32::ComPtr<IUnknown> pattern;
    win32::ComPtr<win32::IInvokeProvider> invoke;
    if (SUCCEEDED(element->GetPatternProvider(UIA_InvokePatternId, pattern.Receive())) && pattern) {
        pattern->QueryInterface(win32::IID_IInvokeProvider, invoke.ReceiveVoid());
    }
    return invoke;
}

TEST_F(FormFixture, FlatButtonsAreUiAutomationButtonsNamedAndDescribedAsForMsaa) {
    struct Expected {
        ControlId id;
        std::u16string name;
        std::u16string help;
    };
    const Expected buttons[] = {
        {iddeleteSelected, u"删除", u"删除选定的项目"},
        {idMoveItemUp, u"上移", u"上移分组或单项"},
        {idMoveItemDown, u"下移", u"下移分组或单项"},
        {idChangeIcon, u"图标:", u"<none>"},  // no caption: named by its label
    };
    for (const Expected& expected : buttons) {
        SCOPED_TRACE(ToUtf8(expected.name));
        const HWND button = form.Control(expected.id);
        IRawElementProviderSimple* element = win32::FlatButton::Automation(button);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(UiaProperty(element, UIA_ControlTypePropertyId), ToDecimal(win32::kUiaButtonControlType));
        EXPECT_EQ(UiaProperty(element, UIA_NamePropertyId), expected.name);
        EXPECT_EQ(UiaProperty(element, UIA_HelpTextPropertyId), expected.help);
        EXPECT_EQ(UiaProperty(element, UIA_IsEnabledPropertyId), u"true");
        EXPECT_EQ(UiaProperty(element, UIA_IsKeyboardFocusablePropertyId), u"false");
        EXPECT_TRUE(InvokePattern(element));
        win32::ComPtr<IUnknown> other;
        EXPECT_EQ(element->GetPatternProvider(UIA_TogglePatternId, other.Receive()), S_OK);
        EXPECT_FALSE(other);
        ::EnableWindow(button, FALSE);
        EXPECT_EQ(UiaProperty(element, UIA_IsEnabledPropertyId), u"false");
        ::EnableWindow(button, TRUE);
    }
}

// Records what the buttons raise, with a listening client.
std::vector<std::u16string> g_raised;
BOOL WINAPI Listening() { return TRUE; }
HRESULT WINAPI RecordEvent(IRawElementProviderSimple* element, EVENTID event) {
    g_raised.push_back((event == win32::kUiaInvokeInvokedEvent ? u"invoked " : u"? ") +
                       UiaProperty(element, UIA_NamePropertyId));
    return S_OK;
}
HRESULT WINAPI RecordPropertyChange(IRawElementProviderSimple*, PROPERTYID, VARIANT, VARIANT) { return S_OK; }
HRESULT WINAPI RecordStructure(IRawElementProviderSimple*, win32::StructureChangeType, int*, int) { return S_OK; }

TEST_F(FormFixture, InvokingAFlatButtonClicksItWithoutTheFocusAndTellsUiAutomation) {
    for (int i = 0; i < 2; ++i) form.Entries().eintragHinzufuegen(u"e" + ToDecimal(i), u"C:\\x.exe", u"", u"");
    form.Grid().Refresh();
    tree().SetSelected(*Entry(0, 1), true);
    ::SetFocus(form.Control(idnewEntry));
    const HWND focus = ::GetFocus();
    const auto system = win32::ReplaceUiaEvents({&Listening, &RecordEvent, &RecordPropertyChange, &RecordStructure});
    g_raised.clear();
    const auto up = InvokePattern(win32::FlatButton::Automation(form.Control(idMoveItemUp)));
    ASSERT_TRUE(up);
    EXPECT_EQ(up->Invoke(), S_OK);
    Pump(100ms);  // posted: Invoke returns at once
    EXPECT_EQ(testing::Render(tree()), "Group 1[e1*,e0]");
    EXPECT_EQ(::GetFocus(), focus);
    EXPECT_EQ(g_raised, std::vector<std::u16string>{u"invoked 上移"});
    ::EnableWindow(form.Control(idMoveItemDown), FALSE);
    const auto down = InvokePattern(win32::FlatButton::Automation(form.Control(idMoveItemDown)));
    EXPECT_EQ(down->Invoke(), win32::kUiaElementNotEnabled);
    Pump(100ms);
    EXPECT_EQ(testing::Render(tree()), "Group 1[e1*,e0]");
    win32::ReplaceUiaEvents(system);
}

// A stand-in for UiaReturnRawElementProvider that records the provider.
IRawElementProviderSimple* g_uiaHandedOver = nullptr;
int g_uiaHandOvers = 0;
LRESULT WINAPI RecordUiaHandOver(HWND, WPARAM, LPARAM, IRawElementProviderSimple* provider) {
    ++g_uiaHandOvers;
    g_uiaHandedOver = provider;
    return 0x8765;
}

TEST_F(FormFixture, AFlatButtonHandsItsProviderToUiAutomationAndLetsGoWhenDestroyed) {
    const HWND button = form.Control(idMoveItemUp);
    const auto system = win32::ReplaceUiaReturn(&RecordUiaHandOver);
    g_uiaHandOvers = 0;
    EXPECT_EQ(::SendMessageW(button, WM_GETOBJECT, 0, static_cast<LPARAM>(win32::kUiaRootObjectId)), 0x8765);
    EXPECT_EQ(g_uiaHandedOver, win32::FlatButton::Automation(button));
    const auto kept = win32::ComPtr<IRawElementProviderSimple>::Share(win32::FlatButton::Automation(button));
    testing::DestroyProbe probe(button, win32::kUiaRootObjectId);
    g_uiaHandOvers = 0;
    ::DestroyWindow(button);
    win32::ReplaceUiaReturn(system);
    EXPECT_TRUE(probe.Asked());
    EXPECT_EQ(g_uiaHandOvers, 0);  // nothing handed over while it was being destroyed
    VARIANT v;
    EXPECT_EQ(kept->GetPropertyValue(UIA_NamePropertyId, &v), win32::kUiaElementNotAvailable);
    EXPECT_FALSE(InvokePattern(kept.Get()));
}

// A stand-in for LresultFromObject that records the object it was handed.
IUnknown* g_handedOver = nullptr;
int g_handOvers = 0;
LRESULT WINAPI RecordHandOver(REFIID id, WPARAM, LPUNKNOWN object) {
    ++g_handOvers;
    g_handedOver = IsEqualIID(id, __uuidof(IAccessible)) ? object : nullptr;
    return 0x4321;
}

TEST_F(FormFixture, AFlatButtonHandsItsObjectOverInWmGetObjectAndLetsGoWhenDestroyed) {
    const HWND button = form.Control(iddeleteSelected);
    const auto previous = win32::ReplaceResultFromObject(&RecordHandOver);
    EXPECT_EQ(::SendMessageW(button, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT)), 0x4321);
    EXPECT_EQ(g_handedOver, static_cast<IUnknown*>(win32::FlatButton::Accessible(button)));
    win32::ReplaceResultFromObject(previous);

    const auto kept = win32::ComPtr<IAccessible>::Share(win32::FlatButton::Accessible(button));
    // Asked while it is being destroyed: no new object, the system answers.
    testing::DestroyProbe probe(button);
    const auto system = win32::ReplaceResultFromObject(&RecordHandOver);
    g_handOvers = 0;
    ::DestroyWindow(button);
    win32::ReplaceResultFromObject(system);
    EXPECT_TRUE(probe.Asked());
    EXPECT_EQ(g_handOvers, 0);
    BSTR name = nullptr;
    EXPECT_EQ(kept->get_accName(Self(), &name), CO_E_OBJNOTCONNECTED);
}

}  // namespace
}  // namespace tarnlink
