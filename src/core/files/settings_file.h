// The per-user settings file "PROMETHEE.ini": keyword sections, one value a
// line, CR LF. Reading keeps the default of every value that is missing, of
// the wrong kind or out of range, so a damaged file never stops start-up.
#pragma once

#include <array>
#include <cstddef>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>

#include "files/number_format.h"

namespace orv {

inline constexpr int kNumLayouts = 5;
inline constexpr int kNumWindowSlots = 30;
inline constexpr int kNumRecent = 5;
inline constexpr const char* kRecentEmpty = "<vac\xC3\xADo>";  // "<vacío>"
inline constexpr const char* kSettingsFileName = "PROMETHEE.ini";

struct TWindowSlot {
  bool Visible = false;
  bool Maximized = false;
  int Top = 0, Left = 0, Height = 0, Width = 0;
};

struct TLayoutInfo {
  std::string Name = "<predefinido>";
  std::array<TWindowSlot, kNumWindowSlots + 1> WId{};  // 1..30
};

struct TSettings {
  int CurrentLocale = 0;
  TLocaleTable LocaleTable;
  std::array<TLayoutInfo, kNumLayouts> Layouts{};
  std::array<std::string, kNumRecent> RecentFiles;  // [0] is the newest
  std::string DataPath;
  int StartUpMode = -1;  // -1 sample, 0 new problem, 1 last file
  int StickCorner = 0;   // 0..4
};

// Height and width of window slot i (1..30) by default; 0 for slots that
// take the main window's size.
int DefaultSlotHeight(int slot);
int DefaultSlotWidth(int slot);

// Defaults before the file is read: the locale table with the given system
// entry, layouts placed from the main window's geometry, empty recent list.
TSettings DefaultSettings(const TLocaleEntry& system, int mainTop, int mainLeft,
                          int mainHeight, int mainWidth);

// Reads sections in any order; other lines are skipped. Values that cannot
// be read keep what settings held.
void ReadSettings(std::istream& in, TSettings& settings);
void WriteSettings(std::ostream& out, const TSettings& settings);

struct SettingsError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A settings file is a few kilobytes; one beyond this is not read.
inline constexpr std::size_t kMaxSettingsBytes = 1u << 20;

// File versions. Reading a missing file leaves settings alone and returns
// false; one that is not a regular file or is too large leaves them alone
// and throws SettingsError (reading never blocks). Writing goes through a temporary file and a rename; throws
// SettingsError on failure.
bool ReadSettingsFile(const std::string& path, TSettings& settings);
void WriteSettingsFile(const std::string& path, const TSettings& settings);

// Recent list: moves file to the top (the last exact match counts), or
// pushes it on top and drops the oldest.
void AddRecentFile(std::array<std::string, kNumRecent>& recent, const std::string& file);

}  // namespace orv
