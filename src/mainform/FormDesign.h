#pragma once
// The configuration window as designed: every control with its kind, parent,
// place at 96 DPI, anchors, caption and hint. The table is in tab order; the
// window creates the controls in this order.
#include <array>
#include <cstdint>
#include <string_view>

#include "Version.h"
#include "core/layout/Anchors.h"

namespace tarnlink {

enum ControlId : int {
    kNoControl = 0,
    idVST = 100,
    idGroupBox1,
    idParameter,
    idnewEntry,
    idFilePath,
    idChangeNode,
    idaddEntry,
    idAddFolder,
    idAddGroup,
    idJumplistGroupBox,
    idCreateTaskList,
    idMaxJumplistItemsSpinEdit,
    idSaveMaxJumplistItems,
    idJumplistErzeugen,
    iddeleteSelected,
    idMoveItemUp,
    idMoveItemDown,
    idLabel1,
    idLabel2,
    idLabel5,
    idLabel3,
    idChangeIcon,
    idLabel4,
};

enum class ControlKind {
    Tree,           // the tree with columns
    GroupBox,       // a framed group holding other controls
    PictureButton,  // push button with a picture and a caption
    FlatButton,     // flat picture button that takes no focus
    Button,
    Edit,
    SpinEdit,
    CheckBox,  // text to the left of the box
    Label,
};

enum class DesignPicture { None, AddFile, ClosedFolder, OpenFolder, Delete, ArrowUp, ArrowDown };

struct ControlDesign {
    ControlId id;
    std::string_view name;
    ControlKind kind;
    ControlId parent;  // kNoControl: the window itself
    LayoutRect rect;   // at 96 DPI, in the parent's client area
    std::uint8_t anchors;
    std::u16string_view caption;
    std::u16string_view hint;  // stored, not shown: the window has hints off
    DesignPicture picture = DesignPicture::None;
    int fontPoints = 8;
    bool enabled = true;
};

inline constexpr std::u16string_view kFormTitle = u"Tarnlink v" TARNLINK_VERSION_SHORT " ";
inline constexpr LayoutSize kDesignClientSize{577, 382};
inline constexpr int kDesignLeft = 640;
inline constexpr int kDesignTop = 350;
// The lowest client area the window may shrink to (its outer minimum, 360,
// less Windows 7's frame at 96 DPI).
inline constexpr int kMinimumClientHeight = 321;
inline constexpr int kFolderChooserHelpContext = 1000;

inline constexpr std::uint8_t akLeftBottom = akLeft | akBottom;
inline constexpr std::uint8_t akRightBottom = akRight | akBottom;
inline constexpr std::uint8_t akTopRight = akTop | akRight;

inline constexpr std::array<ControlDesign, 23> kFormDesign{{
    {idVST, "VST", ControlKind::Tree, kNoControl, {4, 8, 565, 225}, akAll, u"", u""},
    {idGroupBox1, "GroupBox1", ControlKind::GroupBox, kNoControl, {8, 270, 345, 107}, akLeftBottom, u"选择项目", u""},
    {idParameter, "Parameter", ControlKind::Edit, idGroupBox1, {79, 72, 170, 21}, akLeftTop, u"", u""},
    {idnewEntry, "newEntry", ControlKind::Edit, idGroupBox1, {80, 18, 169, 21}, akLeftTop, u"", u""},
    {idFilePath, "FilePath", ControlKind::Edit, idGroupBox1, {80, 45, 169, 21}, akLeftTop, u"", u""},
    {idChangeNode, "ChangeNode", ControlKind::Button, idGroupBox1, {255, 70, 78, 25}, akLeftTop, u"保存更改", u"",
     DesignPicture::None, 8, false},
    {idaddEntry, "addEntry", ControlKind::PictureButton, kNoControl, {8, 239, 73, 25}, akLeftBottom, u"添加文件", u"",
     DesignPicture::AddFile},
    {idAddFolder, "AddFolder", ControlKind::PictureButton, kNoControl, {87, 239, 82, 25}, akLeftBottom, u"添加文件夹",
     u"", DesignPicture::ClosedFolder},
    {idAddGroup, "AddGroup", ControlKind::PictureButton, kNoControl, {175, 239, 82, 25}, akLeftBottom, u"添加分组", u"",
     DesignPicture::OpenFolder},
    {idJumplistGroupBox, "JumplistGroupBox", ControlKind::GroupBox, kNoControl, {359, 270, 211, 107}, akLeftBottom,
     u"Jumplist", u""},
    {idCreateTaskList, "CreateTaskList", ControlKind::CheckBox, idJumplistGroupBox, {16, 48, 177, 17}, akLeftTop,
     u"创建任务列表 (无类别)", u""},
    {idMaxJumplistItemsSpinEdit, "MaxJumplistItemsSpinEdit", ControlKind::SpinEdit, idJumplistGroupBox,
     {122, 20, 35, 22}, akLeftTop, u"", u""},
    {idSaveMaxJumplistItems, "SaveMaxJumplistItems", ControlKind::Button, idJumplistGroupBox, {163, 20, 36, 22},
     akLeftTop, u"保存", u""},
    {idJumplistErzeugen, "JumplistErzeugen", ControlKind::Button, idJumplistGroupBox, {93, 71, 107, 26}, akTopRight,
     u"更新 Jumplist", u"", DesignPicture::None, 10},
    {iddeleteSelected, "deleteSelected", ControlKind::FlatButton, kNoControl, {335, 239, 66, 25}, akRightBottom,
     u"删除", u"删除选定的项目", DesignPicture::Delete},
    {idMoveItemUp, "MoveItemUp", ControlKind::FlatButton, kNoControl, {407, 239, 74, 25}, akRightBottom, u"上移",
     u"上移分组或单项", DesignPicture::ArrowUp},
    {idMoveItemDown, "MoveItemDown", ControlKind::FlatButton, kNoControl, {487, 239, 82, 25}, akRightBottom, u"下移",
     u"下移分组或单项", DesignPicture::ArrowDown},
    {idLabel1, "Label1", ControlKind::Label, idGroupBox1, {20, 22, 31, 13}, akLeftTop, u"名称:", u""},
    {idLabel2, "Label2", ControlKind::Label, idGroupBox1, {20, 48, 60, 13}, akLeftTop, u"路径:", u""},
    {idLabel5, "Label5", ControlKind::Label, idGroupBox1, {20, 75, 59, 13}, akLeftTop, u"参数:", u""},
    {idLabel3, "Label3", ControlKind::Label, idGroupBox1, {270, 18, 28, 13}, akLeftTop, u"图标:", u""},
    {idChangeIcon, "ChangeIcon", ControlKind::FlatButton, idGroupBox1, {301, 17, 32, 32}, akLeftTop, u"", u""},
    {idLabel4, "Label4", ControlKind::Label, idJumplistGroupBox, {14, 22, 96, 13}, akLeftTop, u"最大项目数", u""},
}};

// The label that names each field for screen readers: it stands right before
// its field in z-order, where the system looks for a field's name.
struct FieldLabel {
    ControlId field;
    ControlId label;
};
inline constexpr std::array<FieldLabel, 5> kFieldLabels{{
    {idParameter, idLabel5},
    {idnewEntry, idLabel1},
    {idFilePath, idLabel2},
    {idChangeIcon, idLabel3},
    {idMaxJumplistItemsSpinEdit, idLabel4},
}};

inline constexpr std::array<std::u16string_view, 3> kColumnCaptions{u"名称", u"文件路径", u"参数"};
inline constexpr std::array<int, 3> kColumnWidths{180, 244, 137};

}  // namespace tarnlink
