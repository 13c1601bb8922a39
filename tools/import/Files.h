// The importer's reads and writes of whole files: only regular files are
// read, each up to a bound, and every write names the file and the
// system's reason when it fails.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace divan::import {

// What one file of the export may hold at most (the largest in the whole
// export is far below it).
inline constexpr std::size_t kExportFileLimit = std::size_t(64) << 20;

// The bytes of the regular file `path`, at most `limit` of them. When
// `inside` is not empty, the file, its links followed, must lie inside that
// folder. Throws ImportError: "PATH: missing", "PATH: a FIFO, a file
// expected" (a folder, a device, a socket), "PATH: leads outside FOLDER (to
// REAL)", "PATH: longer than LIMIT bytes, more than ...", "PATH: cannot be
// read (REASON)".
std::string readRegularFile(const std::filesystem::path& path, std::size_t limit,
                            const std::filesystem::path& inside = {});

// True when something stands at `path` (a dangling link counts), false when
// nothing does. Throws ImportError "PATH: cannot be read (REASON)" when the
// system cannot tell (a loop of links, a folder that may not be searched).
bool isThere(const std::filesystem::path& path);

// Writes `bytes` to the new file `path` (made with `mode`, failing if it is
// there) and syncs it. Throws ImportError "PATH: cannot be written (REASON)".
void writeNewFile(const std::filesystem::path& path, const std::string& bytes, int mode = 0644);

// The same into the open file `fd`, named `path` in the message.
void writeAllTo(int fd, const std::filesystem::path& path, const std::string& bytes);

}  // namespace divan::import
