// Entry names of the stage archives: the folder and short parts of a name, and the folder chain
// an entry's path needs.
#pragma once
#include <cstddef>
#include <string>

// Offset of the short name, the part after the last "/" or "\" (Big5 trail bytes are not
// separators); 0 when the name has no folder part.
[[nodiscard]] size_t ShortNameOffset(const char* name);

// Creates every folder of path in turn (one trailing separator is ignored). Prints "couldn't
// create directory %s\n" and returns false when a folder cannot be made because its parent is
// missing; true otherwise.
bool MakeFolderChain(const char* path);

// The form two names of one file share (IsSameArchivePath): components joined by "/", the letters
// whose case Windows folds (ASCII, Big5's full-width Latin and Greek) in lower case, Big5 codes the
// code page reads as one character as one, empty and "." components left out.
[[nodiscard]] std::string ArchivePathKey(const char* path);

// The folder, in the working folder, that a stage archive is extracted into until its entry is
// kept ("~unzip"); IsWritableArchiveName refuses every name inside it.
[[nodiscard]] const char* StagingFolderName();
