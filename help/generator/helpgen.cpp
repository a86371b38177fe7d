// helpgen: writes the help projects Quillon ships, for chmcmd to compile.
//
//   helpgen OUTPUT PAGES HEADERS HEADER...
//
// PAGES holds the guide's pages, help.css and topics.txt (context number, file, title and
// index keywords of each page, in contents order); "reference.htm" there stands for the
// runtime library reference, written here from the headers named (relative to HEADERS).
// OUTPUT receives every page, QuillonHelp.hhp/.hhc/.hhk (the guide with the reference),
// qcl.hhp/.hhc/.hhk (the reference alone), Tablemaker.hhp/.hhc/.hhk (the database
// wizard's page, for its Help button) and QuillonHelp.cfg, the environment's map.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "HelpProject.h"
#include "HelpReference.h"

using namespace quil::helpgen;
namespace fs = std::filesystem;

namespace {

bool Read(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// mingw's copy_file refuses to overwrite even when told to (EEXIST), so a page copied by
// an earlier run is removed first.
void CopyOver(const fs::path& from, const fs::path& to, std::error_code& failure) {
    fs::remove(to, failure);
    fs::copy_file(from, to, failure);
}

bool Write(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "helpgen: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: helpgen OUTPUT PAGES HEADERS HEADER...\n");
        return 2;
    }
    const fs::path output = argv[1], pages = argv[2], headers = argv[3];
    std::error_code failure;
    fs::create_directories(output, failure);

    std::string text, error;
    std::vector<Topic> topics;
    if (!Read(pages / "topics.txt", text)) return Fail((pages / "topics.txt").string() + ": cannot be read");
    if (!ReadTopics(text, topics, error)) return Fail("topics.txt: " + error);

    std::vector<ReferenceClass> reference;
    for (int i = 4; i < argc; ++i) {
        if (!Read(headers / argv[i], text)) return Fail((headers / argv[i]).string() + ": cannot be read");
        std::vector<ReferenceClass> found = ReadReference(argv[i], text);
        reference.insert(reference.end(), found.begin(), found.end());
    }
    std::stable_sort(reference.begin(), reference.end(),
                     [](const ReferenceClass& a, const ReferenceClass& b) { return a.name < b.name; });
    // A class declared in two headers (a forward declaration's namespace) is shown once.
    reference.erase(std::unique(reference.begin(), reference.end(),
                                [](const ReferenceClass& a, const ReferenceClass& b) { return a.name == b.name; }),
                    reference.end());

    const std::string referenceTopic = "reference.htm";
    for (const Topic& topic : topics) {
        if (topic.file == referenceTopic) continue;
        CopyOver(pages / topic.file, output / topic.file, failure);
        if (failure) return Fail((pages / topic.file).string() + ": " + failure.message());
    }
    CopyOver(pages / "help.css", output / "help.css", failure);
    if (failure) return Fail("help.css: " + failure.message());
    bool written = Write(output / referenceTopic, ReferenceIndexPage(reference));
    for (const ReferenceClass& c : reference) written = Write(output / ClassPageFile(c), ClassPage(c)) && written;

    const HelpProject guide{"QuillonHelp", "Quillon Help", topics.empty() ? referenceTopic : topics.front().file,
                            topics, reference, referenceTopic};
    const Topic referenceAlone{0, referenceTopic, "Runtime library reference", {"Quillon runtime library"}};
    const HelpProject library{"qcl", "Quillon Library Reference", referenceTopic, {referenceAlone}, reference,
                              referenceTopic};
    // Tablemaker's Help button opens a file of its own: the wizard's page alone.
    std::vector<Topic> wizardTopics;
    for (const Topic& topic : topics)
        if (topic.file == "database_wizard.htm") wizardTopics.push_back(topic);
    if (wizardTopics.empty()) return Fail("topics.txt: the database wizard's page database_wizard.htm is not listed");
    const HelpProject wizard{"Tablemaker", "Quillon Database Wizard", wizardTopics.front().file, wizardTopics, {}, ""};
    for (const HelpProject* project : {&guide, &library, &wizard}) {
        written = Write(output / (project->name + ".hhp"), ProjectFile(*project)) && written;
        written = Write(output / (project->name + ".hhc"), ContentsFile(*project)) && written;
        written = Write(output / (project->name + ".hhk"), IndexFile(*project)) && written;
    }
    // Beside the program in the Galery\iHelp folder; the help file in the Help folder beside the program's.
    written = Write(output / "QuillonHelp.cfg", MapFile(topics, "..\\Help\\QuillonHelp.chm")) && written;
    if (!written) return Fail(output.string() + ": a file could not be written");
    std::printf("helpgen: %zu guide pages, %zu reference classes\n", topics.size(), reference.size());
    return 0;
}
