// The project builder comes with Quillon: when its class is not registered yet (a first
// start from the build folder, or a copy that was never installed), the copy that lies
// beside the program, or in the build's builder folder, registers itself.
#pragma once

#include <string>

// Loads an in-process COM server and asks it to register itself; true when it did.
bool RegisterServerDll(const std::wstring& path);

// True when the builder's ProgID is registered afterwards.
bool RegisterBundledBuilder(const std::wstring& programFolder);
