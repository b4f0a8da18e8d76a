#pragma once
// The GPU display list: a tree of containers and images in stage pixels.
//
// Display objects are shared (std::shared_ptr; make them with make_shared):
// a container holds its children, a child knows its parent weakly.
//
// Placement. Every object has a 2D matrix M (rt::Matrix) and a pivot. A point
// p of the object's own space lands in its parent's space at M·(p − pivot).
// x and y are M's tx and ty; scale, rotation and skew are another view of M's
// linear part, so setting the matrix or the parts is the same thing.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/geom.h"
#include "runtime/core/signal.h"
#include "runtime/gpu/texture.h"

namespace rt::gpu {

class Container;
class TouchEvent;

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
 public:
  DisplayObject() = default;
  virtual ~DisplayObject() = default;
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  // Placement.
  double x() const { return matrix_.tx; }
  double y() const { return matrix_.ty; }
  void setX(double v) { matrix_.tx = v; }
  void setY(double v) { matrix_.ty = v; }
  double scaleX() const { return scaleX_; }
  double scaleY() const { return scaleY_; }
  void setScaleX(double v);
  void setScaleY(double v);
  void setScale(double v);
  // Radians, clockwise on screen (y down).
  double rotation() const { return skewY_; }
  void setRotation(double radians);
  double skewX() const { return skewX_; }
  double skewY() const { return skewY_; }
  double pivotX() const { return pivotX_; }
  double pivotY() const { return pivotY_; }
  void setPivot(double px, double py) {
    pivotX_ = px;
    pivotY_ = py;
  }
  void setPivotX(double v) { pivotX_ = v; }
  void setPivotY(double v) { pivotY_ = v; }
  // M itself (the pivot is not part of it).
  const Matrix& transformationMatrix() const { return matrix_; }
  void setTransformationMatrix(const Matrix& m);
  // The mapping of own space to the parent's: the pivot, then M.
  Matrix localMatrix() const;

  // Drawing and input.
  double alpha() const { return alpha_; }
  void setAlpha(double a);
  bool visible() const { return visible_; }
  void setVisible(bool v) { visible_ = v; }
  // An untouchable object takes no touches, and neither does anything under it.
  bool touchable() const { return touchable_; }
  void setTouchable(bool t) { touchable_ = t; }

  // The tree.
  std::shared_ptr<Container> parent() const { return parent_.lock(); }
  // The topmost ancestor (this object when it has no parent).
  const DisplayObject& root() const;
  // Whether `other` is this object or lies below it.
  bool isOrContains(const DisplayObject& other) const;
  void removeFromParent(bool dispose = false);
  // Moves this object above its siblings.
  void raiseToTop();

  // Spaces. The global space is that of the topmost ancestor's parent: for an
  // object on the GPU stage, stage pixels.
  Matrix globalMatrix() const;
  // The mapping of own space into `space`'s (the global space when null).
  Matrix transformationMatrixTo(const DisplayObject* space) const;
  Point localToGlobal(Point p) const { return globalMatrix().transform(p); }
  Point globalToLocal(Point p) const { return globalMatrix().inverted().transform(p); }
  // Bounds in `space` (global when null); empty containers have none.
  virtual Rectangle bounds(const DisplayObject* space) const = 0;
  // Bounds in the parent's space: width and height are their size.
  Rectangle boundsInParent() const;
  double width() const { return boundsInParent().width; }
  double height() const { return boundsInParent().height; }

  // Touch listeners of this object (touch.h): per object, bubbling up.
  Signal<TouchEvent&> onTouch;

  // Drops every listener; a container also disposes its children.
  virtual void dispose();
  virtual bool isContainer() const { return false; }

 protected:
  // Bounds of own content, in own space (before the pivot).
  virtual Rectangle localBounds() const = 0;
  friend class Container;

 private:
  void recompose();

  std::string name_;
  Matrix matrix_;
  double scaleX_ = 1, scaleY_ = 1, skewX_ = 0, skewY_ = 0;
  double pivotX_ = 0, pivotY_ = 0;
  double alpha_ = 1;
  bool visible_ = true;
  bool touchable_ = true;
  std::weak_ptr<Container> parent_;
};

class Container : public DisplayObject {
 public:
  Container() = default;
  explicit Container(std::string name) { setName(std::move(name)); }

  std::size_t numChildren() const { return children_.size(); }
  const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }
  const std::shared_ptr<DisplayObject>& childAt(std::size_t index) const {
    return children_.at(index);
  }
  // The first child of that name, or none.
  std::shared_ptr<DisplayObject> childByName(std::string_view name) const;
  // -1 when `child` is not a child of this container.
  int childIndex(const DisplayObject& child) const;

  // On top. A child of another container moves here; a child of this one
  // moves to the top. Adding this container or one of its ancestors is
  // refused (traced).
  void addChild(std::shared_ptr<DisplayObject> child);
  // At `index` (0 is the bottom; past the end is the top).
  void addChildAt(std::shared_ptr<DisplayObject> child, std::size_t index);
  // False when `child` is not a child of this container.
  bool removeChild(const DisplayObject& child, bool dispose = false);
  void removeChildren(bool dispose = false);
  void setChildIndex(const DisplayObject& child, std::size_t index);
  // Whether `other` is this container or lies below it.
  bool contains(const DisplayObject& other) const { return isOrContains(other); }

  Rectangle bounds(const DisplayObject* space) const override;
  void dispose() override;
  bool isContainer() const override { return true; }

 protected:
  Rectangle localBounds() const override;

 private:
  std::vector<std::shared_ptr<DisplayObject>> children_;
};

class Image : public DisplayObject {
 public:
  // The image takes the texture's size.
  explicit Image(std::shared_ptr<Texture> texture = nullptr);

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  // Swaps the texture and keeps the image's size (see readjustSize).
  void setTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }
  // The image's own size; the texture is stretched over it.
  double imageWidth() const { return width_; }
  double imageHeight() const { return height_; }
  void setImageSize(double w, double h) {
    width_ = w;
    height_ = h;
  }
  // Takes the texture's size again (0 x 0 without a texture).
  void readjustSize();

  // Tint: 0xRRGGBB multiplied into the texture's colours; white is none.
  std::uint32_t color() const { return color_; }
  void setColor(std::uint32_t rgb) { color_ = rgb & 0xFFFFFFu; }

  Rectangle bounds(const DisplayObject* space) const override;

 protected:
  Rectangle localBounds() const override { return {0, 0, width_, height_}; }

 private:
  std::shared_ptr<Texture> texture_;
  double width_ = 0, height_ = 0;
  std::uint32_t color_ = 0xFFFFFF;
};

}  // namespace rt::gpu
