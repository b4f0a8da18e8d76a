/*
 * Turns plain or simple HTML text into format runs and lays them out and paints them with Pango.
 * Setting text replaces the string and its runs and marks the layout dirty; the layout is rebuilt
 * only when a measurement or a paint asks for it. Runs are byte ranges into the UTF-8 text, which
 * is why input is made valid before it is parsed. Fields that a run leaves unset fall back to the
 * field's default format, then to the constants below.
 */
#include "runtime/display/text_field.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace rt::display {
namespace {

constexpr const char* DEFAULT_FONT = "DejaVu Sans";
constexpr double DEFAULT_SIZE = 12;

// One Pango context for the program: no hinting, so that layout does not
// depend on the scale a field is drawn at.
PangoContext* pangoContext() {
  static PangoContext* ctx = [] {
    PangoFontMap* map = pango_cairo_font_map_new();
    PangoContext* c = pango_font_map_create_context(map);
    g_object_unref(map);
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(c, o);
    cairo_font_options_destroy(o);
    // At 72 dots per inch one point equals one pixel.
    pango_cairo_context_set_resolution(c, 72);
    return c;
  }();
  return ctx;
}

// Changes bytes one for one, so positions in the result match those in the input; attribute()
// depends on that. The cast is needed because tolower is undefined for negative char values.
std::string lower(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

// Reads name='value' or name="value" or name=value attributes of a tag body.
std::optional<std::string> attribute(std::string_view tag, std::string_view name) {
  const std::string t = lower(tag);
  std::size_t pos = 0;
  while ((pos = t.find(name, pos)) != std::string::npos) {
    // The name must follow a blank, so that a longer name ending in the same letters does not
    // match.
    const bool startOk = pos > 0 && (t[pos - 1] == ' ' || t[pos - 1] == '\t');
    std::size_t p = pos + name.size();
    while (p < t.size() && t[p] == ' ') ++p;
    if (!startOk || p >= t.size() || t[p] != '=') {
      pos += name.size();
      continue;
    }
    ++p;
    while (p < t.size() && t[p] == ' ') ++p;
    if (p >= t.size()) return std::nullopt;
    const char q = t[p];
    if (q == '\'' || q == '"') {
      const std::size_t e = t.find(q, p + 1);
      if (e == std::string::npos) return std::nullopt;
      return std::string(tag.substr(p + 1, e - p - 1));
    }
    // An unquoted value ends at a space or at the slash of a self-closing tag.
    std::size_t e = p;
    while (e < t.size() && t[e] != ' ' && t[e] != '/') ++e;
    return std::string(tag.substr(p, e - p));
  }
  return std::nullopt;
}

// Accepts six hex digits, bare or after # or 0x, in either case. "#ff8000" gives 0xff8000, while
// the short form "#f80" is rejected, leaving the colour in force.
std::optional<std::uint32_t> parseColor(std::string_view v) {
  if (!v.empty() && v[0] == '#') v.remove_prefix(1);
  else if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) v.remove_prefix(2);
  if (v.size() != 6) return std::nullopt;
  std::uint32_t c = 0;
  for (char ch : v) {
    const int d = std::isdigit(static_cast<unsigned char>(ch)) ? ch - '0'
                  : (ch >= 'a' && ch <= 'f')                   ? ch - 'a' + 10
                  : (ch >= 'A' && ch <= 'F')                   ? ch - 'A' + 10
                                                               : -1;
    if (d < 0) return std::nullopt;
    c = c << 4 | static_cast<std::uint32_t>(d);
  }
  return c;
}

// Appends one code point as one to four bytes: 0xe9 becomes 0xc3 0xa9. Zero, surrogates and values
// above 0x10ffff append nothing, so the text stays valid UTF-8.
void appendUtf8(std::string& out, unsigned long cp) {
  if (cp == 0 || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xc0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3f));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xe0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (cp & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (cp & 0x3f));
  }
}

// Replaces invalid UTF-8 so that Pango always gets valid text.
std::string validUtf8(std::string s) {
  const char* end = nullptr;
  if (g_utf8_validate(s.data(), static_cast<gssize>(s.size()), &end)) return s;
  gchar* fixed = g_utf8_make_valid(s.data(), static_cast<gssize>(s.size()));
  std::string r(fixed);
  g_free(fixed);
  return r;
}

}  // namespace

// The font library keeps its caches for the whole run and frees them only
// at exit, so the leak checker of sanitizer builds is told to ignore them.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

// Copies only the fields that are set in o. The tests ask whether a value is present, not whether
// it is true, so an explicit bold = false does switch bold off.
void TextFormat::merge(const TextFormat& o) {
  if (o.font) font = o.font;
  if (o.size) size = o.size;
  if (o.color) color = o.color;
  if (o.bold) bold = o.bold;
  if (o.italic) italic = o.italic;
  if (o.letterSpacing) letterSpacing = o.letterSpacing;
  if (o.align) align = o.align;
  if (o.leading) leading = o.leading;
}

