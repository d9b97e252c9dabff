/*
 * Holds the X clipboard on a connection and a thread of its own, so that requests are answered
 * whatever the window's thread is doing. An offer only stores the strings under the lock, sets a
 * flag and writes a byte to a pipe; the thread wakes from poll, takes the selection and answers
 * requestors from what is stored. Once the thread runs, it alone makes Xlib calls on this
 * connection, until closing has joined it.
 */
#include "faces/window/window_x11_clipboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <mutex>
#include <string>
#include <thread>

#include "faces/window/window_x11.h"

struct X11Clipboard {
  Display* display = nullptr;
  Window window = None;
  Atom clipboard = None, targets = None, png_type = None, utf8 = None, text = None,
       plain = None, plain_utf8 = None;
  // A pipe: the thread polls and drains wake[0], and wake() writes to wake[1].
  int wake[2] = {-1, -1};
  std::thread server;
  std::mutex lock;  // over what follows, which the window's thread sets
  std::string png, link;
  // Set by an offer and cleared by the thread as it takes the selection; several offers before it
  // wakes make one claim, with the last contents.
  bool claim = false;
  bool stop = false;
};

namespace {

// The largest property one request sets: the server's (with BIG-REQUESTS some 16 MB, far
// more than a screen's file; without, 256 KB), less the request's own header.
std::size_t largest_property(Display* display) {
  long units = XExtendedMaxRequestSize(display);
  // Sizes count in units of four bytes, and the extended size is 0 without BIG-REQUESTS: 65535
  // units give 65535 * 4 - 64 = 262076 bytes.
  if (units == 0) units = XMaxRequestSize(display);
  return static_cast<std::size_t>(units) * 4 - 64;
}

// Puts the data in a property of the requestor's window, then sends SelectionNotify, on a refusal
// too, so that the requestor is not left waiting.
void answer(X11Clipboard& c, const XSelectionRequestEvent& request) {
  XSelectionEvent reply{};
  reply.type = SelectionNotify;
  reply.display = request.display;
  reply.requestor = request.requestor;
  reply.selection = request.selection;
  reply.target = request.target;
  reply.time = request.time;
  // A client of the old conventions names no property: the target is the property.
  reply.property = request.property != None ? request.property : request.target;
  const bool text_target = request.target == c.utf8 || request.target == c.plain_utf8 ||
                           request.target == c.plain || request.target == XA_STRING ||
                           request.target == c.text;
  std::string png, link;
  {
    // Copied under the lock, so that an offer from the window's thread never waits for the X
    // requests below.
    const std::lock_guard<std::mutex> hold(c.lock);
    png = c.png;
    link = c.link;
  }
  if (request.target == c.targets) {
    Atom offered[8];
    int count = 0;
    offered[count++] = c.targets;
    if (!png.empty()) offered[count++] = c.png_type;
    if (!link.empty()) {
      for (Atom type : {c.utf8, c.plain_utf8, c.plain, static_cast<Atom>(XA_STRING), c.text}) offered[count++] = type;
    }
    // Format 32 means an array of long to Xlib, which is what Atom's size matches.
    XChangeProperty(c.display, request.requestor, reply.property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(offered), count);
  } else if (request.target == c.png_type && !png.empty() && png.size() <= largest_property(c.display)) {
    XChangeProperty(c.display, request.requestor, reply.property, c.png_type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(png.data()), static_cast<int>(png.size()));
  } else if (text_target && !link.empty()) {
    // The link is ASCII: the same bytes in every text type; TEXT answers as STRING.
    const Atom type = request.target == c.text ? static_cast<Atom>(XA_STRING) : request.target;
    XChangeProperty(c.display, request.requestor, reply.property, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(link.data()), static_cast<int>(link.size()));
  } else {
    // None refuses: an unknown type, nothing stored for it, or a picture too large for one
    // request.
    reply.property = None;
  }
  XSendEvent(c.display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
  XFlush(c.display);
}

void serve(X11Clipboard& c) {
  for (;;) {
    // Emptied before poll, because events Xlib has already read into its queue no longer make the
    // socket readable.
    while (XPending(c.display) > 0) {
      XEvent event;
      XNextEvent(c.display, &event);
      if (event.type == SelectionRequest) answer(c, event.xselectionrequest);
      if (event.type == SelectionClear) {  // another program has the clipboard now
        const std::lock_guard<std::mutex> hold(c.lock);
        c.png.clear();
        c.link.clear();
      }
    }
    {
      const std::lock_guard<std::mutex> hold(c.lock);
      if (c.stop) return;
      if (c.claim) {
        c.claim = false;
        XSetSelectionOwner(c.display, c.clipboard, c.window, CurrentTime);
        XFlush(c.display);
      }
    }
    pollfd waits[2] = {{ConnectionNumber(c.display), POLLIN, 0}, {c.wake[0], POLLIN, 0}};
    // A byte written between the check of the flags and this poll is still in the pipe, so no
    // offer or stop is missed.
    if (poll(waits, 2, -1) > 0 && (waits[1].revents & POLLIN)) {
      char drained[64];
      // The read end does not block, so this ends once the pipe is empty.
      while (read(c.wake[0], drained, sizeof drained) > 0) {
      }
    }
  }
}

void wake(X11Clipboard& c) {
  const char byte = 1;
  // A write that fails on a full pipe loses nothing: the bytes already there wake the thread.
  [[maybe_unused]] const ssize_t written = write(c.wake[1], &byte, 1);
}

}  // namespace

X11Clipboard* open_x11_clipboard() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return nullptr;
  auto* c = new X11Clipboard;
  c->display = display;
  ignore_x11_errors_of(display);  // a requestor gone before its answer is no fault of the window's
  c->window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  c->clipboard = XInternAtom(display, "CLIPBOARD", False);
  c->targets = XInternAtom(display, "TARGETS", False);
  c->png_type = XInternAtom(display, "image/png", False);
  c->utf8 = XInternAtom(display, "UTF8_STRING", False);
  c->text = XInternAtom(display, "TEXT", False);
  c->plain = XInternAtom(display, "text/plain", False);
  c->plain_utf8 = XInternAtom(display, "text/plain;charset=utf-8", False);
  if (pipe2(c->wake, O_CLOEXEC | O_NONBLOCK) != 0) {
    XCloseDisplay(display);
    delete c;
    return nullptr;
  }
  XFlush(display);
  // Started last, since serve reads the window, atoms and pipe without the lock.
  c->server = std::thread(serve, std::ref(*c));
  return c;
}

void offer_on_x11_clipboard(X11Clipboard& c, std::string png, std::string link) {
  {
    const std::lock_guard<std::mutex> hold(c.lock);
    c.png = std::move(png);
    c.link = std::move(link);
    c.claim = true;
  }
  wake(c);
}

void close_x11_clipboard(X11Clipboard* c) {
  {
    const std::lock_guard<std::mutex> hold(c->lock);
    c->stop = true;
  }
  wake(*c);
  if (ignored_x11_connection_lost()) {
    c->server.detach();  // held in Xlib's handler for good, with its record
    return;
  }
  c->server.join();
  // Only after the join, as the thread uses the connection and the pipe until it returns.
  XCloseDisplay(c->display);
  close(c->wake[0]);
  close(c->wake[1]);
  delete c;
}

