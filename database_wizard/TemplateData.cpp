/*
 * Reads Tablemaker's template rows from a read-only SQLite file. Each lookup asks for the rows
 * whose key column matches and keeps only the first. Text lookups turn a missing row, a null value
 * or an empty text into nullopt. Table names take the suffix set on the object, except tblDTXData
 * and tblDataTypes.
 */
#include "TemplateData.h"

#include <algorithm>

#include "OpenDatabase.h"

namespace quil::tablemaker {

using database::Value;

TemplateData TemplateData::Open(const std::string& path) {
    return TemplateData(database::OpenDatabase(database::Backend::Sqlite, path, database::OpenMode::ReadOnly));
}

std::optional<database::Row> TemplateData::OneRow(const std::string& table, const std::vector<std::string>& columns,
                                                  const database::NamedValues& key) {
    // When several rows match, the first one ReadRecords returns wins.
    auto rows = data_->ReadRecords(table, columns, key).rows;
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

std::optional<std::string> TemplateData::HowToCreate(std::string_view name) {
    auto row = OneRow("tblHowToCreate" + suffix_, {"Text"}, {{"Name", std::string(name)}});
    if (!row || database::IsNull((*row)[0])) return std::nullopt;
    std::string text = database::ToText((*row)[0]);
    if (text.empty()) return std::nullopt;
    return text;
}

std::optional<std::string> TemplateData::ControlText(std::string_view name) {
    auto row = OneRow("tblControls" + suffix_, {"How To Create"}, {{"Name", std::string(name)}});
    if (!row || database::IsNull((*row)[0])) return std::nullopt;
    std::string text = database::ToText((*row)[0]);
    if (text.empty()) return std::nullopt;
    return text;
}

// Unlike the text lookups, a found row always gives a FetchText, even when its texts are null or
// empty.
std::optional<FetchText> TemplateData::Fetch(std::string_view memberType) {
    auto row = OneRow("tblFetch" + suffix_, {"How To Get", "How To Set"}, {{"Member Type", std::string(memberType)}});
    if (!row) return std::nullopt;
    return FetchText{database::ToText((*row)[0]), database::ToText((*row)[1])};
}

std::optional<database::Blob> TemplateData::DtxData(std::string_view name) {
    auto row = OneRow("tblDTXData", {"Data"}, {{"Name", std::string(name)}});
    if (!row || database::IsNull((*row)[0])) return std::nullopt;
    // A stored Blob comes back as it is; any other value is turned into text and its bytes copied.
    if (auto* bytes = std::get_if<database::Blob>(&(*row)[0])) return *bytes;
    const std::string text = database::ToText((*row)[0]);
    return database::Blob(text.begin(), text.end());
}

std::vector<DataTypeChoice> TemplateData::DataTypes(int fieldType) {
    const auto table = data_->ReadRecords("tblDataTypes", {"Choice", "C Name", "Control Class", "DAO Name"},
                                          {{"Data Type", std::int64_t{fieldType}}});
    std::vector<DataTypeChoice> choices;
    for (const auto& row : table.rows) {
        // A Choice that is not an integer counts as 0.
        const auto* choice = std::get_if<std::int64_t>(&row[0]);
        choices.push_back({choice ? static_cast<int>(*choice) : 0, database::ToText(row[1]), database::ToText(row[2]),
                           database::ToText(row[3])});
    }
    // Stable sort keeps database order among equal choices: choices 2, 0, 1, 0 come back as 0, 0
    // (in their stored order), 1, 2.
    std::stable_sort(choices.begin(), choices.end(),
                     [](const DataTypeChoice& a, const DataTypeChoice& b) { return a.choice < b.choice; });
    return choices;
}

}  // namespace quil::tablemaker
