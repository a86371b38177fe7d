// Fakes for the build's seams: a disk in memory with a clock that moves on every write, and
// tools that make what their command line names (-o, -MF) as a compiler would.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BuildFiles.h"
#include "BuildRunner.h"

namespace quil::builder::testing {

class FakeFiles final : public BuildFiles {
public:
    struct Entry {
        std::string bytes;
        std::int64_t time = 0;
    };
    std::map<std::string, Entry> entries;
    std::int64_t clock = 100;
    std::vector<std::string> written;  // paths written, in order

    void Put(const std::string& path, std::string bytes = {}) { entries[path] = {std::move(bytes), ++clock}; }
    void Touch(const std::string& path) { entries.at(path).time = ++clock; }
    bool Exists(const std::string& path) const { return entries.count(path) > 0; }

    std::optional<std::int64_t> Modified(std::string_view path) override {
        const auto found = entries.find(std::string(path));
        if (found == entries.end()) return std::nullopt;
        return found->second.time;
    }
    bool Read(std::string_view path, std::string& bytes) override {
        const auto found = entries.find(std::string(path));
        if (found == entries.end()) return false;
        bytes = found->second.bytes;
        return true;
    }
    bool Write(std::string_view path, std::string_view bytes) override {
        written.emplace_back(path);
        Put(std::string(path), std::string(bytes));
        return true;
    }
    void Remove(std::string_view path) override { entries.erase(std::string(path)); }
    bool MakeFolder(std::string_view) override { return true; }
};

// A tool chain that makes the file after "-o" (and a dependency file after "-MF" listing the
// source and the headers the test says it includes), prints the lines the test gives for a
// command, and exits with the code the test gives.
class FakeTools final : public ProcessSeam {
public:
    explicit FakeTools(FakeFiles& files) : files_(files) {}

    std::vector<std::string> commands;
    std::map<std::string, std::vector<std::string>> includes;  // source -> headers it reads
    std::map<std::string, std::vector<std::string>> lines;     // token in the command -> output lines
    std::map<std::string, int> exitCodes;                      // token in the command -> exit code
    std::function<void()> duringRun;                           // called while a tool runs

    int Run(const std::string& commandLine, const LineSink& onLine, const std::atomic<bool>& stop) override {
        commands.push_back(commandLine);
        if (duringRun) duringRun();
        if (stop) return kStopped;
        std::vector<std::string> words;
        std::istringstream stream(commandLine);
        for (std::string word; stream >> word;) words.push_back(word);
        std::string output, depFile, source;
        for (std::size_t i = 0; i + 1 < words.size(); ++i) {
            if (words[i] == "-o") output = words[i + 1];
            if (words[i] == "-MF") depFile = words[i + 1];
            if (words[i] == "-c") source = words[i + 1];
        }
        int code = 0;
        for (const auto& [token, printed] : lines)
            if (commandLine.find(token) != std::string::npos)
                for (const std::string& line : printed) onLine(line);
        for (const auto& [token, exitCode] : exitCodes)
            if (commandLine.find(token) != std::string::npos) code = exitCode;
        if (code != 0) return code;
        if (!depFile.empty()) {
            std::string rule = output + ": " + source;
            for (const std::string& header : includes[source]) rule += " \\\n  " + header;
            files_.Put(depFile, rule + "\n");
        }
        if (!output.empty()) files_.Put(output, "made by " + words.front());
        return code;
    }

private:
    FakeFiles& files_;
};

// What a build's commands were, one word each: "compile main.cpp", "resources", "link".
inline std::vector<std::string> StepNames(const BuildPlan& plan) {
    std::vector<std::string> names;
    for (const BuildStep& step : plan.steps) {
        switch (step.kind) {
        case StepKind::Compile: names.push_back("compile " + step.title); break;
        case StepKind::Resources: names.push_back("resources"); break;
        case StepKind::Link: names.push_back("link"); break;
        }
    }
    return names;
}

}  // namespace quil::builder::testing
