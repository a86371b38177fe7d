// Helpers for the code generator's tests: forms written as lines, forms edited as the
// designer edits them, and texts with their generated regions cut out.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "FormDocument.h"
#include "FormEditing.h"
#include "GeneratedRegions.h"
#include "PropertySet.h"

namespace quil::builder::testing {

// A form description from lines, each ended by a carriage return as the designer writes.
inline std::string FormText(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (const std::string_view line : lines) {
        text += line;
        text += '\r';
    }
    return text;
}

inline void LoadForm(corvane::FormDocument& form, std::string_view text) {
    std::string error;
    ASSERT_TRUE(form.Load(text, std::string(4, '\0'), true, error)) << error;
}

// Lines joined with "\n" (C++ sources in the tests).
inline std::string Lines(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (const std::string_view line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

// The text with the content of every generated region removed: what belongs to the user.
inline std::string UserText(std::string_view text) {
    const RegionScan scan = ScanRegions(text);
    EXPECT_TRUE(scan.Ok()) << scan.error;
    std::string user;
    std::size_t copied = 0;
    for (const TextRegion& region : scan.regions) {
        user.append(text.substr(copied, region.contentBegin - copied));
        copied = region.contentEnd;
    }
    user.append(text.substr(copied));
    return user;
}

// The content of one region, as it stands in the text.
inline std::string RegionContent(std::string_view text, std::string_view name) {
    const RegionScan scan = ScanRegions(text);
    const TextRegion* region = scan.Find(name);
    if (!region) return "<no region>";
    return std::string(text.substr(region->contentBegin, region->contentEnd - region->contentBegin));
}

// A control of the designer's kind at a place, renamed and bound as the test needs.
inline corvane::ControlId AddControl(corvane::FormDocument& form, std::string_view kind, std::string_view name,
                                     corvane::Rect rect = corvane::Rect{8, 8, 88, 33}) {
    corvane::EditStep step(form, "add");
    const corvane::ControlId id = corvane::CreateControl(form, kind, rect);
    corvane::PropertySet(form, id).SetPropertyValue("(Name)", name, false);
    return id;
}

inline void Bind(corvane::FormDocument& form, corvane::ControlId id, std::string_view event, std::string_view handler) {
    corvane::PropertySet(form, id).SetEventHandler(handler, event);
}

}  // namespace quil::builder::testing
