// A second program built only from the window toolkit: one window that
// shows every dialog control at work, so users and tests can see them.
#pragma once

namespace gallery {

// The whole program: desktop, the gallery window and its loop, until Exit
// or Esc.
void Gallery();

}  // namespace gallery
