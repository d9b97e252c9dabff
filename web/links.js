// What the page gives to be pasted elsewhere: "Link" (the address of the screen with its
// keys), "Embed" (the <iframe> snippet of the screen alone) and "Copy picture" (the
// picture with its keys and its link, together).
import { addressWithKeys } from './address.js';
import { giveText, say, showToCopy } from './notes.js';
import { page } from './page_state.js';
import { copyPicture, embedSnippet } from './sharing.js';

export function giveLink(keys) {
  if (keys === null) {
    say('The keys of this screen are more than a link holds: it has none.');
    return;
  }
  page.link = addressWithKeys(location.href, keys);
  giveText(page.link, 'The link to this screen is copied.', 'the link to this screen');
}

export function giveEmbed(keys) {
  if (keys === null) {
    say('The keys of this screen are more than a link holds: it cannot be embedded.');
    return;
  }
  page.link = embedSnippet(keys);
  giveText(page.link, 'The snippet that embeds this screen in another page is copied.',
    'the snippet that embeds this screen in another page');
}

export async function giveCopy(png, keys) {
  if (!png) {
    say('The picture could not be made.');
    return;
  }
  const copied = await copyPicture(png, keys);
  page.copied = copied || '';
  if (copied) say(copied);
  else if (keys !== null) showToCopy(addressWithKeys(location.href, keys), 'the link to this screen');
  else say('The browser does not let the page copy.');
}
