#pragma once
// A text field: plain or simple HTML text in a box, laid out with Pango and
// drawn with cairo, in the DejaVu fonts unless a format names another.
//
// HTML: <font size='30' color='#555555' face='DejaVu Serif'>, <b>, <i>,
// <br/>, <p align='center'> and the entities &amp; &lt; &gt; &quot; &apos;
// &#N;. Other tags are dropped, their text kept. Sizes are in pixels.
// The text sits 2 pixels inside the box; wordWrap wraps at the box's width.
// Without wordWrap a line is never broken: centred or right-aligned, a line
// longer than the box overflows it (and is clipped) on both sides or the left.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/display_object.h"

typedef struct _PangoLayout PangoLayout;

namespace rt::display {

enum class TextAlign { Left, Center, Right, Justify };

// Unset members leave the text's own value.
struct TextFormat {
  std::optional<std::string> font;
  std::optional<double> size;
  std::optional<std::uint32_t> color;  // 0xRRGGBB
  std::optional<bool> bold, italic;
  std::optional<double> letterSpacing;  // pixels between letters, may be negative
  std::optional<TextAlign> align;
  std::optional<double> leading;  // extra pixels between lines

  // Members set in `o` replace this format's.
  void merge(const TextFormat& o);
};

class TextField final : public DisplayObject {
 public:
  static constexpr double GUTTER = 2;
  static std::shared_ptr<TextField> create(double width = 100, double height = 100);
  ~TextField() override;

  const std::string& text() const { return text_; }
  void setText(std::string plain);
  const std::string& htmlText() const { return html_; }
  void setHtmlText(std::string html);
  // Applies to text set afterwards.
  const TextFormat& defaultTextFormat() const { return defaultFormat_; }
  void setDefaultTextFormat(const TextFormat& f);
  // Applies to the whole of the current text.
  void setTextFormat(const TextFormat& f);

  bool wordWrap() const { return wordWrap_; }
  void setWordWrap(bool on);
  // The box, in the field's own space (width and height scale the object;
  // these resize the box).
  double boxWidth() const { return boxW_; }
  double boxHeight() const { return boxH_; }
  void setBoxSize(double w, double h);
  void setBoxWidth(double w) { setBoxSize(w, boxH_); }
  void setBoxHeight(double h) { setBoxSize(boxW_, h); }

  // Lines after wrapping (1 for an empty field).
  int numLines() const;
  // The laid-out text's size in pixels.
  double textWidth() const;
  double textHeight() const;

  // Resize the box (in the parent's units), as a field's width does.
  void setWidth(double w) override;
  void setHeight(double h) override;

  Rectangle contentBounds() const override { return {0, 0, boxW_, boxH_}; }
  void paint(cairo_t* cr, const ColorTransform& ct, bool coverage) const override;

 private:
  TextField(double w, double h);
  struct Run {
    std::size_t start, end;  // bytes of text_
    TextFormat format;
  };
  void relayout();
  PangoLayout* layout() const;
  void applyAttributes(PangoLayout* l, const ColorTransform* ct) const;

  std::string text_, html_;
  std::vector<Run> runs_;
  TextFormat defaultFormat_;
  bool wordWrap_ = false;
  double boxW_, boxH_;
  mutable PangoLayout* layout_ = nullptr;
  mutable bool dirtyLayout_ = true;
  // Where the unwrapped block starts in the box, by its alignment.
  mutable double shiftX_ = 0;
};

// Parses simple HTML into plain text and formatted runs (exposed for tests).
struct HtmlText {
  std::string text;
  struct Span {
    std::size_t start, end;
    TextFormat format;
  };
  std::vector<Span> spans;
};
HtmlText parseHtml(std::string_view html, const TextFormat& base);

}  // namespace rt::display
