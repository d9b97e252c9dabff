#pragma once
// The web page's face. The program runs in a Web Worker of the page (web/worker.js): the
// page sends it the keys typed and the speed cap's steps, as events; the worker shows the
// screen on the page's canvas by posting it, about 60 times a second while drawing and
// at every wait for a key. At QUIT the closing screen stays on the page. The page asks it
// for the keys of the screen as it stands (its "Link") and for the picture tool's PNG
// file of it ("Save picture").
#include <cstddef>
#include <optional>
#include <string>

// Makes the page the face in use.
void open_web_page();

// The longest keys an address gives: twice the longest that a picture holds, about the
// longest address a browser takes.
constexpr std::size_t longest_address_keys = std::size_t{2} << 20;

// The key script of the page's address (index.html#keys=SCRIPT), decoded by the page;
// nothing where it has none. A script longer than longest_address_keys is refused (with
// refuse_address_keys) and gives nothing.
std::optional<std::string> address_keys();
// Tells the page why the keys of its address are not typed.
void refuse_address_keys(const std::string& message);
