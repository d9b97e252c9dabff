// The page's own drawing of a re-plot (the picture tool draws its files with cairo, which
// WebAssembly does not have here): the shapes that the picture tool's code gives for the
// keys of a screen (src/shot/page_replot_main.cpp, run by replot_worker.js), drawn in the
// program's order as colour numbers (a PNG file's, drawn as cairo draws without smoothing:
// a pixel is inside a shape where its middle is), or as an SVG file with a layer per
// colour, as the picture tool's.
const backgroundLayer = 16;
const panelLayer = 17;
const svgNamespace = 'http://www.w3.org/2000/svg';
const inkscapeNamespace = 'http://www.inkscape.org/namespaces/inkscape';
const vorelintNamespace = 'urn:vorelint';
const colourNames = ['black', 'blue', 'green', 'cyan', 'red', 'magenta', 'brown', 'light grey',
  'dark grey', 'light blue', 'light green', 'light cyan', 'light red', 'light magenta', 'yellow',
  'white'];
// A path of an SVG file holds at most this many marks, as the picture tool's.
const mostMarksAPath = 1000;

const layerName = (layer) => (layer === backgroundLayer ? 'background'
  : layer === panelLayer ? 'panel' : `${layer} ${colourNames[layer]}`);
const layerId = (layer) => (layer >= 16 ? layerName(layer) : `colour-${layer}`);

// The shapes one by one: { kind, ... } with its numbers (see page_replot_main.cpp).
export function* shapesOf(numbers) {
  const box = (at) => ({ left: numbers[at], top: numbers[at + 1], right: numbers[at + 2], bottom: numbers[at + 3] });
  for (let at = 0; at < numbers.length;) {
    const kind = numbers[at];
    if (kind === 0) {
      yield { kind: 'size', width: numbers[at + 1], height: numbers[at + 2], side: numbers[at + 3] };
      at += 4;
    } else if (kind === 1) {
      const count = numbers[at + 3];
      const boxes = [];
      for (let i = 0; i < count; i += 1) boxes.push(box(at + 8 + 4 * i));
      yield { kind: 'boxes', layer: numbers[at + 1], colour: numbers[at + 2], clip: box(at + 4), boxes };
      at += 8 + 4 * count;
    } else if (kind === 2) {
      yield { kind: 'run', colour: numbers[at + 1], box: box(at + 2) };
      at += 6;
    } else if (kind === 3) {
      yield {
        kind: 'curve', colour: numbers[at + 1], x: numbers[at + 2], y: numbers[at + 3],
        across: numbers[at + 4], down: numbers[at + 5], width: numbers[at + 6], clip: box(at + 7),
      };
      at += 11;
    } else if (kind === 4) {
      yield { kind: 'outline', colour: numbers[at + 1], box: box(at + 2), width: numbers[at + 6], clip: box(at + 7) };
      at += 11;
    } else if (kind === 5) {
      yield { kind: 'marksClip', clip: box(at + 1) };
      at += 5;
    } else if (kind === 6) {
      yield { kind: 'mark', colour: numbers[at + 1], x: numbers[at + 2], y: numbers[at + 3] };
      at += 5;
    } else {
      throw new Error(`a re-plot's shape of an unknown kind ${kind}`);
    }
  }
}

const intersection = (a, b) => ({
  left: Math.max(a.left, b.left), top: Math.max(a.top, b.top),
  right: Math.min(a.right, b.right), bottom: Math.min(a.bottom, b.bottom),
});
const markBox = (mark, side) => ({
  left: mark.x - side / 2, top: mark.y - side / 2, right: mark.x + side / 2, bottom: mark.y + side / 2,
});
// The four sides of an outline as boxes, its line's middle on the box's edges.
function outlineBoxes({ box, width }) {
  const w = width / 2;
  return [
    { left: box.left - w, top: box.top - w, right: box.right + w, bottom: box.top + w },
    { left: box.left - w, top: box.bottom - w, right: box.right + w, bottom: box.bottom + w },
    { left: box.left - w, top: box.top + w, right: box.left + w, bottom: box.bottom - w },
    { left: box.right - w, top: box.top + w, right: box.right + w, bottom: box.bottom - w },
  ];
}

// ---- As colour numbers.

// The pixels whose middles a box covers: from ceil(edge - 1/2) up to the far edge's.
const firstPixel = (edge) => Math.ceil(edge - 0.5);

