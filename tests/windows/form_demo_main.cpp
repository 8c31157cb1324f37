// Shows the configuration window with a few groups and entries, one ticked
// and two selected, for a look at it and a screenshot. It closes by itself
// after the given number of seconds (default 8): form_demo.exe [seconds]
#include <windows.h>

#include <cstdlib>

#include "mainform/MainForm.h"
#include "win32/Application.h"
#include "win32/ComApartment.h"

using namespace tarnlink;

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR arguments, int) {
    const win32::ComApartment apartment(win32::ComApartment::Kind::Ole);
    const int seconds = arguments && *arguments ? _wtoi(arguments) : 8;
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
    ::SetTimer(form.Handle(), 1, static_cast<UINT>(seconds) * 1000, [](HWND window, UINT, UINT_PTR, DWORD) {
        // Destroyed rather than closed: closing would ask about the sample edits.
        ::DestroyWindow(window);
    });
    return form.RunMessageLoop();
}
