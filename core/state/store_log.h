// StoreLog: the warning a state store logs when its local load fails, in the
// one form all stores share:
//
//   "[UserManager Init Exception:] " + message + "\nStack Trace:" + trace
//
// C++ exceptions carry no stack trace; the trace part names the exception's
// type, which is what a reader of the log needs to find where it came from.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace Mirelo {

class StoreLog {
  public:
    StoreLog() = delete;

    static std::string ExceptionText(std::string_view prefix, const std::exception_ptr& error);
    // Logs ExceptionText as a warning.
    static void Warning(std::string_view prefix, const std::exception_ptr& error);
};

}  // namespace Mirelo
