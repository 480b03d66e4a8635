// The project commands of the File menu: New's and Open's change check, Open, Save and Save As.
// They ask through the Platform and show what the project format (project/project_file.h)
// reports; the format itself never talks to the user.
#pragma once

#include <string>

#include "platform/form_window.h"
#include "platform/platform.h"
#include "project/listing_document.h"
#include "project/session.h"

namespace domicra {

// The message of a refused project file: "Bad file mode", the file and the reason, one a line.
std::string BadProjectFileText(const std::string& path, const std::string& reason);

// The first line of a refused save's message, followed by the file.
std::string SaveFailedText(const std::string& path);

// True when the caller may go on: nothing changed, or the user chose to go on without saving.
bool CheckUnsavedChanges(ListingDocument& document, Platform& platform, FormWindow* form);

// The Save Project / Save Project As command. True when the file was written; false when the
// chooser was cancelled or the save was refused or failed (the message has been shown).
bool SaveProject(ListingDocument& document, Session& session, Platform& platform, FormWindow* form, bool saveAs);

// How a save ended, for commands that go on after saving.
enum class SaveOutcome { Saved, Cancelled, Refused, WriteFailed };

// SaveProject with the way it ended: Refused when a value would not read back (the listing is
// then unchanged), WriteFailed when the file could not be written (the listing holds the window).
SaveOutcome SaveProjectFor(ListingDocument& document, Session& session, Platform& platform, FormWindow* form,
                           bool saveAs);

// The Open Project command: the change check, the chooser, then OpenProjectFile.
void LoadProject(ListingDocument& document, Session& session, Platform& platform, FormWindow* form);

// Reads the project at path into the listing and the window, as Open Project does with the file
// it was given. False, with the message shown, when the file is refused; the listing is then
// unchanged. No change check.
bool OpenProjectFile(ListingDocument& document, Session& session, Platform& platform, FormWindow* form,
                     const std::string& path);

// Opens a project named without the chooser (on the desktop program's command line, or handed
// over by a later start): the change check, then OpenProjectFile. False when the user kept the
// window's changes or the file was refused.
bool OpenNamedProject(ListingDocument& document, Session& session, Platform& platform, FormWindow* form,
                      const std::string& path);

}  // namespace domicra
