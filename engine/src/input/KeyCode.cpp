/*
 * Translates between key codes and lower-case names by searching one table in both directions. The
 * name "escape" is accepted as input but has no row, so it is never given back as a name.
 */
#include "engine/input/KeyCode.h"

#include <strings.h>

#include <iterator>

namespace engine {

namespace {

struct KeyName {
    KeyCode key;
    const char* name;
};

// Both lookups take the first match, so a key or name should appear once. A key without a row
// reads as "unknown" and can't be found through this table.
constexpr KeyName keyNames[] = {
    {KeyCode::Back, "back"},       {KeyCode::Menu, "menu"},         {KeyCode::Enter, "enter"},
    {KeyCode::Space, "space"},     {KeyCode::Tab, "tab"},           {KeyCode::Backspace, "backspace"},
    {KeyCode::Delete, "delete"},   {KeyCode::Left, "left"},         {KeyCode::Right, "right"},
    {KeyCode::Up, "up"},           {KeyCode::Down, "down"},         {KeyCode::Home, "home"},
    {KeyCode::End, "end"},         {KeyCode::PageUp, "pageup"},     {KeyCode::PageDown, "pagedown"},
    {KeyCode::Shift, "shift"},     {KeyCode::Control, "control"},   {KeyCode::Alt, "alt"},
    {KeyCode::Num0, "0"},          {KeyCode::Num1, "1"},            {KeyCode::Num2, "2"},
    {KeyCode::Num3, "3"},          {KeyCode::Num4, "4"},            {KeyCode::Num5, "5"},
    {KeyCode::Num6, "6"},          {KeyCode::Num7, "7"},            {KeyCode::Num8, "8"},
    {KeyCode::Num9, "9"},          {KeyCode::A, "a"},               {KeyCode::B, "b"},
    {KeyCode::C, "c"},             {KeyCode::D, "d"},               {KeyCode::E, "e"},
    {KeyCode::F, "f"},             {KeyCode::G, "g"},               {KeyCode::H, "h"},
    {KeyCode::I, "i"},             {KeyCode::J, "j"},               {KeyCode::K, "k"},
    {KeyCode::L, "l"},             {KeyCode::M, "m"},               {KeyCode::N, "n"},
    {KeyCode::O, "o"},             {KeyCode::P, "p"},               {KeyCode::Q, "q"},
    {KeyCode::R, "r"},             {KeyCode::S, "s"},               {KeyCode::T, "t"},
    {KeyCode::U, "u"},             {KeyCode::V, "v"},               {KeyCode::W, "w"},
    {KeyCode::X, "x"},             {KeyCode::Y, "y"},               {KeyCode::Z, "z"},
    {KeyCode::F1, "f1"},           {KeyCode::F2, "f2"},             {KeyCode::F3, "f3"},
    {KeyCode::F4, "f4"},           {KeyCode::F5, "f5"},             {KeyCode::F6, "f6"},
    {KeyCode::F7, "f7"},           {KeyCode::F8, "f8"},             {KeyCode::F9, "f9"},
    {KeyCode::F10, "f10"},         {KeyCode::F11, "f11"},           {KeyCode::F12, "f12"},
};

}  // namespace

// The result is a string literal that lives as long as the program; the caller must not free it.
const char* keyCodeName(KeyCode key) {
    for (const KeyName& entry : keyNames) {
        if (entry.key == key) return entry.name;
    }
    return "unknown";
}

// Case is ignored but the whole name must match: "PageUp" finds the "pageup" row, while "f1" does
// not match "f10". Null, empty and unlisted names give Unknown, and so does "unknown" itself.
KeyCode keyCodeFromName(const char* name) {
    if (!name) return KeyCode::Unknown;
    if (strcasecmp(name, "escape") == 0) return KeyCode::Escape;
    for (const KeyName& entry : keyNames) {
        if (strcasecmp(entry.name, name) == 0) return entry.key;
    }
    return KeyCode::Unknown;
}

}  // namespace engine
