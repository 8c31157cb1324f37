// Files, folders and shortcuts dropped onto the window (WM_DROPFILES, built as
// the shell builds it) and onto the tree (its OLE drop target), with real
// shortcut files made by the shell's own shell-link object.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../../native/tree/TreeText.h"
#include "FormFixture.h"
#include "core/entries/ShortcutCopies.h"
#include "core/entries/TreeHelpers.h"
#include "support/FakeDebugViewer.h"
#include "win32/ComPtr.h"
#include "win32/DroppedFiles.h"
#include "win32/Pictures.h"

namespace tarnlink {
namespace {

using namespace std::chrono_literals;
using testing::DialogWatcher;
using testing::FormFixture;
using Lines = std::vector<std::u16string>;

constexpr char16_t kNotepad[] = u"C:\\windows\\notepad.exe";
constexpr char16_t kRegedit[] = u"C:\\windows\\regedit.exe";
constexpr char16_t kWinver[] = u"C:\\windows\\system32\\winver.exe";

// A drop block as the shell hands it over: DROPFILES, then the wide names,
// each null-terminated, and one more null at the end.
HGLOBAL DropFilesBlock(const std::vector<std::u16string>& paths) {
    std::u16string names;
    for (const auto& path : paths) names += path + u'\0';
    names += u'\0';
    const std::size_t bytes = sizeof(DROPFILES) + names.size() * sizeof(char16_t);
    const HGLOBAL block = ::GlobalAlloc(GHND | GMEM_SHARE, bytes);
    auto* header = static_cast<DROPFILES*>(::GlobalLock(block));
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), names.data(), names.size() * sizeof(char16_t));
    ::GlobalUnlock(block);
    return block;
}

struct ShortcutFields {
    std::u16string target;
    std::u16string arguments;
    std::u16string workingFolder;
    std::u16string iconFile;  // none: the shortcut names no icon
};

// Saves a shortcut through the shell's shell-link object, as Explorer makes them.
void MakeShortcut(const std::u16string& path, const ShortcutFields& fields) {
    win32::ComPtr<IShellLinkW> link;
    ASSERT_HRESULT_SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                                link.ReceiveVoid()));
    ASSERT_HRESULT_SUCCEEDED(link->SetPath(win32::Wide(fields.target)));
    ASSERT_HRESULT_SUCCEEDED(link->SetArguments(win32::Wide(fields.arguments)));
    ASSERT_HRESULT_SUCCEEDED(link->SetWorkingDirectory(win32::Wide(fields.workingFolder)));
    if (!fields.iconFile.empty()) {
        ASSERT_HRESULT_SUCCEEDED(link->SetIconLocation(win32::Wide(fields.iconFile), 0));
    }
    const auto file = link.Query<IPersistFile>();
    ASSERT_TRUE(file);
    ASSERT_HRESULT_SUCCEEDED(file->Save(win32::Wide(path), TRUE));
}

// A Windows Installer ("advertised") shortcut: the file the shell-link object
// saves for `fields`, with the HasDarwinID flag and a Darwin data block (an
// application identifier for the installer) as its first extra data block,
// laid out as the shell link file format has it.
void MakeAdvertisedShortcut(const std::u16string& path, const ShortcutFields& fields) {
    MakeShortcut(path, fields);
    auto bytes = win32::TryReadWholeFile(path).value_or(std::vector<std::uint8_t>{});
    ASSERT_GE(bytes.size(), 0x4Cu);
    const auto u16 = [&](std::size_t at) { return static_cast<std::size_t>(bytes[at] | bytes[at + 1] << 8); };
    const auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    std::uint32_t flags = static_cast<std::uint32_t>(u32(0x14));
    std::size_t at = 0x4C;
    if (flags & 0x01) at += 2 + u16(at);  // HasLinkTargetIDList
    if (flags & 0x02) at += u32(at);      // HasLinkInfo
    for (std::uint32_t text : {0x04u, 0x08u, 0x10u, 0x20u, 0x40u}) {  // name, relative path, folder, arguments, icon
        if (flags & text) at += 2 + u16(at) * ((flags & 0x80) ? 2 : 1);
    }
    ASSERT_LE(at, bytes.size());
    flags |= 0x1000;  // HasDarwinID
    for (int i = 0; i < 4; ++i) bytes[0x14 + i] = static_cast<std::uint8_t>(flags >> (8 * i));
    std::vector<std::uint8_t> block(0x314, 0);
    const std::uint32_t header[] = {0x314, 0xA0000006};
    std::memcpy(block.data(), header, sizeof(header));
    const std::string id = "w{90160000-0011-0000-0000-0000000FF1CE}>Word";
    std::memcpy(block.data() + 8, id.data(), id.size());
    for (std::size_t i = 0; i < id.size(); ++i) block[8 + 260 + 2 * i] = static_cast<std::uint8_t>(id[i]);
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), block.begin(), block.end());
    win32::WriteWholeFile(path, bytes);
}

