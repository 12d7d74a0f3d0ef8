// kestral: bulletins of echomail and netmail traffic for a Wildcat! BBS.
#include <cstdio>
#include <string>
#include <vector>

#include "driver/check/configuration_check.h"
#include "driver/run/command_line.h"
#include "driver/run/run.h"
#include "driver/run/run_context.h"
#include "platform/command_line_texts.h"
#include "platform/dos/host_state.h"
#include "platform/host_io.h"
#include "platform/interrupts.h"
#include "platform/memory_reserve.h"
#include "platform/standard_streams.h"
#include "platform/worker_thread.h"
#include "shared/run_stop.h"
#include "shared/version.h"

int main(int argc, char** argv) {
    // Before anything else allocates: an allocation failure anywhere in the
    // run then reaches the error report.
    kestral::platform::installMemoryReserve();
    kestral::platform::boundAllocationArenas();
    kestral::platform::passStandardStreamsAsBytes();
    kestral::RunContext ctx;
    // The command tail: everything after the program name, as one text.
    const std::vector<std::string> arguments = kestral::platform::commandArguments(argc, argv);
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) ctx.commandTail += ' ';
        ctx.commandTail += arguments[i];
    }
    switch (kestral::driver::tailRequest(ctx.commandTail)) {
        case kestral::driver::TailRequest::Help:
            std::fputs(kestral::driver::helpText(kestral::platform::hostDriveLetters()).c_str(),
                       stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        case kestral::driver::TailRequest::Version:
            std::fputs(kestral::driver::versionLine(kestral::kVersionText).c_str(), stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        case kestral::driver::TailRequest::Check:
            ctx.commandTail =
                std::string(kestral::driver::checkedConfigurationName(ctx.commandTail));
            return static_cast<int>(kestral::driver::runConfigurationCheck(ctx));
        case kestral::driver::TailRequest::Run:
            break;
    }
    // Ctrl-C, a kill and a closed output pipe are handled from the very start,
    // before MAKEWILD.DAT is even looked for.
    kestral::platform::installInterruptHandlers();
    try {
        kestral::driver::runKestral(ctx);
        return static_cast<int>(kestral::driver::finishRun(ctx));
    } catch (const kestral::RunStop& stop) {
        return static_cast<int>(kestral::driver::reportStoppedRun(ctx, stop));
    } catch (const std::exception& failure) {
        const kestral::ErrorNumber number = kestral::errorNumberOfException(failure);
        return static_cast<int>(kestral::driver::reportStoppedRun(
            ctx, kestral::RunStop{kestral::StopKind::ErrorReport, number, {}}));
    }
}
