// The project builder and the database wizard come with Quillon: when a class is not
// registered yet (a first start from the build folder, or a copy that was never installed),
// the copy that lies beside the program, or in its folder of the build, registers itself.
#pragma once

#include <string>

// Loads an in-process COM server and asks it to register itself; true when it did.
bool RegisterServerDll(const std::wstring& path);

// Runs a local server with /RegServer and waits (a while) for it; true when it ended well.
bool RegisterServerExe(const std::wstring& path);

// True when the builder's ProgID is registered afterwards.
bool RegisterBundledBuilder(const std::wstring& programFolder);
// True when the database wizard's ProgID ("Tablemaker.Wizard") is registered afterwards.
bool RegisterBundledTablemaker(const std::wstring& programFolder);
