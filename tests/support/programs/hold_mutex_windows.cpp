// Holds a named mutex the way a running program does, for the end-to-end
// runs: says "HELD" once it has it, then keeps it until it is stopped or
// SECONDS have passed.
// Usage: hold_mutex NAME SECONDS
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const std::string name = argv[1];
    const std::wstring wide(name.begin(), name.end());  // the names used here are ASCII
    const HANDLE mutex = CreateMutexW(nullptr, TRUE, wide.c_str());
    if (mutex == nullptr) return 1;
    std::printf("HELD\n");
    std::fflush(stdout);
    Sleep(static_cast<DWORD>(std::atoi(argv[2])) * 1000);
    CloseHandle(mutex);
    return 0;
}
