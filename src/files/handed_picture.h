#pragma once
// A picture a person hands the running program to go on from (dropped on the window,
// dropped or pasted on the page): its key script, read with the same rules as
// --keys-from, from a regular file only (a FIFO or a device dropped would hold the
// program, a folder has no keys) or from the bytes the page was given.
#include <string>

// The messages name the file by `name` (the path, or less of it).
bool read_handed_keys(const std::string& path, const std::string& name, std::string& keys,
                      std::string& error);
bool read_handed_keys_in(const std::string& bytes, const std::string& name, std::string& keys,
                         std::string& error);
