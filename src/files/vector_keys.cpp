/*
 * Writes the key script and drawing options as SVG metadata, and reads them back from an SVG or
 * PDF file. Reading is a single pass forward: read_vector_keys wraps the bytes already read and
 * the rest of the file in a Stream and picks the TextsOf for the format; read_texts then lets seek
 * stop just past a mark and the format's reader decode what follows, until the keys are found. The
 * marks are searched for as plain bytes, without parsing the file's structure.
 */
#include "files/vector_keys.h"

#include <cstdint>

#include "screen/key_log.h"

namespace {

// As for the other pictures: no writer puts more than the key log holds into a file, a
// little more is allowed for the rest; as a PDF string (four hexadecimal digits a UTF-16
// unit) or XML text (&lt; for <), up to six bytes of the file a byte of the text.
constexpr std::size_t longest_keys = key_log_room + 256;
// Bounds the encoded form while it is read; the decoded keys are held to longest_keys afterwards,
// in read_texts.
constexpr std::size_t longest_text = longest_keys * 6;
constexpr std::size_t longest_drawing = 1024 * 6;

const std::string keys_element = "vorelint:keys";
const std::string drawing_element = "vorelint:drawing";

// With every < escaped, the closing tag that read_xml_text looks for cannot occur inside the text.
// Escaping & as well lets a text that itself contains "&lt;" come back unchanged: it is written as
// "&amp;lt;". Quotes can stay, since the text is never put in an attribute.
void append_escaped(std::string& out, std::string_view text) {
  for (char c : text) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else out += c;
  }
}

std::string element(const std::string& name, std::string_view text) {
  std::string out = "<" + name + ">";
  append_escaped(out, text);
  return out + "</" + name + ">\n";
}

// The file as a stream of bytes, from the ones already read.
struct Stream {
  std::FILE* file;
  // A view, not a copy: its bytes must outlive the stream, and the file must stand just past them,
  // because next goes on with fgetc once they are used up.
  std::string_view start;
  std::size_t at = 0;
  int pushed = EOF;  // a byte given back

  int next() {
    if (pushed != EOF) {
      const int c = pushed;
      pushed = EOF;
      return c;
    }
    // The cast keeps a byte FF at 255; as a signed char it would be -1, which is EOF on the usual
    // platforms, and end the reading early.
    if (at < start.size()) return static_cast<unsigned char>(start[at++]);
    return std::fgetc(file);
  }
};

// Reads on to just past the first of the needles found; which one, or -1 at the end.
int seek(Stream& in, const std::string& a, const std::string& b) {
  // Holds the last bytes read, no more than the longer needle has, so a needle is found wherever
  // it falls, even across the border between start and the file. It begins empty, so bytes before
  // this call never count towards a match.
  std::string window;
  const std::size_t longest = std::max(a.size(), b.size());
  for (int c; (c = in.next()) != EOF;) {
    window += static_cast<char>(c);
    if (window.size() > longest) window.erase(0, 1);
    auto ends_with = [&](const std::string& needle) {
      return window.size() >= needle.size() && window.compare(window.size() - needle.size(), needle.size(), needle) == 0;
    };
    if (ends_with(a)) return 0;
    if (ends_with(b)) return 1;
  }
  return -1;
}

