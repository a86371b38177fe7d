#include "ClassModel.h"

#include <algorithm>

namespace quil::classtree {

std::string_view ClassKindName(ClassKind kind) {
    switch (kind) {
        case ClassKind::Class: return "class";
        case ClassKind::Struct: return "struct";
        case ClassKind::Union: return "union";
        case ClassKind::Interface: return "interface";
    }
    return "class";
}

std::string_view AccessName(Access access) {
    switch (access) {
        case Access::Public: return "public";
        case Access::Protected: return "protected";
        case Access::Private: return "private";
    }
    return "public";
}

std::string ClassEntry::QualifiedName() const {
    if (scope.empty()) return name;
    return scope + "::" + name;
}

bool ClassEntry::IsNamed(std::string_view className) const {
    if (className.empty()) return false;
    if (name == className) return true;
    return std::find(aliases.begin(), aliases.end(), className) != aliases.end();
}

const FunctionEntry* ClassEntry::FindFunction(std::string_view functionName) const {
    for (const FunctionEntry& f : functions)
        if (f.name == functionName) return &f;
    return nullptr;
}

const VariableEntry* ClassEntry::FindVariable(std::string_view variableName) const {
    for (const VariableEntry& v : variables)
        if (v.name == variableName) return &v;
    return nullptr;
}

const ClassEntry* SourceOutline::FindClass(std::string_view className) const {
    const std::size_t cut = className.rfind("::");
    if (cut == std::string_view::npos) {
        for (const ClassEntry& c : classes)
            if (c.IsNamed(className)) return &c;
        return nullptr;
    }
    std::string_view scope = className.substr(0, cut);
    if (scope.substr(0, 2) == "::") scope.remove_prefix(2);
    const std::string_view name = className.substr(cut + 2);
    for (const ClassEntry& c : classes)
        if (c.IsNamed(name) && c.scope == scope) return &c;
    return nullptr;
}

void SourceOutline::IndexBodies() {
    spans_.clear();
    for (std::size_t ci = 0; ci < classes.size(); ++ci) {
        const auto& functions = classes[ci].functions;
        for (std::size_t fi = 0; fi < functions.size(); ++fi) {
            const FunctionBody& b = functions[fi].body;
            if (b.Exists())
                spans_.push_back({b.firstLine, b.lastLine, -1, static_cast<std::int32_t>(ci),
                                  static_cast<std::int32_t>(fi)});
        }
    }
    for (std::size_t fi = 0; fi < freeFunctions.size(); ++fi) {
        const FunctionBody& b = freeFunctions[fi].function.body;
        if (b.Exists()) spans_.push_back({b.firstLine, b.lastLine, -1, -1, static_cast<std::int32_t>(fi)});
    }
    std::stable_sort(spans_.begin(), spans_.end(), [](const BodySpan& a, const BodySpan& b) {
        return a.first != b.first ? a.first < b.first : a.last > b.last;
    });
    // Spans nest or stand apart (a local class's member inside a function); a span that
    // starts on the line where the previous one ends is not inside it.
    std::vector<std::int32_t> open;
    for (std::size_t i = 0; i < spans_.size(); ++i) {
        BodySpan& s = spans_[i];
        while (!open.empty()) {
            const BodySpan& top = spans_[static_cast<std::size_t>(open.back())];
            if (top.last >= s.last && top.first <= s.first && !(top.last == s.first && top.first < s.first)) break;
            open.pop_back();
        }
        s.parent = open.empty() ? -1 : open.back();
        open.push_back(static_cast<std::int32_t>(i));
    }
}

FunctionAtLine SourceOutline::FunctionContaining(std::int32_t line) const {
    auto after = std::upper_bound(spans_.begin(), spans_.end(), line,
                                  [](std::int32_t l, const BodySpan& s) { return l < s.first; });
    if (after == spans_.begin()) return {};
    // The last span starting at or before the line, then outwards; a span that does not
    // hold the line may still start earlier than the one that does, so walk back a little
    // over neighbours that share a first line before climbing.
    std::int32_t i = static_cast<std::int32_t>((after - spans_.begin()) - 1);
    while (i >= 0) {
        const BodySpan& s = spans_[static_cast<std::size_t>(i)];
        if (line >= s.first && line <= s.last) {
            FunctionAtLine found;
            if (s.classIndex < 0) {
                found.function = &freeFunctions[static_cast<std::size_t>(s.functionIndex)].function;
            } else {
                found.owner = &classes[static_cast<std::size_t>(s.classIndex)];
                found.function = &found.owner->functions[static_cast<std::size_t>(s.functionIndex)];
            }
            return found;
        }
        if (s.parent >= 0) {
            i = s.parent;
        } else {
            // Not inside anything: an earlier top-level span can hold the line only if
            // spans overlap, which the parser never produces; stop.
            break;
        }
    }
    return {};
}

}  // namespace quil::classtree
