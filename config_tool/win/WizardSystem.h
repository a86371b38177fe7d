// What the wizard asks of the machine: the registry, files, the environment, dialogs, help
// and the shell. The program uses the real machine; tests give answers of their own.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace kitprep {

class WizardSystem {
public:
    virtual ~WizardSystem() = default;

    // A string value under HKEY_LOCAL_MACHINE; false when the key or value is missing.
    virtual bool MachineValue(const std::string& key, const std::string& value, std::string& text) = 0;
    // The names of the subkeys of a key under HKEY_LOCAL_MACHINE.
    virtual std::vector<std::string> MachineSubkeys(const std::string& key) = 0;
    // Whether the file opens for reading.
    virtual bool Opens(const std::string& path) = 0;
    // The first file matching the pattern ("C:\MSDN\*.col") in its folder; empty when none.
    virtual std::string FirstMatch(const std::string& pattern) = 0;
    // An environment variable, empty when unset; setting one changes this process's.
    virtual std::string Environment(const std::string& name) = 0;
    virtual void SetEnvironment(const std::string& name, const std::string& value) = 0;
    // The installation root: the program's folder without its last component ("Bin").
    virtual std::string InstallationRoot() = 0;

    // Dialogs; false when the user cancels. filter: "Text|*.ext|..." pairs.
    virtual bool ChooseFile(HWND owner, const std::string& title, const std::string& filter, std::string& path) = 0;
    virtual bool ChooseFolder(HWND owner, const std::string& title, std::string& folder) = 0;
    // Opens a document with its program ("hh.exe" for help), or starts a program.
    virtual void Open(const std::string& program, const std::string& arguments) = 0;
    virtual void Beep() = 0;
    // True under Wine: GNU tools are then Unix programs.
    virtual bool UnderWine() = 0;
};

std::unique_ptr<WizardSystem> MakeMachineSystem();

}  // namespace kitprep
