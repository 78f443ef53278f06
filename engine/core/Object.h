#pragma once
// Base of every engine object (game objects, components, assets). Objects are
// owned through std::shared_ptr; `Ref<T>` is the handle kept across frames.
// Once destroyed an object tests false through every Ref, but its memory lives
// while anything points to it: plain members stay callable, engine members
// throw engine::MissingReferenceException.

#include <memory>
#include <string>

#include "engine/core/Exceptions.h"

namespace engine {

class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    [[nodiscard]] virtual const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] int GetInstanceID() const { return instanceId_; }
    [[nodiscard]] bool IsDestroyed() const { return destroyed_; }
    /// Short name of the dynamic type.
    [[nodiscard]] std::string GetTypeName() const;

protected:
    /// Engine members call this first.
    void ThrowIfDestroyed() const;
    void MarkDestroyed() { destroyed_ = true; }
    friend class Engine;
    friend class SceneManager;

private:
    std::string name_;
    int instanceId_;
    bool destroyed_ = false;
};

}  // namespace engine