// Splits the markup into text and half-open byte ranges with a format each. For "a<b>c</b>" the
// text is "ac", with 0 to 1 in the base format and 1 to 2 in bold. Unknown tags are dropped and
// their content is kept.
HtmlText parseHtml(std::string_view html, const TextFormat& base) {
  HtmlText out;
  std::vector<TextFormat> stack{base};
  std::size_t runStart = 0;
  // Ends the current run with the format on top of the stack, so it has to be called before the
  // stack changes. Empty runs are not stored.
  auto closeRun = [&] {
    if (out.text.size() > runStart) out.spans.push_back({runStart, out.text.size(), stack.back()});
    runStart = out.text.size();
  };
  std::size_t i = 0;
  bool tagsLeft = true;  // false once no '>' follows: every '<' after is text
  while (i < html.size()) {
    const char c = html[i];
    if (c == '<') {
      // Once a search has found no '>', later '<' characters skip it; text full of them would
      // otherwise be scanned to its end each time.
      const std::size_t e = tagsLeft ? html.find('>', i) : std::string_view::npos;
      if (e == std::string_view::npos) {  // a lone '<' is text
        tagsLeft = false;
        out.text += '<';
        ++i;
        continue;
      }
      std::string_view tag = html.substr(i + 1, e - i - 1);
      i = e + 1;
      const bool closing = !tag.empty() && tag[0] == '/';
      if (closing) tag.remove_prefix(1);
      std::size_t nameEnd = 0;
      while (nameEnd < tag.size() && std::isalpha(static_cast<unsigned char>(tag[nameEnd]))) ++nameEnd;
      const std::string name = lower(tag.substr(0, nameEnd));
      // The newline stays inside the current run, so the run is not closed.
      if (name == "br") {
        out.text += '\n';
        continue;
      }
      if (name != "font" && name != "b" && name != "i" && name != "p") continue;
      closeRun();
      if (closing) {
        // A closing tag takes off the innermost format whatever its name. The base format always
        // stays, so stack.back() is valid even with too many closing tags.
        if (stack.size() > 1) stack.pop_back();
        // Added after the run is closed and the format popped, so the newline belongs to the run
        // of the outer format.
        if (name == "p") out.text += '\n';
        continue;
      }
      TextFormat f = stack.back();
      if (name == "b") f.bold = true;
      if (name == "i") f.italic = true;
      if (name == "font") {
        if (auto v = attribute(tag, "size")) {
          char* endp = nullptr;
          const double sz = std::strtod(v->c_str(), &endp);
          // Sizes that are not numbers, not finite, or outside 0 to 1000 are ignored and the size
          // in force stays.
          if (endp != v->c_str() && std::isfinite(sz) && sz > 0 && sz < 1000) f.size = sz;
        }
        if (auto v = attribute(tag, "color"))
          if (auto col = parseColor(*v)) f.color = *col;
        if (auto v = attribute(tag, "face")) f.font = *v;
      }
      if (name == "p")
        if (auto v = attribute(tag, "align")) {
          const std::string a = lower(*v);
          f.align = a == "center" ? TextAlign::Center
                    : a == "right" ? TextAlign::Right
                    : a == "justify" ? TextAlign::Justify
                                     : TextAlign::Left;
        }
      stack.push_back(f);
      continue;
    }
    if (c == '&') {
      // An entity is at most ten characters to its ';' (looked for there only).
      const std::size_t e = html.substr(0, i + 11).find(';', i);
      if (e != std::string_view::npos) {
        const std::string_view ent = html.substr(i + 1, e - i - 1);
        std::string rep;
        if (ent == "amp") rep = "&";
        else if (ent == "lt") rep = "<";
        else if (ent == "gt") rep = ">";
        else if (ent == "quot") rep = "\"";
        else if (ent == "apos") rep = "'";
        else if (ent == "nbsp") rep = "\xc2\xa0";
        else if (ent.size() > 1 && ent[0] == '#') {
          const bool hex = ent[1] == 'x' || ent[1] == 'X';
          const std::string digits(ent.substr(hex ? 2 : 1));
          char* endp = nullptr;
          // On overflow strtoul returns its largest value, which appendUtf8 rejects. The check on
          // endp refuses anything left over after the digits.
          const unsigned long cp = std::strtoul(digits.c_str(), &endp, hex ? 16 : 10);
          if (!digits.empty() && *endp == 0) appendUtf8(rep, cp);
        }
        // An unknown entity or a refused code point leaves rep empty, and the '&' is then copied
        // as ordinary text.
        if (!rep.empty()) {
          out.text += rep;
          i = e + 1;
          continue;
        }
      }
    }
    out.text += c;
    ++i;
  }
  closeRun();
  return out;
}