// A shortcut to "My Computer": no file-system object, so its target reads empty.
void MakeShortcutToComputer(const std::u16string& path) {
    win32::ComPtr<IShellLinkW> link;
    ASSERT_HRESULT_SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                                link.ReceiveVoid()));
    PIDLIST_ABSOLUTE computer = nullptr;
    ASSERT_HRESULT_SUCCEEDED(::SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &computer));
    const HRESULT set = link->SetIDList(computer);
    ::CoTaskMemFree(computer);
    ASSERT_HRESULT_SUCCEEDED(set);
    ASSERT_HRESULT_SUCCEEDED(link.Query<IPersistFile>()->Save(win32::Wide(path), TRUE));
}

void WriteText(const std::u16string& path, const std::string& text) {
    win32::WriteWholeFile(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// Data dragged from the shell: CF_HDROP in global memory, a fresh copy per request.
class FilesData final : public IDataObject {
public:
    FilesData(std::vector<std::u16string> paths, bool offersFiles) : paths_(std::move(paths)), offersFiles_(offersFiles) {}
    FilesData(const FilesData&) = delete;
    FilesData& operator=(const FilesData&) = delete;

    ULONG references = 1;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        *object = nullptr;
        if (!IsEqualIID(id, IID_IUnknown) && !IsEqualIID(id, IID_IDataObject)) return E_NOINTERFACE;
        *object = static_cast<IDataObject*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }  // lives on the test's stack

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
        *medium = STGMEDIUM{};
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = DropFilesBlock(paths_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
        const bool files = format->cfFormat == CF_HDROP && (format->tymed & TYMED_HGLOBAL) != 0;
        return offersFiles_ && files ? S_OK : DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
        out->ptd = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    std::vector<std::u16string> paths_;
    bool offersFiles_;
};

struct ExpectedEntry {
    std::u16string name;
    std::u16string path;  // for a kept shortcut: the shortcut its entry's copy copies
    std::u16string params;
    std::u16string pictureSource;  // the file whose picture the entry must show; none: a picture at all
    bool kept = false;             // a copy in the storage folder's "shortcuts"
};

struct DropTest : FormFixture {
    std::u16string At(const std::u16string& name) const { return folder.Path() + name; }

    void SendDrop(const std::vector<std::u16string>& paths) {
        ::SendMessageW(form.Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(DropFilesBlock(paths)), 0);
    }
    void ExpectEntries(const Node* group, const std::vector<ExpectedEntry>& expected) {
        ASSERT_EQ(group->ChildCount(), expected.size());
        const Node* entry = group->FirstChild();
        for (const ExpectedEntry& e : expected) {
            const TTreeData& data = entry->Data();
            EXPECT_EQ(data.Name, e.name) << ToUtf8(e.path);
            if (e.kept) {
                EXPECT_TRUE(IsShortcutCopyPath(data.Path, At(u"shortcuts\\"))) << ToUtf8(data.Path);
                EXPECT_EQ(testing::ReadAll(data.Path), testing::ReadAll(e.path)) << ToUtf8(e.path);
            } else {
                EXPECT_EQ(data.Path, e.path) << ToUtf8(e.path);
            }
            EXPECT_EQ(data.Params, e.params) << ToUtf8(e.path);
            ASSERT_TRUE(form.Icons().Contains(data.IconIndex)) << ToUtf8(e.path);
            const PictureSet& picture = form.Icons().Picture(data.IconIndex);
            if (e.pictureSource.empty()) {
                const auto& pixels = picture.Small().Pixels();
                EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(), [](Pixel p) { return Alpha(p) != 0; }))
                    << ToUtf8(e.path);
            } else {
                EXPECT_EQ(picture, win32::EntryPictures(e.pictureSource)) << ToUtf8(e.path);
            }
            entry = entry->NextSibling();
        }
    }
    // A point in screen coordinates for the tree's drop target.
    POINTL OnScreen(POINT client) {
        ::ClientToScreen(form.Grid().Handle(), &client);
        return POINTL{client.x, client.y};
    }
};

