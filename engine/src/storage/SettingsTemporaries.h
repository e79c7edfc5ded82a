#pragma once
// The temporary files a flush of the settings writes beside them ("settings.txt.XXXXXX", the six
// X made unique by mkostemp), and the clean-up of the ones a killed flush left behind.

#include <string>
#include <string_view>

namespace engine {

// The folder of a settings path ("." for a bare name, "/" at the root).
std::string settingsFolder(const std::string& settingsPath);

// The mkostemp template of a flush's temporary: the settings path and ".XXXXXX".
std::string temporaryTemplate(const std::string& settingsPath);

// Whether a name in the settings folder has exactly the temporaries' pattern: the settings file's
// own name, a dot and six letters or digits (what mkostemp puts in place of the X).
bool isTemporaryName(std::string_view settingsName, std::string_view entryName);

// Removes, from the settings folder, the temporaries of killed flushes: entries of exactly that
// name pattern that are regular files of this user (never following a link, never a folder or
// anything else), one log line for what was removed. Nothing is removed while a flush in any
// process is writing its temporary (the folder's lock, FolderLock.h): those are left for the next
// start, with one log line.
void removeStaleTemporaries(const std::string& settingsPath);

}  // namespace engine
