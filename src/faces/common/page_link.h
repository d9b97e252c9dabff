#pragma once
// The web page's links with keys, as its address holds them (web/address.js): all that
// follows #keys= (or #embed&keys=) of the address, the key script URL-encoded as
// encodeURIComponent does, with '+' as typed.
#include <string>
#include <string_view>

// The link of the keys: index.html#keys=…, which opens in any copy of the page (and a
// window takes dropped).
std::string page_link(std::string_view keys);

// The keys of a link: false where it has no #keys=, or its %-escapes are bad.
enum class LinkKeys { found, none, bad_escape };
LinkKeys keys_of_link(std::string_view link, std::string& keys);
