#pragma once
// The picture tool's key scripts from arbitrary text: the parser gives either an error
// that names a place in the text, or keys that, written back as a script, parse to the
// same keys. And the same text in a picture's text chunk "vorelint keys" (tEXt and
// iTXt), after another program's: read back as it was (or refused, past the longest a picture holds), a damaged chunk refused with a
// message naming it, and the keys of a well-formed script written into a PNG file by
// the program's own writer read back as written. Shared by the fuzz target and the tests
// that replay its corpus.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "screen/key_script.h"
#include "files/picture_keys.h"
#include "files/png_crc.h"
#include "files/png_file.h"
#include "screen/cp437.h"
#include "screen/key_log.h"

namespace key_script {

inline std::size_t characters(std::string_view text) {
  std::size_t count = 0;
  for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

inline bool same_keys(const std::vector<ScriptedKey>& a, const std::vector<ScriptedKey>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].key.code != b[i].key.code || a[i].key.scan != b[i].key.scan ||
        a[i].after_polls != b[i].after_polls) {
      return false;
    }
  }
  return true;
}

// The error has to say where: " at character N", N one of the text's characters. A stray
// UTF-8 continuation byte is the faulty character itself, one more than the count. The
// error may quote the text, and the text may hold the same words: one of the places has
// to lie inside the text.
inline std::string unplaced_error(std::string_view text, const std::string& error) {
  constexpr std::string_view marker = " at character ";
  bool named = false;
  for (std::size_t at = error.find(marker); at != std::string::npos;
       at = error.find(marker, at + 1)) {
    std::size_t place = 0;
    const char* digits = error.data() + at + marker.size();
    auto [end, fault] = std::from_chars(digits, error.data() + error.size(), place);
    if (fault == std::errc() && place >= 1 && place <= characters(text) + 1) named = true;
  }
  return named ? "" : "the error \"" + error + "\" names no place inside the text";
}

// What is wrong with the parser's answer to the text, or the empty text.
inline std::string parse_fault(std::string_view text) {
  KeyScript parsed = parse_key_script(text);
  if (!parsed.error.empty()) {
    if (!parsed.keys.empty()) return "an error and keys at once: " + parsed.error;
    return unplaced_error(text, parsed.error);
  }
  if (parsed.keys.size() > text.size()) return "more keys than bytes";
  bool plain = true;  // printable ASCII without '<': each byte is its key
  for (char c : text) plain = plain && c >= ' ' && c <= '~' && c != '<';
  if (plain) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const ScriptedKey& k = parsed.keys[i];
      if (k.key.code != static_cast<unsigned char>(text[i]) || k.key.scan != 0 ||
          k.after_polls != pressed_when_waiting) {
        return "plain byte " + std::to_string(i) + " is not its own key";
      }
    }
  }
  for (const ScriptedKey& k : parsed.keys) {
    if (k.after_polls < pressed_when_waiting) return "a negative poll count";
  }
  if (parsed.end_after < pressed_when_waiting) return "a negative poll count at the end";
  const std::string written = key_script_text(parsed.keys, parsed.end_after);
  KeyScript again = parse_key_script(written);
  if (!again.error.empty()) return "the keys written back do not parse: " + again.error;
  if (!same_keys(parsed.keys, again.keys) || again.end_after != parsed.end_after) {
    return "the keys written back parse to other keys";
  }
  if (key_script_text(again.keys, again.end_after) != written) {
    return "the keys written back twice are written otherwise";
  }
  return "";
}

inline void put_u32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift);
}

// A PNG file of the signature, a header, another program's text chunk, the text in the
// keys' chunk of the type (tEXt or iTXt) and the end: no pixels, which the reading of
// the keys never looks at. damage_crc: the keys chunk's CRC one off.
inline std::string png_with_keys(std::string_view text, const char* type, bool damage_crc) {
  std::string png = "\x89PNG\r\n\x1a\n";
  auto chunk = [&](const char* kind, const std::string& data, std::uint32_t crc_change) {
    put_u32(png, static_cast<std::uint32_t>(data.size()));
    const std::string typed = kind + data;
    png += typed;
    put_u32(png, png_crc(0, reinterpret_cast<const std::uint8_t*>(typed.data()), typed.size()) ^
                     crc_change);
  };
  chunk("IHDR", std::string("\0\0\0\1\0\0\0\1\4\3\0\0\0", 13), 0);
  chunk(type, std::string("vorelint keys, says another") + '\0' + "x", 0);
  const std::string fields = type == std::string_view("iTXt") ? std::string(5, '\0') : std::string(1, '\0');
  chunk(type, std::string(keys_keyword) + fields + std::string(text), damage_crc ? 1 : 0);
  chunk("IEND", "", 0);
  return png;
}

// The keys of a picture held in memory, read as from its file.
inline bool read_keys_of(const std::string& picture, std::string& keys, std::string& error) {
  std::FILE* file = fmemopen(const_cast<char*>(picture.data()), picture.size(), "rb");
  if (!file) {
    error = "fmemopen failed";
    return false;
  }
  const bool read = read_picture_keys(file, "the picture", keys, error);
  std::fclose(file);
  return read;
}

// What is wrong with reading the text back from a picture's chunk, or the empty text.
inline std::string chunk_fault(std::string_view text) {
  for (const char* type : {"tEXt", "iTXt"}) {
    std::string keys, error;
    const bool read = read_keys_of(png_with_keys(text, type, false), keys, error);
    const bool fits = text.size() + std::string(keys_keyword).size() + 5 <= key_log_room + 256;
    const std::string in = std::string(" (") + type + ")";
    if (fits && !read) return "the chunk's text is refused" + in + ": " + error;
    if (fits && keys != text) return "the chunk's text reads back as other text" + in;
    if (!fits && (read || error.find("the picture") == std::string::npos)) {
      return "a chunk longer than any picture holds is not refused by name" + in + ": " + error;
    }
    if (read_keys_of(png_with_keys(text, type, true), keys, error) ||
        (fits && error.find("\"vorelint keys\" is damaged") == std::string::npos)) {
      return "a chunk whose CRC does not match is not refused as damaged" + in + ": " + error;
    }
  }
  KeyScript parsed = parse_key_script(text);
  if (!parsed.error.empty()) return "";
  // The program's own writer: the script of the keys, in a PNG file of one pixel.
  const std::string script = key_script_text(parsed.keys, parsed.end_after);
  Picture pixel;
  pixel.width = pixel.height = 1;
  pixel.colors = {0};
  std::string png, keys, error;
  if (!encode_png_file(pixel, script, png)) return "the PNG file was not encoded";
  if (!read_keys_of(png, keys, error)) return "the written keys are refused: " + error;
  if (keys != script) return "the written keys read back as other text";
  return "";
}

// Both: the text as a script, and in a picture's chunk.
inline std::string fault(std::string_view text) {
  std::string found = parse_fault(text);
  if (found.empty()) found = chunk_fault(text);
  return found;
}

}  // namespace key_script
