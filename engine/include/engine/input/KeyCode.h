#pragma once
// Keys the engine reports. The platform's back key and the desktop's Escape are the same key.

namespace engine {

enum class KeyCode {
    Unknown,
    Back,
    Escape = Back,
    Menu,
    Enter,
    Space,
    Tab,
    Backspace,
    Delete,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    Shift,
    Control,
    Alt,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

// "back", "a", "5", "left"... for traces and scripts; "unknown" for the rest.
const char* keyCodeName(KeyCode key);
// The inverse of keyCodeName (case-insensitive); Unknown when the name is not known.
KeyCode keyCodeFromName(const char* name);

}  // namespace engine
