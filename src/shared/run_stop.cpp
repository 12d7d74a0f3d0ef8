/*
 * Packs a failure into a RunStop and throws it, so that local objects are destroyed on the way to
 * the handler, and separately sorts standard exceptions into the report's error numbers.
 */
#include "shared/run_stop.h"

#include <new>
#include <stdexcept>
#include <utility>

namespace kestral {

void stopFatalConfiguration(std::string_view message) {
    // The text is copied into the stop because the caller's view may point at a string that
    // unwinding destroys.
    throw RunStop{StopKind::FatalConfiguration, ErrorNumber::None, std::string(message)};
}

void stopFatalConfiguration(std::string_view message, FileFailure file) {
    throw RunStop{StopKind::FatalConfiguration, ErrorNumber::None, std::string(message),
                  std::move(file)};
}

void stopWithMessage(std::string_view message) {
    throw RunStop{StopKind::ErrorReport, ErrorNumber::None, std::string(message)};
}

void stopWithError(ErrorNumber errorNumber) {
    throw RunStop{StopKind::ErrorReport, errorNumber, {}};
}

void stopWithFileError(std::string_view step) {
    throw RunStop{StopKind::FileErrorReport, ErrorNumber::None, std::string(step)};
}

void stopWithFileFailure(ErrorNumber errorNumber, FileFailure failure) {
    throw RunStop{StopKind::ErrorReport, errorNumber, {}, std::move(failure)};
}

void stopWithMessageAbout(std::string_view message, FileFailure file) {
    throw RunStop{StopKind::ErrorReport, ErrorNumber::None, std::string(message), std::move(file)};
}

// The casts test the object's dynamic type, so derived classes count too:
// std::bad_array_new_length gives 7 as a std::bad_alloc, while std::invalid_argument matches no
// test and gives 5. A RunStop has no std::exception base and cannot be passed here.
ErrorNumber errorNumberOfException(const std::exception& failure) {
    if (dynamic_cast<const std::bad_alloc*>(&failure)) return ErrorNumber::OutOfMemory;
    if (dynamic_cast<const std::length_error*>(&failure)) return ErrorNumber::OutOfStringSpace;
    if (dynamic_cast<const std::out_of_range*>(&failure)) return ErrorNumber::SubscriptOutOfRange;
    if (dynamic_cast<const std::overflow_error*>(&failure)) return ErrorNumber::Overflow;
    return ErrorNumber::IllegalFunctionCall;
}

}  // namespace kestral
