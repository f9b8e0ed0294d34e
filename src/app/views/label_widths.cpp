/*
 * Measures label widths with a font's normal and bold metrics and keeps them in two generations
 * per weight. The picture being drawn fills now, and EndPicture turns now into before, so a width
 * lasts only while one of the last two pictures asked for it. For resets both generations when the
 * font changes, and the TextMetrics it returns calls into the shared Table.
 */
#include "views/label_widths.h"

#include <QFontMetrics>
#include <string_view>
#include <unordered_map>

namespace orv {

namespace {

// A transparent hash, with std::equal_to<> below, lets find take a string_view without building a
// std::string key.
struct Hash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using Widths = std::unordered_map<std::string, int, Hash, std::equal_to<>>;

}  // namespace

struct LabelWidths::Table {
  QFont font;
  bool made = false;
  QFontMetrics normal{QFont()}, bold{QFont()};
  Widths now[2], before[2];  // [bold]

  // Looks in this picture's table, then the last picture's, then measures; whichever answers, the
  // width is copied into now so it survives the next EndPicture.
  int Width(const std::string& text, bool isBold) {
    Widths& current = now[isBold];
    auto found = current.find(std::string_view(text));
    if (found != current.end()) return found->second;
    Widths& old = before[isBold];
    auto kept = old.find(std::string_view(text));
    int w = kept != old.end()
                ? kept->second
                : (isBold ? bold : normal)
                      .horizontalAdvance(QString::fromUtf8(text.data(),
                                                           static_cast<qsizetype>(text.size())));
    current.emplace(text, w);
    return w;
  }
};

LabelWidths::LabelWidths() : table_(std::make_shared<Table>()) {
  // The lambda captures the shared Table, not this.
  tm_.Width = [t = table_](const std::string& text, bool bold) { return t->Width(text, bold); };
}

const TextMetrics& LabelWidths::For(const QFont& font) {
  Table& t = *table_;
  if (!t.made || !(font == t.font)) {
    t.made = true;
    t.font = font;
    QFont boldFont = font;
    boldFont.setBold(true);
    t.normal = QFontMetrics(font);
    t.bold = QFontMetrics(boldFont);
    for (int b : {0, 1}) {
      t.now[b].clear();
      t.before[b].clear();
    }
    tm_.Height = t.normal.height();
  }
  return tm_;
}

void LabelWidths::EndPicture() {
  for (int b : {0, 1}) {
    // A moved-from map is valid but unspecified; clear makes it empty for the next picture.
    table_->before[b] = std::move(table_->now[b]);
    table_->now[b].clear();
  }
}

}  // namespace orv
