// Packs a data folder's stage folder (the files its stage archive unpacks to, with the editor's
// changes) into a stage archive, within what the game's stage-archive unit extracts.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Turns a name as the folder lists it into the name stored in the archive (the game's Big5);
// false when it has none.
using ArchiveNameOf = std::function<bool(const std::string& listed, std::string& stored)>;

// The stage folder's name as an argument gives it, its folders joined by "/", without the "."
// folders and the separators a shell's completion leaves ("s1map/", "./s1map" and "s1map/./" are
// "s1map"); empty when nothing is left, or for a name from the root or with a ".." folder, with
// the reason in refusal when given.
[[nodiscard]] std::string StageFolderName(const std::string& argument, std::string* refusal = nullptr);

// Reads every file under dataFolder/stage (stage taken as StageFolderName gives it) and fills
// archive with a ZIP archive of them (deflated), each entry named "<stage>/<path inside it>" with
// "/" between folders, in name order. Files named "*.tmp", the names the game's and the editor's
// writers give their temporary files, are left out as leftovers of interrupted writes; their paths
// on disk go into leftOut when given. nameOf converts each name (null: stored as listed). On
// failure returns false with the reason in problem and archive emptied: the folder or a file cannot
// be read, a name would not be extracted (IsWritableArchiveName refuses it, or it has no Big5 form),
// two names are one file where the game runs (IsSameArchivePath: "A.map" and "a.map"), a file or
// the whole passes the game's size limits, more files than the game lists, a symbolic link, or the
// game's reader refuses the archive made (CheckArchiveBytes, its reason reported where the error
// log goes).
[[nodiscard]] bool PackStageFolder(const std::string& dataFolder, const std::string& stage, const ArchiveNameOf& nameOf,
                                   std::vector<uint8_t>& archive, std::string& problem,
                                   std::vector<std::string>* leftOut = nullptr);
