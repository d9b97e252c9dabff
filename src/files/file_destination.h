#pragma once
// What a name a person gave leads to: the folder of a name, the regular file its links end
// at, or something written in place (a device, a FIFO, a descriptor of /proc).
#include <string>

std::string folder_of(const std::string& path);
std::string in_folder(const std::string& folder, const std::string& name);

enum class DestinationKind { regular, in_place };
struct Destination {
  DestinationKind kind = DestinationKind::regular;
  std::string file;  // the regular file, existing or not, that the name stands for
  int error = 0;     // why nothing can be written there
};

// Follows the name's links as opening it would, to the file they end at.
Destination destination(const std::string& path);

// Whether two names given lead to the same file (by name, through links, or the same
// inode): writing one would lose the other.
bool same_file_named(const std::string& one, const std::string& other);
