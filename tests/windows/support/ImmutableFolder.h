#pragma once
// A folder nobody can write, not even root: the Linux file attribute
// "immutable" (chattr +i) on the folder Wine maps it to, taken off again
// (chattr -i) when the object goes, also when the test fails. Needs Wine, root
// and a file system that knows the attribute; without them Active() is false
// and Problem() says why, so the test can skip (or fail, in CI).
#include <string>

#include "support/SkipOutsideCi.h"

namespace tarnlink::testing {

class ImmutableFolder {
public:
    // `folder`: a Windows path, with or without its trailing backslash.
    explicit ImmutableFolder(std::u16string folder);
    ~ImmutableFolder();
    ImmutableFolder(const ImmutableFolder&) = delete;
    ImmutableFolder& operator=(const ImmutableFolder&) = delete;

    bool Active() const { return active_; }
    const std::string& Problem() const { return problem_; }

private:
    std::u16string folder_;
    std::string unixPath_;
    bool active_ = false;
    std::string problem_;
};

}  // namespace tarnlink::testing

// Skips the running test when the folder could not be made immutable; in CI
// that fails it instead.
#define TARNLINK_SKIP_UNLESS_IMMUTABLE(immutable) \
    if ((immutable).Active()) {                   \
    } else                                        \
        TARNLINK_SKIP_OUTSIDE_CI("cannot make a folder unwritable here: " << (immutable).Problem())
