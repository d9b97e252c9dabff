/*
 * Walks a GIF file block by block, forward only, until a comment extension yields the key script.
 * Colour tables and image data are skipped without decoding. The walk ends without keys at the
 * trailer, at a damaged block, at a failed read or when take_other_bytes refuses the bytes of
 * other extensions.
 */
#include <cstdint>
#include <string>
#include <string_view>

#include "files/picture_reading.h"

namespace {

// A GIF file's sub-blocks, up to their terminator: into `into`, while they stay within
// `most` bytes in all, else (and without `into`) read past. Gives their size.
Got read_sub_blocks(Reading& in, std::string* into, std::size_t most, std::uint64_t& size) {
  size = 0;
  for (;;) {
    std::uint8_t length = 0;
    const Got got = read_exactly(in, &length, 1);
    if (got != Got::all || length == 0) return got;
    // The length byte counts too, but not the terminator. With the caller's 3 for introducer,
    // label and terminator, an extension of one 10-byte sub-block comes to 11 + 3 = 14 bytes.
    size += length + 1;
    const std::size_t old = into ? into->size() : 0;
    if (into && old + length <= most) {
      into->resize(old + length);
      if (const Got data = read_exactly(in, into->data() + old, length); data != Got::all) return data;
      continue;
    }
    // The rest is still read past, so that the stream stands at the next block; the caller gets an
    // empty comment, never a part of one.
    if (into) {  // past the bound: the comment is not the keys'
      into->clear();
      into = nullptr;
    }
    if (const Got data = skip_bytes(in, length); data != Got::all) return data;
  }
}

Got skip_colour_table(Reading& in, std::uint8_t flags) {
  if (!(flags & 0x80)) return Got::all;
  // The low three bits n stand for 2^(n+1) colours of 3 bytes: flags 0x84 give 32 colours, 96
  // bytes.
  return skip_bytes(in, std::uint64_t{3} << ((flags & 7) + 1));
}

// The comment of vorelint's GIF files: "vorelint VERSION", then the keys' line where the
// file carries them.
bool keys_of_comment(Reading& in, const std::string& comment, std::string& keys) {
  const std::string_view text = comment;
  if (text.substr(0, gif_software_line.size()) != gif_software_line) return false;
  const std::size_t line = text.find(gif_keys_line);
  if (line == std::string_view::npos) {
    // A single line without keys marks the file as vorelint's own, which the message at the
    // trailer takes into account.
    in.ours = text.find('\n') == std::string_view::npos;
    return false;
  }
  // Only one line may stand before the keys; all that follows them, to the comment's end, is the
  // script.
  if (text.substr(0, line).find('\n') != std::string_view::npos) return false;
  keys.assign(text.substr(line + gif_keys_line.size()));
  return true;
}

}  // namespace

// The six signature bytes must have been read already: reading starts at the screen descriptor,
// whose fifth byte holds the colour table's flags. An end of file gets its message here, while
// Got::failed returns without one being added.
bool read_gif_keys(Reading& in, std::string& keys) {
  const std::string cut_short = "a GIF file cut short";
  std::uint8_t screen[7];
  Got got = read_exactly(in, screen, sizeof screen);
  if (got == Got::all) got = skip_colour_table(in, screen[4]);
  if (got == Got::end) return fail_reading(in, cut_short + " in its header");
  if (got == Got::failed) return false;
  for (;;) {
    std::uint8_t block = 0;
    got = read_exactly(in, &block, 1);
    if (got == Got::end) return fail_reading(in, cut_short + ": it ends before its trailer");
    if (got == Got::failed) return false;
    if (block == 0x3B) {
      return fail_reading(in, no_keys("GIF", "recordings", "no comment extension \"vorelint …\\nkeys: …\"", in.ours));
    }
    if (block == 0x21) {
      std::uint8_t label = 0;
      std::string comment;
      // A label that could not be read leaves got other than all, so the sub-blocks are not tried
      // and the checks below report it.
      const bool is_comment = (got = read_exactly(in, &label, 1)) == Got::all && label == 0xFE;
      std::uint64_t size = 0;
      if (got == Got::all) got = read_sub_blocks(in, is_comment ? &comment : nullptr, longest_keys_text, size);
      if (got == Got::end) return fail_reading(in, cut_short + " in an extension");
      if (got == Got::failed) return false;
      if (is_comment && keys_of_comment(in, comment, keys)) return true;
      // The frames' graphic control extensions are of the image.
      if (label != 0xF9 && !take_other_bytes(in, size + 3, "GIF")) return false;
    } else if (block == 0x2C) {
      std::uint8_t image[9], code_size = 0;
      std::uint64_t size = 0;
      got = read_exactly(in, image, sizeof image);
      if (got == Got::all) got = skip_colour_table(in, image[8]);
      if (got == Got::all) got = read_exactly(in, &code_size, 1);
      // The code size byte read before this stands outside the sub-blocks; taken for a length, it
      // would put the walk out of step.
      if (got == Got::all) got = read_sub_blocks(in, nullptr, 0, size);
      if (got == Got::end) return fail_reading(in, cut_short + " in an image");
      if (got == Got::failed) return false;
    } else {
      return fail_reading(in, "a GIF file with a damaged block");
    }
  }
}
