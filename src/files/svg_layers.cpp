/*
 * Joins several SVG documents into one, each drawing wrapped in a group of its own.
 * join_svg_layers takes the head of the first document, adds the namespaces and the metadata, then
 * has body_of find each layer's drawing and append_renamed copy it. A document without an svg
 * element ends the work with false, and out may by then be partly filled.
 */
#include "files/svg_layers.h"

#include <string_view>

#include "files/vector_keys.h"

namespace {

// Where a document's drawing lies: after its <svg ...> tag, before its </svg>.
bool body_of(std::string_view svg, std::size_t& start, std::size_t& end) {
  const std::size_t tag = svg.find("<svg");
  start = tag == std::string_view::npos ? tag : svg.find('>', tag);
  // Searched from the end, so that an svg element nested in the drawing does not cut it short.
  end = svg.rfind("</svg>");
  if (start == std::string_view::npos || end == std::string_view::npos || end <= start) return false;
  ++start;
  return true;
}

// The drawing with every id="X", url(#X) and href="#X" made the layer's own.
void append_renamed(std::string& out, std::string_view body, const std::string& prefix) {
  static constexpr std::string_view marks[] = {"id=\"", "url(#", "href=\"#"};
  std::size_t at = 0;
  for (;;) {
    std::size_t next = std::string_view::npos, length = 0;
    for (std::string_view mark : marks) {
      const std::size_t found = body.find(mark, at);
      // A mark not found gives npos, the largest value, and so never wins over one found. With the
      // prefix "a-", url(#c1) becomes url(#a-c1).
      if (found < next) next = found, length = mark.size();
    }
    if (next == std::string_view::npos) break;
    out.append(body.substr(at, next + length - at));
    out += prefix;
    at = next + length;
  }
  out.append(body.substr(at));
}

}  // namespace

bool join_svg_layers(const std::vector<SvgLayer>& layers, const std::string& metadata, std::string& out) {
  out.clear();
  if (layers.empty()) return false;
  std::size_t start = 0, end = 0;
  if (!body_of(layers.front().svg, start, end)) return false;
  // The first document's head, its <svg> tag given the namespaces.
  out.append(layers.front().svg, 0, start - 1);
  // The head was copied up to the bracket that closes its tag, which start stands just past, so
  // the tag is still open for these attributes.
  out += " xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" xmlns:vorelint=\"";
  out += svg_namespace;
  out += "\">\n";
  out += metadata;
  for (const SvgLayer& layer : layers) {
    if (!body_of(layer.svg, start, end)) return false;
    out += "<g id=\"" + layer.id + "\" inkscape:groupmode=\"layer\" inkscape:label=\"" + layer.label + "\">";
    append_renamed(out, std::string_view(layer.svg).substr(start, end - start), layer.id + "-");
    out += "</g>\n";
  }
  out += "</svg>\n";
  return true;
}
