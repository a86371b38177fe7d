// New projects, forms and classes as the builder creates them: every file's name, bytes and
// project kind. Forms are made through the form model (so they are what the designer
// writes), with the user property "___CClass" naming their class; form classes come with
// their generated regions filled in and compile against the runtime as they are.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quil::builder {

enum class ProjectKind { WindowApplication, DialogApplication, MdiApplication, EmptyProject };

// "Window application", "Dialog application", "MDI application", "Empty project".
std::string_view ProjectKindName(ProjectKind kind);
inline constexpr ProjectKind kProjectKinds[] = {ProjectKind::WindowApplication, ProjectKind::DialogApplication,
                                                ProjectKind::MdiApplication, ProjectKind::EmptyProject};

// What a form's class derives from.
enum class FormBase { Window, Dialog, MdiFrame };

// Project file kinds: 1 implementation, 2 definition, 3 form, 4 other; 0 for a file the
// project does not list (a form's .dtx travels with its form).
struct NewFile {
    std::string path;  // relative to the project's folder
    std::string bytes;
    int projectKind = 0;
};

// The C++ class of a form: "frmMain" -> "CMain", "Settings" -> "CSettings".
std::string ClassNameForForm(std::string_view formName);

// The files of a new project (the project file itself is written by the project component).
std::vector<NewFile> NewProjectFiles(ProjectKind kind, std::string_view projectName);

// A new form with its class: the .form, its .dtx, the class's .h and .cpp. mainForm: closing
// it ends the program.
enum class FormRole { Main, Secondary };
std::vector<NewFile> NewFormFiles(std::string_view formName, std::string_view className, FormBase base,
                                  std::string_view caption, FormRole role = FormRole::Secondary);

// A new plain class: its .h and .cpp.
std::vector<NewFile> NewClassFiles(std::string_view className);

}  // namespace quil::builder
