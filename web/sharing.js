// What the page shares and takes: "Copy picture" (the PNG file with its keys and its link,
// one clipboard item of both), "Embed" (an <iframe> of the screen alone for another
// page), and the pictures, recordings and links dropped or pasted on the page, which the
// program goes on from (the worker reads their keys as vorelint --keys-from does).
import { addressWithKeys, embedAddress, keysOfAddress } from './address.js';

// The largest file taken: more than any picture of vorelint's; the program says so too.
export const largestHandedFile = 64 * 1024 * 1024;

const shortened = (text) => (text.length > 60 ? `${text.slice(0, 59)}…` : text);

// A link with keys (of this page or another copy of it): { name, bytes, script: true },
// or { refusal }.
export function handedLink(text) {
  const line = text.split(/\r?\n/).find((part) => part.trim() && !part.startsWith('#')) || '';
  let hash = '';
  try {
    hash = new URL(line.trim(), location.href).hash;
  } catch (error) {
    hash = '';
  }
  const { keys, error } = keysOfAddress(hash);
  if (error) return { refusal: `${error[0].toUpperCase()}${error.slice(1)}; nothing changed.` };
  if (keys === null) return { refusal: `"${shortened(line.trim())}" is no link with keys (#keys=…); nothing changed.` };
  return { name: 'the link', bytes: new TextEncoder().encode(keys), script: true };
}

// A WebM or MP4 file's keys are in its tags (VORELINT_KEYS), which the muxer of the
// page's videos reads, whatever the file's size; the program checks them as a link's.
async function handedVideo(file, name) {
  try {
    const { Input, BlobSource, ALL_FORMATS } = await import('./mediabunny.js');
    const tags = await new Input({ source: new BlobSource(file), formats: ALL_FORMATS }).getMetadataTags();
    const keys = tags.raw?.VORELINT_KEYS;
    if (typeof keys !== 'string') {
      return { refusal: `"${shortened(name)}": a video without keys (no tag VORELINT_KEYS): only the videos of vorelint and vorelint-shot carry them; nothing changed.` };
    }
    return { name: `"${shortened(name)}"`, bytes: new TextEncoder().encode(keys), script: true };
  } catch (error) {
    return { refusal: `"${shortened(name)}" could not be read as a video (${error.message}); nothing changed.` };
  }
}

const isVideo = (start) => (start[0] === 0x1A && start[1] === 0x45 && start[2] === 0xDF && start[3] === 0xA3)
  || String.fromCharCode(...start.subarray(4, 8)) === 'ftyp';

async function handedFile(file) {
  const name = file.name || 'the pasted picture';
  if (isVideo(new Uint8Array(await file.slice(0, 8).arrayBuffer()))) return handedVideo(file, name);
  if (file.size > largestHandedFile) {
    return { refusal: `"${shortened(name)}" is larger than any picture of vorelint's (64 MiB); nothing changed.` };
  }
  return { name, bytes: new Uint8Array(await file.arrayBuffer()), script: false };
}

// What a drop gives: its first file, else its link; null for nothing the page takes.
export async function handedByDrop(transfer) {
  if (transfer.files.length > 0) return handedFile(transfer.files[0]);
  const text = transfer.getData('text/uri-list') || transfer.getData('text/plain');
  return text ? handedLink(text) : null;
}

// What a paste gives: a link with keys first (Copy picture puts one beside the picture,
// which a browser's clipboard may have stripped of its keys), else the picture.
export async function handedByPaste(transfer) {
  const text = transfer.getData('text/plain');
  const link = text ? handedLink(text) : null;
  if (link && !link.refusal) return link;
  if (transfer.files.length > 0) return handedFile(transfer.files[0]);
  return link;
}

// The picture and its link on the clipboard, as one item, where the browser allows;
// else the link alone. The sentence for the bar, or null where nothing could be copied.
export async function copyPicture(png, keys) {
  const link = keys === null ? null : addressWithKeys(location.href, keys);
  const items = { 'image/png': new Blob([png], { type: 'image/png' }) };
  if (link) items['text/plain'] = new Blob([link], { type: 'text/plain' });
  // Browsers write a picture anew, without its texts; where they can keep it as it is, too.
  if (typeof ClipboardItem !== 'undefined' && ClipboardItem.supports?.('web image/png')) {
    items['web image/png'] = new Blob([png], { type: 'image/png' });
  }
  try {
    await navigator.clipboard.write([new ClipboardItem(items)]);
    return link ? 'The picture and its link are copied.'
      : 'The picture is copied, without a link: its keys are more than a link holds.';
  } catch (error) {
    if (!link) return null;
    try {
      await navigator.clipboard.writeText(link);
      return 'The browser lets the page copy no picture: the link to this screen is copied.';
    } catch (again) {
      return null;
    }
  }
}

// The snippet that shows this screen, and goes on from it, inside another page.
export function embedSnippet(keys) {
  const source = embedAddress(location.href, keys);
  const escaped = source.replace(/&/g, '&amp;').replace(/"/g, '&quot;');
  return `<iframe src="${escaped}" width="640" height="480" style="border: 0" `
    + 'title="vorelint, a curve-drawing program of the PC" allowfullscreen></iframe>';
}
