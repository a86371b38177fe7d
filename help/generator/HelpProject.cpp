/*
 * Builds the texts of a compiled HTML Help project from a topic list and reference classes.
 * ReadTopics turns tab-separated lines into Topic records. ProjectFile, ContentsFile and IndexFile
 * turn a HelpProject into the project, contents and index files. ClassPage and ReferenceIndexPage
 * render the reference pages, and MapFile writes the environment's INI-style map. ClassPageFile
 * names every class page, and the project file, contents, index and reference index all call it,
 * so their links agree. EscapeHtml is applied to names and titles, but file names and anchors in
 * Local values go in as given.
 */
#include "HelpProject.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace quil::helpgen {
namespace {

// Always returns at least one part. Empty text gives one empty string, and "a;;b;" gives "a", "",
// "b" and "", since each separator ends a part, empty or not.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

// One site map item with a Name and a Local parameter. Only the name is escaped, so the local file
// name is written as given.
std::string Entry(std::string_view name, std::string_view local) {
    return "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"" + EscapeHtml(name) +
           "\"><param name=\"Local\" value=\"" + std::string(local) + "\"></OBJECT>\n";
}

// Opening shared by the contents and the index, which both close with kSiteMapTail.
const char kSiteMapHead[] =
    "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">\n<HTML><HEAD></HEAD><BODY>\n"
    "<OBJECT type=\"text/site properties\"><param name=\"Window Styles\" value=\"0x800025\"></OBJECT>\n<UL>\n";
const char kSiteMapTail[] = "</UL>\n</BODY></HTML>\n";

// The title is escaped, but the body goes in as is, so callers escape their own texts before
// building it.
std::string Page(std::string_view title, const std::string& body) {
    return "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n<html><head><meta http-equiv=\"Content-Type\" "
           "content=\"text/html; charset=utf-8\"><title>" +
           EscapeHtml(title) + "</title><link rel=\"stylesheet\" href=\"help.css\"></head>\n<body>\n" + body +
           "</body></html>\n";
}

// Ends at the first period followed by a space and keeps that period: "Draws text. Then more"
// gives "Draws text.". Without such a period the whole text is returned, even one that ends in a
// period.
std::string FirstSentence(const std::string& text) {
    const size_t end = text.find(". ");
    return end == std::string::npos ? text : text.substr(0, end + 1);
}

}  // namespace

bool ReadTopics(std::string_view text, std::vector<Topic>& topics, std::string& error) {
    // Counts every line, including skipped ones, so the error message names the line as it stands
    // in the file.
    int number = 0;
    for (const std::string& raw : Split(text, '\n')) {
        ++number;
        std::string line = raw;
        // Drops a trailing carriage return so files with CRLF line ends split the same as LF ones.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> fields = Split(line, '\t');
        // Exactly four fields are required, so the keywords column must be present though it may
        // be empty. The context must be 1 to 9 digits, which keeps std::stoi within int, since
        // 999999999 fits.
        if (fields.size() != 4 || fields[1].empty() || fields[2].empty() ||
            fields[0].find_first_not_of("0123456789") != std::string::npos || fields[0].empty() ||
            fields[0].size() > 9) {
            error = "line " + std::to_string(number) + ": context<TAB>file<TAB>title<TAB>keywords expected";
            return false;
        }
        // A context written as all zeros parses to 0, which ProjectFile and MapFile treat as no
        // context number.
        Topic topic{std::stoi(fields[0]), fields[1], fields[2], {}};
        // Keywords are split on semicolons and empty pieces dropped, so "a;;b;" keeps a and b.
        for (const std::string& keyword : Split(fields[3], ';'))
            if (!keyword.empty()) topic.keywords.push_back(keyword);
        // Topics are appended to what the vector already holds; when a later line fails, the
        // topics read before it stay appended.
        topics.push_back(topic);
    }
    return true;
}

