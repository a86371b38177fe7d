// Helpers shared by the form model's tests: the repository's form files (copied beside
// the test program by the build, listed in forms/manifest.txt), small forms, and a
// document observer that records what it is told.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "FormDocument.h"
#include "FormFiles.h"

namespace corvane::testing {

// Both a missing and an empty .dtx leave blobs empty, so hasBlobs is what tells them apart.
struct FormFile {
    std::string name;    // the path inside the repository
    std::string text;    // the .form bytes
    std::string blobs;   // the .dtx bytes
    bool hasBlobs = false;
};

// Reads through the real file system; a failed read is recorded as a non-fatal failure and the
// caller still gets the string, so the test goes on with whatever bytes it holds.
inline std::string ReadBytes(const std::filesystem::path& path) {
    std::string bytes, error;
    if (!RealFileSystem().Read(path, bytes, error)) ADD_FAILURE() << error;
    return bytes;
}

// Every .form file in the repository, with its .dtx when there is one.
inline std::vector<FormFile> RepositoryForms() {
    std::vector<FormFile> forms;
    // The manifest lists one path per line, relative to forms/, as the loop below splits it.
    const std::string manifest = ReadBytes("forms/manifest.txt");
    std::size_t start = 0;
    while (start < manifest.size()) {
        std::size_t end = manifest.find('\n', start);
        // The last line may lack a line feed and then runs to the end of the manifest; empty
        // lines, such as one after a final line feed, are skipped.
        if (end == std::string::npos) end = manifest.size();
        const std::string name = manifest.substr(start, end - start);
        start = end + 1;
        if (name.empty()) continue;
        FormFile form;
        form.name = name;
        const std::filesystem::path path = std::filesystem::path("forms") / name;
        form.text = ReadBytes(path);
        // The .dtx beside the form is read only when it exists; otherwise blobs stays empty and
        // hasBlobs false.
        form.hasBlobs = RealFileSystem().Exists(BlobPathFor(path));
        if (form.hasBlobs) form.blobs = ReadBytes(BlobPathFor(path));
        forms.push_back(std::move(form));
    }
    return forms;
}

// Rereads the whole manifest on every call; an unknown name fails the test and returns an empty
// FormFile.
inline FormFile RepositoryForm(const std::string& name) {
    for (FormFile& form : RepositoryForms())
        if (form.name == name) return form;
    ADD_FAILURE() << "no form " << name << " in the repository";
    return {};
}

// ASSERT_TRUE inside a helper returns only from the helper, so the calling test carries on after a
// failed load unless it checks for a fatal failure itself.
inline void LoadOrFail(FormDocument& document, const std::string& text, const std::string& blobs = {},
                       bool blobsExist = false) {
    std::string error;
    ASSERT_TRUE(document.Load(text, blobs, blobsExist, error)) << error;
}

// Files in memory; each operation can be told to fail.
class MemoryFileSystem final : public FileSystem {
public:
    // Files are keyed by generic_string, so a path written with either separator finds the same
    // entry.
    bool Exists(const std::filesystem::path& path) override { return files.count(path.generic_string()) != 0; }
    bool Read(const std::filesystem::path& path, std::string& bytes, std::string& error) override {
        const auto found = files.find(path.generic_string());
        if (found == files.end()) {
            error = "cannot open " + path.generic_string();
            return false;
        }
        bytes = found->second;
        return true;
    }
    bool Write(const std::filesystem::path& path, std::string_view bytes, std::string& error) override {
        // Each call is logged by file name before any failure is applied, so failed attempts show
        // in the log too.
        log.push_back("write " + path.filename().generic_string());
        if (failWrite) {
            // A full disk: part of the file is there.
            files[path.generic_string()] = std::string(bytes.substr(0, bytes.size() / 2));
            error = "disk full";
            return false;
        }
        files[path.generic_string()] = std::string(bytes);
        return true;
    }
    // Moves the source's bytes onto the target and removes the source; with failReplace set,
    // neither entry changes.
    bool Replace(const std::filesystem::path& source, const std::filesystem::path& target, std::string& error) override {
        log.push_back("replace " + target.filename().generic_string());
        if (failReplace) {
            error = "access denied";
            return false;
        }
        files[target.generic_string()] = files[source.generic_string()];
        files.erase(source.generic_string());
        return true;
    }
    bool Copy(const std::filesystem::path& source, const std::filesystem::path& target, std::string& error) override {
        // Copy logs the source's name, while Write and Replace log the target's.
        log.push_back("copy " + source.filename().generic_string());
        if (failCopy) {
            error = "no room for the backup";
            return false;
        }
        files[target.generic_string()] = files[source.generic_string()];
        return true;
    }
    void Remove(const std::filesystem::path& path) override { files.erase(path.generic_string()); }

    std::map<std::string, std::string> files;
    std::vector<std::string> log;
    // Tests set these to make the matching operation fail from then on.
    bool failWrite = false, failReplace = false, failCopy = false;
};

// Records every notification.
struct ChangeLog {
    // The callback writes into this object, so the subscription has to end before the object does;
    // the destructor ends it, and the ChangeLog must not outlive the document it refers to.
    explicit ChangeLog(FormDocument& document) : document_(document) {
        token_ = document.Subscribe([this](const FormChange& change) { changes.push_back(change); });
    }
    ~ChangeLog() { document_.Unsubscribe(token_); }
    // Tests clear changes before each action, so this tells whether that action reported a dirty
    // change.
    bool AnyDirty() const {
        for (const FormChange& change : changes)
            if (change.dirty) return true;
        return false;
    }
    std::vector<FormChange> changes;

private:
    FormDocument& document_;
    int token_ = 0;
};

// A small form with one control of each of a few kinds, in the canonical layout.
inline const char* SmallForm() {
    // Three controls with the label last; the tests rely on that count, on cmdOK at Left 20 and on
    // the label already being frontmost.
    return "BeginForm Form\r(Name)= frmSmall\r(Top)= 0\r(Left)= 0\r(Height)= 300\r(Width)= 400\r"
           "Caption= Small\rBeginUserProp\r___CClass= CSmall\rEndUserProp\rBeginEvents\rEndEvents\r"
           "BeginControl Control!Button\r(Name)= cmdOK\r(Top)= 10\r(Left)= 20\r(Height)= 25\r(Width)= 80\r"
           "Caption= OK\rMiscBits1= 11\rMiscBits2= 0\rBeginUserProp\rTabIndex= 0\rTabStop= -1 - True\r"
           "Visible= -1 - True\rCancel= 0 - False\rDefault= -1 - True\rEndUserProp\rBeginEvents\r"
           "Click= When_cmdOKClick\rEndEvents\rEndControl\r"
           "BeginControl Control!TextBox\r(Name)= txtName\r(Top)= 50\r(Left)= 20\r(Height)= 21\r(Width)= 120\r"
           "BorderStyle= 2 - Sunken\rText= Ada\rMiscBits1= 8388736\rMiscBits2= 512\rBeginUserProp\rTabIndex= 1\r"
           "TabStop= -1 - True\rEndUserProp\rBeginEvents\rEndEvents\rEndControl\r"
           "BeginControl Control!Label\r(Name)= lblName\r(Top)= 50\r(Left)= 160\r(Height)= 17\r(Width)= 100\r"
           "Caption= &Name\rMiscBits1= 0\rEndControl\r"
           "EndForm\r";
}

}  // namespace corvane::testing
