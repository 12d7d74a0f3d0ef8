#include "shared/run_stop.h"

#include <new>
#include <stdexcept>
#include <utility>

namespace kestral {

void stopFatalConfiguration(std::string_view message) {
    throw RunStop{StopKind::FatalConfiguration, 0, std::string(message)};
}

void stopFatalConfiguration(std::string_view message, FileFailure file) {
    throw RunStop{StopKind::FatalConfiguration, 0, std::string(message), std::move(file)};
}

void stopWithMessage(std::string_view message) {
    throw RunStop{StopKind::ErrorReport, 0, std::string(message)};
}

void stopWithError(int errorNumber) {
    throw RunStop{StopKind::ErrorReport, errorNumber, {}};
}

void stopWithFileError(std::string_view step) {
    throw RunStop{StopKind::FileErrorReport, 0, std::string(step)};
}

void stopWithFileFailure(int errorNumber, FileFailure failure) {
    throw RunStop{StopKind::ErrorReport, errorNumber, {}, std::move(failure)};
}

void stopWithMessageAbout(std::string_view message, FileFailure file) {
    throw RunStop{StopKind::ErrorReport, 0, std::string(message), std::move(file)};
}

int errorNumberOfException(const std::exception& failure) {
    if (dynamic_cast<const std::bad_alloc*>(&failure)) return 7;
    if (dynamic_cast<const std::length_error*>(&failure)) return 14;
    if (dynamic_cast<const std::out_of_range*>(&failure)) return 9;
    if (dynamic_cast<const std::overflow_error*>(&failure)) return 6;
    return 5;
}

}  // namespace kestral
