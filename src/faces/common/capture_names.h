#pragma once
// Where screenshots and recordings go, and their names.
#include <ctime>
#include <optional>
#include <string>

// The pictures folder that `xdg-user-dir PICTURES` names, made where it does not exist;
// else, where it cannot be made, or nothing is named, the current folder. `named` keeps
// the answer from the first capture on (nothing: not asked yet).
std::string pictures_folder(std::optional<std::string>& named);

// FOLDER/vorelint-YYYYMMDD-HHMMSS.EXTENSION for the local time `when`.
std::string capture_name(const std::string& folder, std::time_t when, const std::string& extension);

// The name as a title shows it: the home folder as "~", and every byte that is not part of
// a printable UTF-8 character as "?", so that no control sequence reaches a terminal.
std::string shown_name(const std::string& path);