TEST_F(DropTest, EachDroppedItemBecomesAnEntryAndShortcutsAreReadAsTheirTargets) {
    // The shortcut's icon must be told apart from its target's.
    ASSERT_NE(win32::EntryPictures(kRegedit), win32::EntryPictures(kNotepad));
    for (const char16_t* name : {u"one.txt", u"two.doc", u"three.ini", u"README", u"archive.tar.gz"}) {
        WriteText(At(name), "x");
    }
    ::CreateDirectoryW(win32::Wide(At(u"Docs")), nullptr);
    MakeShortcut(At(u"tool.lnk"), {kNotepad, u"-x \"a b\"", u"C:\\windows", kRegedit});
    MakeShortcut(At(u"plain.lnk"), {kWinver, u"", u"", u""});
    // Longer than any buffer a reader might guess.
    MakeShortcut(At(u"long.lnk"), {kWinver, std::u16string(5000, u'a'), u"", u""});
    MakeShortcut(At(u"env.lnk"), {kNotepad, u"", u"", u"%SystemRoot%\\regedit.exe"});
    MakeAdvertisedShortcut(At(u"Word.lnk"), {kNotepad, u"/n", u"", u"%SystemRoot%\\regedit.exe"});
    MakeShortcut(At(u"upper.LNK"), {kNotepad, u"-y", u"", kRegedit});
    MakeShortcutToComputer(At(u"computer.lnk"));
    WriteText(At(u"broken.lnk"), "not a shortcut");
    ASSERT_EQ(folder.Path().substr(0, 3), u"C:\\");

    testing::FakeDebugViewer viewer;
    SendDrop({At(u"one.txt"), At(u"tool.lnk"), At(u"two.doc"), At(u"Docs"), At(u"broken.lnk"), u"C:\\",
              At(u"README"), At(u"archive.tar.gz"), At(u"plain.lnk"), At(u"computer.lnk"), At(u"upper.LNK"),
              At(u"long.lnk"), At(u"env.lnk"), At(u"Word.lnk"), At(u"three.ini")});

    const std::u16string longArguments(5000, u'a');
    ExpectEntries(tree().GetFirst(), {
        {u"one", At(u"one.txt"), u"", At(u"one.txt")},
        // A shortcut: named after and pointing at its target, with its arguments and icon.
        {u"notepad", kNotepad, u"-x \"a b\"", kRegedit},
        // Nothing carries over from the shortcut before.
        {u"two", At(u"two.doc"), u"", At(u"two.doc")},
        // A folder: everything after the first backslash.
        {folder.Path().substr(3) + u"Docs", At(u"Docs"), u"", At(u"Docs")},
        {u"C:\\", u"C:\\", u"", u"C:\\"},
        {u"", At(u"README"), u"", At(u"README")},
        {u"archive.tar", At(u"archive.tar.gz"), u"", At(u"archive.tar.gz")},
        // Without an icon file the target gives the picture.
        {u"winver", kWinver, u"", kWinver},
        // No file system path: the shortcut stays one, named as dropped.
        {u"computer", At(u"computer.lnk"), u"", u"", true},
        // Not ".lnk" exactly: the file itself.
        {u"upper", At(u"upper.LNK"), u"", At(u"upper.LNK")},
        // Arguments of any length arrive whole.
        {u"winver", kWinver, longArguments, kWinver},
        // An icon file named through the environment.
        {u"notepad", kNotepad, u"", kRegedit},
        // An advertised shortcut: a copy of the shortcut, named after it, with its picture.
        {u"Word", At(u"Word.lnk"), u"", kRegedit, true},
        {u"three", At(u"three.ini"), u"", At(u"three.ini")},
    });
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(viewer.Lines(), (Lines{
        u"lnkPfad " + std::u16string(kNotepad), u"lnkArguments -x \"a b\"", u"lnkDirectory C:\\windows",
        u"lnkIconPath " + std::u16string(kRegedit),
        u"lnkPfad ", u"lnkArguments ", u"lnkDirectory ", u"lnkIconPath ", u"lnkUnreadable " + At(u"broken.lnk"),
        u"lnkPfad " + std::u16string(kWinver), u"lnkArguments ", u"lnkDirectory ",
        u"lnkIconPath " + std::u16string(kWinver),
        u"lnkPfad ", u"lnkArguments ", u"lnkDirectory ", u"lnkIconPath ", u"lnkKept " + Entry(0, 8)->Data().Path,
        u"lnkPfad " + std::u16string(kWinver), u"lnkArguments " + longArguments, u"lnkDirectory ",
        u"lnkIconPath " + std::u16string(kWinver),
        u"lnkPfad " + std::u16string(kNotepad), u"lnkArguments ", u"lnkDirectory ",
        u"lnkIconPath " + std::u16string(kRegedit),
        // Wine answers no target for it; Windows answers a file of the installer's.
        u"lnkPfad ", u"lnkArguments /n", u"lnkDirectory ", u"lnkIconPath " + std::u16string(kRegedit),
        u"lnkKept " + Entry(0, 12)->Data().Path,
    }));
}