function fillBox(picture, box, colour) {
  const { width, height, colours } = picture;
  const left = Math.max(0, firstPixel(box.left));
  const right = Math.min(width, firstPixel(box.right));
  const top = Math.max(0, firstPixel(box.top));
  const bottom = Math.min(height, firstPixel(box.bottom));
  for (let y = top; y < bottom; y += 1) colours.fill(colour, y * width + left, y * width + right);
}

// An ellipse's line, stroked by the browser on a canvas of the clip's size and taken where
// it covers half a pixel or more.
function strokeCurve(picture, curve) {
  const left = Math.max(0, firstPixel(curve.clip.left));
  const top = Math.max(0, firstPixel(curve.clip.top));
  const right = Math.min(picture.width, firstPixel(curve.clip.right));
  const bottom = Math.min(picture.height, firstPixel(curve.clip.bottom));
  if (right <= left || bottom <= top) return;
  const canvas = new OffscreenCanvas(right - left, bottom - top);
  const context = canvas.getContext('2d');
  context.lineWidth = curve.width;
  context.strokeStyle = '#000';
  context.beginPath();
  context.ellipse(curve.x - left, curve.y - top, Math.max(curve.across, 1e-3), Math.max(curve.down, 1e-3),
    0, 0, 2 * Math.PI);
  context.stroke();
  const alpha = context.getImageData(0, 0, right - left, bottom - top).data;
  for (let y = top; y < bottom; y += 1) {
    for (let x = left; x < right; x += 1) {
      if (alpha[((y - top) * (right - left) + (x - left)) * 4 + 3] >= 128) {
        picture.colours[y * picture.width + x] = curve.colour;
      }
    }
  }
}

// The re-plot's colour numbers: { width, height, colours }.
export function replotColours(numbers) {
  let picture = null;
  let marksClip = null;
  let side = 1;
  for (const shape of shapesOf(numbers)) {
    if (shape.kind === 'size') {
      picture = { width: shape.width, height: shape.height, colours: new Uint8Array(shape.width * shape.height) };
      marksClip = { left: 0, top: 0, right: shape.width, bottom: shape.height };
      side = shape.side;
    } else if (shape.kind === 'boxes') {
      for (const box of shape.boxes) fillBox(picture, intersection(box, shape.clip), shape.colour);
    } else if (shape.kind === 'run') {
      fillBox(picture, shape.box, shape.colour);
    } else if (shape.kind === 'curve') {
      strokeCurve(picture, shape);
    } else if (shape.kind === 'outline') {
      for (const box of outlineBoxes(shape)) fillBox(picture, intersection(box, shape.clip), shape.colour);
    } else if (shape.kind === 'marksClip') {
      marksClip = shape.clip;
    } else {
      fillBox(picture, intersection(markBox(shape, side), marksClip), shape.colour);
    }
  }
  return picture;
}

// ---- As an SVG file.

const number = (value) => String(Math.round(value * 1000) / 1000);
const boxPath = (b) => `M ${number(b.left)} ${number(b.top)} H ${number(b.right)} V ${number(b.bottom)} `
  + `H ${number(b.left)} Z `;
const filled = (b) => b.right > b.left && b.bottom > b.top;

