// The test process's host services on Windows: a built program run through
// CreateProcessW with its output read through pipes by a thread each, the
// process id and the environment.
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "support/bbs_tree.h"
#include "support/host_process.h"

namespace kestral::testsupport {

namespace {

std::wstring wideOf(const std::string& text) {
    // The conversion call fails for a length of zero, so an empty text is answered here.
    if (text.empty()) return {};
    // The first call only measures and the second fills the string. With the length given
    // explicitly, no terminating zero is counted or written.
    const int units =
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), units);
    return wide;
}

// One argument as the C runtime's parser reads it back: quoted when it holds
// a blank or a quote, with the backslashes before a quote doubled.
std::wstring quoted(const std::wstring& argument) {
    // An empty argument must be quoted too, or it would vanish from the command line.
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos)
        return argument;
    std::wstring out = L"\"";
    // Backslashes are held back until the next character shows whether they stand before a quote;
    // before any other character they go out unchanged.
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Doubled for the parser, plus one to escape the quote itself: one backslash and a quote
        // become three backslashes and a quote.
        if (c == L'"') backslashes = backslashes * 2 + 1;
        out.append(backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    // A run at the end stands before the closing quote, so it is doubled without the extra one:
    // two backslashes become four, read back as two.
    out.append(backslashes * 2, L'\\');
    out += L'"';
    return out;
}

// The environment block: the run's variables, and SystemRoot and windir from
// the test's own so that the system can load the program.
std::wstring environmentBlock(const std::vector<std::string>& env) {
    std::vector<std::string> all = env;
    for (const char* name : {"SystemRoot", "windir"}) {
        const char* value = std::getenv(name);
        if (value == nullptr) continue;
        bool given = false;
        // Windows ignores case in variable names, so SYSTEMROOT=... counts as given; the check for
        // '=' keeps a longer name with the same beginning from matching.
        for (const std::string& entry : env)
            if (_strnicmp(entry.c_str(), name, std::strlen(name)) == 0 &&
                entry.size() > std::strlen(name) && entry[std::strlen(name)] == '=')
                given = true;
        if (!given) all.push_back(std::string(name) + "=" + value);
    }
    std::wstring block;
    for (const std::string& entry : all) {
        block += wideOf(entry);
        block += L'\0';
    }
    // Each entry ends with a zero, and one more zero ends the block.
    block += L'\0';
    return block;
}

void drain(HANDLE pipe, std::string& sink) {
    char buffer[4096];
    DWORD got = 0;
    // ReadFile fails once the last write end is closed and the pipe is empty, which is the normal
    // end of this loop.
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) != 0 && got > 0)
        sink.append(buffer, got);
}

}  // namespace

RunResult runExecutable(const std::string& executable, const RunOptions& options) {
    RunResult result;
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE outRead = nullptr, outWrite = nullptr, errRead = nullptr, errWrite = nullptr;
    if (CreatePipe(&outRead, &outWrite, &inherit, 0) == 0 ||
        CreatePipe(&errRead, &errWrite, &inherit, 0) == 0) {
        ADD_FAILURE() << "CreatePipe failed";
        return result;
    }
    // Both ends were created inheritable; the child needs only the write ends, so the read ends
    // are taken out of inheritance.
    SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
    HANDLE nullIn = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                OPEN_EXISTING, 0, nullptr);

    // No separate program name is passed to CreateProcessW, so it takes the program from the first
    // word; quoting keeps a path with blanks in one piece.
    std::wstring commandLine = quoted(wideOf(executable));
    for (const std::string& argument : options.args) commandLine += L" " + quoted(wideOf(argument));
    std::wstring environment = environmentBlock(options.env);
    std::wstring folder = options.cwd.empty() ? std::wstring() : options.cwd.wstring();

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullIn;
    startup.hStdOutput = outWrite;
    startup.hStdError = errWrite;
    PROCESS_INFORMATION process{};
    const BOOL started =
        CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                       CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, environment.data(),
                       folder.empty() ? nullptr : folder.c_str(), &startup, &process);
    // The child has its own copies by now. If the parent kept these open, the readers would never
    // see the end of the output.
    CloseHandle(outWrite);
    CloseHandle(errWrite);
    if (nullIn != INVALID_HANDLE_VALUE) CloseHandle(nullIn);
    if (started == 0) {
        ADD_FAILURE() << "cannot start " << executable << " (error " << GetLastError() << ")";
        CloseHandle(outRead);
        CloseHandle(errRead);
        return result;
    }
    // One thread for each pipe, so that a child filling one of them is not stuck while the other
    // is being read.
    std::thread outReader(drain, outRead, std::ref(result.out));
    std::thread errReader(drain, errRead, std::ref(result.err));
    const DWORD waited =
        WaitForSingleObject(process.hProcess, static_cast<DWORD>(options.timeoutSeconds) * 1000);
    if (waited != WAIT_OBJECT_0) {
        // 137 is 128 + 9, the status the POSIX form gives for a run killed at its deadline.
        TerminateProcess(process.hProcess, 137);
        WaitForSingleObject(process.hProcess, INFINITE);
        ADD_FAILURE() << executable << " did not end within " << options.timeoutSeconds << " s";
    }
    // The joins come before result is used further, since the threads append to its texts and read
    // from handles closed below.
    outReader.join();
    errReader.join();
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    result.status = static_cast<int>(status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    CloseHandle(outRead);
    CloseHandle(errRead);
    result.lines = splitLines(result.out);
    result.errorLines = splitLines(result.err);
    return result;
}

int processId() {
    return static_cast<int>(GetCurrentProcessId());
}

void setVariable(const std::string& name, const std::string& value) {
    _putenv_s(name.c_str(), value.c_str());
}

// With an empty value _putenv_s removes the variable.
void unsetVariable(const std::string& name) {
    _putenv_s(name.c_str(), "");
}

}  // namespace kestral::testsupport
