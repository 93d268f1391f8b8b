#pragma once

#include <cstdint>
#include <string>

class TForm;

constexpr uint32_t MB_OK = 0x00;
constexpr uint32_t MB_ICONERROR = 0x10;
constexpr uint32_t MB_ICONWARNING = 0x30;
constexpr uint32_t MB_ICONINFORMATION = 0x40;
constexpr int IDOK = 1;

// A modal box with one OK button; texts are Windows-1252. Where no box can be shown (tests
// and CI set QUILLORA_HEADLESS=1, the dummy video driver, no display) the text goes to
// standard error instead. Returns IDOK.
int MessageBox(const std::string& Text, const std::string& Caption, uint32_t Flags,
               const TForm* Owner = nullptr);
// An information box with the program's name as caption.
void ShowMessage(const std::string& Text);

// True where boxes go to standard error.
bool MessageBoxesHeadless();
