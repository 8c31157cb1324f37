// The running configuration window read from another process as a screen
// reader that uses UI Automation (Narrator) reads it: the tree as a Tree whose
// TreeItems, depth first, carry their names, help texts (an entry's path),
// levels and IsEnabled; the flat buttons as Buttons; and the keyboard focus in
// the tree at start and again after another window was active. Under Wine
// properties and navigation work across processes, pattern calls do not (the
// patterns are tested in-process).
#include <gtest/gtest.h>
#include <windows.h>
#include <ole2.h>
#include <uiautomationcore.h>
#include <uiautomationclient.h>

#include <algorithm>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../native/tree/TreeText.h"
#include "TarnlinkRun.h"
#include "core/entrylist/EntryListFile.h"
#include "support/DialogWatcher.h"
#include "win32/SystemModule.h"
#include "win32/WideText.h"

namespace tarnlink::e2e {
namespace {

using namespace std::chrono_literals;
using Node_ = void*;  // HUIANODE: uiautomationcoreapi.h does not compile as C++

// The client side of uiautomationcore, bound at run time (mingw-w64 has no import library).
struct UiaCondition {
    int conditionType;  // ConditionType_True: 0
};
struct UiaCacheRequest {
    UiaCondition* viewCondition;
    int scope;  // TreeScope_Element: 1
    PROPERTYID* properties;
    int propertyCount;
    PATTERNID* patterns;
    int patternCount;
    int elementMode;  // AutomationElementMode_Full: 1
};

struct UiaClient {
    win32::SystemModule module{L"uiautomationcore.dll"};
    HRESULT(WINAPI* nodeFromHandle)(HWND, Node_*) = module.Find<decltype(nodeFromHandle)>("UiaNodeFromHandle");
    HRESULT(WINAPI* getPropertyValue)(Node_, PROPERTYID, VARIANT*) =
        module.Find<decltype(getPropertyValue)>("UiaGetPropertyValue");
    HRESULT(WINAPI* navigate)(Node_, NavigateDirection, UiaCondition*, UiaCacheRequest*, SAFEARRAY**, BSTR*) =
        module.Find<decltype(navigate)>("UiaNavigate");
    HRESULT(WINAPI* nodeFromVariant)(VARIANT*, Node_*) = module.Find<decltype(nodeFromVariant)>("UiaHUiaNodeFromVariant");
    BOOL(WINAPI* nodeRelease)(Node_) = module.Find<decltype(nodeRelease)>("UiaNodeRelease");
    bool Complete() const { return nodeFromHandle && getPropertyValue && navigate && nodeFromVariant && nodeRelease; }
};

// A node and what holds it: a node from a window is released, one from a
// navigation lives as long as the data that carried it.
class UiaNode {
public:
    UiaNode() = default;
    UiaNode(const UiaClient& client, Node_ node, SAFEARRAY* carrier) : client_(&client), node_(node), carrier_(carrier) {}
    UiaNode(UiaNode&& other) noexcept
        : client_(other.client_), node_(std::exchange(other.node_, nullptr)), carrier_(std::exchange(other.carrier_, nullptr)) {}
    UiaNode& operator=(UiaNode&& other) noexcept {
        if (this != &other) {
            Reset();
            client_ = other.client_;
            node_ = std::exchange(other.node_, nullptr);
            carrier_ = std::exchange(other.carrier_, nullptr);
        }
        return *this;
    }
    ~UiaNode() { Reset(); }
    UiaNode(const UiaNode&) = delete;
    UiaNode& operator=(const UiaNode&) = delete;

    explicit operator bool() const { return node_ != nullptr; }