// Replaces <, >, & and the double quote with their entities and copies every other byte, so UTF-8
// text passes through unchanged.
std::string EscapeHtml(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// The class name goes in unescaped; ProjectFile, ContentsFile, IndexFile and ReferenceIndexPage
// all call this, so they name each page the same way.
std::string ClassPageFile(const ReferenceClass& c) { return "ref_" + c.name + ".htm"; }

std::string ClassPage(const ReferenceClass& c) {
    std::string body = "<h1>" + EscapeHtml(c.name) + " " + EscapeHtml(c.kind) + "</h1>\n";
    body += "<p class=\"header\">#include \"quil/" + EscapeHtml(c.header) + "\"</p>\n";
    if (!c.bases.empty()) body += "<p>Derived from: " + EscapeHtml(c.bases) + "</p>\n";
    if (!c.comment.empty()) {
        std::string comment = c.comment;
        // Capitalizes only the first byte; the cast to unsigned char keeps std::toupper's argument
        // in range for bytes above 127.
        comment[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(comment[0])));
        body += "<p>" + EscapeHtml(comment) + "</p>\n";
    }
    if (!c.members.empty()) {
        body += "<h2>Members</h2>\n<dl>\n";
        std::set<std::string> anchored;  // overloads share the first one's anchor
        for (const ReferenceMember& member : c.members) {
            // insert's second is true only for the first member of a name, so overloads get one
            // anchor and IndexFile's page#name links land on the first of them.
            const bool anchor = anchored.insert(member.name).second;
            // An empty comment gives &nbsp;, so each dt still has a dd with content.
            body += "<dt>" + (anchor ? "<a name=\"" + EscapeHtml(member.name) + "\"></a>" : std::string()) + "<code>" +
                    EscapeHtml(member.declaration) +
                    "</code></dt>\n<dd>" + (member.comment.empty() ? "&nbsp;" : EscapeHtml(member.comment)) + "</dd>\n";
        }
        body += "</dl>\n";
    }
    body += "<p><a href=\"reference.htm\">Runtime library reference</a></p>\n";
    return Page(c.name + " " + c.kind, body);
}

std::string ReferenceIndexPage(const std::vector<ReferenceClass>& classes) {
    std::string body =
        "<h1>Runtime library reference</h1>\n<p>The classes of the Quillon runtime library, as its public headers "
        "(Include\\quil) declare them. A program built with Quillon links the library and includes these "
        "headers.</p>\n<table>\n<tr><th>Class</th><th>Header</th><th>Purpose</th></tr>\n";
    // Rows follow the order of classes. The purpose column holds only the FirstSentence of each
    // comment, escaped after it is cut.
    for (const ReferenceClass& c : classes)
        body += "<tr><td><a href=\"" + ClassPageFile(c) + "\">" + EscapeHtml(c.name) + "</a></td><td>" +
                EscapeHtml(c.header) + "</td><td>" + EscapeHtml(FirstSentence(c.comment)) + "</td></tr>\n";
    body += "</table>\n";
    return Page("Runtime library reference", body);
}

