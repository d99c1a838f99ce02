// Whole-file reads and writes. Every failure is an Error that names the file and the reason.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/bytes.h"

namespace tarvo::engine {

bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);

Bytes ReadFile(const std::string& path);
// No more than `limit` bytes from its start, for a file whose size nothing bounds.
Bytes ReadFileStart(const std::string& path, std::size_t limit);

// The file as UTF-8. A byte-order mark, of UTF-8 or UTF-16, is honoured and dropped.
std::string ReadTextFile(const std::string& path);
std::string DecodeText(ByteView bytes);

// Writes beside the file and renames, so that it is either the old file or the new one whatever
// happens meanwhile, a power cut included: the file is on the disk before the rename, and the
// rename before the return. The folder must exist.
void WriteFile(const std::string& path, ByteView content);

// Puts what a folder lists (names made, renamed or removed in it) on the disk.
void SyncFolder(const std::string& folder);

// Sets a damaged file or folder aside where it can still be looked at: renames it to its name
// followed by ".damaged", in the place of what was set aside there before.
void SetAside(const std::string& path);

// Makes the folders that a file of this path would lie in.
void CreateFolderOf(const std::string& path);

// Joins with one "/", unless `folder` is empty or ends with a separator already.
std::string JoinPath(std::string_view folder, std::string_view name);

// What follows the last separator of either kind.
std::string_view FileNameOf(std::string_view path);

// Whether a name, joined to a folder, names something directly inside that folder.
bool IsPlainFileName(std::string_view name);

}  // namespace tarvo::engine
