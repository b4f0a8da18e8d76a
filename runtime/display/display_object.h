#pragma once
// The vector display list: display objects, containers and sprites.
//
// Objects are shared (std::shared_ptr, made with create()); a container holds
// its children, a child knows its parent weakly. Coordinates are in the
// parent's space; the stage's space is stage pixels. Angles are in degrees.
//
//   auto box = rt::display::Sprite::create();
//   box->graphics().beginFill(0xff0000).drawRect(0, 0, 100, 50).endFill();
//   box->setX(20);
//   stage->addChild(box);
//   box->addEventListener(EventType::Click, this, [](Event& e) { ... });
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/geom.h"
#include "runtime/core/signal.h"
#include "runtime/display/graphics.h"
#include "runtime/display/types.h"

namespace rt::display {

class DisplayObjectContainer;
class Stage;

using Listener = std::function<void(Event&)>;

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
 public:
  enum class Kind { Shape, Bitmap, Text, Sprite, MovieClip, Button, Stage };

  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;
  virtual ~DisplayObject();

  Kind kind() const { return kind_; }
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }

  // Transform. rotation turns in the plane; rotationY turns about the vertical
  // axis through the origin and is drawn in perspective (docs/display.md).
  double x() const { return x_; }
  double y() const { return y_; }
  void setX(double v);
  void setY(double v);
  double scaleX() const { return scaleX_; }
  double scaleY() const { return scaleY_; }
  void setScaleX(double v);
  void setScaleY(double v);
  double rotation() const;
  void setRotation(double degrees);
  double rotationY() const { return rotationY_; }
  // Kept within -180 to 180 (200 reads back as -160).
  void setRotationY(double degrees);
  // The 2D part of the transform (without rotationY).
  Matrix matrix() const;
  void setMatrix(const Matrix& m);

  double alpha() const { return colorTransform_.alphaMultiplier; }
  void setAlpha(double a);
  bool visible() const { return visible_; }
  void setVisible(bool v);
  const ColorTransform& colorTransform() const { return colorTransform_; }
  // Replaces the colour transform; its alpha multiplier is the object's alpha.
  void setColorTransform(const ColorTransform& ct);
  const std::vector<Filter>& filters() const { return filters_; }
  void setFilters(std::vector<Filter> f);

  // Size of the bounds in the parent's space. Setting one changes the scale
  // on that axis (nothing happens while the object is empty).
  double width() const;
  double height() const;
  virtual void setWidth(double w);
  virtual void setHeight(double h);

  // Bounds of the object and everything in it, in targetSpace's coordinates
  // (nullptr: the root's, which is the stage's when the object is on one).
  Rectangle getBounds(const DisplayObject* targetSpace = nullptr) const;
  Point localToGlobal(Point p) const;
  Point globalToLocal(Point p) const;
  // A point in `other`'s space seen in this object's space.
  Point localFrom(const DisplayObject& other, Point p) const;
  // The point in stage pixels over the object's bounds (shapeFlag false) or
  // over what it actually draws (shapeFlag true).
  bool hitTestPoint(double stageX, double stageY, bool shapeFlag = false) const;

  // The pointer's last stage position in this object's space.
  double mouseX() const;
  double mouseY() const;

  DisplayObjectContainer* parent() const { return parent_; }
  std::shared_ptr<DisplayObjectContainer> parentShared() const;
  // The stage the object is on, or nullptr.
  Stage* stage() const;
  // The topmost ancestor (the object itself when it has no parent).
  const DisplayObject* root() const;

  // Pointer input: only sprites, clips, buttons and text fields take it.
  bool interactive() const;
  bool mouseEnabled() const { return mouseEnabled_ && interactive(); }
  void setMouseEnabled(bool on) { mouseEnabled_ = on; }

  // Listeners have identity, as with rt::Signal: the same key twice keeps one.
  void addEventListener(EventType type, const void* key, Listener fn, bool useCapture = false);
  SlotKey addEventListener(EventType type, Listener fn, bool useCapture = false);
  void addEventListener(EventType type, const SlotKey& key, Listener fn, bool useCapture = false);
  void removeEventListener(EventType type, const void* key, bool useCapture = false);
  void removeEventListener(EventType type, const SlotKey& key, bool useCapture = false);
  bool hasEventListener(EventType type) const;
  void removeAllEventListeners();
  // Sends an event: capture from the root down, the target, then bubbling up
  // when the event bubbles. The path is fixed when the dispatch starts.
  void dispatchEvent(Event& e);
  // Calls this object's listeners of one phase only.
  void notifyListeners(Event& e, bool capturePhase);

  // The transform from this object's space to its parent's.
  Homography localTransform() const;
  // From this object's space to its root's (the stage's when on a stage).
  Homography concatenatedTransform() const;

  // --- drawing support (used by the renderer and the stage) ---
  // What the object itself draws, in its own space (not its children).
  virtual Rectangle contentBounds() const { return {}; }
  // Whether the object's own drawing covers a point of its own space.
  virtual bool hitContent(Point local, bool shapeFlag) const;
  // Paints the object's own drawing (not its children) into cr, whose user
  // space is the object's space. coverage: paint opaque white where it draws.
  virtual void paint(cairo_t* cr, const ColorTransform& ct, bool coverage) const {}
  // Marks the object for redrawing: the area it covered when last drawn and
  // the area it covers at the next draw are redrawn.
  void invalidate();

  // Redraw bookkeeping, owned by the stage.
  struct DrawState {
    Rectangle drawn;  // stage pixels covered at the last draw (with children)
    bool changed = true;
    bool subtreeChanged = true;
  };
  DrawState& drawState() { return draw_; }

 protected:
  explicit DisplayObject(Kind k);
  // Called when the object (or an ancestor) joins or leaves a stage.
  virtual void stageChanged(Stage* now) {}
  // Marks ancestors so that the stage finds this object when it next draws.
  void markAncestors();

 private:
  friend class DisplayObjectContainer;
  struct ListenerSet;
  ListenerSet* listeners(EventType type, bool capture, bool create);
  // Sets one transform part; a change redraws.
  void setPart(double& part, double v);
  void notifyStageChange(Stage* now);

  Kind kind_;
  std::string name_;
  double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1;
  double skewX_ = 0, skewY_ = 0;  // radians; rotation turns both
  double rotationY_ = 0;
  bool visible_ = true;
  bool mouseEnabled_ = true;
  ColorTransform colorTransform_;
  std::vector<Filter> filters_;
  DisplayObjectContainer* parent_ = nullptr;
  std::weak_ptr<DisplayObjectContainer> parentWeak_;
  std::vector<std::unique_ptr<ListenerSet>> listeners_;
  DrawState draw_;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