// ---- TextField ----

TextField::TextField(double w, double h) : DisplayObject(Kind::Text), boxW_(w), boxH_(h) {}

TextField::~TextField() {
  if (layout_) g_object_unref(layout_);
}

std::shared_ptr<TextField> TextField::create(double width, double height) {
  return std::shared_ptr<TextField>(new TextField(std::max(0.0, width), std::max(0.0, height)));
}

// Every change to text, format or box ends here: the cached layout is marked stale and the object
// is reported as changed.
void TextField::relayout() {
  dirtyLayout_ = true;
  invalidate();
}

// The whole text becomes one run, which takes a copy of the default format as it is now. Empty
// text has no runs.
void TextField::setText(std::string plain) {
  text_ = validUtf8(std::move(plain));
  html_ = text_;
  runs_.clear();
  if (!text_.empty()) runs_.push_back({0, text_.size(), defaultFormat_});
  relayout();
}

void TextField::setHtmlText(std::string html) {
  html_ = validUtf8(std::move(html));
  HtmlText parsed = parseHtml(html_, defaultFormat_);
  text_ = std::move(parsed.text);
  runs_.clear();
  for (auto& s : parsed.spans) runs_.push_back({s.start, s.end, std::move(s.format)});
  relayout();
}

// Asks for no new layout: it sets the format that later texts start from, and existing runs keep
// the fields they have set.
void TextField::setDefaultTextFormat(const TextFormat& f) { defaultFormat_.merge(f); }

// Changes the runs that exist now, so text set later starts from the default format again.
void TextField::setTextFormat(const TextFormat& f) {
  for (Run& r : runs_) r.format.merge(f);
  relayout();
}

void TextField::setWordWrap(bool on) {
  if (on == wordWrap_) return;
  wordWrap_ = on;
  relayout();
}

// Ignores sizes that are not finite and treats negative ones as 0. An unchanged size returns
// early, which saves a new layout.
void TextField::setBoxSize(double w, double h) {
  if (!std::isfinite(w) || !std::isfinite(h)) return;
  w = std::max(0.0, w);
  h = std::max(0.0, h);
  if (w == boxW_ && h == boxH_) return;
  boxW_ = w;
  boxH_ = h;
  relayout();
}

// The width is given in the parent's space, so it is divided by the scale: 200 at scale 2 makes a
// box of 100. At scale 0 no box width could give the result, and the call does nothing.
void TextField::setWidth(double w) {
  if (scaleX() != 0) setBoxWidth(w / std::abs(scaleX()));
}

void TextField::setHeight(double h) {
  if (scaleY() != 0) setBoxHeight(h / std::abs(scaleY()));
}

// Replaces all attributes of the layout with those of the runs, the colours passed through ct if
// one is given. Attribute positions are byte offsets, the same unit as the runs.
void TextField::applyAttributes(PangoLayout* l, const ColorTransform* ct) const {
  PangoAttrList* attrs = pango_attr_list_new();
  for (const Run& r : runs_) {
    TextFormat f = defaultFormat_;
    f.merge(r.format);
    auto add = [&](PangoAttribute* a) {
      a->start_index = static_cast<guint>(r.start);
      a->end_index = static_cast<guint>(r.end);
      // The list takes ownership of the attribute, so it is not freed here.
      pango_attr_list_insert(attrs, a);
    };
    add(pango_attr_family_new(f.font.value_or(DEFAULT_FONT).c_str()));
    add(pango_attr_size_new_absolute(static_cast<int>(f.size.value_or(DEFAULT_SIZE) * PANGO_SCALE)));
    if (f.bold.value_or(false)) add(pango_attr_weight_new(PANGO_WEIGHT_BOLD));
    if (f.italic.value_or(false)) add(pango_attr_style_new(PANGO_STYLE_ITALIC));
    if (f.letterSpacing && *f.letterSpacing != 0)
      add(pango_attr_letter_spacing_new(static_cast<int>(*f.letterSpacing * PANGO_SCALE)));
    std::uint32_t argb = 0xff000000 | f.color.value_or(0);
    if (ct) argb = ct->apply(argb);
    // Widens 8 bits to 16 so that the ends match: 0xff * 257 = 0xffff.
    auto c16 = [](std::uint32_t v) { return static_cast<guint16>(v * 257); };
    add(pango_attr_foreground_new(c16((argb >> 16) & 0xff), c16((argb >> 8) & 0xff), c16(argb & 0xff)));
    // Pango takes an alpha of 0 as not set and would draw the text opaque, so fully transparent
    // text gets 1 instead.
    if ((argb >> 24) != 0xff) add(pango_attr_foreground_alpha_new(static_cast<guint16>(std::max<std::uint32_t>(1, (argb >> 24) * 257))));
  }
  pango_layout_set_attributes(l, attrs);
  pango_attr_list_unref(attrs);
}

