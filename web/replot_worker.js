// The page's re-plots (replot.js draws them): the picture tool's code in WebAssembly
// (vorelint-replot.js) runs the keys of a screen and gives its shapes, and makes the PNG
// file of a re-plot's colour numbers with its keys. Loaded the first time it is needed.
'use strict';

let replot = null;

async function replotModule() {
  if (!replot) {
    importScripts('vorelint-replot.js');
    replot = await createReplot({ printErr: (text) => console.warn(text) });
  }
  return replot;
}

self.onmessage = async (message) => {
  const { id, keys, words, colours, width, height } = message.data;
  try {
    const module = await replotModule();
    if (colours) {
      const at = module._malloc(colours.length);
      module.HEAPU8.set(colours, at);
      const size = module._replot_png(at, width, height);
      module._free(at);
      const bytes = module._replot_png_bytes();
      const png = size < 0 ? null : module.HEAPU8.slice(bytes, bytes + size);
      postMessage({ id, png }, png ? [png.buffer] : []);
      return;
    }
    const count = module.ccall('replot_keys', 'number', ['string', 'string'], [keys, words]);
    if (count < 0) {
      postMessage({ id, error: 'the keys of the screen could not be drawn again' });
      return;
    }
    const at = module._replot_shapes() >> 2;
    const shapes = module.HEAPF32.slice(at, at + count);
    const drawing = module.UTF8ToString(module._replot_drawing());
    const software = module.UTF8ToString(module._replot_software());
    const rgb = module.HEAPU8.slice(module._replot_palette(), module._replot_palette() + 48);
    const palette = Array.from({ length: 16 }, (_, i) => Array.from(rgb.slice(3 * i, 3 * i + 3)));
    postMessage({ id, shapes, drawing, software, palette }, [shapes.buffer]);
  } catch (error) {
    postMessage({ id, error: String(error) });
  }
};
