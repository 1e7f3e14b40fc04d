#pragma once
// Working folders of running programs: each running program keeps its scratch files in a folder of its
// own, named after its process id (prefix + pid) inside a common folder. The program removes its folder
// when it ends; a folder left by a program that crashed is removed by the next program that starts.

#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/os/processtable.h"
#include "platform/result.h"

namespace kalvera::os {

// The process id that a folder name stands for (prefix followed by digits only); 0 when it stands for
// none.
int workFolderPid(std::string_view folderName, std::string_view prefix);

// Removes the folders prefix + pid in `parent` whose pid is no running process named programName in the
// table (a process id taken over by another program does not keep a folder). Answers how many were
// removed; a folder that cannot be removed fails the call after the others were tried. A missing
// parent holds nothing to remove.
Result<int> removeAbandonedWorkFolders(const std::filesystem::path& parent, std::string_view prefix,
                                       const std::vector<ProcessEntry>& table, std::string_view programName);

// Removes a working folder with everything in it; a folder that does not exist is no failure.
Status removeWorkFolder(const std::filesystem::path& folder);

}  // namespace kalvera::os
