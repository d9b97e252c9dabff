#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/picture_keys.h"
#include "files/picture_reading.h"
#include "files/png_crc.h"
#include "screen/quoted.h"

namespace {

// A PNG chunk's length has 31 bits.
constexpr std::uint32_t longest_png_chunk = 0x7FFFFFFF;
// A PNG file's chunks before its keys, its image included: vorelint writes the keys
// first, and a program that writes the file again may put them after the image, whose
// data for 640 x 480 pixels is far less, at any colour depth and size a copy has.
constexpr std::uint64_t most_png_bytes = std::uint64_t{256} << 20;

const std::string drawing_prefix = std::string(drawing_keyword) + '\0';
// Drawing options longer than this are none of the picture tool's.
constexpr std::size_t longest_drawing_text = 1024;

std::uint32_t big_endian(const std::uint8_t* bytes) {
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
         std::uint32_t{bytes[2]} << 8 | bytes[3];
}

bool is_letter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The keys' text in the data of their chunk, after the keyword and its NUL: in tEXt the
// text itself; in iTXt the compression flag and method, the language tag, NUL, the
// translated keyword, NUL, then the text.
bool keys_of_chunk(Reading& in, const std::string& type, std::string_view data, std::string& keys) {
  const std::string place = "its " + type + " chunk \"" + keys_keyword + "\"";
  std::size_t at = std::string_view(keys_keyword).size() + 1;
  if (type == "iTXt") {
    if (data.size() < at + 2) return fail_reading(in, place + " is cut short");
    if (data[at] != 0) return fail_reading(in, place + " is compressed, and vorelint reads it plain");
    at += 2;
    for (int field = 0; field < 2; ++field) {  // the language tag and the translated keyword
      const std::size_t end = data.find('\0', at);
      if (end == std::string_view::npos) return fail_reading(in, place + " is cut short");
      at = end + 1;
    }
  }
  keys.assign(data.substr(at));
  return true;
}

// One chunk's data after its head: the keys' chunk read and checked, a text chunk's
// keyword looked at (the program that made the file), any other skipped.
enum class Chunk { skipped, keys, failed };

Chunk read_png_chunk(Reading& in, const std::uint8_t* head, std::string& keys) {
  const std::uint32_t length = big_endian(head);
  const std::string type(reinterpret_cast<const char*>(head + 4), 4);
  const std::string cut_short = "its " + quoted(type) + " chunk is cut short";
  const std::string keyword = std::string(keys_keyword) + '\0';
  const std::string software = std::string(software_keyword) + '\0' + std::string(gif_software_line);
  const bool text = type == "tEXt" || type == "iTXt";
  // A text chunk's first bytes: the keys' keyword, a re-plot's drawing's, or the program's
  // name.
  std::string data(text ? std::min<std::size_t>(length, std::max({keyword.size(), software.size(),
                                                                   drawing_prefix.size()}))
                        : 0,
                   '\0');
  Got got = read_exactly(in, data.data(), data.size());
  if (got == Got::all && type == "tEXt" && length <= longest_drawing_text &&
      data.compare(0, drawing_prefix.size(), drawing_prefix) == 0) {
    std::string rest(length - data.size() + 4, '\0');  // and the CRC
    got = read_exactly(in, rest.data(), rest.size());
    if (got == Got::end) fail_reading(in, cut_short);
    if (got != Got::all) return Chunk::failed;
    if (in.drawing) *in.drawing = (data + rest.substr(0, rest.size() - 4)).substr(drawing_prefix.size());
    return Chunk::skipped;
  }
  if (got == Got::all && data.compare(0, keyword.size(), keyword) == 0) {
    const std::string place = "its " + type + " chunk \"" + keys_keyword + "\"";
    if (length > longest_keys_text) {
      fail_reading(in, place + " has " + std::to_string(length) + " bytes, more than any key script vorelint writes");
      return Chunk::failed;
    }
    const std::size_t start = data.size();
    data.resize(length);
    std::uint8_t crc_bytes[4];
    got = read_exactly(in, data.data() + start, length - start);
    if (got == Got::all) got = read_exactly(in, crc_bytes, 4);
    if (got == Got::end) fail_reading(in, place + " is cut short");
    if (got != Got::all) return Chunk::failed;
    const std::uint32_t crc = png_crc(png_crc(0, head + 4, 4),
                                      reinterpret_cast<const std::uint8_t*>(data.data()), length);
    if (crc != big_endian(crc_bytes)) {
      fail_reading(in, place + " is damaged (its CRC does not match)");
      return Chunk::failed;
    }
    return keys_of_chunk(in, type, data, keys) ? Chunk::keys : Chunk::failed;
  }
  if (got == Got::all) {
    if (type == "tEXt" && data == software) in.ours = true;
    got = skip_bytes(in, std::uint64_t{length} - data.size() + 4);
  }
  if (got == Got::end) fail_reading(in, cut_short);
  return got == Got::all ? Chunk::skipped : Chunk::failed;
}

}  // namespace

// The chunks in order up to the text chunk of the keys (before the pixels where vorelint
// writes it, anywhere in a file another program wrote again), or to the image's end.
bool read_png_keys(Reading& in, std::string& keys) {
  const std::string damaged = "a damaged PNG file: ";
  std::uint64_t read = 0;
  for (bool first = true;; first = false) {
    std::uint8_t head[8];
    const Got got = read_exactly(in, head, sizeof head);
    if (got == Got::failed) return false;
    if (got == Got::end) {
      return fail_reading(in, first ? "a PNG file cut short: it ends after its signature"
                                    : "a PNG file cut short: it ends before its IEND chunk");
    }
    const std::uint32_t length = big_endian(head);
    const std::string type(reinterpret_cast<const char*>(head + 4), 4);
    if (!std::all_of(head + 4, head + 8, is_letter)) {
      return fail_reading(in, damaged + "a chunk type " + quoted(type) + " that is not four letters");
    }
    if (length > longest_png_chunk) {
      return fail_reading(in, damaged + "its " + quoted(type) + " chunk says it has " + std::to_string(length) +
                          " bytes, more than a chunk may (" + std::to_string(longest_png_chunk) + ")");
    }
    if (first && type != "IHDR") return fail_reading(in, damaged + "its first chunk is " + quoted(type) + ", not \"IHDR\"");
    if (type == "IEND") {
      return fail_reading(in, no_keys("PNG", "pictures", "no text chunk \"" + std::string(keys_keyword) + "\"", in.ours));
    }
    read += std::uint64_t{length} + 12;
    if (read > most_png_bytes) {
      return fail_reading(in, "a PNG file with more than " + std::to_string(most_png_bytes >> 20) +
                          " MiB before its keys, more than any picture of vorelint's holds");
    }
    if (type != "IDAT" && !take_other_bytes(in, std::uint64_t{length} + 12, "PNG")) return false;
    switch (read_png_chunk(in, head, keys)) {
      case Chunk::keys: return true;
      case Chunk::failed: return false;
      case Chunk::skipped: break;
    }
  }
}

