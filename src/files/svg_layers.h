#pragma once
// One SVG file of layers that cairo drew each as a document of its own (cairo has no
// layers): the first document's <svg> element, with the namespaces of Inkscape's layer
// attributes and of the program's metadata, the metadata, then each document's drawing
// inside a group that Inkscape and plotter software take for a layer, in order. The ids
// cairo gave in each document (its surface, its clip paths) are prefixed with the layer's
// id, so that they stay unique in the one file.
#include <cstdint>
#include <string>
#include <vector>

struct SvgLayer {
  std::string id;     // the group's id
  std::string label;  // the layer's name as Inkscape shows it
  std::string svg;    // cairo's document
  std::uint64_t order = 0;
};

// False when a document is not one of cairo's (no <svg> element).
bool join_svg_layers(const std::vector<SvgLayer>& layers, const std::string& metadata, std::string& out);
