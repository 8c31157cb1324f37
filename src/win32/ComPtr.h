#pragma once
// An owning COM interface pointer. Copying adds a reference, moving hands the
// reference over, destruction releases it: no manual Release anywhere.
#include <unknwn.h>

#include <cstddef>
#include <utility>

namespace tarnlink::win32 {

template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    // Shares `pointer`: adds a reference of its own.
    static ComPtr Share(T* pointer) {
        ComPtr result;
        result.pointer_ = pointer;
        if (pointer) pointer->AddRef();
        return result;
    }
    // Takes over a reference the caller already owns.
    static ComPtr Adopt(T* pointer) {
        ComPtr result;
        result.pointer_ = pointer;
        return result;
    }

    ComPtr(const ComPtr& other) : pointer_(other.pointer_) {
        if (pointer_) pointer_->AddRef();
    }
    ComPtr(ComPtr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
    ComPtr& operator=(const ComPtr& other) {
        if (this != &other) {
            if (other.pointer_) other.pointer_->AddRef();
            Reset();
            pointer_ = other.pointer_;
        }
        return *this;
    }
    ComPtr& operator=(ComPtr&& other) noexcept {
        if (this != &other) {
            Reset();
            pointer_ = std::exchange(other.pointer_, nullptr);
        }
        return *this;
    }
    ~ComPtr() { Reset(); }

    T* Get() const { return pointer_; }
    T* operator->() const { return pointer_; }
    T& operator*() const { return *pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }

    // For out-parameters: releases the current reference first.
    T** Receive() {
        Reset();
        return &pointer_;
    }
    void** ReceiveVoid() { return reinterpret_cast<void**>(Receive()); }

    // Hands the reference to the caller.
    T* Detach() { return std::exchange(pointer_, nullptr); }
    void Reset() {
        if (T* old = std::exchange(pointer_, nullptr)) old->Release();
    }

    // The object's interface U, or empty when it does not offer it.
    template <typename U>
    ComPtr<U> Query() const {
        ComPtr<U> result;
        if (pointer_) pointer_->QueryInterface(__uuidof(U), result.ReceiveVoid());
        return result;
    }

private:
    T* pointer_ = nullptr;
};

}  // namespace tarnlink::win32
