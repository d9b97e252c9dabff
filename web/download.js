// A file the page made, downloaded as the browser downloads a link's, and named as the
// program's screenshots and recordings are: vorelint-[date]-[time] and the ending.
export function download(blob, name) {
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

export function fileName(when, ending) {
  const two = (n) => String(n).padStart(2, '0');
  return `vorelint-${when.getFullYear()}${two(when.getMonth() + 1)}${two(when.getDate())}-`
    + `${two(when.getHours())}${two(when.getMinutes())}${two(when.getSeconds())}${ending}`;
}
