#pragma once
// The web page's face. The program runs in a Web Worker of the page (web/worker.js): the
// page sends it the keys typed and the speed cap's steps, as events; the worker shows the
// screen on the page's canvas by posting it, about 60 times a second while drawing and
// at every wait for a key. At QUIT the closing screen stays on the page.

// Makes the page the port.
void open_web_page();
