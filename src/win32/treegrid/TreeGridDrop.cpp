// Files dragged in from the shell: the control's OLE drop target. The drop
// goes to the host with the row under the pointer; the host decides what the
// files become.
#include "win32/treegrid/TreeGrid.h"

#include "win32/treegrid/TreeGridImpl.h"

namespace tarnlink::win32 {

namespace {

// The entries only refer to the files, so the source keeps them: a copy, or a
// link where the source offers no copy, never a move (the source would delete them).
DWORD FileDropEffect(DWORD allowed) {
    if (allowed & DROPEFFECT_COPY) return DROPEFFECT_COPY;
    if (allowed & DROPEFFECT_LINK) return DROPEFFECT_LINK;
    return DROPEFFECT_NONE;
}

}  // namespace

// ---- the control's side ----

void TreeGrid::Impl::StartFileDrops() {
    fileDrop = ComPtr<FileDrop>::Adopt(new FileDrop(*this));
    fileDropRegistration = DropTargetRegistration(window.Get(), fileDrop.Get());
}

void TreeGrid::Impl::StopFileDrops() {
    fileDropRegistration.Reset();
    if (fileDrop) fileDrop->Detach();
    fileDrop.Reset();
    draggingFiles = false;
}

Node* TreeGrid::Impl::FileDropPlace(POINTL screen) const {
    // OLE reports the pointer in screen coordinates.
    POINT point{screen.x, screen.y};
    ::ScreenToClient(window.Get(), &point);
    if (point.y < Metrics().rowsTop) return nullptr;  // over the header
    return HitAt(point.x, point.y).node;
}

void TreeGrid::Impl::ShowFileDrop(Node* place) {
    const TDropMode mode = place ? TDropMode::dmOnNode : TDropMode::dmNowhere;
    if (draggingFiles && place == dropTarget && mode == dropMode) return;
    draggingFiles = true;
    dropTarget = place;
    dropMode = mode;
    Invalidate();
}

void TreeGrid::Impl::EndFileDrag() {
    if (!draggingFiles) return;
    draggingFiles = false;
    dropTarget = nullptr;
    dropMode = TDropMode::dmNowhere;
    Invalidate();
}

IDropTarget* TreeGrid::DropTarget() const { return impl_->fileDrop.Get(); }

// ---- the COM object ----

HRESULT STDMETHODCALLTYPE TreeGrid::Impl::FileDrop::QueryInterface(REFIID id, void** object) {
    if (object == nullptr) return E_POINTER;
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDropTarget)) {
        *object = static_cast<IDropTarget*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE TreeGrid::Impl::FileDrop::AddRef() { return ++references_; }

ULONG STDMETHODCALLTYPE TreeGrid::Impl::FileDrop::Release() {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

HRESULT STDMETHODCALLTYPE TreeGrid::Impl::FileDrop::DragEnter(IDataObject* data, DWORD, POINTL point,
                                                               DWORD* effect) {
    if (effect == nullptr) return E_INVALIDARG;
    accepting_ = impl_ != nullptr && data != nullptr && OffersFiles(*data);
    if (!accepting_) {
        *effect = DROPEFFECT_NONE;
        return S_OK;
    }
    *effect = FileDropEffect(*effect);
    impl_->ShowFileDrop(impl_->FileDropPlace(point));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TreeGrid::Impl::FileDrop::DragOver(DWORD, POINTL point, DWORD* effect) {
    if (effect == nullptr) return E_INVALIDARG;
    if (!accepting_ || impl_ == nullptr) {
        *effect = DROPEFFECT_NONE;
        return S_OK;
    }
    *effect = FileDropEffect(*effect);
    impl_->ShowFileDrop(impl_->FileDropPlace(point));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TreeGrid::Impl::FileDrop::DragLeave() {
    accepting_ = false;
    if (impl_) impl_->EndFileDrag();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TreeGrid::Impl::FileDrop::Drop(IDataObject* data, DWORD, POINTL point, DWORD* effect) {
    if (effect == nullptr) return E_INVALIDARG;
    // The host's work may end the control; this object stays alive till the end.
    const ComPtr<FileDrop> self = ComPtr<FileDrop>::Share(this);
    accepting_ = false;
    Impl* impl = impl_;
    if (impl == nullptr || data == nullptr || !OffersFiles(*data)) {
        *effect = DROPEFFECT_NONE;
        if (impl) impl->EndFileDrag();
        return S_OK;
    }
    *effect = FileDropEffect(*effect);
    Node* place = impl->FileDropPlace(point);
    impl->EndFileDrag();
    const std::vector<std::u16string> paths = DroppedPaths(*data);
    if (!paths.empty()) impl->host.FilesDropped(paths, place);
    if (impl_) impl_->Refresh();
    return S_OK;
}

}  // namespace tarnlink::win32
