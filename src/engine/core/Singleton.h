// Base of every single-instance class: one global instance pointer per class; a second live
// instance throws "Object already exist.".
#pragma once

namespace Engine {

template <class T>
class cSingleton {
public:
    // The live instance, or null.
    static T* instance() { return s_instance ? static_cast<T*>(s_instance) : nullptr; }

    cSingleton(const cSingleton&) = delete;
    cSingleton& operator=(const cSingleton&) = delete;

protected:
    cSingleton() {
        if (s_instance) throw "Object already exist.";
        s_instance = this;
    }
    virtual ~cSingleton() {
        if (s_instance == this) s_instance = nullptr;
    }

private:
    inline static cSingleton* s_instance = nullptr;
};

} // namespace Engine
