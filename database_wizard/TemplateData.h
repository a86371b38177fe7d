// Tablemaker's template database, read by the names the wizard looks rows up by. The
// tables of the chosen wrapper are read: their names carry the library suffix ("_ADO" for
// the ADO wrapper, nothing for DAO), except tblDTXData and tblDataTypes, which both share.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Database.h"

namespace quil::tablemaker {

// The template database's file, in the program's folder.
inline constexpr const char* kTemplateDataFile = "TablemakerData.sqlite";

struct DataTypeChoice {
    int choice = 0;  // 0: what a field of the type gets
    std::string cName;
    std::string controlClass;
    std::string daoName;
};

struct FetchText {
    std::string howToGet;
    std::string howToSet;
};

class TemplateData {
public:
    explicit TemplateData(std::unique_ptr<database::Database> data) : data_(std::move(data)) {}
    // Opens the file read-only; a missing or damaged file: database::DatabaseError.
    static TemplateData Open(const std::string& path);

    void SetLibrarySuffix(std::string suffix) { suffix_ = std::move(suffix); }
    const std::string& LibrarySuffix() const { return suffix_; }

    // A missing row, or an empty value, is nullopt.
    std::optional<std::string> HowToCreate(std::string_view name);
    std::optional<std::string> ControlText(std::string_view name);
    std::optional<FetchText> Fetch(std::string_view memberType);
    std::optional<database::Blob> DtxData(std::string_view name);
    // Every row of a field type, choice 0 first.
    std::vector<DataTypeChoice> DataTypes(int fieldType);

private:
    std::optional<database::Row> OneRow(const std::string& table, const std::vector<std::string>& columns,
                                         const database::NamedValues& key);

    std::unique_ptr<database::Database> data_;
    std::string suffix_;
};

}  // namespace quil::tablemaker
