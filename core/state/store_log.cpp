/*
 * Formats and logs the stores' load warnings, rethrowing the held exception to find out its type.
 */
#include "core/state/store_log.h"

#include <typeinfo>

#include "foundation/global/type_name.h"
#include "platform/engine/log.h"

namespace Mirelo {

namespace {

std::string ExceptionTypeName(const std::exception_ptr& error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        // Through the reference, typeid gives the thrown type and not std::exception.
        return ::TypeName(typeid(e));
    } catch (...) {
    }
    // Reached for a null pointer or an exception outside std::exception.
    return "unknown exception";
}

}  // namespace

std::string StoreLog::ExceptionText(std::string_view prefix, const std::exception_ptr& error) {
    return std::string(prefix) + Engine::Log::Describe(error) +
           "\nStack Trace:" + ExceptionTypeName(error);
}

void StoreLog::Warning(std::string_view prefix, const std::exception_ptr& error) {
    Engine::Log::Warning(ExceptionText(prefix, error));
}

}  // namespace Mirelo
