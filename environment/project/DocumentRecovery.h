// Copies of the unsaved documents, kept when Quillon cannot go on safely (an add-in that
// does not return, or a crash), so that no typing is lost.
#pragma once

#include <string>
#include <utility>
#include <vector>

class clsDocuments;

// (file path, text) of every code document whose editor holds changes not yet saved.
std::vector<std::pair<std::wstring, std::wstring>> UnsavedDocuments(clsDocuments& documents);

// Writes each text (UTF-8 with a byte order mark) into a new folder under root named by the
// time, beside a "recovered.txt" that says which file each copy belongs to. Returns the
// folder, or empty when there was nothing to keep or it could not be written.
std::wstring KeepRecoveryCopies(const std::vector<std::pair<std::wstring, std::wstring>>& unsaved,
                                const std::wstring& root);

// "%LOCALAPPDATA%\Quillon\Recovery".
std::wstring DefaultRecoveryRoot();

// Copies kept during a run are announced at the next start unless the run ended normally:
// KeepRecoveryCopies leaves a note under root, a normal end takes it away.
void ForgetRecoveryNote(const std::wstring& root);
// The folder the note names, or empty when there is none; the note is taken away.
std::wstring TakeRecoveryNote(const std::wstring& root);
// At start: tells the user where the copies of the last run are and opens the folder when
// asked to.
void AnnounceRecoveredDocuments(const std::wstring& root);
