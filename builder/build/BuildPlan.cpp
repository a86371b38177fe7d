/*
 * Turns a project and compiler settings into a BuildPlan: folders to create, generated files to
 * write, tool steps with their commands, and problems. Planner::Plan plans the compiles first,
 * then the resource script and its compile, then the link, comparing modification times read
 * through BuildFiles. The link is planned whenever any earlier step is. Rebuild mode plans every
 * step regardless of times. Any problem empties the step list, though the folders and writes are
 * kept.
 */
#include "BuildPlan.h"

#include <algorithm>
#include <set>

#include "CommandForm.h"
#include "CompilerOutput.h"
#include "FormContent.h"
#include "FormMenu.h"

namespace quil::builder {
namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return text;
}

// Only '/' marks a folder, because paths pass through ToolPath first. A dot before the last slash
// belongs to a folder, so "v1.2/make" has no extension, while "A.CPP" gives ".cpp".
std::string Extension(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.find_last_of('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return "";
    return Lower(std::string(path.substr(dot)));
}

std::string WithoutExtension(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.find_last_of('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return std::string(path);
    return std::string(path.substr(0, dot));
}

// Keeps the trailing slash so that a name can be appended: "forms/main.form" gives "forms/", and a
// bare name gives "".
std::string FolderOf(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? "" : std::string(path.substr(0, slash + 1));
}

// The extension is compared after lowering, so "X.CPP" is compiled too.
bool IsCompiled(std::string_view path) {
    static const std::set<std::string> kExtensions = {".cpp", ".cc", ".cxx", ".c++", ".c"};
    return kExtensions.count(Extension(path)) > 0;
}

// A file name for the program from the project's name.
std::string ProgramStem(std::string_view name) {
    std::string stem;
    for (const char c : name) stem += std::string_view("\\/:*?\"<>|").find(c) == std::string_view::npos ? c : '_';
    return stem.empty() ? "Program" : stem;
}

// Objects of every source in one folder: "src/a.cpp" becomes "src_a", "../x.cpp" "up_x".
std::string ObjectStem(std::string_view source, std::set<std::string>& used) {
    std::string stem;
    const std::string withoutExtension = WithoutExtension(source);
    std::string_view rest = withoutExtension;
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        // Empty parts and "." parts add nothing, so "./a.cpp" gives "a" and "a//b.cpp" gives
        // "a_b".
        if (part.empty() || part == ".") continue;
        if (!stem.empty()) stem += '_';
        stem += part == ".." ? std::string("up") : std::string(part);
    }
    for (char& c : stem)
        if (c == ':') c = '_';
    if (stem.empty()) stem = "source";
    std::string unique = stem;
    // Stems are compared after lowering, so "a.cpp" followed by "A.c" give "a" and "A_2", which
    // keeps object names distinct even when they differ only by case.
    for (int n = 2; !used.insert(Lower(unique)).second; ++n) unique = stem + "_" + std::to_string(n);
    return unique;
}

// A name made of letters, digits and '_' that does not start with a digit stays bare. Any other
// name is quoted, with inner quotes doubled: "Main" stays Main, while "2nd form" is put in quotes.
std::string ResourceName(std::string_view name) {
    const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
    if (plain && !name.empty() && !(name[0] >= '0' && name[0] <= '9')) return std::string(name);
    std::string quoted = "\"";
    for (const char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// A missing file is never newer, and equal times count as current.
bool Newer(std::optional<std::int64_t> file, std::int64_t than) { return file && *file > than; }

// A one-shot planner: Plan moves its plan out. It holds references to the project, the config and
// the files, so these must outlive it; PlanBuild keeps each Planner for a single call only.
class Planner {
public:
    Planner(const BuildProject& project, const CompilerConfig& config, BuildFiles& files, BuildMode mode)
        : project_(project), config_(config), files_(files), all_(mode == BuildMode::Rebuild) {}

    BuildPlan Plan() {
        const std::string out = ToolPath(config_.outputFolder);
        plan_.folders.push_back(out);
        plan_.program = ProgramStem(project_.name) + ".exe";
        for (const BuildSource& file : project_.files)
            if (file.kind == 2) headers_.push_back(ToolPath(file.path));
        std::vector<std::string> objects;
        std::set<std::string> used;
        for (const BuildSource& file : project_.files) {
            const std::string source = ToolPath(file.path);
            // Only kind-1 files with a compiled extension get an object. The object and its
            // dependency file share a stem: with the default settings, "src/a.cpp" gives
            // "obj/src_a.o" and "obj/src_a.d".
            if (file.kind != 1 || !IsCompiled(source)) continue;
            const std::string stem = out + "/" + ObjectStem(source, used);
            const std::string object = stem + config_.objectExtension;
            objects.push_back(object);
            // The object is already listed, so a missing source is reported without also raising
            // the "no implementation files" problem.
            if (!files_.Modified(source)) {
                plan_.problems.push_back("The file " + file.path + " does not exist.");
                continue;
            }
            if (all_ || ObjectOutOfDate(source, object, stem + ".d"))
                plan_.steps.push_back({StepKind::Compile, source,
                                       ExpandForm(config_.compile, {{"Source", Quote(source)},
                                                                    {"Object", Quote(object)},
                                                                    {"DepFile", Quote(stem + ".d")},
                                                                    {"IncludeDirs", IncludeOptions()}}),
                                       object});
        }
        if (objects.empty()) plan_.problems.push_back("The project has no implementation files to build.");
        // Resources are planned before the link, because PlanLink relinks whenever plan_.steps
        // already holds a step.
        const std::string resourceObject = PlanResources(out);
        PlanLink(objects, resourceObject);
        if (!plan_.problems.empty()) plan_.steps.clear();
        return std::move(plan_);
    }

private:
    std::string Quote(std::string_view text) const { return QuoteArgument(text, config_.host); }
    std::string IncludeOptions() const {
        return ExpandOptions(config_.includeOption, "Dir", config_.includeDirs, config_.host);
    }

    // The object is out of date when it is missing or older than its source. Beyond that, with no
    // dependency style it is out of date when any kind-2 file is newer; with gcc's style, when its
    // dependency file cannot be read or names a file that is missing or newer.
    bool ObjectOutOfDate(const std::string& source, const std::string& object, const std::string& depFile) {
        const std::optional<std::int64_t> built = files_.Modified(object);
        if (!built || Newer(files_.Modified(source), *built)) return true;
        if (config_.dependencies == DependencyStyle::None)
            return std::any_of(headers_.begin(), headers_.end(),
                               [&](const std::string& header) { return Newer(files_.Modified(header), *built); });
        std::string text;
        if (!files_.Read(depFile, text)) return true;
        for (const std::string& dependency : ReadDependencyFile(text)) {
            const std::optional<std::int64_t> changed = files_.Modified(dependency);
            // A header that has gone: let the compiler say where it was included.
            if (!changed || *changed > *built) return true;
        }
        return false;
    }

    // Plans the resource script and its compilation; the resource object, or empty when
    // the project has no forms.
    std::string PlanResources(const std::string& out) {
        std::vector<FormResource> forms;
        std::vector<std::string> inputs;
        std::set<std::string> names;
        for (const BuildSource& file : project_.files) {
            if (file.kind != 3) continue;
            const std::string path = ToolPath(file.path);
            std::string bytes;
            // A form that cannot be read, has no name, or shares its name with another form
            // ignoring case is reported and left out of the script.
            if (!files_.Read(path, bytes)) {
                plan_.problems.push_back("The form " + file.path + " cannot be read.");
                continue;
            }
            const corvane::FormContent content = corvane::ParseFormContent(bytes);
            FormResource form;
            form.name = std::string(content.form.Name());
            if (!content.hasForm || form.name.empty()) {
                plan_.problems.push_back("The form " + file.path + " has no name.");
                continue;
            }
            if (!names.insert(Lower(form.name)).second) {
                plan_.problems.push_back("Two forms are named " + form.name + ".");
                continue;
            }
            form.formPath = path;
            inputs.push_back(path);
            // A blob file beside the form ("forms/main.form" gives "forms/main.dtx") becomes an
            // input of the resource step. Otherwise a blob is generated in the output folder under
            // the form's name, as in "obj/frmMain.dtx".
            form.blobPath = WithoutExtension(path) + ".dtx";
            if (files_.Modified(form.blobPath)) {
                inputs.push_back(form.blobPath);
            } else {
                // A form without pictures still needs its (empty) blob table.
                form.blobPath = out + "/" + form.name + ".dtx";
                Generate(form.blobPath, std::string(4, '\0'));
            }
            // "Icon" names an icon file beside the form ("app" for app.ico); the runtime loads
            // it by that name. A numbered icon is the program's own business.
            const std::string iconProperty(content.form.Value("Icon"));
            if (!iconProperty.empty() && iconProperty != "<none>" && !(iconProperty[0] >= '0' && iconProperty[0] <= '9')) {
                const std::string iconPath = FolderOf(path) + iconProperty + ".ico";
                if (files_.Modified(iconPath)) {
                    form.iconName = iconProperty;
                    form.iconPath = iconPath;
                    inputs.push_back(iconPath);
                } else {
                    plan_.problems.push_back("The icon " + iconPath + " of the form " + form.name + " is missing.");
                }
            }
            const std::string menuProperty(content.form.Value("Menu"));
            const std::string menuFile = MenuFileName(menuProperty);
            const std::string menuPath = FolderOf(path) + menuFile;
            std::string menuText;
            // A missing menu file name or an unreadable menu file adds no menu and reports no
            // problem. A menu file that fails to parse drops the whole form, and accelerator
            // problems are added straight to the plan's problems.
            if (!menuFile.empty() && files_.Read(menuPath, menuText)) {
                FormMenu menu;
                std::string error;
                if (!ReadMenuFile(menuText, menu, error)) {
                    plan_.problems.push_back("The menu " + menuPath + " cannot be read: " + error + ".");
                    continue;
                }
                form.menuScript = MenuResourceScript(ResourceName(menuProperty), menu) +
                                  AcceleratorResourceScript(ResourceName(menuProperty), menu, plan_.problems);
                inputs.push_back(menuPath);
            }
            forms.push_back(form);
        }
        // With no forms, no script is generated, no resource step is planned, and the link gets no
        // resource object.
        if (forms.empty()) return "";
        const std::string stem = out + "/" + ProgramStem(project_.name);
        // For project "Bench" with the default settings, these are "obj/Bench.rc" and
        // "obj/Bench_res.o".
        const std::string script = stem + ".rc";
        const std::string object = stem + "_res" + config_.resourceObjectExtension;
        const bool scriptChanged = Generate(script, ResourceScript(project_.name, forms));
        inputs.push_back(script);
        const std::optional<std::int64_t> built = files_.Modified(object);
        // A script whose bytes changed forces the resource step even when the times alone would
        // not show it.
        const bool outOfDate = all_ || scriptChanged || !built ||
                               std::any_of(inputs.begin(), inputs.end(), [&](const std::string& input) {
                                   return Newer(files_.Modified(input), *built);
                               });
        if (outOfDate)
            plan_.steps.push_back({StepKind::Resources, "resources",
                                   ExpandForm(config_.resource, {{"Script", Quote(script)},
                                                                 {"ResourceObject", Quote(object)},
                                                                 {"IncludeDirs", IncludeOptions()}}),
                                   object});
        // The object is returned even when it is up to date, so the link always names it.
        return object;
    }

    void PlanLink(const std::vector<std::string>& objects, const std::string& resourceObject) {
        std::vector<std::string> inputs = objects;
        if (!resourceObject.empty()) inputs.push_back(resourceObject);
        // Each library is looked for in each library folder as lib<name>.a and as <name>.lib, so
        // "quilrt" in "/opt/lib" gives "/opt/lib/libquilrt.a". The libraries found become link
        // inputs, so a changed library causes a relink; libraries not found are not checked.
        for (const std::string& library : config_.libraries)
            for (const std::string& folder : config_.libraryDirs)
                for (const std::string& name : {folder + "/lib" + library + ".a", folder + "/" + library + ".lib"})
                    if (files_.Modified(name)) inputs.push_back(name);
        const std::optional<std::int64_t> built = files_.Modified(plan_.program);
        // Unlike in Newer, a missing input here also counts as out of date.
        const bool outOfDate = all_ || !plan_.steps.empty() || !built ||
                               std::any_of(inputs.begin(), inputs.end(), [&](const std::string& input) {
                                   const std::optional<std::int64_t> changed = files_.Modified(input);
                                   return !changed || *changed > *built;
                               });
        if (!outOfDate) return;
        std::string quotedObjects;
        // The objects are quoted for the host and joined with single spaces.
        for (const std::string& object : objects) quotedObjects += (quotedObjects.empty() ? "" : " ") + Quote(object);
        plan_.steps.push_back(
            {StepKind::Link, plan_.program,
             ExpandForm(config_.link,
                        {{"Objects", quotedObjects},
                         {"ResourceObject", resourceObject.empty() ? "" : Quote(resourceObject)},
                         {"Program", Quote(plan_.program)},
                         {"LibraryDirs", ExpandOptions(config_.libraryDirOption, "Dir", config_.libraryDirs, config_.host)},
                         {"Libraries", ExpandOptions(config_.libraryOption, "Lib", config_.libraries, config_.host)},
                         {"IncludeDirs", IncludeOptions()}}),
             plan_.program});
    }

    // Plans writing a generated file unless it holds these bytes already; true when it will
    // be written.
    bool Generate(const std::string& path, std::string bytes) {
        std::string existing;
        if (files_.Read(path, existing) && existing == bytes) return false;
        plan_.writes.push_back({path, std::move(bytes)});
        return true;
    }

    const BuildProject& project_;
    const CompilerConfig& config_;
    BuildFiles& files_;
    const bool all_;
    BuildPlan plan_;
    std::vector<std::string> headers_;
};

// Always quoted, with inner quotes doubled, even for plain names.
std::string RcPath(std::string_view path) {
    std::string quoted = "\"";
    for (const char c : path) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

}  // namespace

// Backslashes become '/' and every leading "./" is removed, so ".\.\a.cpp" gives "a.cpp".
std::string ToolPath(std::string_view projectPath) {
    std::string path(projectPath);
    std::replace(path.begin(), path.end(), '\\', '/');
    while (path.substr(0, 2) == "./") path.erase(0, 2);
    return path;
}

// Every form's FORM and FORMDATA lines come first, then the menu scripts in form order, then one
// ICON line per icon name ignoring case, so two forms that use "app" share one. Each line ends
// with CRLF.
std::string ResourceScript(std::string_view projectName, const std::vector<FormResource>& forms) {
    std::string script = "// The forms of " + std::string(projectName) +
                         " as resources: written by the builder at every build.\r\n";
    for (const FormResource& form : forms) {
        const std::string name = ResourceName(form.name);
        script += name + " FORM " + RcPath(form.formPath) + "\r\n";
        script += name + " FORMDATA " + RcPath(form.blobPath) + "\r\n";
    }
    for (const FormResource& form : forms)
        if (!form.menuScript.empty()) script += form.menuScript;
    std::set<std::string> icons;
    for (const FormResource& form : forms)
        if (!form.iconName.empty() && icons.insert(Lower(form.iconName)).second)
            script += ResourceName(form.iconName) + " ICON " + RcPath(form.iconPath) + "\r\n";
    return script;
}

BuildPlan PlanBuild(const BuildProject& project, const CompilerConfig& config, BuildFiles& files, BuildMode mode) {
    return Planner(project, config, files, mode).Plan();
}

}  // namespace quil::builder
