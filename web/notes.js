// The line below the bar, for the person (a screen reader says it as it changes), cleared
// after a few seconds; a link shown to be copied stays until the next line. And the
// notice that takes the page's place where the program cannot run.
const note = document.getElementById('note');
const linkText = document.getElementById('link-text');

const noteLasts = 10000;
let noteTimer = 0;
export function say(text) {
  note.textContent = text;
  linkText.hidden = true;
  clearTimeout(noteTimer);
  if (text) noteTimer = setTimeout(() => { if (linkText.hidden) note.textContent = ''; }, noteLasts);
}

// Text for the clipboard: copied where the browser lets the page write it, else shown,
// selected, to be copied.
export async function giveText(text, copied, toCopy) {
  try {
    await navigator.clipboard.writeText(text);
    say(copied);
  } catch (error) {
    showToCopy(text, toCopy);
  }
}

export function showToCopy(text, toCopy) {
  say(`The browser does not let the page copy; ${toCopy}, to copy:`);
  linkText.value = text;
  linkText.hidden = false;
  linkText.focus();
  linkText.select();
}

export function showNotice(text) {
  const notice = document.getElementById('notice');
  notice.textContent = text;
  notice.hidden = false;
  document.getElementById('page').hidden = true;
}