TEST_F(DropTest, DroppedEntriesGoIntoTheSelectedGroupAndTheTreeShowsThem) {
    ::SetWindowTextW(form.Control(idnewEntry), L"");
    Press(idAddGroup);
    Press(idAddGroup);
    ClickRow(*tree().GetFirst()->NextSibling());
    WriteText(At(u"a.txt"), "x");
    WriteText(At(u"b.txt"), "x");
    SendDrop({At(u"a.txt"), At(u"b.txt")});
    EXPECT_EQ(testing::Render(tree()), "Group 1[] Group 2*[a,b] Group 3[]");
    // The new rows exist on screen at once.
    const RECT row = form.Grid().RowRect(*Entry(1, 1));
    EXPECT_FALSE(::IsRectEmpty(&row));
}

TEST_F(DropTest, AtTheLimitTheDropStopsAfterOneMessageAndTheHandleIsReleased) {
    for (int i = 0; i < 59; ++i) form.Entries().eintragHinzufuegen(u"e", kNotepad, u"", u"");
    WriteText(At(u"a.txt"), "x");
    WriteText(At(u"b.txt"), "x");
    MakeShortcut(At(u"tool.lnk"), {kNotepad, u"", u"", u""});
    testing::FakeDebugViewer viewer;
    DialogWatcher watcher;
    const HGLOBAL block = DropFilesBlock({At(u"a.txt"), At(u"b.txt"), At(u"tool.lnk")});
    ::SendMessageW(form.Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0);

    ASSERT_EQ(watcher.Seen().size(), 1u);
    EXPECT_EQ(watcher.Seen()[0].text, u"The Jumplist can only contain 60 entries");
    EXPECT_EQ(CountNodesAtLevel(tree(), 1), 60);
    EXPECT_EQ(tree().GetFirst()->LastChild()->Data().Path, At(u"a.txt"));
    // The shortcut after the refusal was never read.
    EXPECT_EQ(viewer.Lines(), Lines{});
    // DragFinish freed the block.
    EXPECT_EQ(::GlobalSize(block), 0u);
}

struct TreeDropCase {
    const char* name;
    const char* pointAt;  // a row's node, or null: below the rows
    const char* after;
};
void PrintTo(const TreeDropCase& c, std::ostream* os) { *os << c.name; }

struct TreeDropTest : DropTest, ::testing::WithParamInterface<TreeDropCase> {};

