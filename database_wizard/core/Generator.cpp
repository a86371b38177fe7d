/*
 * Turns the wizard's state into the text of the files to write, without touching the disk.
 * GenerateFiles builds the name values shared by every file, then ClassFiles or FormFiles fill
 * template rows through FromTemplate, putting the fragments from FormCode.h in before the names. A
 * failure caught while making one file is kept in that file's error, and the files after it are
 * still made.
 */
#include "Generator.h"

#include "FormCode.h"
#include "TextCase.h"

namespace quil::tablemaker {
namespace {

// Everything after the last slash or backslash; a path with neither is already a file name.
std::string FileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The folder keeps its trailing separator, so a file name can be appended directly; it is "" when
// the path has no separator.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// The name of a file up to its first "." (a dot in a folder's name does not count).
std::string StemOf(const std::string& path) {
    const std::string name = FileNameOf(path);
    return name.substr(0, name.find('.'));
}


// Every kind other than an MDI form or a dialog gets the plain window class.
const char* WindowClass(WhatToMake what) {
    switch (what) {
    case WhatToMake::MdiForm: return "QuilMDIWindow";
    case WhatToMake::Dialog: return "QuilDialog";
    default: return "QuilWindow";
    }
}

using Values = std::vector<std::pair<std::string_view, std::string>>;

// A file from its template row: fragments first (they may hold "%objname%" themselves),
// then the names.
GeneratedFile FromTemplate(TemplateData& templates, const char* row, ProjectFileKind kind, const std::string& path,
                           const Values& values, const char* failureText) {
    // On a missing row or an exception, bytes stay empty and error starts with failureText on its
    // own line.
    GeneratedFile file{path, kind, "", ""};
    try {
        const auto text = templates.HowToCreate(row);
        if (!text) {
            file.error = std::string(failureText) + kCrLf + "The template '" + row + "' is missing from the template database.";
            return file;
        }
        std::string filled = *text;
        // Pairs are replaced in list order, so text put in by an earlier value is searched for
        // later placeholders; callers list fragments before names so that "%objname%" inside a
        // fragment is filled too.
        for (const auto& [placeholder, value] : values) filled = Substitute(std::move(filled), placeholder, value);
        file.bytes = std::move(filled);
    } catch (const std::exception& error) {
        file.error = std::string(failureText) + kCrLf + error.what();
    }
    return file;
}

std::vector<GeneratedFile> ClassFiles(TemplateData& templates, const WizardState& state, const Values& names) {
    Values definition = {{"%memberVars%", MemberVariables(state)}};
    definition.insert(definition.end(), names.begin(), names.end());
    std::vector<GeneratedFile> files;
    files.push_back(FromTemplate(templates, "H Class File", ProjectFileKind::Definition, state.definitionFile, definition,
                                 "Error while creating definition file:"));

    Values implementation;
    std::string failure;
    // If building the load or save block throws, the implementation is still made from the names
    // alone, leaving those two placeholders unfilled, and the failure is reported below.
    try {
        implementation = {{"%loadrec_block%", LoadRecordBlock(templates, state)},
                          {"%saverec_block%", SaveRecordBlock(templates, state)}};
    } catch (const std::exception& error) {
        failure = error.what();
    }
    implementation.insert(implementation.end(), names.begin(), names.end());
    files.push_back(FromTemplate(templates, "CPP Class File", ProjectFileKind::Implementation, state.implementationFile,
                                 implementation, "Error while creating implementation file:"));
    // A missing template row's message wins; the fragment failure only fills an error that is
    // still empty.
    if (!failure.empty() && files.back().error.empty())
        files.back().error = std::string("Error while creating implementation file:") + kCrLf + failure;
    return files;
}

std::vector<GeneratedFile> FormFiles(TemplateData& templates, const WizardState& state, const LayoutMetrics& metrics,
                                     const Values& names) {
    const bool grid = state.MakesGrid();
    const std::string stem = StemOf(state.implementationFile);
    // A grid's form goes to the current folder, a simple form's beside its class.
    const std::string formBase = grid ? stem : FolderOf(state.implementationFile) + stem;
    std::vector<GeneratedFile> files;

    GeneratedFile form{formBase + ".form", ProjectFileKind::Form, "", ""};
    try {
        FormDescription description = BuildFormDescription(templates, state, metrics);
        form.bytes = std::move(description.text);
        // A description can come back with text and an error at once; both are kept.
        form.error = std::move(description.error);
    } catch (const std::exception& error) {
        form.error = std::string("Error while creating the form description:") + kCrLf + error.what();
    }
    files.push_back(std::move(form));

    // Without a data row the blob file stays four zero bytes; its kind None keeps it out of the
    // line break GenerateFiles adds.
    GeneratedFile blobs{formBase + ".dtx", ProjectFileKind::None, std::string(4, '\0'), ""};
    try {
        if (auto data = templates.DtxData(grid ? "Grid Form DTX Data" : "Form DTX data"))
            blobs.bytes.assign(data->begin(), data->end());
    } catch (const std::exception& error) {
        blobs.error = std::string("Error while creating the blob file:") + kCrLf + error.what();
    }
    files.push_back(std::move(blobs));

    Values definition = {{"%controls_declaration%", ControlsDeclaration(state)}};
    definition.insert(definition.end(), names.begin(), names.end());
    files.push_back(FromTemplate(templates, grid ? "H Window Grid Form File" : "H Window Form File",
                                 ProjectFileKind::Definition, state.definitionFile, definition,
                                 "Error while creating definition file:"));

    Values implementation = {{"%addcontrol_code%", AddControlCode(state)},
                             {"%control_events_code%", ControlEventsCode(state)},
                             {"%fill_combos_code%", FillCombosCode(state)}};
    // A grid's template takes attach code, while a simple form's takes the refresh and update code
    // instead.
    if (grid) {
        implementation.push_back({"%attach_code%", AttachCode(state)});
    } else {
        implementation.push_back({"%refresh_form_code%", RefreshFormCode(state)});
        implementation.push_back({"%update_code%", UpdateCode(state)});
    }
    implementation.insert(implementation.end(), names.begin(), names.end());
    files.push_back(FromTemplate(templates, grid ? "CPP Window Grid Form File" : "CPP Window Form File",
                                 ProjectFileKind::Implementation, state.implementationFile, implementation,
                                 "Error while creating implementation file:"));
    return files;
}

}  // namespace

// A grid reads only the chosen columns: with fields ID and Name where only ID is selected, and
// recordset Orders, the result is "Select [ID] from [Orders]". When no field is left out,
// including an empty field list, the recordset name is returned as it is.
std::string GridRecordSource(const WizardState& state) {
    bool all = true;
    std::string list;
    for (const auto& entry : state.fields) {
        if (!entry.selected) {
            all = false;
            continue;
        }
        if (!list.empty()) list += ",";
        // "]" is doubled inside brackets, so a name cannot close its own quoting.
        list += "[" + Substitute(entry.field.name, "]", "]]") + "]";
    }
    if (all) return state.recordset;
    // Dots become "].[" after quoting, so "[Orders.Date]" turns into "[Orders].[Date]".
    return "Select " + Substitute(list, ".", "].[") + " from [" + Substitute(state.recordset, "]", "]]") + "]";
}

std::vector<GeneratedFile> GenerateFiles(TemplateData& templates, const WizardState& state, const LayoutMetrics& metrics) {
    // This is set before any template row is read below.
    templates.SetLibrarySuffix(state.LibrarySuffix());
    // Only a grid narrows the source to the selected fields.
    const std::string recordsource = state.MakesGrid() ? GridRecordSource(state) : state.recordset;
    // The record source stands in a string literal of the generated code.
    const Values names = {{"%objname%", state.objectName},
                          {"%Uobjname%", Upper(state.objectName)},
                          {"%deffile%", FileNameOf(state.definitionFile)},
                          {"%window_class%", WindowClass(state.what)},
                          {"%recordsource%", CLiteral(recordsource)}};
    std::vector<GeneratedFile> files =
        state.MakesClass() ? ClassFiles(templates, state, names) : FormFiles(templates, state, metrics, names);
    // Text files end with a line break; the blob table is bytes and stays as it is.
    for (GeneratedFile& file : files)
        if (file.kind != ProjectFileKind::None) file.bytes += kCrLf;
    return files;
}

}  // namespace quil::tablemaker
