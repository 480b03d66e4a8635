// Owns one reference of a GObject (a VipsImage, a VipsSource) and drops it at the end of its scope.
#pragma once

#include <glib-object.h>

namespace domicra::pictures {

template <typename T>
class GObjectRef {
 public:
  GObjectRef() = default;
  explicit GObjectRef(T* object) : object_(object) {}
  GObjectRef(const GObjectRef&) = delete;
  GObjectRef& operator=(const GObjectRef&) = delete;
  ~GObjectRef() { Reset(nullptr); }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  // Replaces the held object with the result of one operation.
  void Reset(T* object) {
    if (object_) g_object_unref(object_);
    object_ = object;
  }
  // Where an operation puts its new object: the held one is dropped first.
  T** Out() {
    Reset(nullptr);
    return &object_;
  }

 private:
  T* object_ = nullptr;
};

}  // namespace domicra::pictures
