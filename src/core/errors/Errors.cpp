#include "core/errors/Errors.h"

#include "core/text/Text.h"

namespace tarnlink {

Error::Error(std::u16string className, std::u16string message)
    : className_(std::move(className)), message_(std::move(message)), utf8Message_(ToUtf8(message_)) {}

}  // namespace tarnlink
