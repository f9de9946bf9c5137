// The stage-archive unit: lists a ZIP archive into a fixed name table, extracts its entries into
// the working folder with their folder paths and times, reports progress per entry, and deletes
// the listed files again. ZIP reading is minizip's unzip interface over zlib.
//
// Entry names come from outside: a name that is absolute, carries a drive letter or a colon,
// has a ".." component, or does not fit the 256-byte table entry is neither extracted nor deleted,
// and is logged; so is a name that cannot be written here (a last component "." or more than
// kMaxWrittenNameLength bytes), the other entries are still extracted. An archive whose end
// record is not the one that ends the file (a false one hidden in the comment), or that holds a
// zip64 locator, is refused; so is an archive of more entries than the table holds or with
// entries above the size limits. Every listing, extraction and check refuses by that one check of
// the whole archive, and a refused archive writes nothing and lists nothing. An entry that fails
// to read (bad CRC, cut data) leaves no file under its name; an existing file stays as it was.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr int kExtractedNameCapacity = 1024;
constexpr int kExtractedNameSize = 256;  // 255 characters and the terminating zero

// The names of the entries listed from the last archive, as stored there with their folder parts
// (an entry whose name does not fit is listed as an empty name); always terminated. Only an
// accepted archive is listed: a refused listing leaves the table empty, and an extraction that
// stops at an entry keeps only the names before it, so that a deletion removes only what was
// written.
extern char g_extractedNames[kExtractedNameCapacity][kExtractedNameSize];
extern int g_extractedCount;
// The number of the entry being extracted, from 0.
extern int g_extractIndex;

// Called before each entry is extracted with (entry number, g_extractedCount).
using UnzipProgress = void (*)(int entry, int count);
extern UnzipProgress g_unzipProgress;
// Always 0 in the game: no per-file lines and no questions.
extern int g_unzipVerbose;

// Results of UnzipArchive beside minizip's own (negative UNZ_ codes, -104 for a failed buffer
// allocation, -1 for a failed write).
constexpr int kUnzipNoArchive = -200;        // opens neither as named nor with ".zip"
constexpr int kUnzipTooManyEntries = -201;   // more entries than the name table holds
constexpr int kUnzipUnsafeName = -202;       // an entry was skipped for its name; the others were extracted
constexpr int kUnzipEntryNotFound = -203;    // no entry of the name asked for
constexpr int kUnzipTooLarge = -204;         // an entry or the whole archive passes its size limit
constexpr int kUnzipFalseEndRecord = -205;   // the end record minizip finds is not the archive's own, or zip64
constexpr int kUnzipNotPlaced = -206;        // files extracted aside could not all be put in place
// Size limits far above any stage's: an archive with an entry of more uncompressed bytes, or with
// more in all, is refused before anything is written; an entry that passes them while it is
// written (its stored size was false) stops the extraction and leaves no file.
constexpr uint64_t kMaxEntryBytes = uint64_t(256) << 20;
constexpr uint64_t kMaxArchiveBytes = uint64_t(1) << 30;

// mode's first letter: "l"/"L" or "v"/"V" lists into g_extractedNames, "x"/"X" extracts with
// paths, "e"/"E" extracts without paths, "o"/"O" extracts with paths overwriting; any other
// letter extracts with paths. Existing files are overwritten (ExtractArchiveStaged writes aside
// until the files are kept). Opens name, or failing that
// name + ".zip"; when neither opens prints "Cannot open %s or %s.zip\n" and returns
// kUnzipNoArchive (the game then ends). Returns 0 when every entry was listed or extracted, else
// the first failure; extraction stops at an entry that failed, the files before it stay. A
// listing empties g_extractedNames first, whatever follows.
[[nodiscard]] int UnzipArchive(const char* mode, const char* name);
// True when UnzipArchive would open the archive (as named or with ".zip") and take it whole: its
// end records, its number of entries and their stored sizes pass the one check every listing and
// extraction makes before it lists or writes anything. Changes and reports nothing.
[[nodiscard]] bool CanOpenArchive(const char* name);
// The verdict CanOpenArchive gives, with its reason: 0 (taken), kUnzipNoArchive (opens neither
// way) or the result the listing and extraction refuse the whole archive with.
[[nodiscard]] int ArchiveRefusal(const char* name);