std::string ProjectFile(const HelpProject& project) {
    // Title and default topic are written unescaped into the options and the window line.
    std::string text = "[OPTIONS]\nCompatibility=1.1 or later\nCompiled file=" + project.name + ".chm\nContents file=" +
                       project.name + ".hhc\nIndex file=" + project.name + ".hhk\nDefault topic=" +
                       project.defaultTopic + "\nDefault Window=main\nDisplay compile progress=No\n"
                       "Full-text search=Yes\nBinary Index=Yes\nLanguage=0x409 English (United States)\nTitle=" +
                       project.title + "\n\n";
    // The navigation pane needs its width, or the viewer opens with contents and index hidden.
    text += "[WINDOWS]\nmain=\"" + project.title + "\",\"" + project.name + ".hhc\",\"" + project.name + ".hhk\",\"" +
            project.defaultTopic + "\",\"" + project.defaultTopic +
            "\",,,,,0x63520,240,0x10384e,[40,40,900,700],,,,,,,0\n\n[FILES]\n";
    // The lambda lists each name once, in first-seen order: topic files, then the reference topic,
    // then class pages, then the style sheet that every Page links to.
    std::set<std::string> listed;
    auto file = [&](const std::string& name) {
        if (listed.insert(name).second) text += name + "\n";
    };
    for (const Topic& topic : project.topics) file(topic.file);
    if (!project.referenceTopic.empty()) file(project.referenceTopic);
    for (const ReferenceClass& c : project.reference) file(ClassPageFile(c));
    file("help.css");
    std::string aliases, map;
    for (const Topic& topic : project.topics) {
        // Topics with context 0 get no alias. Context 10 for create_project.htm gives
        // "IDH_10=create_project.htm" under ALIAS and "#define IDH_10 10" under MAP.
        if (topic.context == 0) continue;
        const std::string symbol = "IDH_" + std::to_string(topic.context);
        aliases += symbol + "=" + topic.file + "\n";
        map += "#define " + symbol + " " + std::to_string(topic.context) + "\n";
    }
    // Both sections are written together, and only when some topic has a context number.
    if (!aliases.empty()) text += "\n[ALIAS]\n" + aliases + "\n[MAP]\n" + map;
    return text;
}

std::string ContentsFile(const HelpProject& project) {
    std::string text = kSiteMapHead;
    for (const Topic& topic : project.topics) {
        text += Entry(topic.title, topic.file);
        // The class pages nest under the topic whose file is referenceTopic. With no such topic
        // they appear in no contents entry, though ProjectFile still lists them.
        if (topic.file == project.referenceTopic && !project.reference.empty()) {
            text += "<UL>\n";
            for (const ReferenceClass& c : project.reference) text += Entry(c.name, ClassPageFile(c));
            text += "</UL>\n";
        }
    }
    return text + kSiteMapTail;
}

std::string IndexFile(const HelpProject& project) {
    // Keyword to topics, sorted as the index shows them; a keyword may lead to several.
    std::map<std::string, std::vector<std::string>> keywords;
    // A place is added to a keyword once, in the order first met, so a title equal to one of the
    // same topic's keywords gives a single link.
    auto add = [&](const std::string& keyword, const std::string& local) {
        std::vector<std::string>& places = keywords[keyword];
        if (std::find(places.begin(), places.end(), local) == places.end()) places.push_back(local);
    };
    for (const Topic& topic : project.topics) {
        add(topic.title, topic.file);
        for (const std::string& keyword : topic.keywords) add(keyword, topic.file);
    }
    for (const ReferenceClass& c : project.reference) {
        const std::string page = ClassPageFile(c);
        add(c.name, page);
        for (const ReferenceMember& member : c.members) {
            // Each member is indexed both qualified and bare, so a bare name shared by several
            // classes leads to each class's page; overloads give the same place and add nothing.
            add(c.name + "::" + member.name, page + "#" + member.name);
            add(member.name, page + "#" + member.name);
        }
    }
    std::string text = kSiteMapHead;
    // std::map orders keywords by byte value, so names starting in uppercase come before those
    // starting in lowercase.
    for (const auto& [keyword, places] : keywords) {
        text += "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"" + EscapeHtml(keyword) + "\">";
        // The Local parameters of one item are the places its keyword leads to; they are written
        // unescaped.
        for (const std::string& place : places) text += "<param name=\"Local\" value=\"" + place + "\">";
        text += "</OBJECT>\n";
    }
    return text + kSiteMapTail;
}

std::string MapFile(const std::vector<Topic>& topics, std::string_view location) {
    // Uses CRLF line ends, unlike the other generated texts, and inserts the location as given.
    std::string text = "; The environment's help: where its help file is (a relative place is taken from the\r\n"
                       "; program's folder) and the topic of each help context number.\r\n[Help File]\r\nLocation=" +
                       std::string(location) + "\r\n\r\n[Map]\r\n";
    for (const Topic& topic : topics)
        if (topic.context != 0) text += std::to_string(topic.context) + "=" + topic.file + "\r\n";
    return text;
}

}  // namespace quil::helpgen
