// The destination's folder tree and the folders of the script's entries.
#pragma once
#include <string>

// The folder a [DstDirs] path stands for: the destination for ".", the configuration or shared
// folder for the two folder words, else the path below the destination ('\' read as '/').
std::string ResolveDstDir(const char* path);
// The folder a [SrcDirs] path stands for below gSourceDir.
std::string ResolveSrcDir(const char* path);
// `dir` and `name` joined by one '/'.
std::string JoinPath(const std::string& dir, const char* name);

// Makes the destination (with its missing parents) and every [DstDirs] folder: 1 when all exist,
// 0 after a failure (message 1008) or a confirmed cancel.
int CreateDirTree();
