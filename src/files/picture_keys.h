#pragma once
// What a picture of the screen says of itself beside its pixels: the program that made
// it, with its version, and the key script that makes it again. A PNG file holds them in
// a tEXt chunk "Software" and a text chunk "vorelint keys" before its pixels: tEXt where
// the script is printable ASCII, as viewers show it, else iTXt (UTF-8, not compressed);
// a GIF file in a comment extension before its end, two lines: "vorelint VERSION" and
// "keys: " with the script; an SVG file in its <metadata>, a PDF file in its document
// information (vector_keys.h).
#include <cstdio>
#include <optional>
#include <string>

// The key script of a picture, or nothing where none makes it again.
using PictureKeys = std::optional<std::string>;

constexpr const char* software_keyword = "Software";
constexpr const char* keys_keyword = "vorelint keys";
// A re-plot's drawing options, as the picture tool's options (--size WxH --style ...),
// in a tEXt chunk before the keys', and beside them in SVG and PDF files.
constexpr const char* drawing_keyword = "vorelint drawing";
// A PNG file's words for what it shows (PNG's own keyword), in a tEXt chunk between the
// program's name and the keys; plain ASCII.
constexpr const char* description_keyword = "Description";

// The texts a picture file carries beside the program's name.
struct PictureTexts {
  const PictureKeys& keys;
  const std::string& description;  // none where empty
  const std::string& drawing;      // a re-plot's drawing options; none where empty
};

// "vorelint VERSION".
const char* software_name();
// Whether the keys go into a tEXt chunk (printable ASCII), else into an iTXt one.
bool keys_in_plain_text(const std::string& keys);
// The comment of a GIF file with these keys.
std::string gif_keys_comment(const std::string& keys);

// The key script held by the PNG, GIF, SVG or PDF file at path, or the WebM or MP4 file
// (through video_file.h), and where asked for, a re-plot's drawing options (left as they
// were when it has none). False with the message, which names the file and the chunk,
// extension or tag, when it cannot be read, is none of these, or holds no script, or a
// damaged one (a CRC that does not match, text cut short).
bool read_picture_keys(const std::string& path, std::string& keys, std::string& error,
                       std::string* drawing = nullptr);
// The same from a file open for reading at its start; the messages name it by `name`.
bool read_picture_keys(std::FILE* file, const std::string& name, std::string& keys,
                       std::string& error, std::string* drawing = nullptr);