int hex_digit(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The first byte tells the length, and each later one carries six bits. For E9, the shift by 6
// gives 3 and so the byte C3, and the low six bits, 29, give A9.
void append_utf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// XML text up to "</name>": its entities &lt; &gt; &amp; &quot; &apos; and &#N; &#xN;.
bool read_xml_text(Stream& in, const std::string& name, std::size_t most, std::string& text) {
  const std::string end = "</" + name + ">";
  std::string raw;
  for (int c; (c = in.next()) != EOF;) {
    raw += static_cast<char>(c);
    // Counted before decoding and with the closing tag included, so that a file without that tag
    // is not read into memory whole.
    if (raw.size() > most) return false;
    if (raw.size() >= end.size() && raw.compare(raw.size() - end.size(), end.size(), end) == 0) {
      raw.resize(raw.size() - end.size());
      text.clear();
      // One pass over the raw text, never over its own result: "&amp;lt;" becomes "&lt;" and is
      // not decoded again to a bracket.
      for (std::size_t i = 0; i < raw.size(); ++i) {
        const std::size_t semicolon = raw[i] == '&' ? raw.find(';', i) : std::string::npos;
        // An ordinary character, or an ampersand with no semicolon anywhere after it, is kept as
        // it stands.
        if (semicolon == std::string::npos) {
          text += raw[i];
          continue;
        }
        const std::string entity = raw.substr(i + 1, semicolon - i - 1);
        if (entity == "lt") text += '<';
        else if (entity == "gt") text += '>';
        else if (entity == "amp") text += '&';
        else if (entity == "quot") text += '"';
        else if (entity == "apos") text += '\'';
        else if (entity.size() > 1 && entity.size() < 10 && entity[0] == '#') {
          const bool hex = entity[1] == 'x';
          std::uint32_t code = 0;
          for (std::size_t d = hex ? 2 : 1; d < entity.size(); ++d) {
            const int digit = hex ? hex_digit(entity[d]) : (entity[d] >= '0' && entity[d] <= '9' ? entity[d] - '0' : -1);
            if (digit < 0) return false;
            // Cannot overflow: an entity has at most nine characters here, so eight decimal digits
            // or seven hexadecimal ones, and the range is checked after the loop. For "#x41" the
            // digits start at 2 and give 4 * 16 + 1 = 65, the letter A.
            code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
          }
          if (code > 0x10FFFF) return false;
          append_utf8(text, code);
        } else {
          return false;
        }
        i = semicolon;
      }
      return true;
    }
  }
  return false;
}

// A PDF string after its key: a literal one in parentheses, with its escapes, or a
// hexadecimal one in angle brackets; UTF-16 (after FEFF) or PDFDocEncoding, in UTF-8.
bool read_pdf_string(Stream& in, std::size_t most, std::string& text) {
  int c = in.next();
  while (c == ' ' || c == '\n' || c == '\r' || c == '\t') c = in.next();
  std::string bytes;
  if (c == '(') {
    int depth = 1;
    while ((c = in.next()) != EOF) {
      if (bytes.size() > most) return false;
      if (c == '\\') {
        c = in.next();
        if (c >= '0' && c <= '7') {  // up to three octal digits
          int value = c - '0';
          for (int i = 0; i < 2; ++i) {
            c = in.next();
            if (c < '0' || c > '7') {
              // The byte that ended the number belongs to what follows and must be seen again. In
              // "\53)" the digits give 5 * 8 + 3 = 43, a plus sign, and the parenthesis still has
              // to close the string.
              in.pushed = c;
              break;
            }
            value = value * 8 + c - '0';
          }
          // Three octal digits can reach 511; only the low eight bits are kept.
          bytes += static_cast<char>(value & 0xFF);
          continue;
        }
        if (c == 'n') bytes += '\n';
        else if (c == 'r') bytes += '\r';
        else if (c == 't') bytes += '\t';
        else if (c == 'b') bytes += '\b';
        else if (c == 'f') bytes += '\f';
        else if (c == '\n' || c == '\r') continue;  // a line continued
        else if (c == EOF) return false;
        else bytes += static_cast<char>(c);
        continue;
      }
      if (c == '(') ++depth;
      // Balanced parentheses inside the string are part of its text; only the one that brings the
      // depth to 0 ends it and is left out. Escaped ones were handled above and do not change the
      // depth.
      if (c == ')' && --depth == 0) break;
      bytes += static_cast<char>(c);
    }
    if (depth != 0) return false;
  } else if (c == '<') {
    int high = -1;
    while ((c = in.next()) != '>') {
      if (c == EOF || bytes.size() > most) return false;
      const int digit = hex_digit(c);
      if (digit < 0) continue;  // white space
      if (high < 0) {
        high = digit;
      } else {
        bytes += static_cast<char>(high << 4 | digit);
        high = -1;
      }
    }
    // A last digit without a partner counts as if a 0 followed it: "414" gives the bytes 41 and
    // 40.
    if (high >= 0) bytes += static_cast<char>(high << 4);
  } else {
    return false;
  }
  text.clear();
  if (bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF') {
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
      std::uint32_t unit = static_cast<unsigned char>(bytes[i]) << 8 | static_cast<unsigned char>(bytes[i + 1]);
      if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
        const std::uint32_t low = static_cast<unsigned char>(bytes[i + 2]) << 8 | static_cast<unsigned char>(bytes[i + 3]);
        // A surrogate pair makes one character: D83D and DE00 give 10000 + F400 + 200 = 1F600, in
        // hexadecimal. The extra step of i passes over the second unit.
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
      append_utf8(text, unit);
    }
  } else {
    // Without the cast, a byte from 80 up would be negative where char is signed, and widen to a
    // huge code.
    for (char b : bytes) append_utf8(text, static_cast<unsigned char>(b));
  }
  return true;
}

