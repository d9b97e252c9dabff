#pragma once
// Ctrl+F5: the screen as it stands, written as the picture tool writes it (640 x 480, or
// the text mode's 640 x 400 with pixels marked 1.2 times taller than wide) to a new file
// in the pictures folder, with the key script that makes it again (where the key log
// still holds it).
#include <string>

// Into the folder: the name of the file written, or false with the cause in error.
bool save_screenshot(const std::string& folder, std::string& path, std::string& error);
