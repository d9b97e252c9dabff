#pragma once
// The key script and a re-plot's drawing options in the vector files of the picture
// tool: in an SVG file, elements of the namespace urn:vorelint inside its <metadata>
// (<vorelint:software>, <vorelint:drawing>, <vorelint:keys>, their text escaped as XML
// text); in a PDF file, its document information (Creator the program, Subject the
// drawing options, Keywords the keys).
#include <cstdio>
#include <string>
#include <string_view>

#include "files/picture_keys.h"

constexpr const char* svg_namespace = "urn:vorelint";

// The <metadata> element of an SVG file with these texts (the keys where known).
std::string svg_metadata(const PictureKeys& keys, const std::string& drawing);

// Whether a file that begins so is an SVG or a PDF file.
bool vector_picture(std::string_view start);
// The keys (and the drawing options, where asked for and found) of an SVG or PDF file
// read from `start`, the bytes already read of it; as read_picture_keys.
bool read_vector_keys(std::FILE* file, std::string_view start, const std::string& name,
                      std::string& keys, std::string& error, std::string* drawing);