// How a vector file holds its texts: what stands before each, how the text is read,
// and how the messages name them.
struct TextsOf {
  std::string keys_mark, drawing_mark;
  std::string keys_place, drawing_place;
  std::string no_keys;
  // Called with the stream just past the mark; keys tells which of the two texts is wanted, and
  // most limits its encoded length.
  bool (*read_text)(Stream& in, bool keys, std::size_t most, std::string& text);
};

// Goes from mark to mark and returns at the first keys, so the drawing options are found only
// where they stand before them. On failure keys is left alone, but drawing may already be set.
// Damaged drawing options fail the whole read, even when the caller did not ask for them.
bool read_texts(Stream& in, const TextsOf& texts, const std::string& name, std::string& keys,
                std::string& error, std::string* drawing) {
  for (;;) {
    const int found = seek(in, texts.keys_mark, texts.drawing_mark);
    if (found < 0) {
      error = name + ": " + texts.no_keys + ": only the pictures of vorelint-shot carry them";
      return false;
    }
    std::string text;
    if (!texts.read_text(in, found == 0, found == 0 ? longest_text : longest_drawing, text)) {
      error = name + ": its " + (found == 0 ? texts.keys_place : texts.drawing_place) +
              " is damaged, cut short or too long";
      return false;
    }
    if (found == 1) {
      if (drawing) *drawing = text;
      continue;
    }
    // The limit given to read_text leaves room for six bytes of file for each byte of text, so a
    // text with little escaping can pass it and still be too long.
    if (text.size() > longest_keys) {
      error = name + ": its " + texts.keys_place + " holds " + std::to_string(text.size()) +
              " bytes of keys, more than any key script vorelint writes";
      return false;
    }
    keys = text;
    return true;
  }
}

// Must stay below keys_element and drawing_element: objects in one source file are initialized in
// the order of their definitions, and these marks are built from those strings.
const TextsOf svg_texts{
    "<" + keys_element + ">", "<" + drawing_element + ">", "<" + keys_element + ">",
    "<" + drawing_element + ">", "an SVG file without keys (no <" + keys_element + "> in its metadata)",
    [](Stream& in, bool keys, std::size_t most, std::string& text) {
      return read_xml_text(in, keys ? keys_element : drawing_element, most, text);
    }};

const TextsOf pdf_texts{
    "/Keywords", "/Subject", "document information's \"Keywords\"",
    "document information's \"Subject\"",
    "a PDF file without keys (no \"Keywords\" in its document information)",
    [](Stream& in, bool, std::size_t most, std::string& text) { return read_pdf_string(in, most, text); }};

}  // namespace

// The drawing options go before the keys because read_texts stops at the keys. Empty options and
// unknown keys get no element at all.
std::string svg_metadata(const PictureKeys& keys, const std::string& drawing) {
  std::string out = "<metadata>\n";
  out += element("vorelint:software", software_name());
  if (!drawing.empty()) out += element(drawing_element, drawing);
  if (keys) out += element(keys_element, *keys);
  return out + "</metadata>\n";
}

bool vector_picture(std::string_view start) {
  return start.substr(0, 5) == "%PDF-" || start.substr(0, 5) == "<?xml" || start.substr(0, 4) == "<svg";
}

// Whatever does not begin as a PDF is read as SVG, so vector_picture is the check to make first.
bool read_vector_keys(std::FILE* file, std::string_view start, const std::string& name,
                      std::string& keys, std::string& error, std::string* drawing) {
  Stream in{file, start};
  return read_texts(in, start.substr(0, 5) == "%PDF-" ? pdf_texts : svg_texts, name, keys, error, drawing);
}
