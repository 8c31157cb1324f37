#pragma once
// The program's one error hierarchy. Every error carries the class name that
// the user sees in some reports ("EOleSysError error raised, ...") and a message.
#include <cstdint>
#include <exception>
#include <string>

namespace tarnlink {

class Error : public std::exception {
public:
    const std::u16string& ClassName() const noexcept { return className_; }
    const std::u16string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8Message_.c_str(); }

protected:
    Error(std::u16string className, std::u16string message);

private:
    std::u16string className_;
    std::u16string message_;
    std::string utf8Message_;  // for what(); the message itself stays UTF-16
};

#define TARNLINK_DECLARE_ERROR(Name, Base)                                   \
    class Name : public Base {                                               \
    public:                                                                  \
        explicit Name(std::u16string message) : Base(u## #Name, std::move(message)) {} \
    protected:                                                               \
        Name(std::u16string className, std::u16string message)               \
            : Base(std::move(className), std::move(message)) {}              \
    };

// A failed COM or system call: carries the HRESULT or Win32 code.
class EOleSysError : public Error {
public:
    EOleSysError(std::u16string message, std::int32_t errorCode)
        : Error(u"EOleSysError", std::move(message)), errorCode_(errorCode) {}
    std::int32_t ErrorCode() const noexcept { return errorCode_; }

protected:
    EOleSysError(std::u16string className, std::u16string message, std::int32_t errorCode)
        : Error(std::move(className), std::move(message)), errorCode_(errorCode) {}

private:
    std::int32_t errorCode_;
};

// A COM failure that came with an error description from the object (IErrorInfo).
class EOleException : public EOleSysError {
public:
    EOleException(std::u16string message, std::int32_t errorCode)
        : EOleSysError(u"EOleException", std::move(message), errorCode) {}
};

TARNLINK_DECLARE_ERROR(ERegistryException, Error)
TARNLINK_DECLARE_ERROR(EStreamError, Error)
TARNLINK_DECLARE_ERROR(EFCreateError, EStreamError)
TARNLINK_DECLARE_ERROR(EFOpenError, EStreamError)
TARNLINK_DECLARE_ERROR(EReadError, EStreamError)
TARNLINK_DECLARE_ERROR(EWriteError, EStreamError)
TARNLINK_DECLARE_ERROR(EConvertError, Error)
TARNLINK_DECLARE_ERROR(EInvalidOperation, Error)
// An object did not offer an interface that the program needs of it.
TARNLINK_DECLARE_ERROR(EIntfCastError, Error)

#undef TARNLINK_DECLARE_ERROR

}  // namespace tarnlink
