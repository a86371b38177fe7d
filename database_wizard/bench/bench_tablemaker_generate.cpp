// Generating the files of a form for a 50-field table, as Finish does: the figure beside
// two peers measured in the same run, reading the same template rows without making
// anything of them (what the generation cannot go below), and the tenth of a second in
// which a click still feels immediate. Run beside TablemakerData.sqlite.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "Generator.h"
#include "Identifiers.h"
#include "TemplateData.h"

namespace {

using namespace quil::tablemaker;
using quil::database::DaoFieldType;
using Clock = std::chrono::steady_clock;

constexpr int kFields = 50;
constexpr int kRounds = 20;
constexpr double kImmediateMs = 100.0;

WizardState FiftyFieldForm() {
    const DaoFieldType types[] = {DaoFieldType::Text, DaoFieldType::Long, DaoFieldType::Boolean, DaoFieldType::Double,
                                  DaoFieldType::Date, DaoFieldType::Memo};
    const char* controls[] = {"QuilTextBox", "QuilTextBox", "QuilCheckBox", "QuilTextBox", "QuilTextBox", "QuilLabel"};
    WizardState state;
    state.recordset = "Orders";
    state.objectName = "COrders";
    state.implementationFile = "COrders.cpp";
    state.definitionFile = "COrders.h";
    for (int i = 0; i < kFields; ++i) {
        quil::database::FieldInfo field;
        field.name = "Field number " + std::to_string(i);
        field.position = i;
        field.type = types[i % 6];
        state.fields.push_back({field, true});
        state.members.push_back({field, IdentifierOf(field.name, "txt"), controls[i % 6]});
    }
    return state;
}

template <typename Work>
double BestMs(Work work) {
    double best = 1e30;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return best;
}

}  // namespace

int main() {
    auto templates = TemplateData::Open(kTemplateDataFile);
    const WizardState state = FiftyFieldForm();
    const LayoutMetrics metrics{768, [](std::string_view text) { return static_cast<int>(text.size()) * 6; }};

    std::size_t bytes = 0;
    const double generate = BestMs([&] {
        bytes = 0;
        for (const auto& file : GenerateFiles(templates, state, metrics)) bytes += file.bytes.size();
    });
    // The rows a form's generation reads: its templates, its head and pictures, the label's
    // piece, and each member's.
    std::size_t read = 0;
    const double readRows = BestMs([&] {
        read = 0;
        for (const char* row : {"H Window Form File", "CPP Window Form File"}) read += templates.HowToCreate(row)->size();
        read += templates.ControlText("Form")->size() + templates.DtxData("Form DTX data")->size();
        read += templates.ControlText("QuilLabel_Caption")->size();
        for (const auto& member : state.members)
            if (auto piece = templates.ControlText(member.type)) read += piece->size();
    });

    std::printf("Generating a form for a %d-field table (%zu bytes in 4 files), best of %d:\n", kFields, bytes, kRounds);
    std::printf("  generation                 %8.2f ms\n", generate);
    std::printf("  peer: reading its rows     %8.2f ms   ratio %.2f\n", readRows, generate / readRows);
    std::printf("  limit: a click's %.0f ms    ratio %.3f\n", kImmediateMs, generate / kImmediateMs);
    return 0;
}
