// The error of a Java-side failure as the C++ side sees it: the Java class
// name of the exception ("java.lang.NoSuchMethodError") and its message.
#pragma once

#include <stdexcept>
#include <string>

namespace Java {

// The plain data of a Java exception, for paths that must not throw (a
// proxy answering the Java side).
struct JavaError {
    std::string className;
    std::string message;
};

class JavaException : public std::runtime_error {
  public:
    JavaException(std::string className, std::string message)
        : std::runtime_error(className + ": " + message),
          _error{std::move(className), std::move(message)} {}
    explicit JavaException(JavaError error) : JavaException(error.className, error.message) {}

    const std::string& className() const { return _error.className; }
    const std::string& message() const { return _error.message; }
    const JavaError& error() const { return _error; }

  private:
    JavaError _error;
};

}  // namespace Java
