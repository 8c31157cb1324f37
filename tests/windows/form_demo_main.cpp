// Shows the configuration window with a few groups and entries, one ticked
// and two selected, for a look at it and a screenshot. It closes by itself
// after the given number of seconds (default 8): form_demo.exe [seconds] [hover]
// With "hover" the pointer rests on the first entry's check box, to show the
// hot row and check box; with "highcontrast" the window draws as in high
// contrast (Wine cannot switch it on; give the prefix a high-contrast colour
// scheme for the full picture).
#include <windows.h>

#include <cstdlib>
#include <cwchar>

#include "mainform/MainForm.h"
#include "win32/Application.h"
#include "win32/ComApartment.h"
#include "win32/VisualStyles.h"

using namespace tarnlink;

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR arguments, int) {
    const win32::ComApartment apartment(win32::ComApartment::Kind::Ole);
    const int seconds = arguments && *arguments ? _wtoi(arguments) : 8;
    if (arguments && wcsstr(arguments, L"highcontrast")) win32::OverrideHighContrast(true);
    TForm1 form;
    form.Create();
    EntryForm& entries = form.Entries();
    entries.eintragHinzufuegen(u"notepad", u"C:\\windows\\notepad.exe", u"", u"");
    entries.eintragHinzufuegen(u"Registry editor", u"C:\\windows\\regedit.exe", u"/m", u"");
    entries.eintragHinzufuegen(u"system32", u"C:\\windows\\system32", u"", u"");
    ::SetWindowTextW(form.Control(idnewEntry), L"Tools");
    form.AddGroupClick();
    Tree& tree = entries.VST;
    tree.SetSelected(*tree.GetLast(), true);
    entries.eintragHinzufuegen(u"Command prompt", u"C:\\windows\\system32\\cmd.exe",
                               u"/k \"echo Hello from Tarnlink\"", u"");
    entries.eintragHinzufuegen(u"winver", u"C:\\windows\\system32\\winver.exe", u"", u"");
    tree.ClearSelection();
    Node* ticked = tree.GetFirst()->FirstChild()->NextSibling();
    ticked->SetCheckState(TCheckState::csCheckedNormal);
    tree.SetSelected(*tree.GetLast(), true);
    tree.SetSelected(*tree.GetLast()->PreviousSibling(), true);
    tree.SetFocusedNode(tree.GetLast());
    form.Grid().Refresh();
    form.Show();
    ::SetFocus(form.Grid().Handle());
    if (arguments && wcsstr(arguments, L"hover")) {
        const RECT box = form.Grid().PartRect(*tree.GetFirst()->FirstChild(), HitPart::hpCheckBox);
        POINT at{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
        ::ClientToScreen(form.Grid().Handle(), &at);
        ::SetCursorPos(at.x, at.y);
    }
    ::SetTimer(form.Handle(), 1, static_cast<UINT>(seconds) * 1000, [](HWND window, UINT, UINT_PTR, DWORD) {
        // Destroyed rather than closed: closing would ask about the sample edits.
        ::DestroyWindow(window);
    });
    return form.RunMessageLoop();
}
