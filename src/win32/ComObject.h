#pragma once
// The reference count of a COM object of ours that implements `Interfaces`:
// one AddRef and one Release for all of them. Atomic, as UI Automation holds
// objects on threads of its own; the object deletes itself at zero.
#include <windows.h>

#include <atomic>

namespace tarnlink::win32 {

template <typename... Interfaces>
class ComObject : public Interfaces... {
public:
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

protected:
    ComObject() = default;
    virtual ~ComObject() = default;

private:
    std::atomic<ULONG> references_{1};  // the creator's reference
};

}  // namespace tarnlink::win32