    std::string Property(PROPERTYID property) const {
        VARIANT v;
        ::VariantInit(&v);
        if (FAILED(client_->getPropertyValue(node_, property, &v))) return "<error>";
        std::string text;
        switch (v.vt) {
            case VT_EMPTY: text = "-"; break;
            case VT_BSTR: text = ToUtf8(win32::FromWide(v.bstrVal)); break;
            case VT_I4: text = std::to_string(v.lVal); break;
            case VT_BOOL: text = v.boolVal ? "true" : "false"; break;
            case VT_UNKNOWN: text = "-"; break;  // UI Automation's "not supported": no value
            default: text = "<vt " + std::to_string(v.vt) + ">"; break;
        }
        ::VariantClear(&v);
        return text;
    }
    UiaNode Go(NavigateDirection direction) const {
        UiaCondition all{0};
        UiaCacheRequest request{&all, 1, nullptr, 0, nullptr, 0, 1};
        SAFEARRAY* data = nullptr;
        BSTR structure = nullptr;
        if (FAILED(client_->navigate(node_, direction, &all, &request, &data, &structure)) || !data) return {};
        ::SysFreeString(structure);
        LONG indices[2] = {0, 0};
        VARIANT v;
        ::VariantInit(&v);
        Node_ found = nullptr;
        if (FAILED(::SafeArrayGetElement(data, indices, &v)) || FAILED(client_->nodeFromVariant(&v, &found))) {
            ::SafeArrayDestroy(data);
            return {};
        }
        ::VariantClear(&v);
        return UiaNode(*client_, found, data);
    }

private:
    void Reset() {
        if (carrier_) {
            ::SafeArrayDestroy(std::exchange(carrier_, nullptr));
            node_ = nullptr;
        } else if (node_) {
            client_->nodeRelease(std::exchange(node_, nullptr));
        }
    }

