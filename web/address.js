// The keys in the page's address: index.html#keys=SCRIPT, the key script URL-encoded, as
// the page's "Link" writes it and the page types it at load; index.html#embed&keys=SCRIPT
// the same, for a page of the screen alone inside another page (its "Embed").

// The characters an address keeps as they are, beyond those encodeURIComponent leaves:
// '+' is one of the program's keys.
const keptAsTyped = [['%2B', '+']];

// The address of the page, at href, with these keys (none: the page's own address).
export function addressWithKeys(href, keys) {
  const page = href.split('#')[0];
  if (keys === '') return page;
  let encoded = encodeURIComponent(keys);
  for (const [escape, character] of keptAsTyped) encoded = encoded.split(escape).join(character);
  return `${page}#keys=${encoded}`;
}

// The address of the screen alone, for an <iframe> of another page.
export function embedAddress(href, keys) {
  const page = href.split('#')[0];
  return keys === '' ? `${page}#embed` : addressWithKeys(href, keys).replace('#keys=', '#embed&keys=');
}

// Whether the address asks for the screen alone.
export const embedded = (hash) => /^#embed(&|$)/.test(hash);

const hexPair = /^[0-9A-Fa-f]{2}$/;

function fault(what, before) {
  return { keys: null, error: `the keys in the address: ${what} at character ${[...before].length + 1}` };
}

// The key script of a location.hash: { keys } (null where the address gives none), or
// { keys: null, error } where its %-escapes are bad, the place counted in characters of
// the script as decoded, as a bad script's own faults are.
export function keysOfAddress(hash) {
  const match = /^#(?:embed&)?keys=([^]*)$/.exec(hash);
  if (!match) return { keys: null };
  const text = match[1];
  let keys = '';
  for (let i = 0; i < text.length;) {
    if (text[i] !== '%') {
      const character = String.fromCodePoint(text.codePointAt(i));
      keys += character;
      i += character.length;
      continue;
    }
    // A run of escapes is decoded whole: a character beyond ASCII is several of them.
    let end = i;
    while (text[end] === '%' && hexPair.test(text.substr(end + 1, 2))) end += 3;
    if (end === i) return fault("a '%' without two hexadecimal digits after it", keys);
    try {
      keys += decodeURIComponent(text.slice(i, end));
    } catch (error) {
      return fault('%-escapes that are not UTF-8', keys);
    }
    i = end;
  }
  return { keys };
}