TEST_P(TreeDropTest, FilesDroppedOnTheTreeGoIntoTheGroupUnderThePointerAndShortcutsAreRead) {
    const TreeDropCase& c = GetParam();
    // The selection's group would be G1: only the pointer may choose.
    tree().Clear();
    testing::Build(tree(), "G1[x*] G2[y] G3[z]");
    form.Grid().Refresh();
    WriteText(At(u"one.txt"), "x");
    MakeShortcut(At(u"tool.lnk"), {kNotepad, u"-x", u"", kRegedit});
    FilesData data({At(u"one.txt"), At(u"tool.lnk")}, true);

    const RECT client = [&] {
        RECT r{};
        ::GetClientRect(form.Grid().Handle(), &r);
        return r;
    }();
    const POINTL point = c.pointAt ? OnScreen(RowMiddle(*testing::Find(tree(), c.pointAt)))
                                   : OnScreen(POINT{40, client.bottom - 4});
    IDropTarget* target = form.Grid().DropTarget();
    ASSERT_NE(target, nullptr);
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
    ASSERT_HRESULT_SUCCEEDED(target->DragEnter(&data, MK_LBUTTON, point, &effect));
    EXPECT_EQ(effect, DWORD{DROPEFFECT_COPY});
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
    ASSERT_HRESULT_SUCCEEDED(target->DragOver(MK_LBUTTON, point, &effect));
    EXPECT_EQ(effect, DWORD{DROPEFFECT_COPY});
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    testing::FakeDebugViewer viewer;
    ASSERT_HRESULT_SUCCEEDED(target->Drop(&data, 0, point, &effect));
    EXPECT_EQ(effect, DWORD{DROPEFFECT_COPY});

    EXPECT_EQ(testing::Render(tree()), c.after);
    const Node* shortcut = testing::Find(tree(), "notepad");
    EXPECT_EQ(shortcut->Data().Path, kNotepad);
    EXPECT_EQ(shortcut->Data().Params, u"-x");
    EXPECT_EQ(form.Icons().Picture(shortcut->Data().IconIndex), win32::EntryPictures(kRegedit));
    EXPECT_EQ(viewer.Lines().size(), 4u);
    EXPECT_EQ(data.references, 1u);  // every reference taken was given back
}

INSTANTIATE_TEST_SUITE_P(Points, TreeDropTest,
                         ::testing::Values(TreeDropCase{"OnAnEntry", "y", "G1[x*] G2[y,one,notepad] G3[z]"},
                                           TreeDropCase{"OnAGroup", "G2", "G1[x*] G2[y,one,notepad] G3[z]"},
                                           TreeDropCase{"OnTheSelectedEntry", "x", "G1[x*,one,notepad] G2[y] G3[z]"},
                                           TreeDropCase{"BelowTheRows", nullptr, "G1[x*] G2[y] G3[z,one,notepad]"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DropTest, TheTreeIsRegisteredAsDropTargetAndRefusesDataWithoutFiles) {
    const HWND grid = form.Grid().Handle();
    IDropTarget* target = form.Grid().DropTarget();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(::RegisterDragDrop(grid, target), DRAGDROP_E_ALREADYREGISTERED);

    FilesData text({At(u"one.txt")}, false);
    const POINTL point = OnScreen(RowMiddle(*tree().GetFirst()));
    DWORD effect = DROPEFFECT_COPY;
    ASSERT_HRESULT_SUCCEEDED(target->DragEnter(&text, MK_LBUTTON, point, &effect));
    EXPECT_EQ(effect, DWORD{DROPEFFECT_NONE});
    effect = DROPEFFECT_COPY;
    ASSERT_HRESULT_SUCCEEDED(target->Drop(&text, 0, point, &effect));
    EXPECT_EQ(effect, DWORD{DROPEFFECT_NONE});
    EXPECT_EQ(testing::Render(tree()), "Group 1[]");
}

// Run as administrator, the window would refuse the shell's drop messages:
// they are let through. (Wine has no integrity levels; it only answers.)
TEST(ElevatedDropTest, TheShellsDropMessagesAreLetThrough) {
    const HWND window = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                          ::GetModuleHandleW(nullptr), nullptr);
    EXPECT_EQ(win32::AllowFileDropsFromTheShell(window), (std::vector<UINT>{WM_DROPFILES, WM_COPYDATA, 0x0049}));
    ::DestroyWindow(window);
}

}  // namespace
}  // namespace tarnlink
