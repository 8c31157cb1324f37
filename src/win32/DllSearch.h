#pragma once
// Where the program's DLLs come from: the system folder, never the folder the
// executable was unpacked into (a download folder holds whatever else was
// downloaded, and a DLL there of a name Windows looks for would run inside
// Tarnlink).

namespace tarnlink::win32 {

// Takes the executable's and the current folder out of the process's DLL
// search: the system folder only (SetDefaultDllDirectories, looked up at run
// time; a Windows 7 without KB2533623 lacks it and then at least loses the
// current folder). Call it before anything can load a DLL. Linking this also
// binds the delay-loaded DLLs through the system folder (see DllSearch.cpp).
void RestrictDllSearchToSystemFolder();

// Loads, from the system folder by full path, the DLLs that are no KnownDLLs
// and that the window's system DLLs bind by bare name on first use (the theme
// DLL's msimg32), so that they are found among the loaded modules. Where
// SetDefaultDllDirectories is missing (Windows 7 without KB2533623), or a
// loader resolves a system DLL's delay-loaded imports through the default
// search order (Wine's does), such a name would else be looked for in the
// executable's folder first. For the window only; they stay loaded.
void BindSystemDllsLoadedByName();

}  // namespace tarnlink::win32