    const UiaClient* client_ = nullptr;
    Node_ node_ = nullptr;
    SAFEARRAY* carrier_ = nullptr;
};

UiaNode NodeOf(const UiaClient& client, HWND window) {
    Node_ node = nullptr;
    if (FAILED(client.nodeFromHandle(window, &node)) || !node) return {};
    return UiaNode(client, node, nullptr);
}

// Every item below `parent`, depth first, as "control type level name | help | enabled".
void Walk(const UiaNode& parent, std::vector<std::string>& lines, int depth = 0) {
    if (depth > 4) return;
    for (UiaNode child = parent.Go(NavigateDirection_FirstChild); child;
         child = child.Go(NavigateDirection_NextSibling)) {
        lines.push_back(child.Property(UIA_ControlTypePropertyId) + " " + child.Property(UIA_LevelPropertyId) + " " +
                        child.Property(UIA_NamePropertyId) + " | " + child.Property(UIA_HelpTextPropertyId) + " | " +
                        child.Property(UIA_IsEnabledPropertyId));
        Walk(child, lines, depth + 1);
    }
}

std::vector<HWND> ChildrenOfClass(HWND parent, const std::u16string& className) {
    struct Search {
        std::u16string className;
        std::vector<HWND> found;
    } search{className, {}};
    ::EnumChildWindows(
        parent,
        [](HWND child, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            if (testing::WindowClassName(child) == s->className) s->found.push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FocusOfThread(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
    return info.hwndFocus;
}

// What the reader read, kept by its thread too: a reader that hangs past the
// hard timeout is left behind without touching the test's stack.
struct Reading {
    UiaClient client;
    HWND grid = nullptr;
    std::vector<HWND> flatButtons;
    std::string treeType;
    std::vector<std::string> tree;
    std::vector<std::string> buttons;
};

// Reads on a thread of its own in the multithreaded apartment, as a reader's
// client does; false when it did not finish within the hard timeout.
bool Read(const std::shared_ptr<Reading>& reading) {
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    std::thread([reading, done] {
        ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        {
            const UiaNode root = NodeOf(reading->client, reading->grid);
            if (root) {
                reading->treeType = root.Property(UIA_ControlTypePropertyId);
                Walk(root, reading->tree);
            }
            for (const HWND button : reading->flatButtons) {
                const UiaNode node = NodeOf(reading->client, button);
                if (!node) continue;
                reading->buttons.push_back(node.Property(UIA_ControlTypePropertyId) + " " +
                                           node.Property(UIA_NamePropertyId) + " | " +
                                           node.Property(UIA_HelpTextPropertyId) + " | " +
                                           node.Property(UIA_IsEnabledPropertyId));
            }
        }
        ::CoUninitialize();
        done->set_value();
    }).detach();
    return finished.wait_for(kHardTimeout) == std::future_status::ready;
}

class AutomationTest : public TarnlinkSandbox {};

TEST_F(AutomationTest, AReaderInAnotherProcessReadsTheTreeAndTheFlatButtonsAndTheFocusStaysInTheTree) {
    // Two groups; the first one's entries point at the recorder copies.
    Tree saved;
    testing::Build(saved, "Programs[rec,env] Empty[]");
    saved.GetFirst()->FirstChild()->Data().Path = SpacedFolder() + u"recorder.exe";
    saved.GetFirst()->LastChild()->Data().Path = EnvFolder() + u"recorder.exe";
    saved.GetFirst()->LastChild()->Data().Params = u"-x";
    saved.SetExpanded(*saved.GetFirst(), true);
    WriteFileBytes(SandboxPath() + u"settings.dat", SaveEntryList(saved));

    const auto child = Start(u"/normal");
    testing::DialogWatcher watcher(child->Id());
    child->Resume();
    const HWND form = child->WaitForVisibleWindow(kFormClass, kFormTitle, kHardTimeout);
    ASSERT_NE(form, nullptr);
    const HWND grid = testing::FindChildOfClass(form, L"TarnlinkTreeGrid");
    ASSERT_NE(grid, nullptr);

    // The focus starts in the tree.
    EXPECT_TRUE(WaitUntil([&] { return FocusOfThread(form) == grid; })) << "focus at start: " << FocusOfThread(form);

    const auto reading = std::make_shared<Reading>();
    ASSERT_TRUE(reading->client.Complete()) << "uiautomationcore lacks the client functions";
    reading->grid = grid;
    reading->flatButtons = ChildrenOfClass(form, u"TarnlinkFlatButton");
    ASSERT_TRUE(Read(reading)) << "the reader did not finish";
    const std::string treeType = reading->treeType;
    const std::vector<std::string> tree = reading->tree;
    std::vector<std::string> buttons = reading->buttons;
    EXPECT_EQ(treeType, "50023");  // Tree
    // TreeItems (50024) depth first; groups one level above their entries.
    EXPECT_EQ(tree, (std::vector<std::string>{
                        "50024 1 Programs | - | true",
                        "50024 2 rec | 文件路径: " + ToUtf8(SpacedFolder()) + "recorder.exe | true",
                        "50024 2 env | 文件路径: " + ToUtf8(EnvFolder()) + "recorder.exe, 参数: -x | true",
                        "50024 1 Empty | - | true",
                    }));
    std::sort(buttons.begin(), buttons.end());
    EXPECT_EQ(buttons, (std::vector<std::string>{
                           "50000 上移 | 上移分组或单项 | true",  // Buttons
                           "50000 下移 | 下移分组或单项 | true",
                           "50000 删除 | 删除选定的项目 | true",
                           "50000 图标: | - | true",
                       }));

    // Another window is active, then this one again: the focus is back in the tree.
    const HWND other = ::CreateWindowExW(0, L"STATIC", L"another window", WS_POPUP | WS_VISIBLE, 0, 0, 100, 50,
                                         nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ::SetForegroundWindow(other);
    EXPECT_TRUE(WaitUntil([&] { return ::GetForegroundWindow() == other; }));
    EXPECT_TRUE(WaitUntil([&] { return FocusOfThread(form) != grid; })) << "the tree kept the focus";
    ::SetForegroundWindow(form);
    EXPECT_TRUE(WaitUntil([&] { return ::GetForegroundWindow() == form; }));
    EXPECT_TRUE(WaitUntil([&] { return FocusOfThread(form) == grid; })) << "focus after: " << FocusOfThread(form);
    ::DestroyWindow(other);

    EXPECT_TRUE(watcher.Seen().empty());
    ExpectWindowThenCleanExit(*child);
}

}  // namespace
}  // namespace tarnlink::e2e
