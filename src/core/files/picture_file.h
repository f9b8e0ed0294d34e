// Finding and reading the picture of an action. The path comes from problem
// files made on other machines, often with "\" separators and a folder that
// does not exist here, and may name anything: only a regular file of a
// bounded size is read, and nothing here can block on a FIFO or a device.
#pragma once

#include <cstdint>
#include <string>

namespace orv {

inline constexpr std::uintmax_t kMaxPictureBytes = std::uintmax_t{20} << 20;  // 20 MB

// The file a picture path stands for, or "" when there is none: "\" read as
// "/"; an absolute path as it is; a relative one against problemFolder, then
// documentsFolder; failing those, its last two components (folder and name,
// letters of any case) in problemFolder, then documentsFolder. Only a
// regular file of at most kMaxPictureBytes counts. Either folder may be "".
std::string FindPictureFile(const std::string& pic, const std::string& problemFolder,
                            const std::string& documentsFolder);

// The bytes of path when it is a regular file of at most maxBytes; false
// otherwise (a FIFO, a device, a folder, too big, unreadable), without
// waiting on the file.
bool ReadPictureBytes(const std::string& path, std::string& bytes,
                      std::uintmax_t maxBytes = kMaxPictureBytes);

}  // namespace orv
