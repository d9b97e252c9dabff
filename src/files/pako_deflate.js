// zlib's deflate for the picture tool's PNG files, from pako (vorelint_pako, put in front
// of the tool by its build), at libpng's settings: level 6, a 32 KiB window, memLevel 8,
// the default strategy.
mergeInto(LibraryManager.library, {
  vorelint_deflate: function (data, size, out, room) {
    var packed;
    try {
      packed = vorelint_pako.deflate(HEAPU8.subarray(data, data + size),
                                     {level: 6, windowBits: 15, memLevel: 8, strategy: 0});
    } catch (e) {
      return -1;
    }
    if (packed.length > room) return -1;
    HEAPU8.set(packed, out);
    return packed.length;
  },
});
