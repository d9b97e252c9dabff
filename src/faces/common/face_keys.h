#pragma once
// A key a person gives the face rather than the program, read as a function key with its
// modifiers alike in the window and the terminal: the one place to change its binding.
struct FaceKey {
  int function_key;  // F1 to F12
  bool ctrl;
  bool alt;
  bool shift;
  const char* name;  // as the titles say it
};

// Drops the rest of the key script typed at the start (vorelint --keys, --keys-from);
// the page has a button for it.
constexpr FaceKey drop_script_key{8, true, false, false, "Ctrl+F8"};

// Whether function key `number` with these modifiers is the face key.
constexpr bool is_face_key(const FaceKey& key, int number, bool ctrl, bool alt, bool shift) {
  return number == key.function_key && ctrl == key.ctrl && alt == key.alt && shift == key.shift;
}
