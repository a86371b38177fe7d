// clsForms: the forms registry. It finds, opens, saves and closes form documents, holds the
// form settings (grid, background colour, backup) and the toolbox's chosen tool, and is the
// form documents' host (the environment around them).
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "designer/FormHost.h"
#include "designer/frmDocForm.h"

class clsAddIns;
class clsDocuments;
class clsProject;
class clsToolbox;

class clsForms final : public FormHost {
public:
    clsForms(MainWindowServices& main, clsDocuments& documents, clsAddIns& addIns, clsProject& project);
    ~clsForms() override;
    clsForms(const clsForms&) = delete;
    clsForms& operator=(const clsForms&) = delete;

    // The open form document of the file, opening it when needed; null when it cannot be.
    frmDocForm* GetForm(const std::wstring& file);
    frmDocForm* FindDocument(const std::wstring& file);
    // Saves every form whose surface is modified; false when one could not be saved.
    bool SaveAllFiles();
    // Closes every form document; false when one stays open (its save question was
    // cancelled, or its save failed).
    bool UnloadAll();
    const std::vector<std::unique_ptr<frmDocForm>>& Documents() const { return documents_; }

    int SelectedButton() const { return selectedButton_; }
    // The tool (0 = pointer): every open surface takes it.
    void SetSelectedButton(int button);
    // "Width", "Height", "BackColor", "AutoBackup" (any letter case); others read empty.
    std::wstring GetSettings(const std::wstring& key) const;
    // Writes only numeric values of the four keys; false when nothing was written.
    bool SaveSettings(const std::wstring& key, const std::wstring& value);
    // Re-reads the settings and applies them to every open document.
    void ApplyDefaults();
    int GridX() const { return gridX_; }
    int GridY() const { return gridY_; }
    COLORREF BackColor() const;

    // What the registry cannot know itself (the application wires it).
    clsToolbox* toolbox = nullptr;
    PropertiesView* properties = nullptr;
    std::function<QuilComPtr<IDispatch>(const std::wstring& className)> classObject;
    std::function<std::vector<std::wstring>()> classNames;
    std::function<void(frmDocForm&, POINT)> showFormPopup;
    std::function<void(const std::wstring& file, long topic)> presentTopic;

    // FormHost
    MainWindowServices& Main() override { return main_; }
    void SetStatusText(const std::wstring& text, int level) override;
    std::wstring EnvironmentSetting(const std::wstring& name) override;
    QuilVariant RaiseAddInEvent(long code, const QuilVariant& p1, const QuilVariant& p2, const QuilVariant& p3) override;
    bool ClassExists(const std::wstring& className) override;
    std::vector<std::wstring> ClassNames() override { return classNames ? classNames() : std::vector<std::wstring>{}; }
    QuilComPtr<IDispatch> ClassObject(const std::wstring& className) override {
        return classObject ? classObject(className) : QuilComPtr<IDispatch>();
    }
    std::string PressedToolKey() override;
    void SelectPointer() override;
    void ShowFormPopup(frmDocForm& document, POINT screen) override {
        if (showFormPopup) showFormPopup(document, screen);
    }
    void PresentTopic(const std::wstring& helpFile, long topic) override {
        if (presentTopic) presentTopic(helpFile, topic);
    }
    void FormClosed(frmDocForm& document) override;
    PropertiesView* Properties() override { return properties; }

private:
    void DrawGrid();

    MainWindowServices& main_;
    clsDocuments& documents_host_;
    clsAddIns& addIns_;
    clsProject& project_;
    std::vector<std::unique_ptr<frmDocForm>> documents_;
    std::vector<std::unique_ptr<frmDocForm>> closing_;
    int selectedButton_ = 0;
    int gridX_ = 8, gridY_ = 8;
};

// "&H80000005&" (a system colour) or "&H00C0C0C0&" or a decimal number as a colour.
COLORREF ColourFromSetting(const std::wstring& text);