// The SVG file of the re-plot: a group a layer (the backgrounds, the panel, then the
// colours in the order in which they were last drawn), and the metadata of the keys and
// drawing options; palette the 16 colours as [r, g, b] triples.
export function replotSvg(numbers, palette, texts, implementation = document.implementation) {
  const svgDocument = implementation.createDocument(svgNamespace, 'svg', null);
  const root = svgDocument.documentElement;
  const element = (name, attributes = {}, namespace = svgNamespace) => {
    const made = svgDocument.createElementNS(namespace, name);
    for (const [key, value] of Object.entries(attributes)) made.setAttribute(key, value);
    return made;
  };
  root.setAttributeNS('http://www.w3.org/2000/xmlns/', 'xmlns:inkscape', inkscapeNamespace);
  root.setAttributeNS('http://www.w3.org/2000/xmlns/', 'xmlns:vorelint', vorelintNamespace);
  root.setAttribute('version', '1.1');
  const metadata = element('metadata');
  for (const [name, text] of [['software', texts.software], ['drawing', texts.drawing], ['keys', texts.keys]]) {
    if (text === null || text === undefined || text === '') continue;
    const item = element(`vorelint:${name}`, {}, vorelintNamespace);
    item.textContent = text;
    metadata.append(item);
  }
  root.append(metadata);
  const defs = element('defs');
  root.append(defs);
  const fill = (colour) => `rgb(${palette[colour].join(',')})`;
  const layers = new Map();  // layer -> { group, lastDrawn, path, marks }
  const paths = [];  // the marks' paths, [element, parts of its data]
  let clock = 0;
  const layer = (which) => {
    if (!layers.has(which)) {
      const group = element('g', { id: layerId(which), 'inkscape:label': layerName(which) });
      group.setAttributeNS(inkscapeNamespace, 'inkscape:groupmode', 'layer');
      layers.set(which, { group, lastDrawn: 0, path: null, marks: 0 });
    }
    const found = layers.get(which);
    found.lastDrawn = (clock += 1);
    return found;
  };
  const clips = new Map();
  const clipOf = (clip) => {
    const key = [clip.left, clip.top, clip.right, clip.bottom].map(number).join(' ');
    if (!clips.has(key)) {
      const id = `clip-${clips.size + 1}`;
      const path = element('clipPath', { id });
      path.append(element('rect', {
        x: number(clip.left), y: number(clip.top), width: number(clip.right - clip.left),
        height: number(clip.bottom - clip.top),
      }));
      defs.append(path);
      clips.set(key, id);
    }
    return `url(#${clips.get(key)})`;
  };
  const addPath = (into, colour, boxes) => {
    const d = boxes.filter(filled).map(boxPath).join('');
    if (d) into.group.append(element('path', { d, style: `stroke:none;fill:${fill(colour)}` }));
  };
  let size = null;
  let marksClip = null;
  for (const shape of shapesOf(numbers)) {
    if (shape.kind === 'size') {
      size = shape;
      marksClip = { left: 0, top: 0, right: shape.width, bottom: shape.height };
    } else if (shape.kind === 'boxes') {
      const into = layer(shape.layer);
      into.path = null;
      addPath(into, shape.colour, shape.boxes.map((box) => intersection(box, shape.clip)));
    } else if (shape.kind === 'run') {
      addPath(layer(shape.colour), shape.colour, [shape.box]);
    } else if (shape.kind === 'curve' || shape.kind === 'outline') {
      const into = layer(shape.colour);
      into.path = null;
      const style = `fill:none;stroke:${fill(shape.colour)};stroke-width:${number(shape.width)}`;
      const made = shape.kind === 'curve'
        ? element('ellipse', { cx: number(shape.x), cy: number(shape.y), rx: number(shape.across), ry: number(shape.down), style })
        : element('rect', {
          x: number(shape.box.left), y: number(shape.box.top), width: number(shape.box.right - shape.box.left),
          height: number(shape.box.bottom - shape.box.top), style: `${style};stroke-linejoin:miter`,
        });
      made.setAttribute('clip-path', clipOf(shape.clip));
      into.group.append(made);
    } else if (shape.kind === 'marksClip') {
      marksClip = shape.clip;
    } else {
      const box = intersection(markBox(shape, size.side), marksClip);
      if (!filled(box)) continue;
      const into = layer(shape.colour);
      if (!into.path || into.marks >= mostMarksAPath) {
        into.path = [element('path', { style: `stroke:none;fill:${fill(shape.colour)}` }), []];
        into.group.append(into.path[0]);
        paths.push(into.path);
        into.marks = 0;
      }
      into.path[1].push(boxPath(box));
      into.marks += 1;
    }
  }
  for (const [path, parts] of paths) path.setAttribute('d', parts.join(''));
  root.setAttribute('width', `${size.width}px`);
  root.setAttribute('height', `${size.height}px`);
  root.setAttribute('viewBox', `0 0 ${size.width} ${size.height}`);
  const order = (which) => (which === backgroundLayer ? 0 : which === panelLayer ? 1 : 2 + layers.get(which).lastDrawn);
  for (const which of [...layers.keys()].sort((a, b) => order(a) - order(b))) root.append(layers.get(which).group);
  return `<?xml version="1.0" encoding="UTF-8"?>\n${new XMLSerializer().serializeToString(svgDocument)}\n`;
}