// Deletes every file named in g_extractedNames, from the last to the first (missing files, folders
// and names the extraction does not write are passed over), and empties the table. Returns 1.
int DeleteExtractedFiles();
// The names g_extractedNames lists, in order; and the table set back to such a list (at most its
// capacity, each name cut to its entry), so that a listing tried and given up leaves it as it was.
std::vector<std::string> ListedNames();
void SetListedNames(const std::vector<std::string>& names);
// Deletes the files of names as DeleteExtractedFiles deletes the table's, except those that a name
// in kept also names (IsSameArchivePath). The table is left as it is.
void DeleteArchiveFiles(const std::vector<std::string>& names, const std::vector<std::string>& kept);

// A stage archive extracted aside: its files come out under the staging folder
// (StagingFolderName) and go into place only once its stage is entered, so that an entry refused
// after the extraction leaves every file of the working folder as it was.
// Extracts the archive as UnzipArchive("x", name) does, each entry written at StagedPath(its name)
// in place of its name: nothing outside the staging folder is written.
[[nodiscard]] int ExtractArchiveStaged(const char* name);
// Where ExtractArchiveStaged writes the entry of that name.
[[nodiscard]] std::string StagedPath(const char* name);
// Moves every file the table lists from its staged path to its name, replacing the file there, and
// makes the folders of its folder entries. All or none: when a file cannot be put in place, those
// moved go back, the files they replaced come back, and false is returned (nothing written in place
// stays but folders). The replaced files are deleted once all are in place.
[[nodiscard]] bool PlaceStagedFiles();
// Deletes what ExtractArchiveStaged left of names under the staging folder, files and the folders
// made for them, and the staging folder itself when that empties it.
void DropStagedFiles(const std::vector<std::string>& names);

// Installs the progress callback (null: a "." on the standard output per entry) and returns the
// previous one.
UnzipProgress SetUnzipProgress(UnzipProgress callback);

// True for an entry name that stays inside the working folder: not empty, no leading "/" or "\",
// no ":" anywhere, no ".." component ("/" and "\" both separate; Big5 trail bytes do not).
[[nodiscard]] bool IsSafeArchiveName(const char* name);
// The longest entry name written as a file: with the ".tmp" of its temporary file and the staging
// folder's "~unzip/n/" before it, it stays inside the 255-byte component and (under a working
// folder of some 40 characters) the 260-character path limits of the file systems.
constexpr size_t kMaxWrittenNameLength = 200;
// True for a safe name that can also be written as a file or folder under that very name on
// Windows, so that no listed name stands for another: at most kMaxWrittenNameLength bytes; no
// component (but a "." folder) that ends in a dot or a blank, is a device ("con", "nul.txt",
// "com1"), has the 8.3 short form ("LONGNA~1.MAP") or holds a control character or one of
// < > " | ? *; not inside the extraction's own folder (StagingFolderName). Its short name is not ".".
[[nodiscard]] bool IsWritableArchiveName(const char* name);
// True for a name the extraction writes as a file: writable, and not a folder entry (ending in a
// separator).
[[nodiscard]] bool IsExtractedFileName(const char* name);
// True when two entry names or paths name the same file as Windows resolves them: "/" and "\"
// alike, ASCII letters of either case alike, "." components and doubled separators left out
// ("s1map/cod/a.lib" is ".\S1MAP\cod\A.LIB"; Big5 trail bytes are not separators).
[[nodiscard]] bool IsSameArchivePath(const char* a, const char* b);

// Lists an archive held in memory into g_extractedNames and reads every entry to its end through
// the CRC check, as UnzipArchive would list and extract it, writing nothing and reporting no
// progress; a refusal is reported under name. Returns 0 or the first failure, as UnzipArchive.
[[nodiscard]] int CheckArchiveBytes(const void* data, size_t size, const char* name = "archive");

// The command-line form of the unit (tools/stage_unzip); the game uses neither.
// Prints the column listing of the archive (opened and refused as UnzipArchive does) to the
// standard output: the heading " Length  Method   Size  Ratio   Date    Time   CRC-32     Name",
// then per entry its size, method, stored size, the percent saved, its date (mm-dd-yy) and time,
// CRC and name.
// Returns 0, kUnzipNoArchive or the first failure.
[[nodiscard]] int PrintArchiveListing(const char* name);
// Extracts the one entry stored under entry (compared exactly), with its folders unless
// withoutPaths, as UnzipArchive extracts each entry, after the same checks of the whole archive.
// When the archive holds no such entry prints
// "file %s not found in the zipfile\n" and returns kUnzipEntryNotFound.
[[nodiscard]] int ExtractNamedEntry(const char* name, const char* entry, bool withoutPaths);
