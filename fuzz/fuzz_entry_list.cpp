// Any settings.dat: loading never reads past the data, never overflows the
// stack, and whatever tree it leaves (after success or failure) is written as
// a file that loads without error and writes back to the same bytes.
#include <cstdint>
#include <cstdlib>

#include "core/entrylist/EntryListFile.h"
#include "core/errors/Errors.h"
#include "core/tree/Tree.h"

namespace {

void BindInit(tarnlink::Tree& tree) {
    // What the window's init event does: entries get a check box.
    tree.OnInitNode = [](tarnlink::Tree& t, tarnlink::Node& node) {
        if (t.Level(node) == 1) node.SetCheckType(tarnlink::TCheckType::ctCheckBox);
    };
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tarnlink::Tree tree;
    BindInit(tree);
    try {
        tarnlink::LoadEntryList(tree, {data, size});
    } catch (const tarnlink::EReadError&) {
        // The nodes read before the failure stay and must be writable.
    }
    const auto saved = tarnlink::SaveEntryList(tree);
    tarnlink::Tree again;
    BindInit(again);
    try {
        tarnlink::LoadEntryList(again, saved);
    } catch (const tarnlink::EReadError&) {
        std::abort();  // the writer made a file its reader refuses
    }
    if (tarnlink::SaveEntryList(again) != saved) std::abort();
    return 0;
}