class DisplayObjectContainer : public DisplayObject {
 public:
  // Children that outlive the container are left without a parent.
  ~DisplayObjectContainer() override;

  int numChildren() const { return static_cast<int>(children_.size()); }
  const std::vector<DisplayObjectPtr>& children() const { return children_; }

  // Adds on top (or at an index, 0 = bottom). A child that has a parent is
  // taken from it first. Adding the container itself or one of its ancestors
  // throws std::invalid_argument; an index outside 0..numChildren throws
  // std::out_of_range.
  DisplayObjectPtr addChild(DisplayObjectPtr child);
  DisplayObjectPtr addChildAt(DisplayObjectPtr child, int index);
  // Removing an object that is not a child does nothing and gives nullptr.
  DisplayObjectPtr removeChild(const DisplayObjectPtr& child);
  DisplayObjectPtr removeChild(const DisplayObject* child);
  DisplayObjectPtr removeChildAt(int index);
  void removeChildren();
  // nullptr when the index is outside the list.
  DisplayObjectPtr getChildAt(int index) const;
  // The lowest child with the name, or nullptr.
  DisplayObjectPtr getChildByName(std::string_view name) const;
  template <class T>
  std::shared_ptr<T> child(std::string_view name) const {
    return std::dynamic_pointer_cast<T>(getChildByName(name));
  }
  // -1 when it is not a child.
  int getChildIndex(const DisplayObject* child) const;
  // Moves a child to an index (numChildren - 1 raises it to the top).
  void setChildIndex(const DisplayObject* child, int index);
  void swapChildren(const DisplayObject* a, const DisplayObject* b);
  // The object itself or any object inside it.
  bool contains(const DisplayObject* other) const;

  bool mouseChildren() const { return mouseChildren_; }
  void setMouseChildren(bool on) { mouseChildren_ = on; }

  Rectangle contentBounds() const override;
  bool hitContent(Point local, bool shapeFlag) const override;
  void paint(cairo_t* cr, const ColorTransform& ct, bool coverage) const override;

  // Drawing of its own, below its children (sprites and clips). nullptr for
  // containers that draw nothing themselves.
  Graphics* ownGraphics() { return graphics_.get(); }
  const Graphics* ownGraphics() const { return graphics_.get(); }

 protected:
  explicit DisplayObjectContainer(Kind k);
  void stageChanged(Stage* now) override;
  std::unique_ptr<Graphics> graphics_;

 private:
  void attach(const DisplayObjectPtr& child, int index);
  DisplayObjectPtr detach(int index);

  std::vector<DisplayObjectPtr> children_;
  bool mouseChildren_ = true;
};

class Sprite : public DisplayObjectContainer {
 public:
  static std::shared_ptr<Sprite> create() { return std::shared_ptr<Sprite>(new Sprite(Kind::Sprite)); }
  Graphics& graphics();

 protected:
  explicit Sprite(Kind k) : DisplayObjectContainer(k) {}
};

// A shape: drawing only, no children, no pointer input of its own.
class Shape final : public DisplayObject {
 public:
  static std::shared_ptr<Shape> create() { return std::shared_ptr<Shape>(new Shape()); }
  Graphics& graphics() { return graphics_; }
  const Graphics& graphics() const { return graphics_; }
  Rectangle contentBounds() const override { return graphics_.bounds(); }
  bool hitContent(Point local, bool shapeFlag) const override;
  void paint(cairo_t* cr, const ColorTransform& ct, bool coverage) const override;

 private:
  Shape();
  Graphics graphics_;
};

}  // namespace rt::display