// Builds the layout when it is first needed and again after relayout(); otherwise it returns the
// cached one. The field owns it, so callers must not unref it.
PangoLayout* TextField::layout() const {
  if (!layout_) layout_ = pango_layout_new(pangoContext());
  if (!dirtyLayout_) return layout_;
  dirtyLayout_ = false;
  pango_layout_set_text(layout_, text_.c_str(), static_cast<int>(text_.size()));
  // Pango has one alignment and one spacing for a whole layout, so these come from the first run
  // over the default format.
  TextFormat f = defaultFormat_;
  if (!runs_.empty()) f.merge(runs_.front().format);
  PangoFontDescription* desc = pango_font_description_from_string(f.font.value_or(DEFAULT_FONT).c_str());
  pango_font_description_set_absolute_size(desc, f.size.value_or(DEFAULT_SIZE) * PANGO_SCALE);
  pango_layout_set_font_description(layout_, desc);
  pango_font_description_free(desc);
  applyAttributes(layout_, nullptr);
  const TextAlign a = f.align.value_or(TextAlign::Left);
  pango_layout_set_alignment(layout_, a == TextAlign::Center  ? PANGO_ALIGN_CENTER
                                      : a == TextAlign::Right ? PANGO_ALIGN_RIGHT
                                                              : PANGO_ALIGN_LEFT);
  pango_layout_set_justify(layout_, a == TextAlign::Justify);
  pango_layout_set_spacing(layout_, static_cast<int>(f.leading.value_or(0) * PANGO_SCALE));
  // The room between the gutters, kept at 1 or more so that a tiny box still gives a usable wrap
  // width.
  const double inner = std::max(1.0, boxW_ - 2 * GUTTER);
  shiftX_ = 0;
  if (wordWrap_) {
    pango_layout_set_width(layout_, static_cast<int>(inner * PANGO_SCALE));
    pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
  } else {
    // Without wrapping every line stays one line, however long: the layout
    // is as wide as its widest line, and the whole block is placed in the
    // box by the alignment, overflowing both sides when centred (the box
    // clips what overflows).
    pango_layout_set_width(layout_, -1);
    if (a == TextAlign::Center || a == TextAlign::Right) {
      PangoRectangle ink, logical;
      pango_layout_get_extents(layout_, &ink, &logical);
      const double room = inner - logical.width / double(PANGO_SCALE);
      shiftX_ = a == TextAlign::Center ? room / 2 : room;
    }
  }
  return layout_;
}

int TextField::numLines() const { return std::max(1, pango_layout_get_line_count(layout())); }

// Pango counts in units of 1/1024 pixel, hence the division by PANGO_SCALE.
double TextField::textWidth() const {
  PangoRectangle ink, logical;
  pango_layout_get_extents(layout(), &ink, &logical);
  return text_.empty() ? 0 : logical.width / double(PANGO_SCALE);
}

double TextField::textHeight() const {
  PangoRectangle ink, logical;
  pango_layout_get_extents(layout(), &ink, &logical);
  // An empty layout still has the height of one line in Pango, so empty text is answered with 0
  // explicitly.
  return text_.empty() ? 0 : logical.height / double(PANGO_SCALE);
}

// Draws in the object's own space, clipped to the box. The colours come from the layout's
// attributes, so the plain case sets no source.
void TextField::paint(cairo_t* cr, const ColorTransform& ct, bool coverage) const {
  if (text_.empty() || boxW_ <= 0 || boxH_ <= 0) return;
  PangoLayout* l = layout();
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, boxW_, boxH_);
  cairo_clip(cr);
  // Pango draws from the current point, which it takes as the top left corner of the layout.
  cairo_move_to(cr, GUTTER + shiftX_, GUTTER);
  if (coverage) {
    // Coverage needs only the shape of the glyphs, so their outlines are filled in opaque white
    // and the run colours play no part.
    pango_cairo_layout_path(cr, l);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_fill(cr);
  } else if (ct.isIdentity()) {
    pango_cairo_show_layout(cr, l);
  } else {
    // The transformed colours are put into the shared cached layout for this one drawing and taken
    // out again afterwards; otherwise the next paint with an identity transform would still show
    // them.
    applyAttributes(l, &ct);
    pango_cairo_show_layout(cr, l);
    applyAttributes(l, nullptr);
  }
  cairo_restore(cr);
}

}  // namespace rt::display
