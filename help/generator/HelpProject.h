// The texts of a compiled help project as chmcmd reads it: the project file (.hhp) with its
// window, files and context numbers, the contents (.hhc) and the index (.hhk) as site maps,
// the reference pages, and the map file the environment reads its topics from.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "HelpReference.h"

namespace quil::helpgen {

// One page of the guide: its context number (0 for none), file, title and index keywords.
struct Topic {
    int context = 0;
    std::string file;
    std::string title;
    std::vector<std::string> keywords;
};

// "10<TAB>create_project.htm<TAB>Creating a project<TAB>project;new project" a line;
// empty lines and lines starting with "#" are skipped. False with a message naming the
// line when a line is malformed.
bool ReadTopics(std::string_view text, std::vector<Topic>& topics, std::string& error);

std::string EscapeHtml(std::string_view text);
// The page of one class, and the file it goes to ("ref_QuilControl.htm").
std::string ClassPageFile(const ReferenceClass& c);
std::string ClassPage(const ReferenceClass& c);
// The reference's first page: every class with its header and the first sentence of its comment.
std::string ReferenceIndexPage(const std::vector<ReferenceClass>& classes);

struct HelpProject {
    std::string name;                 // "QuillonHelp": QuillonHelp.chm, .hhc, .hhk
    std::string title;                // the viewer's caption
    std::string defaultTopic;         // the start page
    std::vector<Topic> topics;        // pages in contents order (the guide)
    std::vector<ReferenceClass> reference;  // class pages, under the reference topic
    std::string referenceTopic;       // the topic the class pages stand under ("reference.htm")
};

std::string ProjectFile(const HelpProject& project);
std::string ContentsFile(const HelpProject& project);
std::string IndexFile(const HelpProject& project);
// The environment's map: "[Help File]" with the help file's place (relative to the program
// folder) and "[Map]" context number = topic file.
std::string MapFile(const std::vector<Topic>& topics, std::string_view location);

}  // namespace quil::helpgen
