#pragma once
// Joins the calling thread to a single-threaded COM apartment for the scope's
// lifetime. Nested joins are counted by COM, so each successful one is undone.
#include <objbase.h>
#include <ole2.h>

namespace tarnlink::win32 {

class ComApartment {
public:
    enum class Kind {
        Com,  // CoInitializeEx(STA): enough for ShellExecute and shell objects
        Ole,  // OleInitialize: also the clipboard and drag-and-drop
    };
    explicit ComApartment(Kind kind = Kind::Com) : kind_(kind) {
        result_ = kind == Kind::Ole ? ::OleInitialize(nullptr)
                                    : ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    }
    ~ComApartment() {
        if (SUCCEEDED(result_)) {
            if (kind_ == Kind::Ole) {
                ::OleUninitialize();
            } else {
                ::CoUninitialize();
            }
        }
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

    HRESULT Result() const { return result_; }

private:
    Kind kind_;
    HRESULT result_;
};

}  // namespace tarnlink::win32
